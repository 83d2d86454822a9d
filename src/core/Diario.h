#pragma once
// One log for what the terminal notices and the clerk does not need to see: a missing totals
// row, a lost connection, a retried deadlock, a failed print. Every line carries the time,
// the user, the window and the PC. It goes to the system journal where the PC has one (through
// syslog, facility user, tag "velmora": `journalctl -t velmora`), else to
// $XDG_STATE_HOME/velmora/velmora.log (default ~/.local/state/velmora/), which is kept under
// a size bound by moving it to velmora.log.1 (one old file).
//
// Code writes to it with Qt's logging (qCWarning(lcDiario) << ...); InstalarDiario routes
// every Qt message there.
#include <QLoggingCategory>
#include <QString>

namespace velmora {

Q_DECLARE_LOGGING_CATEGORY(lcDiario)

// Routes Qt's messages to the log. VELMORA_DIARIO=archivo forces the file on a PC with a journal.
void InstalarDiario();

// The user of the session, named in every line from login on ("" after logout).
void UsuarioDiario(const QString& usuario);

// The file the log goes to where there is no journal.
QString ArchivoDiario();

// One line of the log: "2026-12-13 06:00:00 ADVERTENCIA usuario=taq1 ventana=Venta pc=caja1: texto".
QString LineaDiario(QtMsgType tipo, const QString& texto);

// Appends a line to the file, moving a file that reached `limite` bytes to "<ruta>.1" first.
void EscribirArchivoDiario(const QString& ruta, const QString& linea, qint64 limite);

}  // namespace velmora
