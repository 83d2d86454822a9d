/*
 * Picks a MAC address that stays stable from a list of interfaces. It parses Linux's route table
 * text to find the default-route interface and prefers that one when it qualifies. Otherwise it
 * takes the first qualifying interface that is physical and has an IP, in a sorted order. Software
 * interfaces are filtered out by their name prefix alone.
 */
#include "session/MacEquipo.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace velmora {

bool EsInterfazVirtual(const QString& nombre) {
  static const QStringList kPrefijos = {
      QStringLiteral("lo"),      QStringLiteral("docker"),  QStringLiteral("veth"),   QStringLiteral("virbr"),
      QStringLiteral("br-"),     QStringLiteral("vmnet"),   QStringLiteral("vboxnet"), QStringLiteral("vnet"),
      QStringLiteral("tun"),     QStringLiteral("tap"),     QStringLiteral("wg"),     QStringLiteral("tailscale"),
      QStringLiteral("zt"),      QStringLiteral("lxc"),     QStringLiteral("lxd"),    QStringLiteral("podman"),
      QStringLiteral("cni"),     QStringLiteral("flannel"), QStringLiteral("cali"),   QStringLiteral("kube"),
      QStringLiteral("dummy"),   QStringLiteral("ppp"),     QStringLiteral("sit"),    QStringLiteral("gre"),
  };
  // This is a plain prefix test: "tap" matches "tap0", and so does any other name that starts with
  // those letters.
  return std::any_of(kPrefijos.begin(), kPrefijos.end(), [&](const QString& p) { return nombre.startsWith(p); });
}

QString InterfazDeRutaPorDefecto(const QString& tablaRutas) {
  // Iface Destination Gateway Flags RefCnt Use Metric Mask ... in hexadecimal, one route a line.
  QString elegida;
  qlonglong mejor = std::numeric_limits<qlonglong>::max();
  const QStringList lineas = tablaRutas.split(u'\n', Qt::SkipEmptyParts);
  // The loop starts at 1 to skip the header line.
  for (qsizetype i = 1; i < lineas.size(); ++i) {
    const QStringList c = lineas[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (c.size() < 8) continue;
    bool ok = false;
    const uint flags = c[3].toUInt(&ok, 16);
    // Flags are hexadecimal. Only routes with bit 0x1 set count, and an unparsable flags field
    // skips the line.
    if (!ok || !(flags & 0x1)) continue;  // RTF_UP
    // A default route has both destination and mask equal to 00000000.
    if (c[1] != QStringLiteral("00000000") || c[7] != QStringLiteral("00000000")) continue;
    const qlonglong metrica = c[6].toLongLong(&ok);
    // Only a strictly lower metric wins, so on a tie the first listed route keeps its place. An
    // unparsable metric skips the line.
    if (ok && metrica < mejor) {
      mejor = metrica;
      elegida = c[0];
    }
  }
  return elegida;
}

// The list is taken by value, so sorting it below leaves the caller's list alone.
QString ElegirMAC(QList<Interfaz> interfaces, const QString& rutaPorDefecto) {
  const auto conDireccion = [](const Interfaz& i) {
    const QString mac = i.mac.trimmed();
    return i.activa && !i.loopback && !EsInterfazVirtual(i.nombre) && !mac.isEmpty() &&
           mac != QStringLiteral("00:00:00:00:00:00");
  };
  // The route's own interface may be a host bridge over the real adapter: no device of its
  // own, yet the one that stays.
  for (const Interfaz& i : interfaces)
    if (!rutaPorDefecto.isEmpty() && i.nombre == rutaPorDefecto && conDireccion(i)) return i.mac.trimmed().toUpper();
  // Sorting by index, then by name, makes the fallback independent of the order the system listed
  // the interfaces in.
  std::sort(interfaces.begin(), interfaces.end(), [](const Interfaz& a, const Interfaz& b) {
    return a.indice != b.indice ? a.indice < b.indice : a.nombre < b.nombre;
  });
  for (const Interfaz& i : interfaces)
    if (conDireccion(i) && i.fisica && i.conIp) return i.mac.trimmed().toUpper();
  return QString();
}

}  // namespace velmora
