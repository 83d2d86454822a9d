// Every figure of the balance, the day summary, the per-window report and the sales summary,
// computed here from the tickets themselves and compared with the screen and the exports. The
// house G3 has days of tickets of two windows in every state, games and currencies, tickets
// of earlier days paid today and a ticket paid on its own day.
#include <gtest/gtest.h>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>

#include "ReportDayFixture.h"
#include "app/HeadlessExport.h"
#include "core/Formats.h"
#include "management/Form_Gerencia.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// One ticket as SetUp inserts it and as Calcular later reads it back: the table it goes to, the
// day sold, the window, race, game, currency, amount, status and payout.
struct Bol {
  const char* tabla;
  QDate fecha;
  const char* taquilla;
  int carrera, juego, moneda;
  double monto;
  int estatus;
  double cobrado;
  QDate cobro;  // fecha_cobro; invalid: not paid
};

// The figures expected for one window. Saldo takes off both paid and owed prizes, while Caja takes
// off only what was paid on the day.
struct Esperado {
  double venta = 0, pagado = 0, porPagar = 0, pagadoHoy = 0;
  double Saldo() const { return venta - pagado - porPagar; }
  double Caja() const { return venta - pagadoHoy; }
};

class Figuras : public DiaReportes {
 public:
  inline static const QDate kAntier2{2026, 3, 11};

  // The G3 data sits beside the base fixture's G1 and G2. The session switch at the end makes
  // every report look at G3.
  void SetUp() override {
    DiaReportes::SetUp();
    // If the base SetUp failed fatally, stop here so no G3 rows are added over a broken database.
    if (HasFatalFailure()) return;
    Grupo(QStringLiteral("G3"), {{"ch", "CASA TRES"}});
    for (const char* u : {"A1", "A2"}) Usuario(QString::fromLatin1(u), QStringLiteral("1"), QStringLiteral("Taquilla"), QStringLiteral("G3"));
    Usuario(QStringLiteral("SUP3"), QStringLiteral("1"), QStringLiteral("Supervisor"), QStringLiteral("G3"));
    Carrera(kHoy, 3, 4);
    const QDate H = kHoy, A = kAyer, AA = kAntier;
    // This same list is inserted below and read again by Calcular, so each expected figure comes
    // from exactly the rows the reports see. Status 0 counts only as a sale.
    boletos = {
        {"ma_principal", H, "A1", 1, 1, 1, 100, 0, 0, {}},
        {"ma_principal", H, "A1", 1, 1, 1, 50, 1, 80, {}},
        {"ma_principal", H, "A1", 2, 1, 1, 30, 2, 60, H},
        {"ma_principal", H, "A1", 2, 2, 1, 20, 4, 20, {}},  // refund due
        {"ma_principal", H, "A1", 3, 3, 1, 40, 5, 70, {}},  // dead heat due
        {"ma_principal", H, "A1", 3, 2, 1, 25, 3, 25, H},   // refund paid
        {"ma_principal", H, "A2", 1, 1, 1, 200, 2, 150, H},
        {"ma_principal", H, "A2", 2, 3, 1, 60, 0, 0, {}},
        {"ma_principal", H, "A2", 1, 1, 2, 9, 1, 15, {}},   // dollars
        {"ventas", A, "A1", 1, 1, 1, 300, 2, 500, H},       // sold yesterday, paid today
        {"ventas", A, "A2", 2, 2, 1, 70, 3, 70, A},         // paid on its own day
        {"ventas", A, "A1", 1, 1, 1, 45, 1, 90, {}},
        {"ventas", A, "A2", 2, 3, 1, 35, 5, 50, {}},
        {"ventas", AA, "A2", 1, 3, 2, 12, 2, 30, H},        // dollars, two days old, paid today
        {"ventas", AA, "A1", 1, 1, 1, 400, 2, 120, A},
    };
    for (const Bol& b : boletos) {
      QVariantMap m{{"taquilla", b.taquilla}, {"grupo", "G3"},      {"fecha", b.fecha},   {"carrera", b.carrera},
                    {"id_juego", b.juego},    {"id_moneda", b.moneda}, {"monto", b.monto}, {"estatus", b.estatus},
                    {"cobrado", b.cobrado}};
      // The pay date is set only for paid tickets. Unpaid ones leave the column to the fixture's
      // default.
      if (b.cobro.isValid()) m.insert(QStringLiteral("fecha_cobro"), FechaSql(b.cobro));
      // The Bol fields override Boleto's defaults; horse, tablas, hour and position keep the base
      // values.
      Boleto(m, QString::fromLatin1(b.tabla));
    }
    // The stored totals of G3, the business day's own row included: the summary must not add it.
    Totales(kAntier, "G3", 1, 1, 400, 120, 280, 0);
    // These match yesterday's game-1 bolívar tickets of G3: 300 + 45 sold, the 300 ticket's 500
    // paid and the 45 ticket's 90 owed.
    Totales(kAyer, "G3", 1, 1, 345, 500, -155, 90);
    // 5000 is far from today's ticket sales, so a summary that added this stored row would show it
    // at once.
    Totales(kHoy, "G3", 1, 1, 5000, 0, 5000, 0);
    estado->sesion.usuario = QStringLiteral("SUP3");
    estado->sesion.grupo = QStringLiteral("G3");
    estado->sesion.ch = QStringLiteral("CASA TRES");
  }

  // The figures per window of the tickets sold on `dia` (and paid on `dia`), as defined: sold
  // every state, paid 2 and 3, owed 1, 4 and 5.
  QMap<QString, Esperado> Calcular(const QDate& dia, int moneda, int juego = 0, int desde = 0, int hasta = 999,
                                   const QString& taquilla = QString()) const {
    QMap<QString, Esperado> out;
    for (const Bol& b : boletos) {
      // A juego of 0 means every game. The race bounds are inclusive, and the defaults of 0 and
      // 999 let every race through.
      if (b.moneda != moneda || (juego && b.juego != juego) || b.carrera < desde || b.carrera > hasta) continue;
      const QString t = QString::fromLatin1(b.taquilla);
      if (!taquilla.isEmpty() && t != taquilla) continue;
      // Sales, paid and owed amounts are counted under the day the ticket was sold.
      if (b.fecha == dia) {
        Esperado& e = out[t];
        e.venta += b.monto;
        if (b.estatus == 2 || b.estatus == 3) e.pagado += b.cobrado;
        if (b.estatus == 1 || b.estatus == 4 || b.estatus == 5) e.porPagar += b.cobrado;
      }
      // Pay-day money is counted by pay date alone, whatever the sale day. An unpaid ticket's
      // invalid date never equals `dia`. For kHoy in bolívares, A1 gets 60 + 25 + 500 = 585, the
      // 500 from yesterday's ticket. `out[t]` also creates a row for a window whose only money
      // that day is a payment.
      if (b.cobro == dia) out[t].pagadoHoy += b.cobrado;
    }
    return out;
  }
  // Summing each field first and then deriving Saldo and Caja gives the same total as adding the
  // windows' own Saldo and Caja, since both are linear.
  static Esperado Total(const QMap<QString, Esperado>& m) {
    Esperado t;
    for (const Esperado& e : m) {
      t.venta += e.venta;
      t.pagado += e.pagado;
      t.porPagar += e.porPagar;
      t.pagadoHoy += e.pagadoHoy;
    }
    return t;
  }

  // Every run gets the user appended, SUP3 unless a clerk is named. A nonzero exit code fails the
  // test with the export's error text.
  int Correr(const QStringList& argumentos, const QString& usuario = QStringLiteral("SUP3")) {
    QString salida, errores;
    QTextStream s(&salida), e(&errores);
    const int rc = Exportar(estado->instalacion, LeerPedidoExportacion(argumentos + QStringList{"--usuario", usuario}),
                            QStringLiteral("1"), reloj, s, e);
    EXPECT_EQ(rc, 0) << errores.toStdString();
    return rc;
  }
  // A CSV written by the export as maps of its header's names (none of these fields is quoted).
  QList<QMap<QString, QString>> Csv(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // Rows end in CRLF. Skipping empty parts drops the blank after the last line.
    const QStringList lineas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QList<QMap<QString, QString>> out;
    const QStringList cab = lineas.value(0).split(u',');
    for (int i = 1; i < lineas.size(); ++i) {
      const QStringList c = lineas[i].split(u',');
      QMap<QString, QString> m;
      // A short row gives empty strings for its missing columns, and N then reads those as 0.
      for (int j = 0; j < cab.size(); ++j) m.insert(cab[j], c.value(j));
      out << m;
    }
    return out;
  }
  static double N(const QMap<QString, QString>& m, const char* c) { return m.value(QString::fromLatin1(c)).toDouble(); }

  QList<Bol> boletos;
  // A fresh temporary folder for each test, so one run's files never reach the next.
  QTemporaryDir dir;
};

TEST_F(Figuras, TheBalanceExportGivesEachWindowsFiguresAndTheTotal) {
  const struct {
    const char* caso;
    QDate dia;
    int moneda, desde, hasta;
    QStringList args;
  } casos[] = {
      {"business day, every game", kHoy, 1, 0, 999, {}},
      {"races 2 to 3", kHoy, 1, 2, 3, {"--carrera-desde", "2", "--carrera-hasta", "3"}},
      {"dollars", kHoy, 2, 0, 999, {}},
      {"an earlier day from the archive", kAyer, 1, 0, 999, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Each case writes to the same path, overwriting the previous case's file before it is read.
    const QString csv = dir.filePath(QStringLiteral("balance.csv"));
    Correr(QStringList{"balance", "--fecha", FechaSql(c.dia), "--juego", "TODOS", "--moneda", QString::number(c.moneda),
                       "--csv", csv} +
           c.args);
    const QMap<QString, Esperado> e = Calcular(c.dia, c.moneda, 0, c.desde, c.hasta);
    const auto filas = Csv(csv);
    // One row per window plus a TOTAL row. The window rows must come in QMap key order (A1, A2).
    ASSERT_EQ(filas.size(), e.size() + 1);
    int i = 0;
    // For races 2 to 3, A1 has sale 30 + 20 + 40 + 25 = 115, paid 85, owed 90 and paid today 85.
    // Yesterday's 500 payout drops out because its ticket is race 1. The archive case gives A1
    // saldo 345 − 500 − 90 = −245.
    for (auto it = e.begin(); it != e.end(); ++it, ++i) {
      SCOPED_TRACE(it.key().toStdString());
      EXPECT_EQ(filas[i].value("taquilla"), it.key());
      EXPECT_DOUBLE_EQ(N(filas[i], "venta"), it->venta);
      EXPECT_DOUBLE_EQ(N(filas[i], "pagado"), it->pagado);
      EXPECT_DOUBLE_EQ(N(filas[i], "por_pagar"), it->porPagar);
      EXPECT_DOUBLE_EQ(N(filas[i], "saldo"), it->Saldo());
      EXPECT_DOUBLE_EQ(N(filas[i], "pagado_hoy"), it->pagadoHoy);
      EXPECT_DOUBLE_EQ(N(filas[i], "caja"), it->Caja());
    }
    const Esperado t = Total(e);
    EXPECT_EQ(filas.last().value("taquilla"), QStringLiteral("TOTAL"));
    EXPECT_DOUBLE_EQ(N(filas.last(), "saldo"), t.Saldo());
    EXPECT_DOUBLE_EQ(N(filas.last(), "caja"), t.Caja());
  }
  // The same balance as PDF and spreadsheet, through the template.
  Correr({"balance", "--fecha", FechaSql(kHoy), "--pdf", dir.filePath("b.pdf"), "--xlsx", dir.filePath("b.xlsx")});
  EXPECT_TRUE(QFile::exists(dir.filePath("b.pdf")));
  EXPECT_TRUE(QFile::exists(dir.filePath("b.xlsx")));
}

TEST_F(Figuras, TheConsolesBalanceShowsTheSameFiguresOverTheWholeDay) {
  Form_Gerencia form(*estado);
  form.show();
  // A refresh of the monitor used to narrow the balance to the race on sale.
  form.actualizar_ventas();
  form.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
  form.findChild<QComboBox*>(QStringLiteral("Combo6"))->setCurrentText(QStringLiteral("TODOS"));
  QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("Command3")), Qt::LeftButton);
  // No message box may appear while the balance is built.
  EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
  EXPECT_NE(form.findChild<QLabel*>(QStringLiteral("Label_Rango"))->text().indexOf(QStringLiteral("CARRERAS: TODAS")), -1);
  auto* lista = form.findChild<QTreeWidget*>(QStringLiteral("ListView2"));
  const QMap<QString, Esperado> e = Calcular(kHoy, 1);
  const QString bs = QStringLiteral("BS");
  // These are the seven money columns of the console. The fifth, sale less paid, has no column in
  // the CSV export.
  auto textos = [&](const Esperado& x) {
    return QStringList{FormatoMoneda(x.venta, bs),          FormatoMoneda(x.pagado, bs),
                       FormatoMoneda(x.porPagar, bs),       FormatoMoneda(x.Saldo(), bs),
                       FormatoMoneda(x.venta - x.pagado, bs), FormatoMoneda(x.pagadoHoy, bs),
                       FormatoMoneda(x.Caja(), bs)};
  };
  // Each window has one row, followed by three more rows, the last of which holds the totals.
  ASSERT_EQ(lista->topLevelItemCount(), e.size() + 3);
  int i = 0;
  for (auto it = e.begin(); it != e.end(); ++it, ++i) {
    QStringList fila;
    for (int c = 1; c <= 7; ++c) fila << lista->topLevelItem(i)->text(c);
    EXPECT_EQ(lista->topLevelItem(i)->text(0), it.key());
    EXPECT_EQ(fila, textos(*it));
  }
  QStringList total;
  for (int c = 1; c <= 7; ++c) total << lista->topLevelItem(lista->topLevelItemCount() - 1)->text(c);
  EXPECT_EQ(total, textos(Total(e)));
}

TEST_F(Figuras, TheClerksDaySummaryCountsTiesAndTheDrawerOfTheDay) {
  // For A1 on the business day, game 1 gives sale 180, paid 60, owed 80 and paid today 560, the
  // 500 coming from yesterday's ticket. Game 3 has only the tie: sale 40, owed 70.
  for (const auto& [juego, nombre] : {std::pair{1, "TABLA DINAMICA"}, {3, "LOS PUESTOS"}}) {
    SCOPED_TRACE(nombre);
    const QString csv = dir.filePath(QStringLiteral("cuadre.csv"));
    Correr({"cuadre", "--fecha", FechaSql(kHoy), "--juego", nombre, "--moneda", "1", "--csv", csv},
           QStringLiteral("A1"));
    const Esperado e = Calcular(kHoy, 1, juego, 0, 999, QStringLiteral("A1")).value(QStringLiteral("A1"));
    const auto f = Csv(csv);
    // A clerk's summary covers only the clerk's own window, in one row.
    ASSERT_EQ(f.size(), 1);
    EXPECT_DOUBLE_EQ(N(f[0], "venta"), e.venta);
    EXPECT_DOUBLE_EQ(N(f[0], "premios_pagados"), e.pagado);
    EXPECT_DOUBLE_EQ(N(f[0], "por_pagar"), e.porPagar);
    EXPECT_DOUBLE_EQ(N(f[0], "saldo"), e.Saldo());
    EXPECT_DOUBLE_EQ(N(f[0], "pagado_hoy"), e.pagadoHoy);
    EXPECT_DOUBLE_EQ(N(f[0], "caja"), e.Caja());
  }
}

TEST_F(Figuras, ThePerWindowReportAndTheSalesSummaryUseTheSameFigures) {
  const QString taq = dir.filePath(QStringLiteral("taq.csv"));
  Correr({"taquillas", "--fecha", FechaSql(kHoy), "--juego", "TODOS", "--moneda", "1", "--csv", taq});
  const QMap<QString, Esperado> e = Calcular(kHoy, 1);
  const auto filas = Csv(taq);
  // This report has no TOTAL row, so rows are matched to windows by name, not by position.
  ASSERT_EQ(filas.size(), e.size());
  for (const auto& f : filas) {
    const Esperado x = e.value(f.value("taquilla"));
    EXPECT_DOUBLE_EQ(N(f, "jugado"), x.venta);
    EXPECT_DOUBLE_EQ(N(f, "cobrado"), x.pagado);
    EXPECT_DOUBLE_EQ(N(f, "monto_porpagar"), x.porPagar);
    EXPECT_DOUBLE_EQ(N(f, "total"), x.Saldo());
  }
  // The summary from two days before to the business day: the stored days, then the business
  // day once, from its tickets, though a stored row of it exists.
  const QString ventas = dir.filePath(QStringLiteral("ventas.csv"));
  Correr({"ventas", "--desde", FechaSql(kAntier), "--hasta", FechaSql(kHoy), "--juego", "TABLA DINAMICA", "--moneda",
          "1", "--csv", ventas});
  const auto dias = Csv(ventas);
  ASSERT_EQ(dias.size(), 3);
  // Today's game-1 bolívar tickets give sale 380, paid 210, owed 80 and saldo 90. None of it comes
  // from the stored 5000.
  const Esperado hoy = Total(Calcular(kHoy, 1, 1));
  EXPECT_EQ(dias[2].value("fecha"), FechaSql(kHoy));
  EXPECT_DOUBLE_EQ(N(dias[2], "venta"), hoy.venta);
  EXPECT_DOUBLE_EQ(N(dias[2], "premios"), hoy.pagado);
  EXPECT_DOUBLE_EQ(N(dias[2], "monto_porpagar"), hoy.porPagar);
  EXPECT_DOUBLE_EQ(N(dias[2], "saldo"), hoy.Saldo());
  // For a stored day, the summary subtracts monto_porpagar from the stored saldo: −155 − 90 =
  // −245. This equals the archive balance worked out for A1 yesterday.
  EXPECT_DOUBLE_EQ(N(dias[1], "saldo"), -155 - 90);
}

}  // namespace
