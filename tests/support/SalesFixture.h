#pragma once
// A race day ready for selling: race 1 open with 8 horses, group G1, clerk taq1.
#include <QSqlDatabase>
#include <QVariantMap>
#include <functional>

#include "DbFixture.h"
#include "core/Reloj.h"
#include "sales/SaleTypes.h"
#include "session/Sesion.h"

namespace velmora::test {

class DiaDeVenta : public CentralTest {
 public:
  void SetUp() override {
    CentralTest::SetUp();
    if (HasFatalFailure()) return;
    Monedas();
    Grupo(QStringLiteral("G1"));
    Usuario(QStringLiteral("taq1"), QStringLiteral("1234"), QStringLiteral("Taquilla"), QStringLiteral("G1"));
    ConfiguracionDia(kDia, 1, {{"cab_max", 14}});
    Carrera(kDia, 1, 8);
    sesion.usuario = QStringLiteral("taq1");
    sesion.nombre = QStringLiteral("ANA PEREZ");
    sesion.grupo = QStringLiteral("G1");
    sesion.ch = QStringLiteral("CENTRO G1");
    sesion.mostrar_td = sesion.mostrar_tf = sesion.mostrar_pt = 1;
  }

  void Sql(const QString& sql, const QVariantList& valores = {});
  // A ticket already sold today for G1 (tables on a horse of race 1).
  void Vendido(int caballo, int tablas, int juego = 1, int moneda = 1, const QString& grupo = QStringLiteral("G1"));

  // The one row of ticket `numero` (0: the only row) as the sale must leave it: every column
  // of a table-game ticket of race 1 sold by taq1 for G1 at 14:35:10, and the three check
  // keys recomputed from the row alone. Returns the row.
  QVariantMap FilaVendida(qulonglong numero, int caballo, double monto, int tablas, int juego, int moneda);

  // Selling windows at the same moment: each on a thread with its own connection and clerk
  // (taq0, taq1 ...) plays `intentos` times. jugar returns what one play came to.
  enum class Jugada { Vendida, Rechazada, Fallida };
  struct Cuenta {
    int vendidas = 0, rechazadas = 0, fallidas = 0;
  };
  Cuenta VenderEnParalelo(int ventanas, int intentos,
                          const std::function<Jugada(const QSqlDatabase&, const Sesion&, CupoCaballo&)>& jugar);

  inline static const QDate kDia{2027, 1, 7};
  // A cluster's servers ("host:port"): window i of VenderEnParalelo talks to node i mod N.
  QStringList nodos;
  Sesion sesion;
  RelojFijo reloj{QDateTime(kDia, QTime(14, 35, 10))};
};

}  // namespace velmora::test
