// A house's central database as its administration system has it, with a day of tickets in
// it: what the check names, what the upgrade adds (and only that), and the counter's work
// afterwards.
#include <QTextStream>

#include "CobroFixture.h"
#include "app/OrdenBaseDatos.h"
#include "core/Codes.h"
#include "core/Esquema.h"
#include "core/Reloj.h"
#include "core/Sql.h"
#include "core/Tablas.h"
#include "reports/SalesSummary.h"
#include "sales/TableSale.h"
#include "settlement/TicketPayment.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Reuses the ticket-day fixture but with a database as the administration system has it, for
// checking and upgrading through the command entry point.
class CasaSinTerminal : public DiaDeCobro {
 public:
  // Leaves the schema unupgraded so that check has something to report and upgrade something to
  // add.
  CasaSinTerminal() { actualizarEsquema_ = false; }

  struct Salida {
    // Stays -1 unless the command returns.
    int estado = -1;
    QString texto;
  };
  // `velmora db ORDEN` with the test server on the command line and its password on stdin.
  Salida Orden(const QString& orden) {
    QString texto;
    // Both streams write into the same string, so output and errors end up together in one text.
    QTextStream salida(&texto), errores(&texto);
    Salida s;
    // The password callback returns the central password, as if typed on stdin.
    s.estado = EjecutarOrdenBaseDatos({orden, "--host", Central().host, "--port", QString::number(Central().port),
                                       "--user", Central().user, "--database", Central().database},
                                      QStringLiteral("/nonexistent/velmora.ini"), salida, errores,
                                      [this](const QString&) { return Central().password; });
    // The stream buffers, so it is flushed before its text is read.
    salida.flush();
    s.texto = texto;
    return s;
  }

  // Every row of every table that was there before, in the columns it had then.
  QMap<QString, QList<QVariantMap>> Contenido() {
    // Column names per table in their defined order, each in backquotes for the SELECT below.
    QMap<QString, QStringList> columnas;
    for (const QVariantMap& f : velmora::test::Filas(
             Db(), QStringLiteral("SELECT TABLE_NAME AS t, COLUMN_NAME AS c FROM information_schema.COLUMNS "
                                  "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, ORDINAL_POSITION")))
      columnas[f["t"].toString()] << u'`' + f["c"].toString() + u'`';
    // The first call records the columns; later calls select only those, so tables or columns
    // added by an upgrade never enter the comparison.
    if (antes_.isEmpty()) antes_ = columnas;
    QMap<QString, QList<QVariantMap>> filas;
    // ORDER BY 1 fixes row order so two calls compare equal when the data is unchanged.
    for (auto it = antes_.begin(); it != antes_.end(); ++it)
      filas[it.key()] = velmora::test::Filas(
          Db(), QStringLiteral("SELECT %1 FROM `%2` ORDER BY 1").arg(it.value().join(u','), it.key()));
    return filas;
  }
  QMap<QString, QStringList> antes_;
};

// CHECKSUM TABLE returns the table name and its checksum; column 1 is the checksum, or empty text
// when no row comes back.
QString Suma(const QSqlDatabase& db, const QString& tabla) {
  Consulta c(db, QStringLiteral("CHECKSUM TABLE `%1`").arg(tabla));
  c.Ejecutar();
  return c.Siguiente() ? c.Query().value(1).toString() : QString();
}

}  // namespace

TEST_F(CasaSinTerminal, CheckNamesWhatIsMissingUpgradeAddsOnlyThatAndTheCounterWorks) {
  const QDate ayer = kDia.addDays(-1);
  Carrera(kDia, 1, 8);
  Sql(QStringLiteral("INSERT INTO juegos (id_juego, juego) VALUES (1, 'TABLA DINAMICA'), (2, 'TABLA FIJA'), "
                     "(3, 'LOS PUESTOS')"));
  // The day as the office left it: tickets of today and yesterday, the totals row it made
  // for yesterday (without a game or currency: its table has none yet) and a void.
  for (int i = 0; i < 5; ++i) Boleto({.caballo = 1 + i, .monto = 10.0 + i});
  // The yesterday ticket returned here is later paid; it is archived, status 1, with 75 to
  // collect.
  const QString archivado = Boleto({.archivado = true, .fecha = ayer, .estatus = 1, .cobrado = 75});
  for (int i = 0; i < 3; ++i) Boleto({.archivado = true, .caballo = 2 + i, .fecha = ayer});
  // Yesterday's totals row owes 75, matching that ticket.
  Sql(QStringLiteral("INSERT INTO ventas_general (fecha, grupo, venta, premios, saldo, monto_porpagar) "
                     "VALUES (?, 'G1', 1000, 0, 1000, 75)"),
      {ayer});
  Sql(QStringLiteral("INSERT INTO bitacora (numero, taquilla, grupo, fecha, estatus, nu_boleto, motivo) "
                     "VALUES (9, 'taq1', 'G1', ?, 5, 'X', 'ERROR')"),
      {kDia});
  // Equal checksums after the upgrade show these two tables were left as they were.
  const QString sumaDia = Suma(Db(), QStringLiteral("ma_principal"));
  const QString sumaArchivo = Suma(Db(), QStringLiteral("ventas"));
  const auto filasAntes = Contenido();

  // Check exits 1 while anything is missing.
  const Salida revision = Orden(QStringLiteral("check"));
  EXPECT_EQ(revision.estado, 1) << revision.texto.toStdString();
  EXPECT_TRUE(revision.texto.contains(QStringLiteral("falta la tabla velmora_version")));
  for (const PasoEsquema& paso : PasosEsquema()) {
    EXPECT_TRUE(revision.texto.contains(QStringLiteral("falta la versión %1 ").arg(paso.version)));
    for (const PiezaEsquema& p : paso.piezas) {
      // Columns are reported as table.column, other pieces by name alone.
      const QString nombre = p.tipo == PiezaEsquema::Tipo::Columna ? p.tabla + u'.' + p.nombre : p.nombre;
      EXPECT_TRUE(revision.texto.contains(nombre)) << nombre.toStdString() << "\n" << revision.texto.toStdString();
    }
  }
  // Nothing of the administration system's own is reported missing.
  EXPECT_FALSE(revision.texto.contains(QStringLiteral("sistema de administración"))) << revision.texto.toStdString();

  // The first upgrade creates the pieces; the second must report that nothing changed and create
  // nothing.
  const Salida primera = Orden(QStringLiteral("upgrade"));
  EXPECT_EQ(primera.estado, 0) << primera.texto.toStdString();
  EXPECT_TRUE(primera.texto.contains(QStringLiteral("creado: la tabla cupo_venta"))) << primera.texto.toStdString();
  const Salida segunda = Orden(QStringLiteral("upgrade"));
  EXPECT_EQ(segunda.estado, 0);
  EXPECT_TRUE(segunda.texto.contains(QStringLiteral("no se cambió nada"))) << segunda.texto.toStdString();
  EXPECT_FALSE(segunda.texto.contains(QStringLiteral("creado"))) << segunda.texto.toStdString();
  const Salida alDia = Orden(QStringLiteral("check"));
  EXPECT_EQ(alDia.estado, 0) << alDia.texto.toStdString();
  EXPECT_TRUE(alDia.texto.contains(QStringLiteral("está al día")));
  // One version row per schema step.
  EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT COUNT(*) FROM velmora_version")).toInt(), PasosEsquema().size());

  EXPECT_EQ(Suma(Db(), QStringLiteral("ma_principal")), sumaDia);
  EXPECT_EQ(Suma(Db(), QStringLiteral("ventas")), sumaArchivo);
  EXPECT_EQ(Contenido(), filasAntes);

  // A sale, an archived payment and a report, as the counter makes them.
  RelojFijo reloj{QDateTime(kDia, QTime(14, 35, 10))};
  VentaTabla venta(Db(), sesion, reloj);
  CupoCaballo cupo{};
  const auto propuesta = venta.Revisar({"1", "3", "2", kTablaDinamica, 1, "BS"}, K(), cupo);
  ASSERT_TRUE(std::holds_alternative<PropuestaTabla>(propuesta));
  const auto vendido = venta.Confirmar(std::get<PropuestaTabla>(propuesta), cupo);
  EXPECT_TRUE(std::holds_alternative<VentaHecha>(vendido));

  VentanaCobro ventana;
  // The archived ticket is verified and then paid, which moves its status from 1 to 2.
  const Verificacion v = RevisionBoleto(Db(), sesion).Verificar(ClaseCobro::Tablas, archivado, K(), ventana);
  const ResultadoPago pago =
      PagoBoleto(Db(), sesion).Pagar({ClaseCobro::Tablas, archivado, ventana, v.cobrado, kTablaDinamica}, K());
  ASSERT_TRUE(std::holds_alternative<PagoHecho>(pago));
  EXPECT_EQ(Fila(QStringLiteral("ventas"), archivado)["estatus"].toInt(), 2);

  // Yesterday's summary should show the 75 as prizes with nothing left to pay.
  const ResultadoResumen r = ResumirVentas(Db(), {ayer, ayer, QString(), 1}, LeerJuegos(Db()), "G1", kDia);
  ASSERT_EQ(r.filas.size(), 1);
  EXPECT_DOUBLE_EQ(r.filas[0].premios, 75);
  EXPECT_DOUBLE_EQ(r.filas[0].porPagar, 0);
}

TEST_F(CasaSinTerminal, UpgradeRefusesADatabaseThatIsNotACentralOneAndBadCommandLines) {
  // Without usuarios the database is not taken for a central one.
  Sql(QStringLiteral("DROP TABLE usuarios"));
  const Salida s = Orden(QStringLiteral("upgrade"));
  EXPECT_EQ(s.estado, 1);
  EXPECT_TRUE(s.texto.contains(QStringLiteral("no se cambió nada"))) << s.texto.toStdString();
  // Neither new table may exist after the refused upgrade.
  EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                            "DATABASE() AND TABLE_NAME IN ('cupo_venta', 'velmora_version')"))
                .toInt(),
            0);
  EXPECT_EQ(Orden(QStringLiteral("check")).estado, 1);

  QString texto;
  QTextStream t(&texto);
  const auto clave = [](const QString&) { return QString(); };
  // Each bad command line exits 2, distinct from the 1 of a failed check or upgrade.
  for (const QStringList& mala : {QStringList{}, QStringList{"borrar"}, QStringList{"check", "--password", "x"},
                                  QStringList{"check", "--host", "h"}, QStringList{"check", "--port", "no"}})
    EXPECT_EQ(EjecutarOrdenBaseDatos(mala, QString(), t, t, clave), 2) << mala.join(u' ').toStdString();
}
