/*
 * Reads the central lookup tables and the user and group rows into plain values. Each function
 * prepares one statement through Consulta, binds any name it is given as a '?' value, runs it and
 * copies columns by name into a FilaUsuario, a FilaGrupo or a list. Nothing here catches ErrorBD,
 * so a failed prepare or run reaches the caller. A lookup with no matching row comes back as
 * std::nullopt or an empty string.
 */
#include "core/Tablas.h"

#include "core/Sql.h"

namespace velmora {
namespace {

// Copies one usuarios row, read by column name from the current row of c, so the caller must first
// move c onto a row with Siguiente. BuscarUsuario and LeerUsuarios both use it, so both fill the
// same fields.
FilaUsuario LeerFilaUsuario(const Consulta& c) {
  FilaUsuario u;
  u.usuario = c.Texto(QStringLiteral("usuario"));
  u.clave = c.Texto(QStringLiteral("clave"));
  u.grupo = c.Texto(QStringLiteral("grupo"));
  u.nivel = c.Texto(QStringLiteral("nivel"));
  u.nombre = c.Texto(QStringLiteral("nombre"));
  u.estatus = c.Texto(QStringLiteral("estatus"));
  u.mac = c.Texto(QStringLiteral("mac"));
  u.fecha_ingreso = c.Texto(QStringLiteral("fecha_ingreso"));
  u.hora_ingreso = c.Texto(QStringLiteral("hora_ingreso"));
  u.ip_pc = c.Texto(QStringLiteral("ip_pc"));
  u.version = c.Entero(QStringLiteral("version"));
  return u;
}

}  // namespace

QStringList LeerMonedas(const QSqlDatabase& db) {
  // Ordering by id_moneda is what makes list index 0 the first currency, the one the sales window
  // puts in its left currency label.
  Consulta c(db, QStringLiteral("SELECT * FROM monedas ORDER BY id_moneda"));
  c.Ejecutar();
  QStringList out;
  while (c.Siguiente()) out << c.Texto(QStringLiteral("moneda"));
  return out;
}

QList<QPair<int, QString>> LeerJuegos(const QSqlDatabase& db) {
  Consulta c(db, QStringLiteral("SELECT * FROM juegos ORDER BY id_juego"));
  c.Ejecutar();
  QList<QPair<int, QString>> out;
  while (c.Siguiente()) out.append({c.Entero(QStringLiteral("id_juego")), c.Texto(QStringLiteral("juego"))});
  return out;
}

std::optional<FilaUsuario> BuscarUsuario(const QSqlDatabase& db, const QString& usuario) {
  Consulta c(db, QStringLiteral("SELECT * FROM usuarios WHERE usuario = ?"));
  c.Con(usuario).Ejecutar();
  // Only the first matching row is read; any further rows are left unread.
  if (!c.Siguiente()) return std::nullopt;
  return LeerFilaUsuario(c);
}

QList<FilaUsuario> LeerUsuarios(const QSqlDatabase& db) {
  // With no ORDER BY, the list follows whatever order the server returns.
  Consulta c(db, QStringLiteral("SELECT * FROM usuarios"));
  c.Ejecutar();
  QList<FilaUsuario> out;
  while (c.Siguiente()) out << LeerFilaUsuario(c);
  return out;
}

std::optional<FilaGrupo> BuscarGrupo(const QSqlDatabase& db, const QString& grupo) {
  Consulta c(db, QStringLiteral("SELECT * FROM grupos WHERE grupo = ?"));
  c.Con(grupo).Ejecutar();
  if (!c.Siguiente()) return std::nullopt;
  FilaGrupo g;
  g.grupo = c.Texto(QStringLiteral("grupo"));
  g.ch = c.Texto(QStringLiteral("ch"));
  g.ticket_cobro = c.Entero(QStringLiteral("ticket_cobro"));
  g.cupoviptf = c.Entero(QStringLiteral("cupoviptf"));
  g.name_empresa = c.Texto(QStringLiteral("name_empresa"));
  g.rif_empresa = c.Texto(QStringLiteral("rif_empresa"));
  g.direccion_empresa = c.Texto(QStringLiteral("direccion_empresa"));
  g.tlf_empresa = c.Texto(QStringLiteral("tlf_empresa"));
  g.mostrar_tf = c.Entero(QStringLiteral("mostrar_tf"));
  g.mostrar_pt = c.Entero(QStringLiteral("mostrar_pt"));
  g.mostrar_td = c.Entero(QStringLiteral("Mostrar_td"));
  g.mensajech = c.Texto(QStringLiteral("mensajech"));
  return g;
}

QString EstatusUsuario(const QSqlDatabase& db, const QString& usuario) {
  // ValorUnico gives an invalid QVariant when no row comes back, and its toString() is an empty
  // string, so an unknown user reads as an empty status.
  return ValorUnico(db, QStringLiteral("SELECT estatus FROM usuarios WHERE usuario = ?"), {usuario}).toString();
}

}  // namespace velmora
