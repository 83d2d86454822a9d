#pragma once
// The faults the chaos run plays: the server (or one node of a cluster) killed with SIGKILL and
// started again on the same data, while the windows reach it through proxies that cut their
// connections at random.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "ProxyTcp.h"
#include "day/DaySetup.h"
#include "day/DayWindows.h"

namespace velmora::bench {

qint64 PidServidor(const QString& dir);
int PuertoServidor(const QString& dir);
// A SIGKILL loses whatever the server had not yet written to its log; a central server writes
// it at every commit, so the private one is made to as well before anyone sells on it.
void CommitDuradero(const QSqlDatabase& admin);

struct Caida {
  double muerte = 0, vuelta = 0;  // seconds into the day
  int nodo = 0;                   // which node of a cluster (from 0)
};

// Under chaos every server (each node of a cluster) is reached through a proxy of its own:
// the proxies, and the terminal's host list pointed at them.
std::vector<std::unique_ptr<test::ProxyTcp>> PonerProxies(const Parametros& par, DatosServidor& terminal);

// The kills of the day, spread over its first three quarters, each waiting until the server
// (node) is back; admin is opened again on a lone server. A server that does not come back is
// a fault, and the day is abandoned.
std::vector<Caida> JugarCaidas(Comun& c, const Parametros& par, std::vector<std::unique_ptr<test::ProxyTcp>>& proxies,
                               QSqlDatabase& admin, const std::function<void(const QString&)>& falla);

}  // namespace velmora::bench
