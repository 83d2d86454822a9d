#pragma once
// Which network adapter's address binds a session to this PC. It must stay the same from one
// boot to the next whatever else comes and goes (a container bridge, a virtual machine's
// network, a USB adapter plugged in): the adapter that carries the default route, else the
// first physical adapter with an address, in the order the system numbered them.
#include <QList>
#include <QString>

namespace velmora {

// One network interface as the choice needs it.
struct Interfaz {
  QString nombre;     // eth0, enp3s0, docker0 ...
  int indice = 0;     // the system's interface index
  QString mac;        // hardware address, any case; empty when it has none
  bool activa = false;
  bool loopback = false;
  bool conIp = false;       // holds at least one IP address
  bool fisica = true;       // backed by a device (where the system can tell)
};

// Software interfaces by their names: loopback, bridges and veths of containers and virtual
// machines, tunnels and VPNs.
bool EsInterfazVirtual(const QString& nombre);

// The interface of the default route (the one of lowest metric) in the text of Linux's
// /proc/net/route; empty when there is none.
QString InterfazDeRutaPorDefecto(const QString& tablaRutas);

// The MAC (upper case) that binds the session: that of rutaPorDefecto when it is up, not
// loopback, not virtual and has a real hardware address; else that of the first such interface,
// by index and name, that is also physical and holds an IP address. Empty when none is.
QString ElegirMAC(QList<Interfaz> interfaces, const QString& rutaPorDefecto);

}  // namespace velmora
