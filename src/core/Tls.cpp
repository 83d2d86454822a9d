/*
 * Decides whether a central connection needs TLS and, if so, checks the server's TLS before the
 * database driver is allowed to connect. TlsPara decides from the ssl setting and from whether the
 * host is this PC. OpcionesTls turns the certificate files into the driver's option string.
 * ProbarTls opens its own socket, reads the server's greeting, sends the protocol's request to
 * switch to TLS, runs the handshake against ssl_ca and then drops the socket. LeerPaquete,
 * Capacidades and ErrorDeServidor are the small amount of packet reading this probe needs.
 */
#include "core/Tls.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QtEndian>

namespace velmora {
namespace {

// Milliseconds that each blocking step (connect, every read wait, the handshake) may take before
// the probe gives up.
constexpr int kEspera = 5000;
constexpr quint32 kClientSsl = 0x0800;

// One packet of the MySQL protocol: 3-byte length, sequence, payload.
std::optional<QByteArray> LeerPaquete(QSslSocket& s) {
  // Waits until the 4-byte header has arrived; a wait that ends with no data makes the whole read
  // return nothing.
  while (s.bytesAvailable() < 4)
    if (!s.waitForReadyRead(kEspera)) return std::nullopt;
  const QByteArray cabeza = s.read(4);
  // The length is a little-endian 24-bit number, so header bytes 0x20 0x00 0x00 give 32. The
  // fourth byte, the sequence number, is read and then ignored.
  const int largo = static_cast<uchar>(cabeza[0]) | static_cast<uchar>(cabeza[1]) << 8 | static_cast<uchar>(cabeza[2]) << 16;
  QByteArray datos;
  while (datos.size() < largo) {
    if (!s.bytesAvailable() && !s.waitForReadyRead(kEspera)) return std::nullopt;
    // Reads only what is still missing, so the bytes of a following packet stay in the socket; a
    // length of zero returns an empty payload.
    datos += s.read(largo - datos.size());
  }
  return datos;
}

// The capability flags of the server's greeting (their lower half, which holds CLIENT_SSL).
std::optional<quint32> Capacidades(const QByteArray& saludo) {
  const qsizetype finVersion = saludo.indexOf('\0', 1);
  // Skips the version's NUL, the 4-byte connection id, 8 scramble bytes and a filler byte. For
  // version "5.7" the NUL is at index 4, so the flags are the two bytes at 18 and 19.
  const qsizetype pos = finVersion + 1 + 4 + 8 + 1;
  // Refuses an empty packet, a first byte other than 10, a version string with no NUL, or a packet
  // too short to hold the two flag bytes.
  if (saludo.isEmpty() || saludo[0] != 10 || finVersion < 0 || saludo.size() < pos + 2) return std::nullopt;
  return qFromLittleEndian<quint16>(saludo.constData() + pos);
}

QString ErrorDeServidor(const QByteArray& p) {
  // 0xFF, code (2), then "#" and the state (6) when present, then the text.
  QByteArray texto = p.mid(3);
  if (texto.startsWith('#')) texto = texto.mid(6);
  return QString::fromUtf8(texto);
}

}  // namespace

bool ServidorEnEstePc(const QString& host) {
  const QString h = host.trimmed().toLower();
  if (h.isEmpty() || h == QStringLiteral("localhost") || h.startsWith(u'/')) return true;
  // The brackets of an IPv6 literal such as "[::1]" are removed first. A host name that is not an
  // address gives a null address and so counts as remote.
  const QHostAddress a(h.startsWith(u'[') && h.endsWith(u']') ? h.mid(1, h.size() - 2) : h);
  return !a.isNull() && a.isLoopback();
}

std::optional<AjustesTls> TlsPara(const DatosServidor& d, const QString& host) {
  // With no ssl= setting, TLS is required exactly when the host is remote. With a setting, only
  // the exact text "required" demands TLS, and anything else means clear text.
  const bool requerido = d.ssl.isEmpty() ? !ServidorEnEstePc(host) : d.ssl == QStringLiteral("required");
  if (!requerido) return std::nullopt;
  return AjustesTls{d.sslCa, d.sslCert, d.sslKey};
}

QString OpcionesTls(const AjustesTls& tls, QString* error) {
  QStringList opciones;
  const std::pair<const char*, QString> archivos[] = {{"SSL_CA", tls.ca}, {"SSL_CERT", tls.cert}, {"SSL_KEY", tls.key}};
  for (const auto& [opcion, ruta] : archivos) {
    // Empty paths are skipped; when all three are empty the result is empty and *error is left
    // untouched.
    if (ruta.isEmpty()) continue;
    if (!QFileInfo(ruta).isReadable()) {
      if (error) *error = QStringLiteral("no se puede leer el archivo %1 de la conexión cifrada").arg(ruta);
      return QString();
    }
    // The options are written as name=value pairs joined by ';', so either character inside a path
    // would split it.
    if (ruta.contains(u';') || ruta.contains(u'=')) {
      if (error) *error = QStringLiteral("la ruta %1 no puede llevar ';' ni '='").arg(ruta);
      return QString();
    }
    opciones << QStringLiteral("%1=%2").arg(QString::fromLatin1(opcion), QFileInfo(ruta).absoluteFilePath());
  }
  return opciones.join(u';');
}

QString ProbarTls(const QString& host, int port, const AjustesTls& tls) {
  if (tls.ca.isEmpty())
    return QStringLiteral("la conexión cifrada (ssl=required) necesita el certificado de la autoridad del servidor "
                          "(ssl_ca=) en el archivo de instalación");
  const QList<QSslCertificate> autoridad = QSslCertificate::fromPath(tls.ca, QSsl::Pem);
  if (autoridad.isEmpty()) return QStringLiteral("no se puede leer el certificado de la autoridad %1 (ssl_ca)").arg(tls.ca);
  if (!QSslSocket::supportsSsl()) return QStringLiteral("este equipo no tiene la biblioteca de cifrado (OpenSSL)");

  QSslSocket s;
  QSslConfiguration c = QSslConfiguration::defaultConfiguration();
  c.setCaCertificates(autoridad);
  c.setPeerVerifyMode(QSslSocket::VerifyPeer);
  c.setProtocol(QSsl::TlsV1_2OrLater);
  // A client certificate is optional. When one is given its key file must open too, and the key is
  // tried as RSA first, then as EC.
  if (!tls.cert.isEmpty()) {
    const QList<QSslCertificate> propio = QSslCertificate::fromPath(tls.cert, QSsl::Pem);
    QFile k(tls.key);
    if (propio.isEmpty() || !k.open(QIODevice::ReadOnly))
      return QStringLiteral("no se puede leer el certificado propio %1 o su clave %2").arg(tls.cert, tls.key);
    const QByteArray pem = k.readAll();
    QSslKey clave(pem, QSsl::Rsa);
    if (clave.isNull()) clave = QSslKey(pem, QSsl::Ec);
    c.setLocalCertificate(propio.first());
    c.setPrivateKey(clave);
  }
  s.setSslConfiguration(c);
  s.setPeerVerifyName(host.startsWith(u'[') && host.endsWith(u']') ? host.mid(1, host.size() - 2) : host);

  s.connectToHost(host, static_cast<quint16>(port));
  if (!s.waitForConnected(kEspera)) return QStringLiteral("no se pudo conectar: %1").arg(s.errorString());
  const std::optional<QByteArray> saludo = LeerPaquete(s);
  if (!saludo) return QStringLiteral("el servidor no respondió");
  // A greeting that starts with 0xFF is an error packet, and its text becomes the reason returned.
  if (!saludo->isEmpty() && static_cast<uchar>(saludo->at(0)) == 0xFF) return ErrorDeServidor(*saludo);
  const std::optional<quint32> capacidades = Capacidades(*saludo);
  if (!capacidades) return QStringLiteral("no responde como un servidor MariaDB o MySQL");
  if (!(*capacidades & kClientSsl))
    return QStringLiteral("el servidor no admite conexiones cifradas (no tiene TLS); no se conecta sin cifrar");

  // The client's request to switch to TLS: capabilities, packet size, character set, filler.
  QByteArray pedido(32, '\0');
  qToLittleEndian<quint32>(kClientSsl | 0x0200 /* PROTOCOL_41 */ | 0x8000 /* SECURE_CONNECTION */ | 0x0001,
                           pedido.data());
  // Bytes 4 to 7 hold the largest packet size, 16 MiB, and byte 8 the character set; the remaining
  // bytes stay zero as filler.
  qToLittleEndian<quint32>(16u * 1024 * 1024, pedido.data() + 4);
  pedido[8] = 45;  // utf8mb4_general_ci
  QByteArray paquete(4, '\0');
  // The header carries length 32 in its first byte, with the other two length bytes zero, and
  // sequence number 1, which follows the greeting.
  paquete[0] = static_cast<char>(pedido.size());
  paquete[3] = 1;
  s.write(paquete + pedido);
  s.startClientEncryption();
  // A successful handshake is only a test: the socket is closed at once, and the driver then makes
  // its own connection.
  if (s.waitForEncrypted(kEspera)) {
    s.disconnectFromHost();
    return QString();
  }
  QStringList motivos;
  for (const QSslError& e : s.sslHandshakeErrors()) {
    switch (e.error()) {
      case QSslError::HostNameMismatch:
        motivos << QStringLiteral("el certificado del servidor es para otro nombre, no para %1").arg(host);
        break;
      case QSslError::UnableToGetLocalIssuerCertificate:
      case QSslError::UnableToGetIssuerCertificate:
      case QSslError::UnableToVerifyFirstCertificate:
      case QSslError::SelfSignedCertificate:
      case QSslError::SelfSignedCertificateInChain:
      case QSslError::CertificateSignatureFailed:
      case QSslError::CertificateUntrusted:
        motivos << QStringLiteral("el certificado del servidor no está firmado por la autoridad de %1 (ssl_ca)").arg(tls.ca);
        break;
      case QSslError::CertificateExpired:
        motivos << QStringLiteral("el certificado del servidor está vencido");
        break;
      case QSslError::CertificateNotYetValid:
        motivos << QStringLiteral("el certificado del servidor aún no es válido (revise la fecha del equipo)");
        break;
      default:
        motivos << e.errorString();
    }
  }
  // Several certificate-chain errors map to the same text, so duplicates are removed before
  // joining.
  motivos.removeDuplicates();
  if (motivos.isEmpty()) motivos << QStringLiteral("falló el cifrado: %1").arg(s.errorString());
  return motivos.join(QStringLiteral("; "));
}

}  // namespace velmora
