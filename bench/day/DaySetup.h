#pragma once
// The race day's cast and its central database: 16 ticket windows in two groups, the horses,
// the settings a run is given, and the day created afresh with its races, quotas, other
// groups' tickets and the archive.
#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

#include "core/Codes.h"
#include "core/Configuracion.h"
#include "core/InstallSettings.h"
#include "settlement/TicketCheck.h"

namespace velmora::bench {

inline constexpr int kVentanas = 16;
inline constexpr int kSupervisores = 2;
inline constexpr int kCaballos = 14;
inline constexpr int kBoletosDeFondo = 20000;  // other groups' tickets of the day

inline QString Usuario(int ventana) { return QStringLiteral("taq%1").arg(ventana + 1, 2, 10, QLatin1Char('0')); }
inline QString GrupoDe(int ventana) { return ventana < kVentanas / 2 ? QStringLiteral("G1") : QStringLiteral("G2"); }
inline QString Etiqueta(int moneda) { return moneda == kMonedaLocal ? QStringLiteral("BS") : QStringLiteral("$"); }

inline qint64 Centimos(double monto) { return std::llround(monto * 100.0); }

inline ClaseCobro ClaseDe(const QString& codigo) {
  return codigo.startsWith(u'3') ? ClaseCobro::Puestos : ClaseCobro::Tablas;
}
inline int JuegoDeCodigo(const QString& codigo) {
  return codigo.startsWith(u'3') ? kLosPuestos : codigo.startsWith(u'2') ? kTablaFija : kTablaDinamica;
}

struct Parametros {
  DatosServidor servidor;  // the server itself
  QString esquema;
  int segundos = 240;
  int segundosCarrera = 15;
  double pensarMs = 30;  // the clerk between two operations
  qint64 archivo = 1000000;
  int archivadosPorVentana = 300;
  int cupoTablas = 0, cupoDinero = 0;
  bool caos = false;
  int caidas = 4;
  double probabilidadCorte = 0.002;
  QString dirServidor, scriptDb;
  // A Galera cluster made by scripts/cluster: the windows are spread over its nodes and, under
  // chaos, one node at a time is killed and joins again while the others carry the day.
  QString dirCluster, scriptCluster;
  QStringList nodos;  // "host:port" of each node, from the cluster's hosts file
  unsigned semilla = 20270107;

  bool EsCluster() const { return !nodos.isEmpty(); }
};

struct Dia {
  QDate hoy;
  std::vector<std::vector<QString>> archivadosPropios;  // per window: its archived payable tickets
  struct Totales {
    double premios = 0, saldo = 0, porPagar = 0;
  };
  QHash<qulonglong, Totales> totalesAntes;  // ventas_general before the day
  int carreras = 0;
};

QSqlDatabase AbrirAdmin(const DatosServidor& s);
Dia CrearDia(const QSqlDatabase& admin, const Parametros& par);

}  // namespace velmora::bench
