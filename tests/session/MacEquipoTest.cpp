// The adapter that binds a session to the PC, chosen from made-up interface lists: the one of
// the default route, else the first physical one with an address, never a virtual one.
#include <gtest/gtest.h>

#include "session/MacEquipo.h"

using namespace velmora;

namespace {

// Builds an interface that is up, has an address and is physical unless told otherwise, so each
// case changes only the one flag it tests.
Interfaz Nic(const char* nombre, int indice, const char* mac, bool fisica = true) {
  Interfaz i;
  i.nombre = QString::fromLatin1(nombre);
  i.indice = indice;
  i.mac = QString::fromLatin1(mac);
  i.activa = true;
  i.conIp = true;
  i.fisica = fisica;
  return i;
}

}  // namespace

// enp3s0 wins over wlan0 because its metric, 100, is below 600; eth9 has metric 1 but is passed
// over; docker0 and the last enp3s0 row have a nonzero destination, so neither counts as a default
// route.
TEST(MacEquipo, TheDefaultRouteIsReadFromTheRouteTable) {
  const QString tabla = QStringLiteral(
      "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
      "docker0\t000011AC\t00000000\t0001\t0\t0\t0\t0000FFFF\t0\t0\t0\n"
      "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
      "enp3s0\t00000000\t0100000A\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
      "eth9\t00000000\t0100000A\t0002\t0\t0\t1\t00000000\t0\t0\t0\n"  // not up
      "enp3s0\t0000000A\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n");
  EXPECT_EQ(InterfazDeRutaPorDefecto(tabla), QStringLiteral("enp3s0"));
  // section keeps only the header and the docker0 row, which is not a default route, so the result
  // is empty, as it is for no text at all.
  EXPECT_EQ(InterfazDeRutaPorDefecto(tabla.section(u'\n', 0, 1)), QString());
  EXPECT_EQ(InterfazDeRutaPorDefecto(QString()), QString());
}

TEST(MacEquipo, TheChoiceStaysWhateverComesUpLaterOrInAnotherOrder) {
  // Built in a lambda so lo can be const with its loopback flag set.
  const Interfaz lo = [] {
    Interfaz i = Nic("lo", 1, "00:00:00:00:00:00");
    i.loopback = true;
    return i;
  }();
  const Interfaz eth = Nic("enp3s0", 2, "aa:bb:cc:00:00:01");
  const Interfaz wifi = Nic("wlan0", 3, "aa:bb:cc:00:00:02");
  const Interfaz docker = Nic("docker0", 4, "02:42:ac:11:00:01", false);
  const Interfaz veth = Nic("veth12ab", 9, "6a:11:22:33:44:55", false);
  const Interfaz virbr = Nic("virbr0", 5, "52:54:00:12:34:56", false);
  const Interfaz usb = Nic("enx001122334455", 7, "00:11:22:33:44:55");
  // The "only virtual ones" case expects this one rejected even though its fisica flag is true.
  const Interfaz bridge = Nic("br-3f2a", 6, "02:42:99:00:00:01");  // said physical; a container network by name
  // sinIp and caida get index 0, lower than any other, so they would win by index if the filters
  // did not skip them.
  Interfaz sinIp = Nic("enp0s25", 0, "aa:bb:cc:00:00:09");
  sinIp.conIp = false;
  Interfaz caida = Nic("enp0s1", 0, "aa:bb:cc:00:00:08");
  caida.activa = false;
  const Interfaz sinMac = Nic("tun0", 8, "");

  // Each case gives a label, the interface list, the default route's interface name and the
  // expected MAC in upper case, where empty means no adapter; in the last case both have index 2,
  // and eth0 wins by name although listed second.
  const struct {
    const char* nombre;
    QList<Interfaz> lista;
    const char* ruta;
    const char* mac;
  } casos[] = {
      {"the default route's adapter, in upper case", {lo, eth, wifi, docker}, "wlan0", "AA:BB:CC:00:00:02"},
      {"no route: the first physical one by index", {wifi, docker, lo, eth}, "", "AA:BB:CC:00:00:01"},
      {"a route through a VPN without address", {lo, sinMac, wifi, eth}, "tun0", "AA:BB:CC:00:00:01"},
      {"a route through docker is not followed", {docker, eth}, "docker0", "AA:BB:CC:00:00:01"},
      {"containers, VMs and a USB adapter coming up later change nothing",
       {veth, usb, bridge, virbr, docker, wifi, eth, lo}, "", "AA:BB:CC:00:00:01"},
      {"down, without an IP address, without a MAC: skipped", {caida, sinIp, sinMac, usb}, "", "00:11:22:33:44:55"},
      {"only virtual ones: nothing", {lo, docker, veth, virbr, bridge}, "", ""},
      {"same index: by name", {Nic("eth1", 2, "aa:00:00:00:00:02"), Nic("eth0", 2, "aa:00:00:00:00:01")}, "",
       "AA:00:00:00:00:01"},
  };
  // SCOPED_TRACE tags any failure with the case's label.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(ElegirMAC(c.lista, QString::fromLatin1(c.ruta)), QString::fromLatin1(c.mac));
  }
}
