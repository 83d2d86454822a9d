/*
 * Drives the RPT_Jugadas viewer through MostrarReporte. The viewer reads a filled local report
 * table through a JSON template found in the installation's template folder and lays it out as a
 * document. That document can be previewed, exported to PDF and exported to XLSX. Printed text is
 * read back with pdftotext and spreadsheet rows with LerXlsx helpers. Other checks cover paging,
 * reuse of an open viewer, template errors and named parameters. Tests that need other templates
 * point the folder at the temporary directory.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QTest>

#include "LectorXlsx.h"
#include "LecturaCodigo.h"
#include "ReportFixture.h"
#include "core/Codes.h"
#include "reports/ReportTemplate.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The order of these names is the order of the values in each row of Jugadas() and Bitacora().
const QStringList kColumnasJugadas{"numero", "boleto", "carrera", "caballo", "tablas", "monto",
                                   "ch",     "grupo",  "cobrado", "estatus", "fecha",  "juego"};
const QStringList kColumnasBitacora{"numero",       "carrera",     "caballo", "taquilla", "grupo",   "hora",
                                    "fecha",        "nu_boleto",   "cobrado", "motivo",   "usuario", "tipo_motivo",
                                    "fecha_inicio", "fecha_final", "estatus", "monto",    "tablas",  "moneda"};

// Estatus 0, 1 and 4 are expected to print as VENDIDO, POR PAGAR and RET. POR PAGAR.
QList<QVariantList> Jugadas() {
  return {{31, "4-0031-X1", 1, 3, 2, 1234.5, "T1", "G1", 0, 0, "2026-03-14", "TABLA DINAMICAS"},
          {32, "4-0032-X2", 1, 5, 1, 300, "T2", "G1", 600, 1, "2026-03-14", "TABLA DINAMICAS"},
          {35, "4-0035-X3", 2, 1, 4, 2000, "T1", "G1", 2000, 4, "2026-03-14", "TABLA DINAMICAS"}};
}

QList<QVariantList> Bitacora() {
  return {{12, 1, 4, "T1", "G1", "10:15:00", QDate(2026, 3, 13), "4-0012-AA", 0, "ERROR DEL CLIENTE", "sup1", "CLIENTE",
           "13-03-2026", "14-03-2026", 5, 150.75, 3, "BS"},
          {15, 2, 2, "T2", "G1", "11:00:00", QDate(2026, 3, 14), "2-0015-BB", 0, "IMPRESORA SIN PAPEL", "sup1",
           "TECNICO", "13-03-2026", "14-03-2026", 5, 49.25, 1, "$"}};
}

// A case gives one report kind, the rows to fill its table with, and the texts expected in each
// export.
struct Caso {
  const char* nombre;
  int tipo;
  QString tabla;
  QStringList columnas;
  QList<QVariantList> filas;
  // Every row's own texts and amounts, and the totals, each group found together on one
  // printed line.
  QList<QStringList> enPdf;
  QStringList enXlsx;  // whole spreadsheet rows, cells joined by '|'
};

QList<Caso> Casos() {
  // Example from the ticket search: race 1's subtotal adds tablas 2 + 1 = 3, monto 1234.5 + 300 =
  // 1534.5 and premio 600. The grand total is 7 tablas, 3534.5 and 2600. Per window, the total is
  // 3300 + 2500.5 = 5800.5. Per race, rows are expected in race order, not in the order they were
  // written.
  return {
      {"ticket search",
       kReporteBitacoraTickets,
       "rpt_jugadas",
       kColumnasJugadas,
       Jugadas(),
       {{"HIPODROMO LA RINCONADA", "Página 1 de 1"},
        {"BITACORA DE TICKETS"},
        {"JUEGO: TABLA DINAMICAS"},
        {"Día: 14-03-2026"},
        {"CARRERA 1"},
        {"4-0031-X1", "31", "1.234,50", "0,00", "VENDIDO", "T1"},
        {"4-0032-X2", "32", "300,00", "600,00", "POR PAGAR", "T2"},
        {"Subtotal CARRERA 1 (2 tickets)", "3", "1.534,50", "600,00"},
        {"CARRERA 2"},
        {"4-0035-X3", "35", "2.000,00", "RET. POR PAGAR", "T1"},
        {"Subtotal CARRERA 2 (1 tickets)", "4", "2.000,00"},
        {"TOTAL GENERAL (3 tickets)", "7", "3.534,50", "2.600,00"}},
       {"TICKET|Nº|CABALLO|TABLAS|MONTO|PREMIO|ESTADO|TAQUILLA", "CARRERA 1", "4-0031-X1|31|3|2|1234.5|0|VENDIDO|T1",
        "4-0032-X2|32|5|1|300|600|POR PAGAR|T2", "Subtotal CARRERA 1 (2 tickets)|||3|1534.5|600",
        "4-0035-X3|35|1|4|2000|2000|RET. POR PAGAR|T1", "TOTAL GENERAL (3 tickets)|||7|3534.5|2600"}},
      {"voided tickets",
       kReporteBitacoraTickets,
       "rpt_bitacora",
       kColumnasBitacora,
       Bitacora(),
       {{"TICKETS ELIMINADOS"},
        {"Desde: 13-03-2026", "Hasta: 14-03-2026"},
        {"13-03-2026", "10:15:00", "4-0012-AA", "150,75", "BS", "T1", "ANULADO", "sup1", "CLIENTE", "ERROR DEL CLIENTE"},
        {"14-03-2026", "11:00:00", "2-0015-BB", "49,25", "$", "T2", "ANULADO", "sup1", "TECNICO", "IMPRESORA SIN PAPEL"},
        // Its entries may be of either currency: each amount names its own, and they have no total.
        {"TOTAL GENERAL (2 tickets)", "4"}},
       {"13-03-2026|10:15:00|4-0012-AA|12|1|4|3|150.75|BS|T1|ANULADO|sup1|CLIENTE|ERROR DEL CLIENTE",
        "14-03-2026|11:00:00|2-0015-BB|15|2|2|1|49.25|$|T2|ANULADO|sup1|TECNICO|IMPRESORA SIN PAPEL",
        "TOTAL GENERAL (2 tickets)||||||4"}},
      {"per window",
       kReporteResultadosTaq,
       "rpt_resultadostaqs",
       {"ch", "fecha", "jugado", "cobrado", "total", "taquilla", "monto_porpagar", "juego"},
       {{"CENTRO G1", "14-03-2026", 5000, 1200, 3300, "T1", 500, "TODOS"},
        {"CENTRO G1", "14-03-2026", 2500.5, 0, 2500.5, "T2", 0, "TODOS"}},
       {{"CUADRE POR TAQUILLA"},
        {"JUEGO: TODOS"},
        {"Día: 14-03-2026"},
        {"T1", "5.000,00", "1.200,00", "500,00", "3.300,00"},
        {"T2", "2.500,50", "0,00"},
        {"TOTAL GENERAL (2 taquillas)", "7.500,50", "1.200,00", "500,00", "5.800,50"}},
       {"T1|5000|1200|500|3300", "T2|2500.5|0|0|2500.5", "TOTAL GENERAL (2 taquillas)|7500.5|1200|500|5800.5"}},
      {"per race",
       kReporteResultadosCarreras,
       "rpt_resultadoscarreras",
       {"ch", "fecha", "carrera", "jugado", "cobrado", "total", "monto_porpagar", "juego"},
       {{"CENTRO G1", "14-03-2026", 2, 1200, 0, 1200, 0, "TABLA FIJA"},
        {"CENTRO G1", "14-03-2026", 1, 800, 100, 600, 100, "TABLA FIJA"},
        {"CENTRO G1", "14-03-2026", 3, 10.5, 0, 10.5, 0, "TABLA FIJA"}},
       {{"RESULTADOS POR CARRERA"},
        {"JUEGO: TABLA FIJA"},
        {"800,00", "100,00", "600,00"},
        {"1.200,00", "0,00"},
        {"10,50"},
        {"TOTAL GENERAL (3 carreras)", "2.010,50", "100,00", "1.810,50"}},
       // In race order, whatever order the rows were written in.
       {"1|800|100|100|600", "2|1200|0|0|1200", "3|10.5|0|0|10.5", "TOTAL GENERAL (3 carreras)|2010.5|100|100|1810.5"}},
      {"sales summary",
       kReporteDiario,
       "rpt_diario",
       {"ch", "venta", "fecha", "chipico", "fecha_inicio", "fecha_final", "saldo", "premios", "monto_porpagar",
        "juego"},
       {{"CENTRO G1", 10000, QDate(2026, 3, 12), "HIPODROMO LA RINCONADA", "12-03-2026", "14-03-2026", 7000, 2000, 1000,
         "TODOS"},
        {"CENTRO G1", 8000.25, QDate(2026, 3, 13), "HIPODROMO LA RINCONADA", "12-03-2026", "14-03-2026", 8000.25, 0, 0,
         "TODOS"}},
       {{"RESUMEN DE VENTAS"},
        {"Desde: 12-03-2026", "Hasta: 14-03-2026"},
        {"12-03-2026", "CENTRO G1", "10.000,00", "2.000,00", "1.000,00", "7.000,00"},
        {"13-03-2026", "CENTRO G1", "8.000,25", "0,00"},
        {"TOTAL GENERAL (2 días)", "18.000,25", "2.000,00", "1.000,00", "15.000,25"}},
       {"12-03-2026|CENTRO G1|10000|2000|1000|7000", "13-03-2026|CENTRO G1|8000.25|0|0|8000.25",
        "TOTAL GENERAL (2 días)||18000.25|2000|1000|15000.25"}},
  };
}

// A line of the printed text that holds every one of the texts.
bool EnUnaLinea(const QString& texto, const QStringList& juntos) {
  // Splitting on newlines tests each printed line alone, so texts match only when they are laid
  // out on the same row. An empty list matches any line.
  for (const QString& linea : texto.split(u'\n')) {
    bool todos = true;
    for (const QString& t : juntos) todos = todos && linea.contains(t);
    if (todos) return true;
  }
  return false;
}

class ViewerTest : public LocalReportTest {
 public:
  // -layout keeps the columns at their horizontal positions, and "-" sends the text to standard
  // output.
  QString TextoPdf(const QString& pdf) {
    return QString::fromUtf8(
        EjecutarHerramienta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
  }
  void Cerrar() { delete RPT_Jugadas::Abierto(); }
  // The texts of every cell of the document's detail lines, in order.
  static QStringList Detalles(const DocumentoReporte& d, int columna) {
    QStringList out;
    for (const LineaReporte& l : d.lineas)
      if (l.tipo == TipoLinea::Detalle) out << l.celdas.value(columna).texto;
    return out;
  }
};

}  // namespace

TEST_F(ViewerTest, EachKindPrintsEveryRowAndTotalOfItsTableToPdfAndXlsx) {
  // The user name appears in the "IMPRESO" stamp that every export carries.
  estado->sesion.usuario = QStringLiteral("sup1");
  for (const Caso& c : Casos()) {
    SCOPED_TRACE(c.nombre);
    Llenar(c.tabla, c.columnas, c.filas);
    // The voided tickets are of both currencies; every other report is of the one it was run in.
    const bool mezcla = c.tabla == QStringLiteral("rpt_bitacora");
    const QString moneda = mezcla ? QStringLiteral("MONEDA: LA DE CADA MONTO") : QStringLiteral("MONEDA: BS");
    const QString impreso = QStringLiteral("IMPRESO: 14-03-2026 18:00:00 POR sup1");
    RPT_Jugadas* visor = MostrarReporte(*estado, c.tipo, c.tabla, mezcla ? QString() : QStringLiteral("BS"));
    ASSERT_TRUE(visor->TieneReporte()) << prompter.Textos().join(u'\n').toStdString();
    EXPECT_EQ(estado->tipo_reporte, c.tipo);
    EXPECT_TRUE(visor->isVisible());
    EXPECT_TRUE(prompter.cajas.isEmpty());

    const QString pdf = Archivo(QString::fromLatin1(c.nombre) + QStringLiteral(".pdf"));
    // The PDF must carry the currency and stamp line, plus every expected group of texts on a
    // single line.
    ASSERT_TRUE(visor->ExportarPdf(pdf));
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(EnUnaLinea(texto, {moneda, impreso})) << texto.toStdString();
    for (const QStringList& e : c.enPdf)
      EXPECT_TRUE(EnUnaLinea(texto, e)) << e.join(QStringLiteral(" + ")).toStdString() << "\n" << texto.toStdString();

    const QString xlsx = Archivo(QString::fromLatin1(c.nombre) + QStringLiteral(".xlsx"));
    ASSERT_TRUE(visor->ExportarXlsx(xlsx));
    const QStringList filas = FilasXlsx(LeerXlsx(xlsx));
    // The house name is the spreadsheet's first row.
    EXPECT_EQ(filas.value(0), QStringLiteral("HIPODROMO LA RINCONADA"));
    EXPECT_TRUE(filas.contains(moneda) && filas.contains(impreso)) << filas.join(u'\n').toStdString();
    for (const QString& e : c.enXlsx)
      EXPECT_TRUE(filas.contains(e)) << e.toStdString() << "\n" << filas.join(u'\n').toStdString();
    // Closing the viewer makes the next case open a new one.
    Cerrar();
  }
}

TEST_F(ViewerTest, AVoidReasonLongerThanItsColumnIsPrintedWholeOverTheLinesBelowItsRow) {
  const QString motivo = QStringLiteral(
      "EL CLIENTE PIDIO EL CABALLO 4 Y LA TAQUILLA MARCO EL 7; SE ANULA A SU PEDIDO Y SE VENDE DE NUEVO CON EL "
      "NUMERO CORRECTO, AUTORIZADO POR EL SUPERVISOR DE TURNO TRAS VERIFICAR LA CAMARA");
  QList<QVariantList> filas = Bitacora();
  // Index 9 is "motivo" in kColumnasBitacora.
  filas[0][9] = motivo;
  Llenar(QStringLiteral("rpt_bitacora"), kColumnasBitacora, filas);
  RPT_Jugadas* visor = MostrarReporte(*estado, kReporteBitacoraTickets, QStringLiteral("rpt_bitacora"), QString());
  ASSERT_TRUE(visor->TieneReporte());
  const QString pdf = Archivo(QStringLiteral("motivo.pdf"));
  ASSERT_TRUE(visor->ExportarPdf(pdf));
  const QString texto = TextoPdf(pdf);
  // No ellipsis means the reason was not cut short.
  EXPECT_FALSE(texto.contains(u'…')) << texto.toStdString();
  // The reason's column, read line after line from its row down, is the reason word for word;
  // the other row keeps its own line.
  const QStringList lineas = texto.split(u'\n');
  // The row's line is found by its ticket. The reason's column starts where its first words begin.
  qsizetype fila = -1;
  for (qsizetype i = 0; i < lineas.size() && fila < 0; ++i)
    if (lineas[i].contains(QStringLiteral("4-0012-AA"))) fila = i;
  ASSERT_GE(fila, 0) << texto.toStdString();
  const qsizetype columna = lineas[fila].indexOf(QStringLiteral("EL CLIENTE"));
  ASSERT_GT(columna, 0) << texto.toStdString();
  QStringList partes;
  // The loop takes the text from that column on each following line. It stops at a line too short
  // to reach the column or at the TOTAL line.
  for (qsizetype i = fila; i < lineas.size() && lineas[i].size() > columna && !lineas[i].contains(QStringLiteral("TOTAL"));
       ++i)
    partes << lineas[i].mid(columna).trimmed();
  // More than two pieces shows that the reason really spread over several lines.
  EXPECT_GT(partes.size(), 2);
  EXPECT_EQ(partes.join(u' ').simplified(), motivo) << texto.toStdString();
  EXPECT_TRUE(EnUnaLinea(texto, {"2-0015-BB", "49,25", "$", "IMPRESORA SIN PAPEL"})) << texto.toStdString();
}

// Both tables hold rows. The title and the detail texts show which table the viewer read, and only
// the table named in the call may be read.
TEST_F(ViewerTest, KindTwoShowsTheTableTheCallerJustFilledNeverStaleRowsOfTheOther) {
  Llenar(QStringLiteral("rpt_bitacora"), kColumnasBitacora, Bitacora());
  Llenar(QStringLiteral("rpt_jugadas"), kColumnasJugadas, Jugadas());

  RPT_Jugadas* visor = MostrarReporte(*estado, kReporteBitacoraTickets, QStringLiteral("rpt_jugadas"), QString());
  ASSERT_TRUE(visor->TieneReporte());
  EXPECT_EQ(visor->Documento()->titulo, QStringLiteral("BITACORA DE TICKETS"));
  EXPECT_EQ(Detalles(*visor->Documento(), 0), QStringList({"4-0032-X2", "4-0031-X1", "4-0035-X3"}));
  Cerrar();

  visor = MostrarReporte(*estado, kReporteBitacoraTickets, QStringLiteral("rpt_bitacora"), QString());
  ASSERT_TRUE(visor->TieneReporte());
  EXPECT_EQ(visor->Documento()->titulo, QStringLiteral("TICKETS ELIMINADOS"));
  EXPECT_EQ(Detalles(*visor->Documento(), 2), QStringList({"2-0015-BB", "4-0012-AA"}));
}

TEST_F(ViewerTest, AnOpenViewerComesToTheFrontWithTheReportJustPreparedAndNamesIt) {
  // Casos() entries 2 and 3 are the per-window and per-race cases.
  const Caso porVentana = Casos()[2], porCarrera = Casos()[3];
  Llenar(porVentana.tabla, porVentana.columnas, porVentana.filas);
  RPT_Jugadas* visor = MostrarReporte(*estado, porVentana.tipo, porVentana.tabla, QString());
  ASSERT_TRUE(visor->TieneReporte());
  EXPECT_TRUE(visor->windowTitle().endsWith(QStringLiteral(" - CUADRE POR TAQUILLA"))) << visor->windowTitle().toStdString();

  // Another report is prepared while the viewer is open: the same window now shows it and
  // its title says so, so the supervisor never reads the old figures under the new request.
  Llenar(porCarrera.tabla, porCarrera.columnas, porCarrera.filas);
  // While the viewer is open, a new call returns the same window, now holding the new kind and
  // title.
  EXPECT_EQ(MostrarReporte(*estado, porCarrera.tipo, porCarrera.tabla, QString()), visor);
  EXPECT_EQ(estado->tipo_reporte, kReporteResultadosCarreras);
  EXPECT_EQ(visor->Tipo(), kReporteResultadosCarreras);
  EXPECT_EQ(visor->Documento()->titulo, QStringLiteral("RESULTADOS POR CARRERA"));
  EXPECT_TRUE(visor->windowTitle().endsWith(QStringLiteral(" - RESULTADOS POR CARRERA")))
      << visor->windowTitle().toStdString();

  // Closed and shown again, it loads the kind now set.
  visor->close();
  // Closing only schedules the deletion. Posting the DeferredDelete events runs it, after which
  // Abierto() is null.
  QTest::qWait(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(RPT_Jugadas::Abierto(), nullptr);
  Llenar(porVentana.tabla, porVentana.columnas, porVentana.filas);
  visor = MostrarReporte(*estado, porVentana.tipo, porVentana.tabla, QString());
  EXPECT_EQ(visor->Documento()->titulo, QStringLiteral("CUADRE POR TAQUILLA"));
}

TEST_F(ViewerTest, MissingTemplateShowsItsMessageAndLeavesTheWindowOpenAndEmpty) {
  // The empty temporary folder holds no template, so the template is missing.
  estado->instalacion.carpetaPlantillas = dir.path();
  Llenar(QStringLiteral("rpt_diario"), {"ch", "venta"}, {{"CENTRO G1", 10}});
  RPT_Jugadas* visor = MostrarReporte(*estado, kReporteDiario, QStringLiteral("rpt_diario"), QString());
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto,
            QStringLiteral("El archivo de reporte no se encuentra, restáurelo de los discos de instalación"));
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);
  EXPECT_EQ(prompter.cajas[0].titulo, kTituloPrograma);
  EXPECT_TRUE(visor->isVisible());
  EXPECT_FALSE(visor->TieneReporte());
  EXPECT_EQ(visor->Paginas(), 0);
  // With no report, the preview is hidden and every action is disabled. PDF export fails and
  // creates no file.
  EXPECT_FALSE(visor->findChild<QPrintPreviewWidget*>(QStringLiteral("crViewer"))->isVisible());
  for (const char* accion : {"accionImprimir", "accionPdf", "accionXlsx", "accionSiguiente"})
    EXPECT_FALSE(visor->findChild<QAction*>(QString::fromLatin1(accion))->isEnabled()) << accion;
  EXPECT_FALSE(visor->ExportarPdf(Archivo(QStringLiteral("nada.pdf"))));
  EXPECT_FALSE(QFile::exists(Archivo(QStringLiteral("nada.pdf"))));
}

TEST_F(ViewerTest, ADamagedTemplateOrLayoutIsReportedWithItsReasonAndNothingShown) {
  estado->instalacion.carpetaPlantillas = dir.path();
  // Writes the template file for the per-window kind. Truncate lets each case overwrite the
  // previous one, and the file closes when the lambda returns.
  const auto plantilla = [&](const QByteArray& json) {
    QFile f(Archivo(QStringLiteral("resultados_taq.json")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(json);
  };
  // The cases complete this prefix with a table and its columns.
  const QByteArray cabeza = R"({"formato": "velmora-reporte/1", "reportes": [{"tabla": )";
  struct {
    const char* que;
    QByteArray json;
    const char* motivo;
  } casos[] = {
      {"not JSON", "{\"formato\": ", "posición"},
      {"another format", R"({"formato": "crystal", "reportes": []})", "velmora-reporte/1"},
      {"a table outside the report tables", cabeza + R"("usuarios", "columnas": [{"campo": "clave"}]}]})",
       "no es una tabla de reportes"},
      {"a column the table lacks", cabeza + R"("rpt_resultadostaqs", "columnas": [{"campo": "premio_mayor"}]}]})",
       "premio_mayor"},
      {"a name that is not a column name",
       cabeza + R"("rpt_resultadostaqs", "columnas": [{"campo": "total`; DROP TABLE x"}]}]})",
       "no es un nombre de columna"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    plantilla(c.json);
    prompter.Limpiar();
    // No table is passed, so the table named in the template is used.
    RPT_Jugadas* visor = MostrarReporte(*estado, kReporteResultadosTaq, QString(), QString());
    ASSERT_EQ(prompter.cajas.size(), 1);
    // Only part of the message is checked: the reason specific to each fault.
    EXPECT_TRUE(prompter.cajas[0].texto.contains(QString::fromUtf8(c.motivo))) << prompter.cajas[0].texto.toStdString();
    EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);
    EXPECT_FALSE(visor->TieneReporte());
    Cerrar();
  }
}

// The viewer overwrites Parametro1 and Parametro2 with its own values, an empty text and 0. Casa
// keeps its template value, and the undeclared Parametro3 stays as written.
TEST_F(ViewerTest, TheViewerGivesItsTwoNamedParametersTheirValuesAndLeavesOthersAlone) {
  estado->instalacion.carpetaPlantillas = dir.path();
  QFile f(Archivo(QStringLiteral("diario.json")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"formato": "velmora-reporte/1",
              "parametros": [{"nombre": "Parametro1", "tipo": "texto", "valor": "de la plantilla"},
                             {"nombre": "Parametro2", "tipo": "entero", "valor": 7},
                             {"nombre": "Casa", "tipo": "texto", "valor": "queda"}],
              "reportes": [{"tabla": "rpt_diario", "titulo": "[{Parametro1}] [{Parametro2}] [{Casa}] [{Parametro3}]",
                            "columnas": [{"campo": "ch", "titulo": "CH"}]}]})");
  f.close();
  RPT_Jugadas* visor = MostrarReporte(*estado, kReporteDiario, QString(), QString());
  ASSERT_TRUE(visor->TieneReporte());
  EXPECT_EQ(visor->Documento()->titulo, QStringLiteral("[] [0] [queda] [{Parametro3}]"));
}

TEST_F(ViewerTest, ALongReportPagesWithItsHeaderOnEveryPageAndEachRowOnce) {
  QList<QVariantList> filas;
  // Race 1 + i / 50 gives 49 tickets in race 1, 50 in race 2 and 31 in race 3. Ten each makes the
  // total of 1300.
  for (int i = 1; i <= 130; ++i)
    filas << QVariantList{i,
                          QStringLiteral("TK-%1").arg(i, 4, 10, QLatin1Char('0')),
                          1 + i / 50,
                          1 + i % 12,
                          1,
                          10,
                          "T1",
                          "G1",
                          0,
                          0,
                          "2026-03-14",
                          "TABLA FIJA"};
  Llenar(QStringLiteral("rpt_jugadas"), kColumnasJugadas, filas);
  RPT_Jugadas* visor = MostrarReporte(*estado, kReporteBitacoraTickets, QStringLiteral("rpt_jugadas"), QString());
  ASSERT_TRUE(visor->TieneReporte());
  const int paginas = visor->Paginas();
  ASSERT_GE(paginas, 3);

  // The preview pages the same document and its buttons move through it.
  auto* vista = visor->findChild<QPrintPreviewWidget*>(QStringLiteral("crViewer"));
  // The preview builds its pages as events run. qWaitFor processes events until the counts match
  // or it times out.
  ASSERT_TRUE(QTest::qWaitFor([&] { return vista->pageCount() == paginas; }));
  visor->findChild<QAction*>(QStringLiteral("accionUltima"))->trigger();
  EXPECT_EQ(visor->PaginaActual(), paginas);
  visor->findChild<QAction*>(QStringLiteral("accionAnterior"))->trigger();
  EXPECT_EQ(visor->PaginaActual(), paginas - 1);

  const QString pdf = Archivo(QStringLiteral("largo.pdf"));
  ASSERT_TRUE(visor->ExportarPdf(pdf));
  // pdftotext ends each page with a form feed, so splitting on it gives one entry per page.
  const QStringList hojas = TextoPdf(pdf).split(u'\f', Qt::SkipEmptyParts);
  ASSERT_EQ(hojas.size(), paginas);
  // Every page repeats the house, the title, its own "Página p de n" and the column header.
  for (int p = 0; p < paginas; ++p) {
    EXPECT_TRUE(hojas[p].contains(QStringLiteral("HIPODROMO LA RINCONADA"))) << p;
    EXPECT_TRUE(hojas[p].contains(QStringLiteral("BITACORA DE TICKETS"))) << p;
    EXPECT_TRUE(hojas[p].contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(paginas))) << p;
    EXPECT_TRUE(hojas[p].contains(QStringLiteral("MONTO"))) << p;
  }
  const QString todo = hojas.join(QString());
  // Each ticket appears exactly once, so no row is repeated or lost at a page break.
  for (int i = 1; i <= 130; ++i) EXPECT_EQ(todo.count(QStringLiteral("TK-%1").arg(i, 4, 10, QLatin1Char('0'))), 1) << i;
  EXPECT_TRUE(hojas.last().contains(QStringLiteral("TOTAL GENERAL (130 tickets)")));
  EXPECT_TRUE(hojas.last().contains(QStringLiteral("1.300,00")));
}
