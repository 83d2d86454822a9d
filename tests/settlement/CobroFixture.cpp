/*
 * Builds the database day the payment tests work on, and writes tickets the way a sale writes
 * them. SetUp seeds the currencies, groups G1 and G2, clerk taq1 and the day's configuration. It
 * also moves the archive table's row numbers far ahead and fills the session that tests hand to
 * sale and payment code. Boleto inserts a row into the live or archive table, builds the code from
 * the row number it gets back, then stores that code and three keys ciphered with it. The
 * remaining helpers run SQL, move the business day, read the configuration, add a totals row or
 * fetch one ticket row by its code.
 */
#include "CobroFixture.h"

#include "core/Codes.h"
#include "core/Sql.h"
#include "session/Cifrado.h"

namespace velmora::test {

void DiaDeCobro::SetUp() {
  CentralTest::SetUp();
  // If the base setup hit a fatal assertion, everything below is skipped rather than run against a
  // database that may not be there.
  if (HasFatalFailure()) return;
  Monedas();
  Grupo(QStringLiteral("G1"));
  Grupo(QStringLiteral("G2"));
  Usuario(QStringLiteral("taq1"), QStringLiteral("1234"), QStringLiteral("Taquilla"), QStringLiteral("G1"));
  ConfiguracionDia(kDia, 1, {{"dias", 3}, {"cobroespecial", 0}});
  // Codes are built from the row's number: the archive's own numbers must not repeat the
  // day's, or a test's two tickets would be one ticket in both tables.
  Sql(QStringLiteral("ALTER TABLE ventas AUTO_INCREMENT = 500000"));
  sesion.usuario = QStringLiteral("taq1");
  sesion.nombre = QStringLiteral("ANA PEREZ");
  sesion.grupo = QStringLiteral("G1");
  sesion.ch = QStringLiteral("CENTRO G1");
  // The receipt flag is on by default; tests that need no receipt turn it off on their own copy of
  // the session.
  sesion.ticket_cobro = 1;
  sesion.mostrar_td = sesion.mostrar_tf = sesion.mostrar_pt = 1;
}

QString DiaDeCobro::Boleto(const Nuevo& n) {
  // Only archived tickets go to ventas; every other ticket goes to the live table.
  const QString tabla = n.archivado ? QStringLiteral("ventas") : QStringLiteral("ma_principal");
  const QVariant numero = Insertar(Db(), tabla,
                                   {{"carrera", n.carrera}, {"caballo", n.caballo}, {"monto", n.monto},
                                    {"tablas", n.tablas}, {"taquilla", n.taquilla}, {"grupo", n.grupo},
                                    {"hora", "10:15:00"}, {"fecha", n.fecha}, {"estatus", n.estatus},
                                    {"cobrado", n.cobrado}, {"id_juego", n.juego}, {"id_moneda", n.moneda}});
  // The row number is known only after the insert, so the code is built afterwards. It is the
  // game's digit, then the ticket date as MMdd, then the number: for row 500001 the code ends in
  // "500001".
  const QString codigo = DigitoJuego(n.juego) + n.fecha.toString(QStringLiteral("MMdd")) + numero.toString();
  // The keys as the sale writes them: horse, amount and race as plain decimal text.
  const QString sufijo = n.grupo + codigo;
  // A second statement stores the code and the keys on the row just inserted. Each key is the code
  // passed to Cifrar with one of horse, amount or race, followed by group and code. A later change
  // to any of those columns therefore no longer matches its key.
  Sql(QStringLiteral("UPDATE %1 SET nu_boleto = ?, llave1 = ?, llave2 = ?, llave3 = ? WHERE numero = ?").arg(tabla),
      {codigo, Cifrar(codigo, QString::number(n.caballo) + sufijo), Cifrar(codigo, QString::number(n.monto) + sufijo),
       Cifrar(codigo, QString::number(n.carrera) + sufijo), numero});
  return codigo;
}

void DiaDeCobro::Sql(const QString& sql, const QVariantList& valores) { EjecutarSql(Db(), sql, valores); }

void DiaDeCobro::Dia(const QDate& fecha, int dias) {
  Sql(QStringLiteral("UPDATE configuracion SET fecha = ?, dias = ?"), {fecha, dias});
}

Configuracion DiaDeCobro::K() const { return LeerConfiguracion(Db()); }

// Sale 1000, prizes 100 and balance 900 are fixed, so a test can check how a payment moves
// premios, for example 100 + 22.5 = 122.5.
int DiaDeCobro::Totales(const QDate& fecha, const QString& grupo, int juego, int moneda, double porPagar) {
  return Insertar(Db(), QStringLiteral("ventas_general"),
                  {{"fecha", fecha}, {"grupo", grupo}, {"id_juego", juego}, {"id_moneda", moneda}, {"venta", 1000},
                   {"premios", 100}, {"saldo", 900}, {"monto_porpagar", porPagar}})
      .toInt();
}

QVariantMap DiaDeCobro::Fila(const QString& tabla, const QString& codigo) {
  const auto filas = Filas(Db(), QStringLiteral("SELECT * FROM %1 WHERE nu_boleto = ?").arg(tabla), {codigo});
  // A count other than one marks the test failed without stopping it. The caller then gets the
  // first row, or an empty map when none was found.
  EXPECT_EQ(filas.size(), 1) << codigo.toStdString();
  return filas.value(0);
}

}  // namespace velmora::test
