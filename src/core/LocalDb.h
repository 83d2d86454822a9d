#pragma once
// The local report database of this PC: its creation in two variants, its drop, the
// local connection, and the two interactive flows that use them (the access-code prompt
// after a supervisor's login finds no report database and the "Borrar BD Local" command).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "core/InstallSettings.h"
#include "core/Prompter.h"

namespace velmora {

inline const QString kCodigoCreacion = QStringLiteral("90817");
inline const QString kCodigoRecreacion = QStringLiteral("61729");

// The CREATE TABLE statements in creation order (variant 1 or 2 differ only in
// rpt_jugadas.puesto), and the default conf_local row as a statement with one '?' for the
// secondary server address.
QStringList DefinicionesLocales(int variante);
QString InsertConfLocal();

// Each throws ErrorBD with the server's text on failure. Their sessions use a strict SQL mode
// of their own, whatever the server's default: a value too long for its column is an error
// on the "local" connection, never cut short.
void CrearBDLocal(const DatosServidor& local, int variante, const QString& ipSecundaria);
void BorrarBDLocal(const DatosServidor& local);
// Opens the "local" connection on the report database and checks that its tables answer.
void ConectarLocal(const DatosServidor& local);
QSqlDatabase DbLocal();

enum class SolicitudBDLocal {
  Creada,      // created (and connected, or the clerk was told why not)
  NoCreada,    // the clerk said No, gave no valid code, or the creation failed and was shown
  YaRehusada,  // this PC said No before: nothing was asked
};

// The guarded prompt shown when a supervisor's login finds no report database. A No is kept
// in the PC's state file (an INI file; empty = nowhere to keep it) and stops later prompts.
SolicitudBDLocal PedirCredencialesLocales(Prompter& p, const DatosServidor& local, const QString& ipSecundaria,
                                          const QString& archivoEstado);

// What a supervisor is offered at the login when this PC said No before: without the report
// database no supervisor can enter, so the No must never be the last word.
inline const QString kOfertaBDLocal = QStringLiteral(
    "Esta PC rehusó antes crear la base de datos local de reportes, y sin ella un Supervisor no puede ingresar.\n\n"
    "¿Desea crearla ahora? Se le pedirá la clave de creación.");
// The login's failure `fallo` followed by that offer; Yes forgets the No and asks for the
// access code as the prompt does. YaRehusada when the answer is No again.
SolicitudBDLocal OfrecerBDLocalDeNuevo(Prompter& p, const Mensaje& fallo, const DatosServidor& local,
                                       const QString& ipSecundaria, const QString& archivoEstado);

// The main window's "Borrar BD Local": confirm, drop, re-create (variant 1), reconnect.
void ComandoBorrarBDLocal(Prompter& p, const DatosServidor& local, const QString& ipSecundaria);

}  // namespace velmora
