/*
 * Registers the six server options on a caller's parser and reads them back. The constructor adds
 * them with their defaults; Datos and Esquema read values through the stored parser reference, so
 * they are only meaningful after the parser has processed the command line, and the parser must
 * outlive this object.
 */
#include "support/ServerOptions.h"

#include <QFile>

#include <cstdio>

namespace velmora::bench {

// Each option takes a value, and the last argument is the default used when the option is left
// out; --database takes its default name and help line from the caller.
OpcionesServidor::OpcionesServidor(QCommandLineParser& opciones, const QString& base, const QString& ayudaBase)
    : opciones_(opciones),
      host_(QStringLiteral("host"), QStringLiteral("Server address."), QStringLiteral("host"), QStringLiteral("127.0.0.1")),
      port_(QStringLiteral("port"), QStringLiteral("Server port."), QStringLiteral("port"), QStringLiteral("3306")),
      user_(QStringLiteral("user"), QStringLiteral("Account."), QStringLiteral("user"), QStringLiteral("velmora")),
      password_(QStringLiteral("password"), QStringLiteral("Password."), QStringLiteral("password"),
                QStringLiteral("velmora")),
      database_(QStringLiteral("database"), ayudaBase, QStringLiteral("name"), base),
      schema_(QStringLiteral("schema"), QStringLiteral("Central database script."), QStringLiteral("file"),
              QStringLiteral(VELMORA_SOURCE_DIR "/db/central.sql")) {
  opciones.addOptions({host_, port_, user_, password_, database_, schema_});
}

DatosServidor OpcionesServidor::Datos() const {
  // The port goes through toInt, so a non-numeric --port gives 0.
  return {opciones_.value(host_), opciones_.value(port_).toInt(), opciones_.value(database_), opciones_.value(user_),
          opciones_.value(password_)};
}

std::optional<QString> OpcionesServidor::Esquema() const {
  QFile f(opciones_.value(schema_));
  // An unreadable file prints its name on stderr and yields nullopt; otherwise the whole file is
  // decoded as UTF-8.
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
    return std::nullopt;
  }
  return QString::fromUtf8(f.readAll());
}

}  // namespace velmora::bench
