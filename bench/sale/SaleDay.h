#pragma once
// The sale benchmark's server and day: where each window connects (a cluster's node by its
// number), a scenario, the fresh day on sale with its quotas, and the server's own counters
// (statements, certification reruns, CPU).
#include <QDate>
#include <QMap>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace velmora::bench {

struct Servidor {
  QString host, user, password, base;
  int port = 3306;
  qint64 pidServidor = 0;  // for its CPU time, when it runs on this machine
  QStringList nodos;       // a cluster's servers ("host:port"); window i goes to node i mod N
  bool sinTurno = false;   // the quota rows kept out of replication: what they prevent shows
};

QPair<QString, int> NodoDe(const Servidor& s, int ventana);

// Transactions a cluster's nodes threw back at certification (the loser re-runs), summed.
long long Reejecutadas(const Servidor& s);

struct Escenario {
  int ventanas = 1;
  int intentos = 0;  // plays each window tries
  bool puestos = false;  // Los Puestos instead of the table games
  int vendidosAntes = -1;  // >= 0: tickets of the day already stored, quotas out of the way
};

inline constexpr int kCarrera = 1;
inline constexpr int kCaballos = 14;
inline constexpr int kCeldas = kCaballos * 2 * 2;  // horse x game x currency
inline constexpr int kBoletosDeFondo = 20000;
inline const QString kGrupo = QStringLiteral("G1");

// Quotas sized to the demand: about 70% of the tables the windows try to sell fit, so every
// scenario runs into full horses while the race is still busy.
int CupoPara(const Escenario& e);

// Counters of the server's status, by name.
QMap<QString, long long> Estado(const QSqlDatabase& db, const QString& alcance, const QStringList& nombres);

// What the server ran for this session. A prepared statement counts once, at its execution;
// BEGIN and COMMIT count as the statements they are. The rollback that ends a refused or
// retried confirmation is kept apart: a sale that counts it and one that does not both agree.
struct Sentencias {
  long long ejecutadas = 0, rollbacks = 0;
};
Sentencias SentenciasServidor(const QSqlDatabase& db);

// CPU time of a process so far (utime + stime), in milliseconds; -1 when unknown.
double CpuMs(qint64 pid);

// A fresh central database with the day on sale: race 1 open with its horses and quotas,
// nine more races, other groups' tickets of the day and the group's tickets of yesterday, so
// that the sale's lookups run against indexes with something in them.
void CrearDia(const QSqlDatabase& admin, const QString& base, const QString& esquema, const QDate& dia, int cupo,
              int vendidosAntes = 0);

}  // namespace velmora::bench
