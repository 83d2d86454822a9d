#pragma once
// The criteria a report or a page of the management console is run with: the game looked up by
// its name, the texts of the race and horse boxes turned into values, the race range, the box
// lists and the messages.
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "core/Prompter.h"

namespace velmora {

inline const QString kTodos = QStringLiteral("TODOS");
inline const QString kTodas = QStringLiteral("TODAS");

// juegos (id_juego, juego) as the console read them when it opened.
using JuegosConsola = QList<QPair<int, QString>>;

// The console's own state, shared by its pages: the selected currency and its caption (which
// decides the money format), and the games read when the console opened.
struct EstadoConsola {
  int moneda = 1;
  QString etiquetaMoneda;
  JuegosConsola juegos;
};

// The id of the first game with exactly that name; nullopt when none has it (the queries then
// match no ticket).
std::optional<int> IdJuego(const JuegosConsola& juegos, const QString& nombre);

// "Debe seleccionar un juego" / "Verificar datos": an operation asked with an empty game box.
Mensaje MensajeSinJuego();
// The console's failure message.
Mensaje MensajeIntenteNuevamente();

// A box at its "everything" value: empty, or `todo` ("TODOS", or "TODAS" for races).
bool EsTodo(const QString& texto, const QString& todo);

// A race or horse number as typed ("03" is race 3). A text that is no number names no race or
// horse: it becomes NULL, which matches no row, where the server would have read it as 0.
QVariant NumeroDeCaja(const QString& texto);

// The race range of a pair of boxes. No range when the first race is empty or "TODAS"; a last
// race that is empty or "TODAS" runs to the last race of the day.
struct RangoCarreras {
  bool usado = false;
  QVariant desde, hasta;
  bool hastaElFinal = false;
};
RangoCarreras LeerRango(const QString& primera, const QString& ultima);
// "<columna> BETWEEN ? AND ?" or "<columna> >= ?", its values appended to `valores`.
QString CondicionRango(const RangoCarreras& r, const QString& columna, QVariantList& valores);

// The race lists: "01" ... "16", "00", "201" ... "216", after "TODAS" when asked.
QStringList ListaCarreras(bool conTodas);

// The game names in table order, then "TODOS".
QStringList ListaJuegos(const JuegosConsola& juegos);

// The ticket windows of a group: its users of level "Taquilla" or "Supervisor" in table order,
// then "TODOS". Throws ErrorBD.
QStringList ListaTaquillas(const QSqlDatabase& db, const QString& grupo);

}  // namespace velmora
