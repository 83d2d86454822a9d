/*
 * Reads the game box into a JuegoElegido whose condition or filter narrows queries, and holds
 * small helpers for report sums, day texts and the not-found message.
 */
#include "reports/ReportInputs.h"

namespace velmora {

QString JuegoElegido::Condicion(const QString& columna, QVariantList& valores) const {
  if (todos) return QString();
  // A name no game has binds a typed NULL, and "= NULL" matches no row.
  valores << (id ? QVariant(*id) : QVariant(QMetaType::fromType<int>()));
  return QStringLiteral(" AND ") + columna + QStringLiteral(" = ?");
}

void JuegoElegido::Filtrar(FiltroBoletos& f) const {
  if (!todos) f.Igual(QStringLiteral("id_juego"), id ? QVariant(*id) : QVariant(QMetaType::fromType<int>()));
}

JuegoElegido ElegirJuego(const QString& caja, const JuegosConsola& juegos) {
  JuegoElegido j;
  j.todos = EsTodo(caja, kTodos);
  j.texto = caja.isEmpty() ? kTodos : caja;
  if (!j.todos) j.id = IdJuego(juegos, caja);
  return j;
}

double SumaPositiva(const QVariant& valor) {
  // A text that is no number converts to 0 and so counts as 0.
  if (!valor.isValid() || valor.isNull()) return 0;
  const double x = valor.toString().toDouble();
  return x > 0 ? x : 0;
}

QString DiaReporte(const QDate& dia) {
  return dia.toString(QStringLiteral("dd-MM-yyyy"));
}

Mensaje MensajeSinRegistros() {
  return {QStringLiteral("No se encontro Ningun registro"), QStringLiteral(" Busqueda "), Icono::Informacion};
}

}  // namespace velmora
