#pragma once
// Several days of two betting houses for the report windows and their export: groups G1 (the
// supervisor SUP's) and G2, the ticket windows T1 and T2 of G1 and T9 of G2, both currencies,
// the stored day totals of the days before the business day, archived and live tickets, the
// void log, and a local report database of its own.
//
// Business day 2026-03-14. What the reports must find (bolívares, every game, G1):
//   ventas_general  12th: game 1 venta 1000 premios 200 saldo 500 por pagar 120 (saldo 380 out)
//                         game 2 venta 300; 13th: game 1 venta 700 premios 100 saldo 600 p.p. 50
//   ma_principal    14th: T1 100 (race 1), T1 50 to pay 40 (race 1), T2 30 paid 25 (race 2),
//                         T2 20 Tabla Fija refund due 20 (race 2), T1 80 Los Puestos tie 160 (race 2)
//   ventas          13th: T1 200 paid 150 (race 1), T2 60 to pay 90 (race 2), T1 40 Tabla Fija
// and what they must leave out: dollars, G2's rows, a G2 ticket sold under the name "T1", an
// archived row dated the business day and a live row dated the day before.
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "DbFixture.h"
#include "ScriptedPrompter.h"
#include "core/LocalDb.h"
#include "core/Sql.h"
#include "reports/RPT_Jugadas.h"
#include "session/AppState.h"

namespace velmora::test {

class DiaReportes : public CentralTest {
 public:
  inline static const QDate kAntier{2026, 3, 12};
  inline static const QDate kAyer{2026, 3, 13};
  inline static const QDate kHoy{2026, 3, 14};
  inline static const QDate kManana{2026, 3, 15};

  void SetUp() override {
    CentralTest::SetUp();
    if (HasFatalFailure()) return;
    Monedas();
    for (const auto& [id, nombre] : {std::pair{1, "TABLA DINAMICA"}, {2, "TABLA FIJA"}, {3, "LOS PUESTOS"}})
      Insertar(Db(), QStringLiteral("juegos"), {{"id_juego", id}, {"juego", nombre}});
    ConfiguracionDia(kHoy, 2);
    Grupo(QStringLiteral("G1"));
    Grupo(QStringLiteral("G2"));
    Usuario(QStringLiteral("T1"), QStringLiteral("1"), QStringLiteral("Taquilla"), QStringLiteral("G1"));
    Usuario(QStringLiteral("T2"), QStringLiteral("1"), QStringLiteral("Taquilla"), QStringLiteral("G1"));
    Usuario(QStringLiteral("SUP"), QStringLiteral("1"), QStringLiteral("Supervisor"), QStringLiteral("G1"));
    Usuario(QStringLiteral("T9"), QStringLiteral("1"), QStringLiteral("Taquilla"), QStringLiteral("G2"));
    Carrera(kHoy, 1, 4);
    Carrera(kHoy, 2, 4);

    Boleto({{"taquilla", "T1"}, {"carrera", 1}, {"monto", 100}});
    Boleto({{"taquilla", "T1"}, {"carrera", 1}, {"monto", 50}, {"estatus", 1}, {"cobrado", 40}});
    Boleto({{"taquilla", "T2"}, {"carrera", 2}, {"monto", 30}, {"estatus", 2}, {"cobrado", 25}});
    Boleto({{"taquilla", "T2"}, {"carrera", 2}, {"monto", 20}, {"estatus", 4}, {"cobrado", 20}, {"id_juego", 2}});
    Boleto({{"taquilla", "T1"}, {"carrera", 2}, {"monto", 80}, {"estatus", 5}, {"cobrado", 160}, {"id_juego", 3},
            {"tablas", 0}});
    Boleto({{"taquilla", "T1"}, {"carrera", 1}, {"monto", 7}, {"id_moneda", 2}});
    Boleto({{"taquilla", "T9"}, {"grupo", "G2"}, {"monto", 999}, {"estatus", 2}, {"cobrado", 500}});
    Boleto({{"taquilla", "T1"}, {"grupo", "G2"}, {"monto", 333}, {"estatus", 2}, {"cobrado", 333}});
    Boleto({{"taquilla", "T1"}, {"fecha", kAyer}, {"monto", 777}});

    const QString ventas = QStringLiteral("ventas");
    Boleto({{"taquilla", "T1"}, {"fecha", kAyer}, {"monto", 200}, {"estatus", 2}, {"cobrado", 150}}, ventas);
    Boleto({{"taquilla", "T2"}, {"fecha", kAyer}, {"carrera", 2}, {"monto", 60}, {"estatus", 1}, {"cobrado", 90}},
           ventas);
    Boleto({{"taquilla", "T1"}, {"fecha", kAyer}, {"monto", 40}, {"id_juego", 2}}, ventas);
    Boleto({{"taquilla", "T9"}, {"grupo", "G2"}, {"fecha", kAyer}, {"monto", 500}}, ventas);
    Boleto({{"taquilla", "T1"}, {"fecha", kHoy}, {"monto", 888}}, ventas);

    Totales(kAntier, "G1", 1, 1, 1000, 200, 500, 120);
    Totales(kAntier, "G1", 2, 1, 300, 0, 300, 0);
    Totales(kAyer, "G1", 1, 1, 700, 100, 600, 50);
    Totales(kAyer, "G1", 1, 2, 70, 10, 60, 0);
    Totales(kAyer, "G2", 1, 1, 9999, 0, 9999, 0);

    Anulado(11, kAntier, "T1", "G1", 5, 15, 1);
    Anulado(12, kAyer, "T2", "G1", 5, 9.5, 2);
    Anulado(13, kAyer, "T1", "G1", 0, 20, 1);
    Anulado(14, kHoy, "T1", "G1", 5, 30, 1);
    Anulado(15, kAyer, "T9", "G2", 5, 99, 1);
    Anulado(16, kHoy, "T2", "G1", 5, 12, 1);

    Instalacion inst;
    inst.central = Central();
    inst.local = ServidorPrueba(NombreUnico(QStringLiteral("bdl")));
    inst.carpetaPlantillas = QStringLiteral(VELMORA_SOURCE_DIR "/Reportes");
    estado = std::make_unique<AppState>(inst, prompter, reloj);
    estado->sesion.usuario = QStringLiteral("SUP");
    estado->sesion.nivel = QStringLiteral("Supervisor");
    estado->sesion.nombre = QStringLiteral("NOMBRE SUP");
    estado->sesion.grupo = QStringLiteral("G1");
    estado->sesion.ch = QStringLiteral("CENTRO G1");
    ASSERT_NO_THROW(CrearBDLocal(inst.local, 1, QString()));
    ASSERT_NO_THROW(ConectarLocal(inst.local));
  }

  void TearDown() override {
    delete RPT_Jugadas::Abierto();
    if (estado) {
      CerrarConexion(kConexionLocal);
      BorrarBase(estado->instalacion.local.database);
    }
    CentralTest::TearDown();
  }

  // A Tabla Dinámica ticket in bolívares of window T1 of G1, race 1, sold on the business day,
  // unless said otherwise.
  void Boleto(const QVariantMap& extra, const QString& tabla = QStringLiteral("ma_principal")) {
    QVariantMap b{{"carrera", 1},     {"caballo", 1},  {"monto", 10},          {"tablas", 1},   {"puesto", 0},
                  {"taquilla", "T1"}, {"grupo", "G1"}, {"hora", QTime(12, 0)}, {"fecha", kHoy}, {"estatus", 0},
                  {"cobrado", 0},     {"id_juego", 1}, {"id_moneda", 1}};
    for (auto it = extra.begin(); it != extra.end(); ++it) b.insert(it.key(), it.value());
    const QVariant id = Insertar(Db(), tabla, b);
    EjecutarSql(Db(), QStringLiteral("UPDATE `%1` SET nu_boleto = ? WHERE numero = ?").arg(tabla),
                {QStringLiteral("%1-%2").arg(tabla == QStringLiteral("ventas") ? "V" : "M").arg(id.toInt()), id});
  }
  void Totales(const QDate& fecha, const char* grupo, int juego, int moneda, double venta, double premios,
               double saldo, double porPagar) {
    Insertar(Db(), QStringLiteral("ventas_general"),
             {{"fecha", fecha}, {"grupo", grupo}, {"id_juego", juego}, {"id_moneda", moneda}, {"venta", venta},
              {"premios", premios}, {"saldo", saldo}, {"monto_porpagar", porPagar}});
  }
  void Anulado(int numero, const QDate& fecha, const char* taquilla, const char* grupo, int estatus, double monto,
               int moneda) {
    Insertar(Db(), QStringLiteral("bitacora"),
             {{"numero", numero}, {"carrera", 1}, {"caballo", 2}, {"tablas", 1}, {"monto", monto},
              {"taquilla", taquilla}, {"grupo", grupo}, {"hora", QTime(10, numero)}, {"fecha", fecha},
              {"estatus", estatus}, {"nu_boleto", QStringLiteral("X-%1").arg(numero)}, {"cobrado", 0},
              // One reason a CSV field must quote.
              {"motivo", numero == 13 ? QStringLiteral("DIJO \"NO\", CAMBIÓ") : QStringLiteral("MOTIVO %1").arg(numero)},
              {"usuario", "SUP"}, {"tipo_motivo", "CLIENTE"},
              {"id_juego", 1}, {"id_moneda", moneda}});
  }

  QList<QVariantMap> Local(const QString& tabla) {
    return Filas(DbLocal(), QStringLiteral("SELECT * FROM `%1` ORDER BY 1").arg(tabla));
  }
  int Cuantas(const QSqlDatabase& db, const QString& tabla) {
    return ValorUnico(db, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(tabla)).toInt();
  }

  ScriptedPrompter prompter;
  RelojFijo reloj{QDateTime(kHoy, QTime(21, 30))};
  std::unique_ptr<AppState> estado;
};

}  // namespace velmora::test
