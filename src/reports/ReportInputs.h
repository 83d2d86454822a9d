#pragma once
// What the report windows share: the game box read as every game, one game or a name no game
// has; sums that count as 0 unless above it; the day texts the report tables keep; the
// not-found message.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

#include "core/Prompter.h"
#include "domain/Cifras.h"
#include "reports/ReportCriteria.h"

namespace velmora {

struct JuegoElegido {
  bool todos = true;
  // The game's id when one is chosen; nullopt for a name no game has, which matches no ticket.
  std::optional<int> id;
  QString texto;  // what the report rows name: the box text, "TODOS" when the box is empty

  // " AND <columna> = ?" with its value appended, or nothing for every game.
  QString Condicion(const QString& columna, QVariantList& valores) const;
  // The same on a ticket filter (id_juego).
  void Filtrar(FiltroBoletos& f) const;
};

// The game box: empty or "TODOS" is every game, another text the game of that exact name.
JuegoElegido ElegirJuego(const QString& caja, const JuegosConsola& juegos);

// A sum read back from the server: empty (no rows), negative or 0 all count as 0.
double SumaPositiva(const QVariant& valor);

// "DD-MM-YYYY", the day as the report tables keep it in their text columns.
QString DiaReporte(const QDate& dia);

// "No se encontro Ningun registro" titled " Busqueda ".
Mensaje MensajeSinRegistros();

}  // namespace velmora
