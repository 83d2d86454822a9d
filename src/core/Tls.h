#pragma once
// TLS to the central server. Qt's MySQL driver can hand the client library a CA, a client
// certificate and a key, but cannot ask it to check the server's name; and without a demand
// for TLS the library falls back to clear text when the server offers none. So before the
// driver connects, the terminal makes the TLS handshake itself (the MySQL protocol's switch to
// TLS, then a certificate check of chain and name against ssl_ca), and after it connects it
// asks the server whether the session is encrypted. Either failing refuses the connection.
#include <QString>
#include <optional>

#include "core/InstallSettings.h"

namespace velmora {

struct AjustesTls {
  QString ca, cert, key;  // files
};

// A server on this PC: localhost, 127.0.0.0/8, ::1 or a socket path.
bool ServidorEnEstePc(const QString& host);

// The TLS of a connection to `host` (one of d's host list) with d's [central] settings:
// nothing for clear text (ssl=off, or no ssl= and a server on this PC).
std::optional<AjustesTls> TlsPara(const DatosServidor& d, const QString& host);

// The driver's connect options for `tls`; empty with the reason in *error when a file is
// missing or its path cannot be given to the driver.
QString OpcionesTls(const AjustesTls& tls, QString* error);

// The handshake and certificate check with the server at host:port; empty when the server's
// certificate is signed by tls.ca's authority and made for `host`, else the reason in Spanish.
QString ProbarTls(const QString& host, int port, const AjustesTls& tls);

}  // namespace velmora
