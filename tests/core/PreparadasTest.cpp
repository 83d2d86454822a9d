// Prepared statements on the server: a connection keeps a bounded number of them, and a server
// whose allowance is taken is waited out like a deadlock.
#include <QSqlQuery>

#include "DbFixture.h"
#include "core/Sql.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Statements prepared and closed by this connection, as the server counts them.
int AbiertasEnServidor(const QSqlDatabase& db) {
  QSqlQuery q(db);
  int preparadas = 0, cerradas = 0;
  q.exec(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('Com_stmt_prepare', 'Com_stmt_close')"));
  while (q.next())
    (q.value(0).toString() == QStringLiteral("Com_stmt_prepare") ? preparadas : cerradas) = q.value(1).toInt();
  return preparadas - cerradas;
}

int Preparaciones(const QSqlDatabase& db) {
  QSqlQuery q(db);
  q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_stmt_prepare'"));
  return q.next() ? q.value(1).toInt() : -1;
}

}  // namespace

TEST_F(CentralTest, AConnectionKeepsOnlyItsRecentlyUsedStatementsOnTheServer) {
  const int antes = AbiertasEnServidor(Db());
  for (int i = 0; i < 3 * kPreparadasPorConexion; ++i)
    EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT ? + %1").arg(i), {1}).toInt(), i + 1);
  EXPECT_LE(PreparadasDe(Db().connectionName()), kPreparadasPorConexion);
  EXPECT_LE(AbiertasEnServidor(Db()) - antes, kPreparadasPorConexion);
  EXPECT_GE(PreparadasPorConexionMaximo(), kPreparadasPorConexion);
  EXPECT_LE(PreparadasPorConexionMaximo(), kPreparadasPorConexion);

  // A statement used all along stays prepared however many others come and go: only the new
  // ones are prepared.
  const QString frecuente = QStringLiteral("SELECT ? * 2");
  ValorUnico(Db(), frecuente, {1});
  const int antesDeLaRonda = Preparaciones(Db());
  for (int i = 0; i < 2 * kPreparadasPorConexion; ++i) {
    EXPECT_EQ(ValorUnico(Db(), frecuente, {i}).toInt(), 2 * i);
    if (i % 2 == 0) ValorUnico(Db(), QStringLiteral("SELECT ? - %1").arg(i), {1});
  }
  EXPECT_EQ(Preparaciones(Db()) - antesDeLaRonda, kPreparadasPorConexion);
}

TEST(Reintento, AServerOutOfPreparedStatementsIsTriedAgainLikeADeadlock) {
  for (const int codigo : {1213, 1205, kDemasiadasPreparadas}) {
    int intentos = 0;
    ConReintento([&] {
      if (++intentos < 3) throw ErrorBD(QStringLiteral("ocupado"), codigo);
    });
    EXPECT_EQ(intentos, 3) << codigo;
  }
  int intentos = 0;
  EXPECT_THROW(ConReintento([&] {
                 ++intentos;
                 throw ErrorBD(QStringLiteral("sintaxis"), 1064);
               }),
               ErrorBD);
  EXPECT_EQ(intentos, 1);
}
