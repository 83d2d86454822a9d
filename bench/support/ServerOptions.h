#pragma once
// The options every benchmark program takes to reach its server and the database it creates
// afresh there: --host, --port, --user, --password, --database (dropped first!) and --schema,
// the central script it runs in it.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <optional>

#include "core/InstallSettings.h"

namespace velmora::bench {

class OpcionesServidor {
 public:
  // Adds the six options to `opciones`; `base` is the database's default name, `ayudaBase`
  // the help line of --database.
  OpcionesServidor(QCommandLineParser& opciones, const QString& base, const QString& ayudaBase);

  // Once the parser has processed the command line: the server as given.
  DatosServidor Datos() const;
  // The central script; nothing, once the reason is on stderr, when it cannot be read.
  std::optional<QString> Esquema() const;

 private:
  const QCommandLineParser& opciones_;
  QCommandLineOption host_, port_, user_, password_, database_, schema_;
};

}  // namespace velmora::bench
