/*
 * Turns the user's stored status into the suspension message when it equals the suspended-account
 * code, and into nothing for any other status.
 */
#include "session/AccountCheck.h"

#include "core/Codes.h"
#include "core/Tablas.h"

namespace velmora {

std::optional<Mensaje> RevisarCuenta(const QSqlDatabase& db, const QString& usuario) {
  if (EstatusUsuario(db, usuario) != kCuentaBaja) return std::nullopt;
  return Mensaje{QStringLiteral("Su Sistema se encuentra Suspendido, Comuniquese con el Administrador"),
                 QStringLiteral("Control Manager"), Icono::Error};
}

}  // namespace velmora
