#pragma once
// Race 1 of a day on sale with three horses, and horses of another race and another day
// beside it that the values panel must never show.
#include <QDate>
#include <QVariantMap>

#include "DbFixture.h"
#include "core/Sql.h"

namespace velmora::test {

class DiaDePanel : public CentralTest {
 public:
  void SetUp() override {
    CentralTest::SetUp();
    if (HasFatalFailure()) return;
    ConfiguracionDia(kDia, 1,
                     {{"pantalla_td", 1}, {"por_td", 10}, {"pantalla_tf", 1}, {"por_tablafija", 20},
                      {"valor_tabladinamica", 1000}, {"valor_tabladinamica2", 50}, {"valortablafija", 2000},
                      {"valortablafija2", 70}});
    // Values by horse n: valor_td 10n, valor_td2 n, valor_tf 20n, valor_tf2 2n.
    Carrera(kDia, 1, 3);
    Carrera(kDia, 2, 2, {{"caballo", "OTRA CARRERA"}});
    Carrera(kDia.addDays(-1), 1, 2, {{"caballo", "OTRO DIA"}});
  }

  void Sql(const QString& sql, const QVariantList& valores = {}) { EjecutarSql(Db(), sql, valores); }
  // Race 1 of the day with n horses in place of the three.
  void Caballos(int n) {
    Sql(QStringLiteral("DELETE FROM carreras WHERE fecha = ? AND carrera = 1"), {kDia});
    Carrera(kDia, 1, n);
  }
  // One column of the horses of race 1 of the day, by horse number.
  void PorCaballo(const QString& columna, const QVariantList& valores) {
    for (int n = 1; n <= valores.size(); ++n)
      Sql(QStringLiteral("UPDATE carreras SET `%1` = ? WHERE fecha = ? AND carrera = 1 AND nu_caballo = ?").arg(columna),
          {valores[n - 1], kDia, n});
  }

  inline static const QDate kDia{2027, 1, 7};
};

}  // namespace velmora::test
