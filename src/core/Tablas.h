#pragma once
// Readers of the central lookup tables and of the user and group rows.
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

struct FilaUsuario {
  QString usuario, clave, grupo, nivel, nombre, estatus, mac, fecha_ingreso, hora_ingreso, ip_pc;
  int version = 0;
};

struct FilaGrupo {
  QString grupo, ch;
  int ticket_cobro = 0;
  int cupoviptf = 0;
  QString name_empresa, rif_empresa, direccion_empresa, tlf_empresa;
  int mostrar_tf = 0, mostrar_pt = 0, mostrar_td = 0;
  QString mensajech;
};

// monedas.moneda in table order (row 0 is currency 1).
QStringList LeerMonedas(const QSqlDatabase& db);
// juegos (id_juego, juego) in table order.
QList<QPair<int, QString>> LeerJuegos(const QSqlDatabase& db);
// The user row by name; the lookup follows the column's collation (case may be ignored).
std::optional<FilaUsuario> BuscarUsuario(const QSqlDatabase& db, const QString& usuario);
QList<FilaUsuario> LeerUsuarios(const QSqlDatabase& db);
std::optional<FilaGrupo> BuscarGrupo(const QSqlDatabase& db, const QString& grupo);
// usuarios.estatus of one user (the periodic account checks); empty when there is no row.
QString EstatusUsuario(const QSqlDatabase& db, const QString& usuario);

}  // namespace velmora
