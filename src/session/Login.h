#pragma once
// The login rules: who may enter, which rule ends the program, and the login record.
// The window shows what these return; nothing here opens a box or reads the clock.
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <variant>

#include "core/Configuracion.h"
#include "core/Prompter.h"
#include "session/Sesion.h"

namespace velmora {

// A rule that ends the program at once after its message (PC binding, suspension, version).
struct FinPrograma {
  Mensaje mensaje;
};

// The user may enter: the session to keep and the settings snapshot the login read.
struct IngresoAceptado {
  Sesion sesion;
  Configuracion configuracion;
};

// Wrong user or password: the message, then the window stays with the password selected.
struct IngresoRechazado {
  Mensaje mensaje;
};

// The login could not be completed; the window stays. Only a supervisor's missing report
// database leads to the offer to create it: the central server's failures are not local
// database problems and are always shown.
struct ErrorIngreso {
  enum class Tipo {
    Central,   // a failed central statement, no configuracion row, the user's group missing
    Registro,  // the login record in usuarios was not written
    BDLocal,   // the local report database did not open (ConectarLocal)
    Esquema,   // the central database lacks what the terminal adds to it (velmora db upgrade)
  };
  Tipo tipo = Tipo::Central;
  QString detalle;  // the server's text, or what was missing
};

using ResultadoIngreso = std::variant<IngresoAceptado, IngresoRechazado, FinPrograma, ErrorIngreso>;

inline const QString kTituloInicioSesion = QStringLiteral("Inicio de sesión");
inline const QString kUsuarioNoValido = QStringLiteral("EL usuario ó la clave no es válida. Vuelva a intentarlo");
inline const QString kClaveNoValida = QStringLiteral("La contraseña no es válida. Vuelva a intentarlo");

// The message that tells the clerk why the login failed: what failed, then the detail.
Mensaje MensajeErrorIngreso(const ErrorIngreso& e);

// The minimum program version a level must have: vmg, vmp or vmt.
int VersionMinima(const Configuracion& k, const QString& nivel);

// Settings, user lookup, name and password, PC binding, suspension, version gate and group,
// in that order; a "Supervisor" also opens the local report database.
ResultadoIngreso VerificarIngreso(ConexionCentral& central, const DatosServidor& local, const QString& usuario,
                                  const QString& clave, const QString& macPc);

// The login record of the user: PC date and time, MAC, public IP and program version.
// Throws ErrorBD.
void RegistrarIngreso(const QSqlDatabase& db, const QString& usuario, const QDateTime& ahora, const QString& mac,
                      const QString& ip);

// The release of the PC binding when the main window closes normally. Throws ErrorBD.
void LiberarPc(const QSqlDatabase& db, const QString& usuario);

}  // namespace velmora
