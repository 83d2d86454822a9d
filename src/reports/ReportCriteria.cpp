/*
 * Turns the text of the report criteria boxes into query values and fills those boxes' lists. Game
 * names map back to ids, a blank or all-choice box means no filter, digit-only text becomes a
 * number, and race ranges become SQL conditions with their bound values. It also supplies the
 * standard messages the report windows show.
 */
#include "reports/ReportCriteria.h"

#include "core/Codes.h"
#include "core/Tablas.h"

namespace velmora {

std::optional<int> IdJuego(const JuegosConsola& juegos, const QString& nombre) {
  // The first match wins, so a duplicated name gives the first id; no match gives nullopt.
  for (const auto& j : juegos)
    if (j.second == nombre) return j.first;
  return std::nullopt;
}

Mensaje MensajeSinJuego() {
  return {QStringLiteral("Debe seleccionar un juego"), QStringLiteral("Verificar datos"), Icono::Error};
}

Mensaje MensajeIntenteNuevamente() {
  return {QStringLiteral("INTENTE NUEVAMENTE "), QStringLiteral("ADMINISTRACION DEL SISTEMA"), Icono::Error};
}

bool EsTodo(const QString& texto, const QString& todo) {
  // An empty box counts as the all-choice, so clearing a box removes its filter.
  return texto.isEmpty() || texto == todo;
}

QVariant NumeroDeCaja(const QString& texto) {
  const QString t = texto.trimmed();
  // At most nine digits always fit in an int. Signs, inner spaces and decimals fail, so "12" gives
  // 12 while "1a" and "" give a null int.
  bool soloDigitos = !t.isEmpty() && t.size() <= 9;
  for (const QChar c : t) soloDigitos = soloDigitos && c >= u'0' && c <= u'9';
  if (!soloDigitos) return QVariant(QMetaType::fromType<int>());
  return t.toInt();
}

RangoCarreras LeerRango(const QString& primera, const QString& ultima) {
  RangoCarreras r;
  // A blank or all-choice first box means no range, and the last box is then ignored.
  if (EsTodo(primera, kTodas)) return r;
  r.usado = true;
  r.desde = NumeroDeCaja(primera);
  // A blank or all-choice last box leaves the range open from the first race upward.
  r.hastaElFinal = EsTodo(ultima, kTodas);
  if (!r.hastaElFinal) r.hasta = NumeroDeCaja(ultima);
  return r;
}

QString CondicionRango(const RangoCarreras& r, const QString& columna, QVariantList& valores) {
  // Values are appended in placeholder order. For example, races 3 to 7 give "col BETWEEN ? AND ?"
  // and add 3 and 7 to valores.
  valores << r.desde;
  if (r.hastaElFinal) return columna + QStringLiteral(" >= ?");
  valores << r.hasta;
  return columna + QStringLiteral(" BETWEEN ? AND ?");
}

QStringList ListaCarreras(bool conTodas) {
  QStringList l;
  if (conTodas) l << kTodas;
  // The list runs "01" to "16", then "00", then "201" to "216": 33 entries after the optional
  // all-choice.
  for (int i = 1; i <= 16; ++i) l << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
  l << QStringLiteral("00");
  for (int i = 201; i <= 216; ++i) l << QString::number(i);
  return l;
}

QStringList ListaJuegos(const JuegosConsola& juegos) {
  QStringList l;
  // Games keep the container's order, with the all-choice last.
  for (const auto& j : juegos) l << j.second;
  l << kTodos;
  return l;
}

QStringList ListaTaquillas(const QSqlDatabase& db, const QString& grupo) {
  QStringList l;
  for (const FilaUsuario& u : LeerUsuarios(db))
    if (u.grupo == grupo && (u.nivel == nivel::Taquilla || u.nivel == nivel::Supervisor)) l << u.usuario;
  l << kTodos;
  return l;
}

}  // namespace velmora
