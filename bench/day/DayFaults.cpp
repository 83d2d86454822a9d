#include "day/DayFaults.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Sql.h"
#include "support/WindowThreads.h"

namespace velmora::bench {
namespace {

// True once the process is gone or only a zombie nobody has reaped yet: its sockets and file
// locks are released either way.
bool Muerto(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return true;
  const QString linea = QString::fromLatin1(f.readAll());
  const QString resto = linea.mid(linea.lastIndexOf(u')') + 2);
  return resto.startsWith(u'Z') || resto.startsWith(u'X');
}

bool MatarServidor(const QString& dir) {
  const qint64 pid = PidServidor(dir);
  if (pid <= 0 || ::kill(static_cast<pid_t>(pid), SIGKILL) != 0) return false;
  for (int i = 0; i < 100 && !Muerto(pid); ++i) Dormir(50);
  return Muerto(pid);
}

// scripts/db start DIR (the same data folder and port), or scripts/cluster join DIR N. The
// child keeps none of this process's descriptors, so no client socket outlives its connection
// inside the new server.
bool CorrerScript(const QString& script, const QStringList& argumentos) {
  const QByteArray s = script.toLocal8Bit();
  std::vector<QByteArray> args{s};
  for (const QString& a : argumentos) args.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t hijo = ::fork();
  if (hijo < 0) return false;
  if (hijo == 0) {
    const int nulo = ::open("/dev/null", O_WRONLY);
    if (nulo >= 0) ::dup2(nulo, STDOUT_FILENO);
    ::close_range(3, ~0U, 0);
    ::execv(s.constData(), argv.data());
    ::_exit(127);
  }
  int estado = 0;
  while (::waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

}  // namespace

qint64 PidServidor(const QString& dir) {
  QFile f(dir + QStringLiteral("/mysqld.pid"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return QString::fromLatin1(f.readAll()).trimmed().toLongLong();
}

int PuertoServidor(const QString& dir) {
  QFile f(dir + QStringLiteral("/port"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return QString::fromLatin1(f.readAll()).trimmed().toInt();
}

void CommitDuradero(const QSqlDatabase& admin) {
  QSqlQuery q(admin);
  if (!q.exec(QStringLiteral("SET GLOBAL innodb_flush_log_at_trx_commit = 1")))
    throw ErrorBD(QStringLiteral("cannot make commits durable: ") + q.lastError().text());
}

std::vector<std::unique_ptr<test::ProxyTcp>> PonerProxies(const Parametros& par, DatosServidor& terminal) {
  std::vector<std::unique_ptr<test::ProxyTcp>> proxies;
  QStringList destinos;
  for (const QString& nodo : par.EsCluster() ? par.nodos : QStringList{}) destinos.append(nodo);
  if (destinos.isEmpty()) destinos.append(par.servidor.host + u':' + QString::number(par.servidor.port));
  QStringList locales;
  for (const QString& d : destinos) {
    proxies.push_back(std::make_unique<test::ProxyTcp>(d.section(u':', 0, 0), d.section(u':', 1, 1).toInt()));
    locales.append(QStringLiteral("127.0.0.1:%1").arg(proxies.back()->Puerto()));
  }
  terminal.host = locales.join(u',');
  return proxies;
}

std::vector<Caida> JugarCaidas(Comun& c, const Parametros& par, std::vector<std::unique_ptr<test::ProxyTcp>>& proxies,
                               QSqlDatabase& admin, const std::function<void(const QString&)>& falla) {
  std::vector<Caida> caidas;
  for (const auto& p : proxies) p->CortarAlAzar(par.probabilidadCorte);
  const int puerto = par.EsCluster() ? 0 : PuertoServidor(par.dirServidor);
  for (int k = 0; k < par.caidas && !c.abandonar; ++k) {
    // Kills spread over the first three quarters of the day; the rest shows the recovery.
    const double cuando = par.segundos * 0.75 * (k + 1) / (par.caidas + 1);
    while (c.Segundos() < cuando) Dormir(100);
    Caida caida;
    // On a cluster the nodes fall in turn, the second first: the first holds the bench's
    // own connection while the day is set up.
    caida.nodo = par.EsCluster() ? (k + 1) % static_cast<int>(par.nodos.size()) : 0;
    const QString dir = par.EsCluster() ? QStringLiteral("%1/node%2").arg(par.dirCluster).arg(caida.nodo + 1)
                                        : par.dirServidor;
    caida.muerte = c.Segundos();
    if (!MatarServidor(dir)) {
      falla(QStringLiteral("could not kill the server in %1").arg(dir));
      c.abandonar = true;
      break;
    }
    test::ProxyTcp& proxy = *proxies[size_t(caida.nodo)];
    // Down until it is started again (and, alone, made durable): only then may a window reach it.
    proxy.Caer();
    Dormir(2000);
    if (par.EsCluster()) {
      if (!CorrerScript(par.scriptCluster, {QStringLiteral("join"), par.dirCluster, QString::number(caida.nodo + 1)})) {
        falla(QStringLiteral("node %1 did not join the cluster again").arg(caida.nodo + 1));
        c.abandonar = true;
        break;
      }
    } else {
      if (!CorrerScript(par.scriptDb, {QStringLiteral("start"), par.dirServidor}) ||
          PuertoServidor(par.dirServidor) != puerto) {
        falla(QStringLiteral("the server did not start again on port %1").arg(puerto));
        c.abandonar = true;
        break;
      }
      try {
        admin = AbrirAdmin(par.servidor);
        CommitDuradero(admin);
      } catch (const ErrorBD& e) {
        falla(e.Texto());
        c.abandonar = true;
        break;
      }
    }
    proxy.Levantar();
    caida.vuelta = c.Segundos();
    caidas.push_back(caida);
    if (par.EsCluster())
      std::fprintf(stderr, "  kill %d at %.1f s: node %d back in the cluster after %.1f s\n", k + 1, caida.muerte,
                   caida.nodo + 1, caida.vuelta - caida.muerte);
    else
      std::fprintf(stderr, "  kill %d at %.1f s: server back after %.1f s\n", k + 1, caida.muerte,
                   caida.vuelta - caida.muerte);
  }
  return caidas;
}

}  // namespace velmora::bench
