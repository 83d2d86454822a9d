#pragma once
// The installer's commands on the central database:
//   velmora [--config FILE] db upgrade [--host H] [--port P] [--user U] [--database D]
//   velmora [--config FILE] db check   [the same]
//   velmora [--config FILE] db grant ACCOUNT [--host PATTERN] [--server H] [the rest the same]
// The connection comes from the installation file; with --user, the password is read from
// standard input and the options given replace the file's values.
#include <QString>
#include <QStringList>
#include <functional>

class QTextStream;

namespace velmora {

QString UsoBaseDatos();

// The words after "db". Returns the exit status: 0 the schema is current, 1 it is not (or the
// server failed), 2 a bad command line. `leerClave` is asked for the password of --user.
int EjecutarOrdenBaseDatos(const QStringList& argumentos, const QString& rutaConfig, QTextStream& salida,
                           QTextStream& errores, const std::function<QString(const QString&)>& leerClave);

}  // namespace velmora
