/*
 * Fixture helpers that run SQL on the test database and record a sale by another window, so limits
 * count it.
 */
#include "SalesFixture.h"

#include "core/Sql.h"

namespace velmora::test {

void DiaDeVenta::Sql(const QString& sql, const QVariantList& valores) { EjecutarSql(Db(), sql, valores); }

void DiaDeVenta::Vendido(int caballo, int tablas, int juego, int moneda, const QString& grupo) {
  // The amount is tablas × 10, e.g. 3 tablas is stored as 30.
  Insertar(Db(), QStringLiteral("ma_principal"),
           {{"carrera", 1}, {"caballo", caballo}, {"monto", tablas * 10}, {"tablas", tablas}, {"taquilla", "otra"},
            {"grupo", grupo}, {"hora", "10:00:00"}, {"fecha", kDia}, {"id_juego", juego}, {"id_moneda", moneda}});
}

}  // namespace velmora::test
