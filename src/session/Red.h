#pragma once
// What the terminal needs to know about this PC's network: its MAC address, its public IPv4
// address as the echo services see it, and whether any network is reachable at all.
#include <QString>
#include <QStringList>

namespace velmora {

// ObtenerMAC: hardware address of the adapter that binds a session to this PC (ElegirMAC over
// this PC's interfaces and its default route); empty when there is none.
QString ObtenerMAC();

// Gurl: the body of a small text document, NUL characters removed. Whatever arrived before a
// failure or the time limit is returned; nothing at all gives an empty text.
QString Gurl(const QString& url, int msMaximo);

// Four dot-separated decimal numbers, none above 255.
bool EsDireccionIPv4(const QString& texto);

// ObtenerIPPublica without its message: asks the services in order and returns the first
// answer that is an IPv4 address, or an empty text. Each service gets msPorServicio at most
// and all of them together msTotal, so a dead service cannot hold the login up for long.
QString ObtenerIPPublica(const QStringList& servicios, int msPorServicio = 1500, int msTotal = 3500);

// IsNetworkAlive: the platform's reachability where a backend reports one, otherwise "an
// interface is up and running with an address that is not loopback".
bool HayConexion();

// What the windows ask of this PC (the facts above and the shell that opens a web address)
// behind one seam, so that tests give fixed answers and open no browser.
class EntornoPC {
 public:
  virtual ~EntornoPC() = default;
  virtual QString Mac() const { return ObtenerMAC(); }
  virtual QString IpPublica(const QStringList& servicios) const { return ObtenerIPPublica(servicios); }
  virtual bool Conectado() const { return HayConexion(); }
  virtual void AbrirDireccion(const QString& direccion) const;
};

}  // namespace velmora
