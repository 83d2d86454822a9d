/*
 * Runs the "db" subcommand: it parses the words into an Orden (upgrade, check or grant), builds
 * the server settings from the installation file with command-line overrides, and opens one
 * connection by trying each candidate server in turn. It then either grants an account what a
 * terminal needs or updates and checks the central schema. Usage errors end with 2, installation
 * or connection failures with 1, and the connection is closed on every path after parsing.
 */
#include "app/OrdenBaseDatos.h"

#include <QTextStream>

#include "core/Tls.h"
#include "core/Configuracion.h"
#include "core/Esquema.h"
#include "core/InstallSettings.h"
#include "core/Permisos.h"
#include "core/Sql.h"

namespace velmora {
namespace {

// The single connection name opened and closed within one EjecutarOrdenBaseDatos call.
const QString kConexionOrden = QStringLiteral("velmora_db");

// With neither actualizar nor conceder set the order is check; conUsuario records that --user
// appeared, even with an empty value.
struct Orden {
  bool actualizar = false;
  bool conceder = false;
  QString cuenta, hostCuenta = QStringLiteral("%");
  bool conUsuario = false;
  QString host;
  int port = 0;
  QString user, database;
  QString sslCa;
};

// Thrown for command-line problems; the caller prints it with the usage text and exits with 2.
struct UsoErroneo {
  QString texto;
};

// Options take "--name=value" or "--name value": "--port=3306" splits at '=', while a word with no
// '=' takes the next word as its value, even one starting with "--".
Orden LeerOrden(const QStringList& a) {
  if (a.isEmpty()) throw UsoErroneo{QStringLiteral("falta la orden: upgrade, check o grant")};
  Orden o;
  int desde = 1;
  if (a[0] == QStringLiteral("upgrade")) {
    o.actualizar = true;
  } else if (a[0] == QStringLiteral("grant")) {
    o.conceder = true;
    // The account must be the word right after grant, so "db grant --host x" is refused.
    if (a.size() < 2 || a[1].startsWith(u'-')) throw UsoErroneo{QStringLiteral("falta la cuenta: db grant USUARIO")};
    o.cuenta = a[1];
    desde = 2;
  } else if (a[0] != QStringLiteral("check")) {
    throw UsoErroneo{QStringLiteral("orden desconocida: %1").arg(a[0])};
  }
  for (int i = desde; i < a.size(); ++i) {
    QString nombre = a[i], valor;
    const qsizetype igual = nombre.indexOf(u'=');
    if (igual > 0) {
      valor = nombre.mid(igual + 1);
      nombre = nombre.left(igual);
    } else if (i + 1 < a.size()) {
      valor = a[++i];
    } else {
      throw UsoErroneo{QStringLiteral("falta el valor de %1").arg(nombre)};
    }
    // For grant, --host is the account's: the server then comes with --server.
    if (nombre == (o.conceder ? QStringLiteral("--server") : QStringLiteral("--host"))) {
      o.host = valor;
    } else if (o.conceder && nombre == QStringLiteral("--host")) {
      o.hostCuenta = valor;
    } else if (nombre == QStringLiteral("--port")) {
      bool ok = false;
      o.port = valor.toInt(&ok);
      // Must parse as an integer from 1 to 65535; "0", "70000" or "abc" are refused.
      if (!ok || o.port <= 0 || o.port > 65535) throw UsoErroneo{QStringLiteral("puerto no válido: %1").arg(valor)};
    } else if (nombre == QStringLiteral("--user")) {
      o.user = valor;
      o.conUsuario = true;
    } else if (nombre == QStringLiteral("--database")) {
      o.database = valor;
    } else if (nombre == QStringLiteral("--ssl-ca")) {
      o.sslCa = valor;
    } else if (nombre == QStringLiteral("--password")) {
      throw UsoErroneo{QStringLiteral("la clave se lee de la entrada estándar, no de la línea de órdenes")};
    } else {
      throw UsoErroneo{QStringLiteral("opción desconocida: %1").arg(nombre)};
    }
  }
  // Overrides need --user, because the password is read only then: "check --port 3307" alone is a
  // usage error.
  if ((!o.host.isEmpty() || o.port || !o.database.isEmpty()) && !o.conUsuario)
    throw UsoErroneo{QStringLiteral("%1, --port y --database van con --user (la clave se lee de la entrada estándar)")
                         .arg(o.conceder ? QStringLiteral("--server") : QStringLiteral("--host"))};
  return o;
}

// The server to work on: the installation file's, with what the command line gives instead.
DatosServidor Servidor(const Orden& o, const QString& rutaConfig,
                       const std::function<QString(const QString&)>& leerClave) {
  DatosServidor d;
  // This default survives only when the installation file cannot be loaded and --user was given.
  d.host = QStringLiteral("127.0.0.1");
  try {
    d = CargarInstalacion(RutaInstalacion(rutaConfig)).central;
  } catch (const ErrorInstalacion&) {
    // Without --user an unreadable installation file is fatal; with it, the command line alone can
    // describe the server.
    if (!o.conUsuario) throw;
  }
  if (o.conUsuario) {
    if (!o.host.isEmpty()) d.host = o.host;
    if (o.port) d.port = o.port;
    if (!o.database.isEmpty()) d.database = o.database;
    d.user = o.user;
    // leerClave gets the user name, so its prompt can say whose password is asked.
    d.password = leerClave(o.user);
  }
  if (!o.sslCa.isEmpty()) {
    // --ssl-ca forces an encrypted connection whatever the installation file says.
    d.ssl = QStringLiteral("required");
    d.sslCa = o.sslCa;
  }
  // Checked after merging, so either source may supply the database.
  if (d.database.isEmpty()) throw UsoErroneo{QStringLiteral("falta --database")};
  return d;
}

}  // namespace

QString UsoBaseDatos() {
  return QStringLiteral(
      "uso: velmora [--config ARCHIVO] db upgrade|check [--host SERVIDOR] [--port PUERTO] [--user USUARIO] "
      "[--database BASE]\n"
      "       velmora [--config ARCHIVO] db grant CUENTA [--host PATRON] [--server SERVIDOR] [--port PUERTO] "
      "[--user USUARIO] [--database BASE]\n"
      "  upgrade  agrega a la base de datos central lo que el terminal necesita (sus tablas, columnas e índices) sin\n"
      "           tocar nada más; se puede repetir. Hace falta una cuenta que pueda alterar la base.\n"
      "  check    dice, una línea cada cosa, lo que le falta a la base de datos central; termina con 1 si falta algo.\n"
      "  grant    da a la cuenta CUENTA@PATRON (PATRON: '%' si falta) solo lo que un terminal hace en la base central\n"
      "           (la crea, con la clave leída de la entrada estándar, si no existe). Hace falta una cuenta que pueda\n"
      "           conceder permisos y el esquema al día.\n"
      "La conexión es la del archivo de instalación ([central]); con --user, la clave se lee de la entrada estándar.\n"
      "--ssl-ca ARCHIVO exige una conexión cifrada con un servidor cuyo certificado firmó esa autoridad.\n");
}

int EjecutarOrdenBaseDatos(const QStringList& argumentos, const QString& rutaConfig, QTextStream& salida,
                           QTextStream& errores, const std::function<QString(const QString&)>& leerClave) {
  // Checked before parsing, so help wins even next to otherwise bad arguments.
  if (argumentos.contains(QStringLiteral("--help")) || argumentos.contains(QStringLiteral("-h"))) {
    salida << UsoBaseDatos();
    return 0;
  }
  Orden o;
  DatosServidor d;
  try {
    o = LeerOrden(argumentos);
    d = Servidor(o, rutaConfig, leerClave);
  } catch (const UsoErroneo& e) {
    errores << e.texto << Qt::endl << UsoBaseDatos();
    return 2;
  } catch (const ErrorInstalacion& e) {
    errores << e.what() << Qt::endl;
    return 1;
  }

  QStringList fallos;
  // Servers are tried in order and the loop stops at the first that opens; each failure is kept as
  // "host:port: error" for the final message.
  for (const auto& [host, puerto] : ServidoresDe(d)) {
    QString e;
    const std::optional<AjustesTls> tls = TlsPara(d, host);
    if (AbrirConexion(kConexionOrden, host, puerto, d.database, d.user, d.password, &e, tls ? &*tls : nullptr)) break;
    fallos << QStringLiteral("%1:%2: %3").arg(host).arg(puerto).arg(e);
  }
  // Stays 1 unless a grant completes or the check finds nothing missing.
  int estado = 1;
  {
    // Passing false looks up the connection without opening it, so isOpen tells whether any
    // attempt in the loop succeeded.
    const QSqlDatabase db = QSqlDatabase::database(kConexionOrden, false);
    if (!db.isOpen()) {
      errores << QStringLiteral("No se pudo conectar con el servidor central (base %1). %2")
                     .arg(d.database, fallos.join(QStringLiteral("; ")))
              << Qt::endl;
    } else {
      try {
        const auto avance = [&salida](const QString& linea) { salida << linea << Qt::endl; };
        if (o.conceder) {
          // The new account's password is read only through this callback, with a prompt naming
          // account@host.
          ConcederTerminal(db, o.cuenta, o.hostCuenta,
                           [&] { return leerClave(QStringLiteral("la cuenta nueva %1@%2").arg(o.cuenta, o.hostCuenta)); },
                           avance);
          salida << QStringLiteral("La cuenta '%1'@'%2' tiene lo que un terminal necesita en la base %3, y nada más.")
                        .arg(o.cuenta, o.hostCuenta, d.database)
                 << Qt::endl;
          estado = 0;
        } else {
          // After an upgrade the schema is checked again, so anything still missing is listed and
          // the status stays 1.
          if (o.actualizar) ActualizarEsquema(db, avance);
          const QStringList faltas = FaltasEsquema(db);
          for (const QString& f : faltas) salida << f << Qt::endl;
          if (faltas.isEmpty()) {
            salida << QStringLiteral("El esquema de la base de datos central %1 está al día (versión %2).")
                          .arg(d.database)
                          .arg(VersionEsquema())
                   << Qt::endl;
            estado = 0;
          } else if (!o.actualizar) {
            salida << QStringLiteral("Ejecute \"velmora db upgrade\" con una cuenta que pueda alterar la base.") << Qt::endl;
          }
        }
      } catch (const ErrorBD& e) {
        // The prefix names the operation that threw, and the status stays 1.
        errores << (o.conceder     ? QStringLiteral("No se concedieron los permisos: ")
                    : o.actualizar ? QStringLiteral("No se pudo actualizar el esquema: ")
                                   : QStringLiteral("No se pudo revisar el esquema: "))
                << e.Texto() << Qt::endl;
      }
    }
  }
  // Runs even when no server could be reached, after the block has released its handle on this
  // connection.
  CerrarConexion(kConexionOrden);
  return estado;
}

}  // namespace velmora
