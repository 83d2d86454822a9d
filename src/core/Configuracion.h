#pragma once
// A fresh snapshot of the one-row configuracion table, and the central connection with its
// program-wide reconnection rule.
#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/InstallSettings.h"
#include "core/Sql.h"

namespace velmora {

class Prompter;

inline const QString kConexionCentral = QStringLiteral("central");
inline const QString kConexionLocal = QStringLiteral("local");

struct Configuracion {
  bool vacia = true;  // the table had no row: every value below is its zero
  QDate fecha;        // the business day
  int carrera = 0;
  int modificar = 0;
  int cab_max = 0;
  double apuesta_max_td = 0, apuesta_max_tf = 0;
  int cupo_td_opcion = 0, cupo_tf_opcion = 0, cupo_pt = 0, opcioncupopt = 0;
  int venta_pt = 0;
  QString mensajetf;
  int dias = 0;
  int cobroespecial = 0;
  QString empresa, rif;
  int impresion_datos = 0;
  double min_vbs = 0, max_vdls = 0;
  int multimoneda = 0, dolar_activado = 0;
  QString nu_administrador, nu_tecnico;
  QString juego;
  int vmt = 0, vmp = 0, vmg = 0;
  QString mcobro;
  int version = 0;
  QString web;
  int mora = 0;
  QString mensaje;
  QVariantMap fila;  // every column by name, for the settings only one window reads

  // "YYYY-MM-DD" of the business day.
  QString FechaTexto() const;
  QVariant Valor(const QString& columna) const { return fila.value(columna); }
};

// Reads the row; throws ErrorBD when the statement fails.
Configuracion LeerConfiguracion(const QSqlDatabase& db);

// The columns a sale decides on (the day, the race on sale and whether it is open, the limits,
// quota options and currency switches). A sale reads only these again inside its transaction and lays them over
// the window's snapshot, whose other columns (the texts a ticket prints) are recent enough.
const QStringList& ColumnasDeVenta();
// Sets one column in fila and in its typed field, converted as LeerConfiguracion converts it.
void AsignarColumna(Configuracion& k, const QString& columna, const QVariant& valor);

// The central connection (cadena_central + conexion_central): the installation's server
// data, the connection it opens under a name, and the reconnection rule every handler uses.
class ConexionCentral {
 public:
  ConexionCentral(DatosServidor datos, Prompter& prompter, QString nombre = kConexionCentral);

  // ConectarCentral: (re)opens the connection; on failure shows the connection message
  // once and returns false. The caller goes on either way, as the counter always has.
  bool Conectar();
  // The same without the message, for a caller that tells the clerk in its own words.
  // The installation may name several servers of one cluster ("host:port,host:port"): the
  // connection goes to the first that answers, starting after the one that was in use, so
  // that a lost server hands its windows to the next.
  bool Reabrir();
  // Why the last Reabrir() that failed found no server, one "host:port: reason" per server.
  const QString& UltimoError() const { return ultimoError_; }
  // The server in use ("host:port"), empty before the first connection.
  QString ServidorActual() const;
  QSqlDatabase Db() const;
  const DatosServidor& Datos() const { return datos_; }
  const QString& Nombre() const { return nombre_; }

  // CargarConfiguracion with the reconnection rule: a closed connection, a failed read or an
  // empty table reconnects once and reads again. Throws ErrorBD when the read still fails.
  Configuracion CargarConfiguracion();

  // Runs a read that writes nothing (a check before the clerk's answer). When it finds the
  // connection lost, it reconnects without a box (to the next server of a cluster) and runs
  // once more there, so that a server that died between two plays costs the clerk nothing.
  template <typename F>
  auto Leer(F&& lectura) -> decltype(lectura()) {
    try {
      return lectura();
    } catch (const ErrorBD& e) {
      if (!(EsConexionPerdida(e) || !Db().isOpen()) || !Reabrir()) throw;
    }
    return lectura();
  }

 private:
  DatosServidor datos_;
  Prompter& prompter_;
  QString nombre_;
  int actual_ = -1;  // index of the server in use in the installation's list
  QString ultimoError_;
};

// The servers of an installation's host setting, in order: "a:3307, b, [::1]:3308" gives
// a:3307, b at the default port and ::1:3308.
QList<QPair<QString, int>> ServidoresDe(const DatosServidor& datos);

}  // namespace velmora
