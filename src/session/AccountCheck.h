#pragma once
// The periodic account check of the windows that stay open for a day (the ticket window, the
// customer display): a suspended account ends the program.
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/Prompter.h"

namespace velmora {

// The message that ends the program for a suspended account; nothing otherwise.
// Throws ErrorBD.
std::optional<Mensaje> RevisarCuenta(const QSqlDatabase& db, const QString& usuario);

}  // namespace velmora
