/*
 * Tests the command-line report export end to end on the DiaReportes fixture's days. Correr runs
 * Exportar in this process with captured output and error streams. Each run's files are then
 * checked against the local report table it filled (IgualALaTabla with LeerCsv), against the PDF's
 * text from pdftotext (EnUnaLinea), or against the spreadsheet's rows. Other tests cover refused
 * logins and inputs, unreachable databases, malformed command lines, and quoted SQL in free-text
 * inputs. The last test runs the built program with the password read from standard input. Refused
 * runs must leave no output file.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include "LecturaCodigo.h"
#include "app/HeadlessExport.h"
#include "core/Formats.h"
#include "core/Tablas.h"
#include "reports/LectorXlsx.h"
#include "reports/ReportDayFixture.h"
#include "reports/SalesSummary.h"
#include "session/Login.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// RFC 4180: fields split at commas outside quotes, "" inside quotes is one quote, CR LF ends a row.
QList<QStringList> LeerCsv(const QString& archivo) {
  QFile f(archivo);
  // A file that cannot be opened fails the test here, but parsing still runs on the empty content
  // and yields no rows.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString();
  const QString t = QString::fromUtf8(f.readAll());
  QList<QStringList> filas;
  QStringList fila;
  QString campo;
  // True while inside a quoted field; commas and line breaks read there are kept as text.
  bool comillas = false;
  for (int i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if (comillas) {
      // A doubled quote inside quotes is one literal quote: "a""b" gives a"b, and the second quote
      // is skipped.
      if (c == u'"' && i + 1 < t.size() && t[i + 1] == u'"') {
        campo += u'"';
        ++i;
      } else if (c == u'"') {
        // A single quote ends the quoted part; any text after it still joins the same field.
        comillas = false;
      } else {
        campo += c;
      }
    } else if (c == u'"') {
      comillas = true;
    } else if (c == u',') {
      fila << campo;
      campo.clear();
    } else if (c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') {
      fila << campo;
      filas << fila;
      fila.clear();
      campo.clear();
      ++i;
    } else {
      campo += c;
    }
  }
  // Leftovers mean the last row lacked its CR LF; they are also dropped from the result, so the
  // row counts show it too.
  EXPECT_TRUE(fila.isEmpty() && campo.isEmpty()) << "the last row has no CR LF";
  return filas;
}

// True when some single line contains every piece, in any order; pdftotext -layout keeps a report
// row on one line, so this checks that the values belong to the same row.
bool EnUnaLinea(const QString& texto, const QStringList& juntos) {
  for (const QString& linea : texto.split(u'\n')) {
    bool todos = true;
    for (const QString& t : juntos) todos = todos && linea.contains(t);
    if (todos) return true;
  }
  return false;
}

QString TextoPdf(const QString& pdf) {
  // -layout keeps the page's columns side by side, and - sends the text to standard output, where
  // it is read back.
  return QString::fromUtf8(
      EjecutarHerramienta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

class Exportacion : public DiaReportes {
 public:
  // One export in this process, as the command line would run it.
  int Correr(const QStringList& argumentos, const QString& clave = QStringLiteral("1")) {
    // Cleared first so that each run's messages are checked alone.
    salida.clear();
    errores.clear();
    QTextStream s(&salida), e(&errores);
    // clave is handed over as the typed password; "1" logs the fixture's users in, as the refusal
    // test shows by rejecting "2" and the empty one.
    return Exportar(estado->instalacion, LeerPedidoExportacion(argumentos), clave, reloj, s, e);
  }
  QString Archivo(const QString& nombre) const { return dir.filePath(nombre); }

  // The CSV holds the local table: its columns in table order, then each row in key order with
  // each value as the table holds it.
  void IgualALaTabla(const QString& csv, const QString& tabla) {
    // ORDER BY 1 sorts on the first column, the key order the CSV must follow; the table name is
    // pasted because the test fixes it.
    Consulta c(DbLocal(), QStringLiteral("SELECT * FROM `%1` ORDER BY 1").arg(tabla));
    c.Ejecutar();
    const QSqlRecord r = c.Query().record();
    QStringList columnas;
    for (int i = 0; i < r.count(); ++i) columnas << r.fieldName(i);
    const QList<QStringList> filas = LeerCsv(csv);
    ASSERT_FALSE(filas.isEmpty());
    // The header row must be the column names in table order.
    EXPECT_EQ(filas[0], columnas);
    int n = 1;
    // n indexes CSV lines, starting past the header, and moves in step with the query's rows.
    for (; c.Siguiente(); ++n) {
      ASSERT_LT(n, filas.size()) << "the CSV lacks rows of " << tabla.toStdString();
      ASSERT_EQ(filas[n].size(), columnas.size());
      for (int i = 0; i < columnas.size(); ++i) {
        const QVariant v = c.Query().value(i);
        SCOPED_TRACE(columnas[i].toStdString() + " = " + filas[n][i].toStdString());
        // Dates must appear as yyyy-MM-dd, not in the dd-MM-yyyy form the PDF prints.
        if (v.typeId() == QMetaType::QDate) {
          EXPECT_EQ(filas[n][i], v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                   v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::LongLong) {
          // Numbers must carry no thousands separator and must read back to the same double, so
          // 1300 passes while 1,300 or 1 300 fails.
          EXPECT_FALSE(filas[n][i].contains(u',') || filas[n][i].contains(u' '));
          bool ok = false;
          EXPECT_EQ(filas[n][i].toDouble(&ok), v.toDouble());
          EXPECT_TRUE(ok);
        } else {
          EXPECT_EQ(filas[n][i], v.toString());
        }
      }
    }
    // After the loop, n is one more than the rows read, which equals the CSV's line count only
    // when the CSV has no extra rows.
    EXPECT_EQ(filas.size(), n) << "the CSV has rows the table does not";
  }

  QString salida, errores;
  QTemporaryDir dir;
};

}  // namespace

TEST_F(Exportacion, EachKindWritesItsLocalTableAsCsvAndThroughItsTemplateAsPdf) {
  // Each case gives the command, the report table it fills, that table's expected row count, and
  // groups of texts that must share one PDF line.
  const struct {
    const char* que;
    QStringList argumentos;
    QString tabla;
    int filas;
    QList<QStringList> enPdf;
  } casos[] = {
      {"sales summary",
       {"ventas", "--desde", "2026-03-12", "--hasta", "2026-03-14"},
       "rpt_diario",
       3,
       {{"RESUMEN DE VENTAS"},
        {"JUEGO: TODOS"},
        {"12-03-2026", "CENTRO G1", "1.300,00", "200,00", "120,00", "680,00"},
        {"14-03-2026", "CENTRO G1", "280,00", "25,00", "220,00", "35,00"}}},
      {"per window",
       {"taquillas", "--fecha", "2026-03-13"},
       "rpt_resultadostaqs",
       2,
       {{"CUADRE POR TAQUILLA"}, {"T1", "240,00", "150,00", "90,00"}, {"T2", "60,00", "90,00", "-30,00"}}},
      {"per race",
       {"carreras", "--fecha", "2026-03-14", "--juego", "TABLA FIJA"},
       "rpt_resultadoscarreras",
       1,
       {{"JUEGO: TABLA FIJA"}, {"20,00", "0,00", "20,00"}}},
      {"void log",
       {"eliminados", "--desde", "2026-03-12", "--hasta", "2026-03-14"},
       "rpt_bitacora",
       5,
       {{"TICKETS ELIMINADOS"}, {"13-03-2026", "X-12", "9,50", "$", "T2", "ANULADO", "MOTIVO 12"},
        {"X-13", "20,00", "BS", "T1"}}},
      {"ticket search",
       {"boletos", "--fecha", "2026-03-14", "--juego", "TABLA DINAMICA", "--tipo", "POR PAGAR"},
       "rpt_jugadas",
       1,
       {{"BITACORA DE TICKETS"}, {"M-2", "50,00", "40,00", "POR PAGAR", "T1"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    const QString csv = Archivo(QString::fromLatin1(c.que) + QStringLiteral(".csv"));
    const QString pdf = Archivo(QString::fromLatin1(c.que) + QStringLiteral(".pdf"));
    // Every kind runs as SUP with both a CSV and a PDF; a successful run prints nothing to either
    // stream.
    ASSERT_EQ(Correr(c.argumentos + QStringList{"--usuario", "SUP", "--csv", csv, "--pdf", pdf}), 0)
        << errores.toStdString();
    EXPECT_TRUE(errores.isEmpty() && salida.isEmpty()) << errores.toStdString() << salida.toStdString();
    EXPECT_EQ(Cuantas(DbLocal(), c.tabla), c.filas);
    IgualALaTabla(csv, c.tabla);
    const QString texto = TextoPdf(pdf);
    // Every report's page header names the group and a single page.
    EXPECT_TRUE(EnUnaLinea(texto, {"CENTRO G1", "Página 1 de 1"})) << texto.toStdString();
    // The header names the currency (the voided tickets name each one's own) and the printing.
    const QString moneda = QStringLiteral("MONEDA: ") + (c.tabla == QStringLiteral("rpt_bitacora")
                                                             ? QStringLiteral("LA DE CADA MONTO")
                                                             : QStringLiteral("BS"));
    EXPECT_TRUE(EnUnaLinea(texto, {moneda, QStringLiteral("IMPRESO: "), QStringLiteral(" POR SUP")}))
        << texto.toStdString();
    for (const QStringList& e : c.enPdf)
      EXPECT_TRUE(EnUnaLinea(texto, e)) << e.join(QStringLiteral(" + ")).toStdString() << "\n" << texto.toStdString();
  }

  // The spreadsheet is the viewer's export of the same document.
  const QString xlsx = Archivo(QStringLiteral("ventas.xlsx"));
  // Currency 2 from 2026-03-13 with no --hasta. The sheet holds plain numbers (70, not 70,00), and
  // each expected row is written as its cells joined by |.
  ASSERT_EQ(Correr({"ventas", "--usuario", "SUP", "--desde", "2026-03-13", "--moneda", "2", "--xlsx", xlsx}), 0)
      << errores.toStdString();
  const QStringList filas = FilasXlsx(LeerXlsx(xlsx));
  EXPECT_TRUE(filas.contains(QStringLiteral("13-03-2026|CENTRO G1|70|10|0|60"))) << filas.join(u'\n').toStdString();
  EXPECT_TRUE(filas.contains(QStringLiteral("14-03-2026|CENTRO G1|7|0|0|7"))) << filas.join(u'\n').toStdString();
}

TEST_F(Exportacion, TheDaySummaryExportIsTheClerksOwnFiguresAndDaySheet) {
  const QString csv = Archivo(QStringLiteral("cuadre.csv")), pdf = Archivo(QStringLiteral("cuadre.pdf"));
  // T2's figures for the dynamic table game; the CSV is compared byte for byte, with the header
  // and the row each ending in CR LF.
  ASSERT_EQ(Correr({"cuadre", "--usuario", "T2", "--juego", "TABLA DINAMICA", "--csv", csv, "--pdf", pdf}), 0)
      << errores.toStdString();
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(),
            "venta,premios_pagados,por_pagar,saldo,monto_en_caja,boletos_vendidos,boletos_pagados,"
            "boletos_por_pagar,boletos_anulados,pagado_hoy,caja\r\n30,25,0,5,5,1,1,0,1,0,30\r\n");
  // The PDF is the day sheet, checked line by line, with amounts formatted by FormatoMoneda as the
  // sheet prints them.
  const QString texto = TextoPdf(pdf);
  for (const QString& linea : {QStringLiteral("TABLAS DINAMICAS ---"), QStringLiteral("CENTRO HIPICO CENTRO G1"),
                               QStringLiteral("TAQUILLA: NOMBRE T2"), QStringLiteral("FECHA: 14/03/2026"),
                               QStringLiteral("CARRERA: DE LA 0 HASTA LA 2"),
                               QStringLiteral("VENTA : ") + FormatoMoneda(30, QStringLiteral("BS")),
                               QStringLiteral("MONTO EN CAJA : ") + FormatoMoneda(5, QStringLiteral("BS")),
                               QStringLiteral("BOLETOS ANULADOS : 1")})
    EXPECT_TRUE(texto.contains(linea)) << linea.toStdString() << "\n" << texto.toStdString();

  // One race and the second currency: T1 sold 7 dollars in race 1.
  ASSERT_EQ(Correr({"cuadre", "--usuario", "T1", "--juego", "TABLA DINAMICA", "--moneda", "2", "--carrera", "01",
                    "--csv", csv}),
            0);
  // Race 01 in currency 2 for T1 gives a single data row: 7 sold, 7 in the till, and one ticket
  // sold.
  EXPECT_EQ(LeerCsv(csv).value(1), QStringList({"7", "0", "0", "7", "7", "1", "0", "0", "0", "0", "7"}));
}

TEST_F(Exportacion, NothingFoundWritesAHeaderOnlyCsvAndAnEmptyReport) {
  const QString csv = Archivo(QStringLiteral("nada.csv")), pdf = Archivo(QStringLiteral("nada.pdf"));
  // --desde after --hasta selects nothing: the run still succeeds, says so on standard output, and
  // writes the CSV header from the table's columns.
  ASSERT_EQ(Correr({"eliminados", "--usuario", "SUP", "--desde", "2026-03-15", "--hasta", "2026-03-12", "--csv", csv,
                    "--pdf", pdf}),
            0);
  EXPECT_EQ(salida, QStringLiteral("No se encontro Ningun registro\n"));
  EXPECT_TRUE(errores.isEmpty());
  const QList<QStringList> filas = LeerCsv(csv);
  // Header only, with no data row.
  ASSERT_EQ(filas.size(), 1);
  EXPECT_EQ(filas[0].first(), QStringLiteral("id"));
  EXPECT_TRUE(filas[0].contains(QStringLiteral("nu_boleto")));
  EXPECT_TRUE(TextoPdf(pdf).contains(QStringLiteral("No hay registros en este reporte.")));
}

TEST_F(Exportacion, RefusedUsersAndInputsStopBeforeAnyFileOrReportRowIsWritten) {
  // A first successful run fills rpt_diario; its rows are kept to prove that the refused runs
  // below leave them as they are.
  ASSERT_EQ(Correr({"ventas", "--usuario", "SUP", "--desde", "2026-03-12", "--csv", Archivo("previo.csv")}), 0);
  const QList<QVariantMap> previo = Local(QStringLiteral("rpt_diario"));
  // T3 gets T1's password but the status Baja, so only the suspension can refuse it.
  EjecutarSql(Db(), QStringLiteral("INSERT INTO usuarios (usuario, clave, grupo, nivel, estatus) "
                                   "SELECT 'T3', clave, 'G1', 'Taquilla', 'Baja' FROM usuarios WHERE usuario = 'T1'"));
  const struct {
    const char* que;
    QStringList argumentos;
    QString clave;
    int codigo;
    QString motivo;
  } casos[] = {
      {"a wrong password", {"ventas", "--usuario", "SUP"}, "2", 1, kClaveNoValida},
      {"an empty password", {"ventas", "--usuario", "SUP"}, "", 1, kClaveNoValida},
      {"no such user", {"ventas", "--usuario", "NADIE"}, "1", 1, kUsuarioNoValido},
      {"the name in another case", {"ventas", "--usuario", "sup"}, "1", 1, kClaveNoValida},
      {"a ticket window for a supervisor's report", {"ventas", "--usuario", "T1"}, "1", 1, "nivel Supervisor"},
      {"a supervisor for the clerk's day summary",
       {"cuadre", "--usuario", "SUP", "--juego", "TABLA DINAMICA"}, "1", 1, "nivel Taquilla"},
      {"a suspended account", {"cuadre", "--usuario", "T3", "--juego", "TABLA FIJA"}, "1", 1, "suspendida"},
      {"a day after the business day", {"taquillas", "--usuario", "SUP", "--fecha", "2026-03-15"}, "1", 1,
       "La fecha debe ser menor ó igual a las ventas registradas"},
      {"a game no one has", {"ventas", "--usuario", "SUP", "--juego", "TABLA"}, "1", 2,
       "El juego \"TABLA\" no existe; los juegos son: TABLA DINAMICA, TABLA FIJA, LOS PUESTOS, TODOS."},
      {"the ticket search without a game", {"boletos", "--usuario", "SUP"}, "1", 2, "pide un juego"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    const QString csv = Archivo(QString::fromLatin1(c.que) + QStringLiteral(".csv"));
    // Code 1 for a refused login or permission, 2 for a bad input value; either way nothing is
    // printed and no CSV exists.
    EXPECT_EQ(Correr(c.argumentos + QStringList{"--csv", csv}, c.clave), c.codigo);
    EXPECT_TRUE(errores.contains(c.motivo)) << errores.toStdString();
    EXPECT_TRUE(salida.isEmpty());
    EXPECT_FALSE(QFile::exists(csv));
  }
  EXPECT_EQ(Local(QStringLiteral("rpt_diario")), previo);
}

TEST_F(Exportacion, ADatabaseThatCannotBeOpenedIsReportedByName) {
  // The request is parsed once and then run against two broken copies of the installation.
  const PedidoExportacion p =
      LeerPedidoExportacion({"ventas", "--usuario", "SUP", "--csv", Archivo(QStringLiteral("x.csv"))});
  const struct {
    const char* que;
    std::function<void(Instalacion&)> cambiar;
    const char* motivo;
  } casos[] = {
      {"no central server answers", [](Instalacion& i) { i.central.host = QStringLiteral("127.0.0.1:1"); },
       "No se pudo conectar con el servidor central"},
      {"no local report database", [](Instalacion& i) { i.local.database = QStringLiteral("no_existe_bdl"); },
       "velmora --crear-bd-local"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    // Each case changes a copy, so the fixture's installation stays intact for the next one.
    Instalacion inst = estado->instalacion;
    c.cambiar(inst);
    QString s, e;
    QTextStream salida(&s), errores(&e);
    // Port 1 on the local host has no server, and the local database name does not exist; each
    // must fail with code 1 and a message naming the problem, the second giving the command that
    // creates the database.
    EXPECT_EQ(Exportar(inst, p, QStringLiteral("1"), reloj, salida, errores), 1);
    EXPECT_TRUE(e.contains(QString::fromUtf8(c.motivo))) << e.toStdString();
    EXPECT_FALSE(QFile::exists(Archivo(QStringLiteral("x.csv"))));
  }
}

TEST_F(Exportacion, BadCommandLinesAreRefusedWithTheirReason) {
  const struct {
    QStringList argumentos;
    const char* motivo;
  } casos[] = {
      {{}, "falta el tipo de reporte"},
      {{"semanal", "--usuario", "SUP", "--csv", "x"}, "tipo de reporte desconocido"},
      {{"ventas", "--csv", "x"}, "falta --usuario"},
      {{"ventas", "--usuario", "SUP"}, "falta --pdf, --xlsx o --csv"},
      {{"ventas", "--usuario", "SUP", "--fecha", "2026-03-14", "--csv", "x"}, "--fecha no es una entrada del reporte ventas"},
      {{"ventas", "--usuario", "SUP", "--semana", "1", "--csv", "x"}, "opción desconocida: --semana"},
      {{"ventas", "--usuario", "SUP", "--clave", "1", "--csv", "x"}, "entrada estándar"},
      {{"ventas", "--usuario", "SUP", "--desde", "14/03/2026", "--csv", "x"}, "no es una fecha AAAA-MM-DD"},
      {{"ventas", "--usuario", "SUP", "--desde", "2026-02-30", "--csv", "x"}, "no es una fecha AAAA-MM-DD"},
      {{"ventas", "--usuario", "SUP", "--hasta", "2026-03-14' OR '1'='1", "--csv", "x"}, "no es una fecha"},
      {{"ventas", "--usuario", "SUP", "--moneda", "3", "--csv", "x"}, "--moneda: \"3\" no es 1 ni 2"},
      {{"boletos", "--usuario", "SUP", "--tipo", "GANADOS", "--csv", "x"}, "--tipo: \"GANADOS\""},
      {{"boletos", "--usuario", "SUP", "--caballo", "1 OR 1=1", "--csv", "x"}, "no es un número ni TODOS"},
      {{"cuadre", "--usuario", "T1", "--carrera", "TODOS", "--csv", "x"}, "no es un número ni TODAS"},
      {{"ventas", "--usuario", "SUP", "--csv", "x", "--csv", "y"}, "--csv aparece dos veces"},
      {{"ventas", "--usuario", "SUP", "--csv"}, "--csv necesita un valor"},
      {{"ventas", "--usuario", "SUP", "--csv=", "--pdf", "x"}, "--csv necesita un valor"},
      {{"ventas", "SUP", "--csv", "x"}, "argumento inesperado"},
      {{"cuadre", "--usuario", "T1", "--xlsx", "x"}, "el cuadre se escribe con --pdf"},
  };
  // Every malformed line is refused by the parser itself, with code 2 and its reason; a line that
  // parses counts as a failure.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.argumentos.join(u' ').toStdString());
    try {
      LeerPedidoExportacion(c.argumentos);
      ADD_FAILURE() << "accepted";
    } catch (const ErrorExportacion& e) {
      EXPECT_EQ(e.Codigo(), 2);
      EXPECT_TRUE(e.Texto().contains(QString::fromUtf8(c.motivo))) << e.Texto().toStdString();
    }
  }

  // A full ticket-search line parses: the joined --usuario=SUP form is accepted, the date equals
  // the fixture's kAyer, the unused output stays empty and the date range stays unset.
  const PedidoExportacion p = LeerPedidoExportacion(
      {"boletos", "--usuario=SUP", "--fecha", "2026-03-13", "--juego", "TABLA FIJA", "--moneda", "2", "--taquilla",
       "T1", "--carrera-desde", "01", "--carrera-hasta", "05", "--tipo", "RET PAGADO", "--caballo", "3", "--csv",
       "a.csv", "--pdf", "a.pdf"});
  EXPECT_EQ(p.tipo, TipoExportacion::Boletos);
  EXPECT_EQ(p.usuario, QStringLiteral("SUP"));
  EXPECT_EQ(p.fecha, kAyer);
  EXPECT_EQ(p.juego, QStringLiteral("TABLA FIJA"));
  EXPECT_EQ(p.moneda, 2);
  EXPECT_EQ(QStringList({p.taquilla, p.carreraDesde, p.carreraHasta, p.tipoTicket, p.caballo}),
            QStringList({"T1", "01", "05", "RET PAGADO", "3"}));
  EXPECT_EQ(QStringList({p.csv, p.pdf, p.xlsx}), QStringList({"a.csv", "a.pdf", ""}));
  EXPECT_FALSE(p.desde || p.hasta);
}

TEST_F(Exportacion, QuotesAndSqlInNamesDatesAndGamesChangeNothing) {
  const QStringList tablas{"ventas_general", "ma_principal", "ventas", "bitacora", "usuarios", "grupos", "juegos"};
  QList<int> antes;
  // Row counts of the central tables before any run, compared at the end to show that no quoted
  // SQL wrote or deleted anything.
  for (const QString& t : tablas) antes << Cuantas(Db(), t);

  // A quoted user name is refused at login (1); a quoted game is refused as an input value (2).
  EXPECT_EQ(Correr({"ventas", "--usuario", "SUP' OR '1'='1", "--csv", Archivo("a.csv")}), 1);
  EXPECT_EQ(Correr({"ventas", "--usuario", "SUP", "--juego", "TODOS' OR '1'='1", "--csv", Archivo("b.csv")}), 2);
  // A window name is bound as it is: it names no window.
  EXPECT_EQ(Correr({"boletos", "--usuario", "SUP", "--juego", "TABLA DINAMICA", "--taquilla",
                    "T1' OR '1'='1'; DROP TABLE ventas; --", "--csv", Archivo("c.csv")}),
            0);
  // Only the header: the quoted window name matched no window.
  EXPECT_EQ(LeerCsv(Archivo("c.csv")).size(), 1);

  // The operations themselves, with a group and a game box that hold SQL.
  const JuegosConsola juegos = LeerJuegos(Db());
  // ResumirVentas is called directly with SQL in the group and game values; each call must find no
  // rows.
  for (const QString& grupo : {QStringLiteral("G1' OR '1'='1"), QStringLiteral("G1'; DELETE FROM ventas_general; --")})
    EXPECT_TRUE(ResumirVentas(Db(), {kAntier, kHoy, "", 1}, juegos, grupo, kHoy).filas.isEmpty());
  EXPECT_TRUE(ResumirVentas(Db(), {kAntier, kHoy, "x' OR id_juego <> '0", 1}, juegos, "G1", kHoy).filas.isEmpty());

  for (int i = 0; i < tablas.size(); ++i) EXPECT_EQ(Cuantas(Db(), tablas[i]), antes[i]) << tablas[i].toStdString();
}

TEST_F(Exportacion, TheProgramExportsWithThePasswordReadFromStandardInput) {
  // The built program sits one directory above the test binary's directory.
  const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/../velmora");
  ASSERT_TRUE(QFile::exists(programa)) << programa.toStdString();
  const QString ini = Archivo(QStringLiteral("velmora.ini"));
  // The fixture's installation is written to an ini file that the program reads through --config.
  GuardarInstalacion(estado->instalacion, ini);
  const auto correr = [&](const QStringList& argumentos, const QByteArray& entrada, QByteArray* error) {
    QProcess p;
    p.start(programa, QStringList{"--config", ini, "report"} + argumentos);
    EXPECT_TRUE(p.waitForStarted());
    // The password goes through standard input, and the channel is then closed so the program sees
    // its end.
    p.write(entrada);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    *error = p.readAllStandardError();
    // A crash yields -1, so it cannot pass as any expected exit code.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  };

  const QString csv = Archivo(QStringLiteral("programa.csv"));
  QByteArray error;
  ASSERT_EQ(correr({"ventas", "--usuario", "SUP", "--desde", "2026-03-12", "--hasta", "2026-03-14", "--csv", csv},
                   "1\n", &error),
            0)
      << error.toStdString();
  // The program filled the same local table as the in-process runs, and its CSV matches that
  // table.
  EXPECT_EQ(Cuantas(DbLocal(), QStringLiteral("rpt_diario")), 3);
  IgualALaTabla(csv, QStringLiteral("rpt_diario"));

  // Wrong password 12 gives 1 and currency 3 gives 2, and neither run leaves mal.csv behind.
  EXPECT_EQ(correr({"ventas", "--usuario", "SUP", "--csv", Archivo("mal.csv")}, "12\n", &error), 1);
  EXPECT_TRUE(QString::fromUtf8(error).contains(kClaveNoValida)) << error.toStdString();
  EXPECT_EQ(correr({"ventas", "--usuario", "SUP", "--moneda", "3", "--csv", Archivo("mal.csv")}, "1\n", &error), 2);
  EXPECT_TRUE(QString::fromUtf8(error).contains(QStringLiteral("--moneda"))) << error.toStdString();
  EXPECT_FALSE(QFile::exists(Archivo("mal.csv")));
}
