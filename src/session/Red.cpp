/*
 * Gathers this PC's network facts. ObtenerMAC builds Interfaz records from Qt's interface list and
 * /sys, reads /proc/net/route, and hands both to ElegirMAC. Gurl fetches a short body
 * synchronously with a time cap and a size cap, and ObtenerIPPublica tries echo services through
 * it within a total time budget. HayConexion asks Qt's reachability backend and falls back to
 * scanning the interfaces.
 */
#include "session/Red.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "session/MacEquipo.h"

namespace velmora {
namespace {

// An echo service answers a few bytes; anything much longer is not an address.
constexpr qint64 kLimiteRespuesta = 4096;

}  // namespace

QString ObtenerMAC() {
  QList<Interfaz> lista;
  // Without /sys/class/net, every interface counts as physical.
  const bool conSys = QDir(QStringLiteral("/sys/class/net")).exists();
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    Interfaz d;
    d.nombre = i.name();
    d.indice = i.index();
    d.mac = i.hardwareAddress();
    d.activa = i.flags().testFlag(QNetworkInterface::IsUp);
    d.loopback = i.flags().testFlag(QNetworkInterface::IsLoopBack);
    d.conIp = !i.addressEntries().isEmpty();
    // A physical adapter has a device behind it; where the system cannot tell, trust the name.
    d.fisica = !conSys || QFileInfo::exists(QStringLiteral("/sys/class/net/%1/device").arg(d.nombre));
    lista << d;
  }
  QString rutas;
  QFile f(QStringLiteral("/proc/net/route"));
  // An unreadable route table leaves the text empty, so no default-route interface is named and
  // ElegirMAC uses its fallback.
  if (f.open(QIODevice::ReadOnly)) rutas = QString::fromLatin1(f.readAll());
  return ElegirMAC(lista, InterfazDeRutaPorDefecto(rutas));
}

QString Gurl(const QString& url, int msMaximo) {
  const QUrl destino(url);
  // An invalid URL, a URL without a scheme, or a limit that is not positive returns empty before
  // any request is made.
  if (!destino.isValid() || destino.scheme().isEmpty() || msMaximo <= 0) return QString();
  QNetworkAccessManager red;
  QNetworkRequest pedido(destino);
  pedido.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("vb wininet"));
  // Caching is turned off both for saving and for loading, so each call reaches the network.
  pedido.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // The transfer timeout and the timer below both use msMaximo; whichever fires first ends the
  // wait.
  pedido.setTransferTimeout(msMaximo);
  QNetworkReply* respuesta = red.get(pedido);

  QByteArray cuerpo;
  QEventLoop espera;
  QTimer limite;
  limite.setSingleShot(true);
  QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
  QObject::connect(respuesta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
  QObject::connect(respuesta, &QNetworkReply::readyRead, &espera, [&] {
    // In total this reads at most one byte past the limit, which is enough to tell an over-long
    // body from one exactly at the limit. Example: with 4000 bytes held, it reads up to 97 more.
    cuerpo += respuesta->read(kLimiteRespuesta - cuerpo.size() + 1);
    if (cuerpo.size() > kLimiteRespuesta) espera.quit();
  });
  limite.start(msMaximo);
  // The clerk cannot press anything twice while the login waits for the answer.
  if (!respuesta->isFinished()) espera.exec(QEventLoop::ExcludeUserInputEvents);
  // This picks up bytes that arrived after the last readyRead, unless the body is already over the
  // limit.
  if (cuerpo.size() <= kLimiteRespuesta) cuerpo += respuesta->read(kLimiteRespuesta - cuerpo.size() + 1);
  // An unfinished reply is aborted before it is deleted.
  if (!respuesta->isFinished()) respuesta->abort();
  delete respuesta;
  // Only the first 4096 bytes are kept, read as Latin-1.
  return QString::fromLatin1(cuerpo.left(kLimiteRespuesta)).remove(QChar(u'\0'));
}

bool EsDireccionIPv4(const QString& texto) {
  const QStringList partes = texto.split(u'.');
  if (partes.size() != 4) return false;
  for (const QString& p : partes) {
    if (p.isEmpty() || p.size() > 3) return false;
    for (QChar c : p)
      if (c < u'0' || c > u'9') return false;
    if (p.toInt() > 255) return false;
  }
  return true;
}

QString ObtenerIPPublica(const QStringList& servicios, int msPorServicio, int msTotal) {
  QElapsedTimer reloj;
  reloj.start();
  for (const QString& servicio : servicios) {
    // Example: with msTotal 3500 and 3000 ms already spent, the next service gets 500 ms even
    // though msPorServicio is 1500.
    const int resta = msTotal - static_cast<int>(reloj.elapsed());
    if (resta <= 0) break;
    // The services end their answer with a line break; the address is what stands before it.
    const QString ip = Gurl(servicio, qMin(msPorServicio, resta)).trimmed();
    if (EsDireccionIPv4(ip)) return ip;
  }
  return QString();
}

bool HayConexion() {
  // The backend is loaded once per process, and the static keeps the first result.
  static const bool conBackend = QNetworkInformation::loadDefaultBackend();
  if (conBackend && QNetworkInformation::instance()) {
    switch (QNetworkInformation::instance()->reachability()) {
      case QNetworkInformation::Reachability::Online:
      case QNetworkInformation::Reachability::Site:
      case QNetworkInformation::Reachability::Local:
        return true;
      case QNetworkInformation::Reachability::Disconnected:
        return false;
      // Unknown falls through to the interface scan below.
      case QNetworkInformation::Reachability::Unknown:
        break;
    }
  }
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    const auto f = i.flags();
    if (!f.testFlag(QNetworkInterface::IsUp) || !f.testFlag(QNetworkInterface::IsRunning) ||
        f.testFlag(QNetworkInterface::IsLoopBack))
      continue;
    // An address that is null or loopback does not count, even on a live interface.
    for (const QNetworkAddressEntry& e : i.addressEntries())
      if (!e.ip().isLoopback() && !e.ip().isNull()) return true;
  }
  return false;
}

void EntornoPC::AbrirDireccion(const QString& direccion) const {
  // fromUserInput accepts a bare host such as one without a scheme.
  QDesktopServices::openUrl(QUrl::fromUserInput(direccion));
}

}  // namespace velmora
