// The counter's work under an account made by "velmora db grant", and every change a ticket
// window never makes refused by the server itself for that account.
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include "CobroFixture.h"
#include "app/OrdenBaseDatos.h"
#include "cash/DayTotals.h"
#include "core/Configuracion.h"
#include "core/Reloj.h"
#include "core/Sql.h"
#include "core/Tablas.h"
#include "reports/SalesSummary.h"
#include "sales/TableSale.h"
#include "settlement/TicketPayment.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// A second connection kept as the test server's own user. It drops the granted account afterwards
// and reads tables whatever the terminal account is allowed to see.
const QString kAdminConexion = QStringLiteral("velmora_test_grant_admin");

// Runs the counter's sale, payment, cuadre and summary code over the central connection, reopened
// under an account made by the grant command.
class CuentaTerminal : public DiaDeCobro {
 public:
  void SetUp() override {
    DiaDeCobro::SetUp();
    cuenta_ = NombreUnico(QStringLiteral("tq"));
    QString error;
    ASSERT_TRUE(AbrirConexion(kAdminConexion, Central().host, Central().port, Central().database, Central().user,
                              Central().password, &error))
        << error.toStdString();
  }
  void TearDown() override {
    // IF EXISTS because the test may stop before the grant ever runs. The drop uses the admin
    // connection because by now the central connection may be the account being dropped.
    QSqlQuery(Admin()).exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(cuenta_, Central().host));
    CerrarConexion(kAdminConexion);
    DiaDeCobro::TearDown();
  }
  // The false argument fetches the already open connection without reopening it.
  QSqlDatabase Admin() const { return QSqlDatabase::database(kAdminConexion, false); }

  // `velmora db ARGS` as the test server's administrator, the new account's password on stdin.
  int Orden(QStringList args, const QString& usuario, const QString& clave, QString* texto) {
    QTextStream t(texto);
    // The port, user and database always come from the test server. For example, a grant call ends
    // with "--server host" and a check call with "--host host".
    args << "--port" << QString::number(Central().port) << "--user" << usuario << "--database" << Central().database;
    args << (args.first() == "grant" ? "--server" : "--host") << Central().host;
    const int estado = EjecutarOrdenBaseDatos(args, QStringLiteral("/nonexistent/velmora.ini"), t, t,
                                              [&](const QString& quien) {
                                                // A prompt that mentions the new account gets that
                                                // account's password; every other prompt gets the
                                                // password of the user running the command.
                                                return quien.contains("cuenta nueva") ? kClave : clave;
                                              });
    // Output written to the stream may still be buffered; flushing puts it all into texto before
    // the caller reads it.
    t.flush();
    return estado;
  }

  // From now on the counter's connection is the terminal's account.
  void ComoTerminal() {
    OlvidarSentencias(kConexionCentral);
    // The connection is closed and reopened under the same name, so all code that uses that name
    // now runs as the terminal account.
    QSqlDatabase::database(kConexionCentral, false).close();
    QString error;
    ASSERT_TRUE(AbrirConexion(kConexionCentral, Central().host, Central().port, Central().database, cuenta_, kClave,
                              &error))
        << error.toStdString();
    // CURRENT_USER returns account@host, which shows the reopen really logged in as the granted
    // account and not as the test user.
    ASSERT_EQ(ValorUnico(Db(), "SELECT CURRENT_USER()").toString(), cuenta_ + u'@' + Central().host);
  }

  // Read through the admin connection and ordered by the first column, so snapshots taken before
  // and after line up row for row.
  QList<QVariantMap> Todo(const QString& tabla) { return Filas(Admin(), QStringLiteral("SELECT * FROM `%1` ORDER BY 1").arg(tabla)); }

  inline static const QString kClave = QStringLiteral("cl'ave\\ de taquilla");
  QString cuenta_;
};

TEST_F(CuentaTerminal, TheCounterWorksUnderTheGrantedAccountAndTheServerRefusesEverythingElse) {
  // Before the grant: a live winner with prize 40, an archived ticket of the previous day with
  // status 4 and 20 to return, and that day's totals row with prizes 100.
  const QDate ayer = kDia.addDays(-1);
  Carrera(kDia, 1, 8);
  Sql("INSERT INTO juegos (id_juego, juego) VALUES (1, 'TABLA DINAMICA'), (2, 'TABLA FIJA'), (3, 'LOS PUESTOS')");
  const QString ganador = Boleto({.estatus = 1, .cobrado = 40});
  const QString archivado = Boleto({.archivado = true, .fecha = ayer, .estatus = 4, .cobrado = 20});
  Totales(ayer, "G1", 1, 1, 500);

  QString texto;
  // Run as the test server's user. The output must list UPDATE on ventas_general limited to the
  // three columns a payment changes.
  ASSERT_EQ(Orden({"grant", cuenta_, "--host", Central().host}, Central().user, Central().password, &texto), 0)
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("UPDATE (`premios`, `saldo`, `monto_porpagar`) en ventas_general")) << texto.toStdString();
  // Again: the same grants, nothing more, and no new password asked.
  texto.clear();
  ASSERT_EQ(Orden({"grant", cuenta_, "--host", Central().host}, Central().user, Central().password, &texto), 0)
      << texto.toStdString();
  // "creada" missing from the second run's output shows the existing account was left as it was.
  EXPECT_FALSE(texto.contains("creada")) << texto.toStdString();

  // The account checks the schema, and cannot grant itself more.
  texto.clear();
  // The granted account can run the schema check with its own password.
  EXPECT_EQ(Orden({"check"}, cuenta_, kClave, &texto), 0) << texto.toStdString();
  texto.clear();
  // Exit status 1: the account has no right to create another account.
  EXPECT_EQ(Orden({"grant", cuenta_ + "x"}, cuenta_, kClave, &texto), 1) << texto.toStdString();

  ComoTerminal();
  RelojFijo reloj{QDateTime(kDia, QTime(14, 35, 10))};
  VentaTabla venta(Db(), sesion, reloj);
  CupoCaballo cupo{};
  // A sale through the terminal account. Its code becomes nuevo, the sold and unresulted ticket
  // that most refusal cases below target.
  const auto propuesta = venta.Revisar({"1", "3", "2", kTablaDinamica, 1, "BS"}, K(), cupo);
  ASSERT_TRUE(std::holds_alternative<PropuestaTabla>(propuesta));
  const auto vendido = venta.Confirmar(std::get<PropuestaTabla>(propuesta), cupo);
  ASSERT_TRUE(std::holds_alternative<VentaHecha>(vendido));
  const QString nuevo = std::get<VentaHecha>(vendido).boleto.nuBoleto;

  // Each ticket is checked first and then paid with the amount the check returned. The live winner
  // and the archived ticket must both pay under the account's rights.
  for (const QString& codigo : {ganador, archivado}) {
    VentanaCobro ventana;
    const Verificacion v = RevisionBoleto(Db(), sesion).Verificar(ClaseCobro::Tablas, codigo, K(), ventana);
    const ResultadoPago pago =
        PagoBoleto(Db(), sesion).Pagar({ClaseCobro::Tablas, codigo, ventana, v.cobrado, kTablaDinamica}, K());
    ASSERT_TRUE(std::holds_alternative<PagoHecho>(pago)) << codigo.toStdString();
  }
  // The live row ends at status 2 and the archived one at 3, so the payment marks the two tables
  // differently.
  EXPECT_EQ(Fila("ma_principal", ganador)["estatus"].toInt(), 2);
  EXPECT_EQ(Fila("ventas", archivado)["estatus"].toInt(), 3);
  // The cuadre for taq1 on the business day counts two sold tickets: the fixture's winner and the
  // sale made above.
  const ResultadoCuadre cuadre = BuscarCuadre(Db(), {BusquedaCuadre::Tablas, kDia, QString(), 1, "taq1", 1}, kDia);
  EXPECT_FALSE(cuadre.rechazo);
  EXPECT_EQ(cuadre.cifras.vendidos, 2);
  // A summary over the previous day alone, so exactly one row: the totals row inserted above.
  const ResultadoResumen r = ResumirVentas(Db(), {ayer, ayer, QString(), 1}, LeerJuegos(Db()), "G1", kDia);
  ASSERT_EQ(r.filas.size(), 1);
  EXPECT_DOUBLE_EQ(r.filas[0].premios, 100 + 20);  // the refund joins what the day had paid

  // Every table the terminal could reach is snapshotted through the admin connection; after all
  // refusals each one must be unchanged.
  const QStringList tablas{"ma_principal", "ventas", "carreras", "configuracion", "ventas_general", "usuarios",
                           "cupo_venta", "velmora_cuenta"};
  QMap<QString, QList<QVariantMap>> antes;
  for (const QString& t : tablas) antes[t] = Todo(t);

  // Sold and not yet resulted: `nuevo`; paid: `ganador` (live) and `archivado`.
  struct Caso {
    const char* que;
    QString sql;
    QVariantList valores;
    const char* motivo;  // a part of the server's refusal
  };
  // sinPermiso matches the server's privilege refusal. guarda matches text raised by the guard
  // triggers.
  const char* sinPermiso = "denied";
  const char* guarda = "Velmora:";
  // A column without privilege is refused as "denied" before any trigger runs. The guarda cases
  // therefore show that the grant allows UPDATE on code, keys, status and payment date, and only
  // the triggers stop these particular changes.
  const QList<Caso> casos{
      {"importe", "UPDATE ma_principal SET monto = 999 WHERE nu_boleto = ?", {nuevo}, sinPermiso},
      {"premio", "UPDATE ma_principal SET cobrado = 999 WHERE nu_boleto = ?", {nuevo}, sinPermiso},
      {"caballo", "UPDATE ma_principal SET caballo = 7 WHERE nu_boleto = ?", {nuevo}, sinPermiso},
      {"carrera", "UPDATE ma_principal SET carrera = 2 WHERE nu_boleto = ?", {nuevo}, sinPermiso},
      {"tablas", "UPDATE ma_principal SET tablas = 9 WHERE nu_boleto = ?", {nuevo}, sinPermiso},
      {"juego", "UPDATE ma_principal SET id_juego = 2 WHERE nu_boleto = ?", {nuevo}, sinPermiso},
      {"moneda", "UPDATE ma_principal SET id_moneda = 2 WHERE nu_boleto = ?", {nuevo}, sinPermiso},
      {"día", "UPDATE ma_principal SET fecha = '2027-01-01' WHERE nu_boleto = ?", {nuevo}, sinPermiso},
      {"taquilla", "UPDATE ma_principal SET taquilla = 'otra' WHERE nu_boleto = ?", {nuevo}, sinPermiso},
      {"importe archivado", "UPDATE ventas SET monto = 999 WHERE nu_boleto = ?", {archivado}, sinPermiso},
      {"código", "UPDATE ma_principal SET nu_boleto = 'X1' WHERE nu_boleto = ?", {nuevo}, guarda},
      {"llaves", "UPDATE ma_principal SET llave1 = 'K', llave2 = 'K' WHERE nu_boleto = ?", {nuevo}, guarda},
      {"vendido a pagado", "UPDATE ma_principal SET estatus = 2, fecha_cobro = '2027-01-07' WHERE nu_boleto = ?",
       {nuevo}, guarda},
      {"vendido a ganador", "UPDATE ma_principal SET estatus = 1 WHERE nu_boleto = ?", {nuevo}, guarda},
      {"día de pago sin pagar", "UPDATE ma_principal SET fecha_cobro = '2027-01-07' WHERE nu_boleto = ?", {nuevo},
       guarda},
      {"pagado de vuelta", "UPDATE ma_principal SET estatus = 1, fecha_cobro = '' WHERE nu_boleto = ?", {ganador},
       guarda},
      {"pagado otro día", "UPDATE ma_principal SET fecha_cobro = '2027-01-09' WHERE nu_boleto = ?", {ganador}, guarda},
      {"archivado de vuelta", "UPDATE ventas SET estatus = 4 WHERE nu_boleto = ?", {archivado}, guarda},
      {"borrar", "DELETE FROM ma_principal WHERE nu_boleto = ?", {nuevo}, sinPermiso},
      {"borrar archivado", "DELETE FROM ventas WHERE nu_boleto = ?", {archivado}, sinPermiso},
      {"resultado", "UPDATE carreras SET estado = 1 WHERE carrera = 1", {}, sinPermiso},
      {"retiro", "UPDATE carreras SET retirado = 1 WHERE carrera = 1", {}, sinPermiso},
      {"carrera nueva", "INSERT INTO carreras (fecha, carrera, nu_caballo) VALUES ('2027-01-07', 9, 1)", {},
       sinPermiso},
      {"configuración", "UPDATE configuracion SET carrera = 9", {}, sinPermiso},
      {"totales", "UPDATE ventas_general SET venta = 0", {}, sinPermiso},
      {"clave", "UPDATE usuarios SET clave = 'x'", {}, sinPermiso},
      {"cupo de la oficina", "UPDATE cupo_venta SET oficina = 9", {}, sinPermiso},
      {"cuentas", "DELETE FROM velmora_cuenta", {}, sinPermiso},
      {"columna", "ALTER TABLE ma_principal ADD COLUMN x INT", {}, sinPermiso},
      {"disparador", "DROP TRIGGER velmora_ma_principal_guarda", {}, sinPermiso},
      {"tabla", "CREATE TABLE otra (x INT)", {}, sinPermiso},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // Bound values go prepared, as the terminal sends them; the rest as plain statements
    // (the server prepares no trigger statement).
    QString error;
    if (c.valores.isEmpty()) {
      QSqlQuery q(Db());
      // A plain exec reports failure through lastError and does not throw.
      if (!q.exec(c.sql)) error = q.lastError().text();
    } else {
      try {
        // EjecutarSql reports a failed statement by throwing ErrorBD, whose text is kept for the
        // check below.
        EjecutarSql(Db(), c.sql, c.valores);
      } catch (const ErrorBD& e) {
        error = e.Texto();
      }
    }
    // A statement the server accepted leaves error empty, and empty text contains no motivo, so
    // that case fails here too.
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.motivo), Qt::CaseInsensitive)) << "[" << error.toStdString() << "]";
  }
  // Compared only after all cases ran, so any statement that got through shows up as a changed
  // table.
  for (const QString& t : tablas) EXPECT_EQ(Todo(t), antes[t]) << t.toStdString();

  // The administration system's own account is not held by the triggers.
  EXPECT_EQ(EjecutarSql(Admin(), "UPDATE ma_principal SET estatus = 1, fecha_cobro = '' WHERE nu_boleto = ?", {ganador}),
            1);
}

}  // namespace
