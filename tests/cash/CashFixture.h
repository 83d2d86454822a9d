#pragma once
// A race day of ticket windows for the day summary and the lists: row builders for tickets
// and voids, and a standard set of tickets in every state that tests copy across windows,
// games, currencies, days and tables with amounts scaled so that any leak shows.
#include <QDate>
#include <QTime>
#include <QVariantMap>

#include "DbFixture.h"
#include "core/Sql.h"

namespace velmora::test {

class DiaDeCaja : public CentralTest {
 public:
  void SetUp() override {
    CentralTest::SetUp();
    if (HasFatalFailure()) return;
    // The void log carries the voided ticket's game and currency, as the summary's counts of
    // one game and currency need. No-op once db/central.sql has the two columns.
    EjecutarSql(Db(),
                QStringLiteral("ALTER TABLE bitacora ADD COLUMN IF NOT EXISTS id_juego TINYINT NOT NULL DEFAULT 1, "
                               "ADD COLUMN IF NOT EXISTS id_moneda TINYINT NOT NULL DEFAULT 1"));
    ConfiguracionDia(kHoy, 3);
    for (int carrera = 1; carrera <= 3; ++carrera) Carrera(kHoy, carrera, 3);
    for (int carrera = 1; carrera <= 2; ++carrera) Carrera(kAyer, carrera, 3);
    Monedas();
  }

  struct Boleto {
    QDate fecha;
    int carrera = 1;
    int juego = 1;
    int moneda = 1;
    QString taquilla = QStringLiteral("taq1");
    int estatus = 0;
    double monto = 0;
    double cobrado = 0;
    QVariantMap extra = {};  // puesto, tablas, hora ...
  };

  // A ticket row of ma_principal or of the archive ventas; returns its numero.
  int Vender(const Boleto& b, const QString& tabla = QStringLiteral("ma_principal")) {
    QVariantMap fila{{"fecha", b.fecha},
                     {"carrera", b.carrera},
                     {"caballo", 1},
                     {"monto", b.monto},
                     {"tablas", 1},
                     {"taquilla", b.taquilla},
                     {"grupo", "G1"},
                     {"hora", QTime(13, 0)},
                     {"estatus", b.estatus},
                     {"cobrado", b.cobrado},
                     {"id_juego", b.juego},
                     {"id_moneda", b.moneda},
                     {"nu_boleto", QStringLiteral("B%1").arg(++boletos_)}};
    for (auto it = b.extra.begin(); it != b.extra.end(); ++it) fila.insert(it.key(), it.value());
    return Insertar(Db(), tabla, fila).toInt();
  }

  // A row of the void log; only estatus 5 is a void.
  void Anular(const QDate& fecha, int carrera, int juego, int moneda, const QString& taquilla, int estatus = 5) {
    Insertar(Db(), QStringLiteral("bitacora"),
             {{"numero", ++boletos_},
              {"fecha", fecha},
              {"carrera", carrera},
              {"taquilla", taquilla},
              {"grupo", "G1"},
              {"estatus", estatus},
              {"id_juego", juego},
              {"id_moneda", moneda},
              {"motivo", "ERROR"}});
  }

  // The standard set of one window, game and currency on one day, amounts times `escala`:
  //   race 1: sold 1000, winner 50 (prize 400), prize paid 30 (paid 300)
  //   race 2: refund paid 20 (20), withdrawn 10 (refund 10), dead heat 40 (prize 60)
  //   race 3: sold 5
  //   voids: one in race 1, one in race 3, and a log row of race 1 that is not a void.
  void Juego(const QString& tabla, const QDate& fecha, const QString& taquilla, int juego, int moneda, double escala,
             bool anulados = true) {
    const struct {
      int carrera, estatus;
      double monto, cobrado;
    } filas[] = {{1, 0, 1000, 0}, {1, 1, 50, 400}, {1, 2, 30, 300}, {2, 3, 20, 20},
                 {2, 4, 10, 10},  {2, 5, 40, 60},  {3, 0, 5, 0}};
    for (const auto& f : filas)
      Vender({fecha, f.carrera, juego, moneda, taquilla, f.estatus, f.monto * escala, f.cobrado * escala}, tabla);
    if (!anulados) return;
    Anular(fecha, 1, juego, moneda, taquilla);
    Anular(fecha, 3, juego, moneda, taquilla);
    Anular(fecha, 1, juego, moneda, taquilla, 0);
  }

  inline static const QDate kHoy{2027, 1, 7};
  inline static const QDate kAyer = kHoy.addDays(-1);

 private:
  int boletos_ = 0;
};

}  // namespace velmora::test
