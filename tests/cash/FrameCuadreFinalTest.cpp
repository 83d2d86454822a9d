/*
 * Tests Frame_CuadreFinal, the end-of-day sales summary, as it fills eleven result boxes from a
 * search and prints them as a raw sheet or as a PDF page. The fixture seeds sales for two windows
 * and maps COM3 to a file in a temporary directory and COM4 to /dev/full. It reads the game and
 * the currency label through lambdas, so a test changes juego or etiqueta and the next action
 * picks it up. The frame is opened by AbrirDesdeBoton or AbrirDesdeMenu, searched with bton_buscar
 * or Command7, and printed with Bton_ImprimirRV. The raw sheet is compared byte for byte with what
 * the boxes held.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "CashFixture.h"
#include "LecturaCodigo.h"
#include "ScriptedPrompter.h"
#include "cash/Frame_CuadreFinal.h"
#include "core/GuardiaVentana.h"
#include "core/Reloj.h"
#include "session/AppState.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Line ending the raw sheet sends after each line, used as it stands in the expected bytes.
const QByteArray E("\x1B\x19\r\n");

// The summary standing alone in a window, as the ticket window holds it; raw day sheets go
// to a file in place of COM3.
class CuadreEnPantalla : public DiaDeCaja {
 public:
  void SetUp() override {
    DiaDeCaja::SetUp();
    if (HasFatalFailure()) return;
    const QString ma = QStringLiteral("ma_principal");
    Juego(ma, kHoy, "taq1", 1, 1, 1);
    Juego(ma, kHoy, "taq1", 1, 2, 1000);
    Juego(ma, kHoy, "taq1", 3, 2, 1);
    // taq2's sales exist only to be left out of taq1's summary.
    Juego(ma, kHoy, "taq2", 1, 1, 100);

    ASSERT_TRUE(dir.isValid());
    Instalacion inst;
    inst.central = Central();
    // Raw port names map to paths; COM3 becomes a file in the temporary directory, so the printed
    // bytes can be read back.
    inst.puertos.insert(QStringLiteral("COM3:"), Archivo());
    // /dev/full opens but fails every write, which is how the incomplete-sheet message is reached
    // later.
    inst.puertos.insert(QStringLiteral("COM4:"), QStringLiteral("/dev/full"));
    estado = std::make_unique<AppState>(inst, prompter, reloj);
    estado->sesion.usuario = QStringLiteral("taq1");
    // The Ñ checks that the centre name reaches the raw sheet as the single byte 0xD1 expected
    // below.
    estado->sesion.ch = QStringLiteral("CENTRO ÑU");
    estado->sesion.nombre = QStringLiteral("ANA PEREZ");
    estado->impresion = ConfImpresion{QStringLiteral("COM3:"), 1, 1, 9};
    ventana = std::make_unique<QWidget>();
    ventana->resize(1000, 700);
    // Both lambdas are called at use time: juego gives the game, and etiqueta gives the currency
    // label on the amounts.
    frame = new Frame_CuadreFinal(
        *estado, guardia, [this] { return juego; }, [this] { return etiqueta; }, ventana.get());
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
  }
  void TearDown() override {
    // Same order as the Frame5 fixture: the parent, and with it the frame, goes before the state
    // the frame refers to.
    ventana.reset();
    estado.reset();
    DiaDeCaja::TearDown();
  }

  QString Archivo() const { return dir.filePath(QStringLiteral("com3.txt")); }
  QByteArray Impreso() const {
    QFile f(Archivo());
    // A file never written reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  template <typename T = QWidget>
  T* W(const QString& nombre) {
    // A missing widget is reported as a failure naming it, and null is still returned.
    T* w = frame->findChild<T*>(nombre);
    EXPECT_NE(w, nullptr) << nombre.toStdString();
    return w;
  }
  void Clic(const QString& nombre) { QTest::mouseClick(W(nombre), Qt::LeftButton); }
  QStringList Cajas() {
    QStringList t;
    // Reads the kCajasCuadre boxes Label_Resultados_0 onwards. In order, as the sheet labels them:
    // venta, premios pagados, por pagar, saldo, monto en caja, tickets sold, paid, unpaid and
    // voided, pagado hoy, caja del dia.
    for (int i = 0; i < kCajasCuadre; ++i) t << W<QLineEdit>(QStringLiteral("Label_Resultados_%1").arg(i))->text();
    return t;
  }
  void Carrera(const QString& texto) {
    auto* combo = W<QComboBox>(QStringLiteral("Combo3"));
    // findText gives -1 for an absent text, and index -1 clears the selection; the race texts are
    // two digits, as in "02".
    combo->setCurrentIndex(combo->findText(texto));
  }
  bool Visible(const QString& nombre) { return W(nombre)->isVisible(); }

  QTemporaryDir dir;
  ScriptedPrompter prompter;
  RelojFijo reloj{QDateTime(kHoy, QTime(18, 30, 5))};
  GuardiaVentana guardia;
  std::unique_ptr<AppState> estado;
  std::unique_ptr<QWidget> ventana;
  Frame_CuadreFinal* frame = nullptr;
  int juego = 1;
  QString etiqueta = QStringLiteral("$");
};

// One empty string per result box: the state of the boxes before a search or after they are
// cleared.
const QStringList kVacias(kCajasCuadre, QString());

}  // namespace

TEST_F(CuadreEnPantalla, SearchFillsTheBoxesAndTheSheetPrintsThemByteForByte) {
  EXPECT_FALSE(frame->isVisible());
  // Opening from the button sets today's date and no race, and shows the title of game 1; the Los
  // Puestos button Command7 stays hidden.
  frame->AbrirDesdeBoton();
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(W<QDateEdit>(QStringLiteral("DTPicker1"))->date(), kHoy);
  EXPECT_TRUE(W<QDateEdit>(QStringLiteral("DTPicker1"))->calendarPopup());
  EXPECT_EQ(W<QComboBox>(QStringLiteral("Combo3"))->currentText(), QString());
  EXPECT_EQ(W<QLabel>(QStringLiteral("Label_JuegoPR"))->text(), QStringLiteral("VENTAS TABLA DINAMICA"));
  EXPECT_TRUE(Visible(QStringLiteral("bton_buscar")));
  EXPECT_FALSE(Visible(QStringLiteral("Command7")));
  EXPECT_EQ(Cajas(), kVacias);

  Clic(QStringLiteral("bton_buscar"));
  // In every filled case here, saldo is venta less premios pagados less por pagar, and monto en
  // caja is venta less premios pagados: 1155 − 320 − 470 = 365 and 1155 − 320 = 835.
  EXPECT_EQ(Cajas(), QStringList({"$1,155.00", "$320.00", "$470.00", "$365.00", "$835.00", "7", "2", "3", "2", "$0.00", "$1,155.00"}));
  // With no race chosen the search spans every race; the last one read is 3, which the sheet
  // prints as "DE LA 0 HASTA LA 3".
  EXPECT_EQ(frame->UltimaCarrera(), 3);
  EXPECT_TRUE(prompter.cajas.isEmpty());

  // The sheet prints what the boxes show: a ticket sold since is not on it.
  Vender({kHoy, 1, 1, 1, QStringLiteral("taq1"), 0, 999, 0});
  Clic(QStringLiteral("Bton_ImprimirRV"));
  EXPECT_TRUE(prompter.cajas.isEmpty());
  // The title is preceded by twelve spaces and followed by three line ends. After the ticket
  // counts come seven more line ends and a closing escape sequence.
  EXPECT_EQ(Impreso(), QByteArray(12, ' ') + "---- JUEGO TABLAS DINAMICAS ----" + E + E + E +
                           "CENTRO HIPICO CENTRO \xD1U" + E + "TAQUILLA ANA PEREZ" + E + "FECHA: 07/01/2027" + E +
                           "HORA: 18:30:05" + E + "CARRERA: DE LA 0 HASTA LA 3" + E + "MONEDA: $" + E +
                           "VENTA : $1,155.00" + E + "PREMIOS PAGADOS : $320.00" + E + "POR PAGAR : $470.00" + E +
                           "SALDO : $365.00" + E + QByteArray(33, '-') + E + "MONTO EN CAJA : $835.00" + E +
                           "PAGADO HOY : $0.00" + E + "CAJA DEL DIA : $1,155.00" + E + QByteArray(33, '-') + E +
                           "BOLETOS VENDIDOS : 7" + E + "BOLETOS PAGADOS  : 2" + E + "BOLETOS POR PAGAR: 3" + E +
                           "BOLETOS ANULADOS : 2" + E + E.repeated(7) +
                           "\x1B"
                           "d\x01\r\n");

  // In bolívares the amounts take the regional form; the dollars never enter them.
  etiqueta = QStringLiteral("BS");
  // Race 01 alone, labelled BS: the amounts take the regional form, a dot for thousands and a
  // comma for decimals, as in 2.079,00.
  Carrera(QStringLiteral("01"));
  Clic(QStringLiteral("bton_buscar"));
  EXPECT_EQ(Cajas(), QStringList({"Bs.S2.079,00", "Bs.S300,00", "Bs.S400,00", "Bs.S1.379,00", "Bs.S1.779,00", "4", "1",
                                  "1", "1", "Bs.S0,00", "Bs.S2.079,00"}));
  Clic(QStringLiteral("Bton_ImprimirRV"));
  // The race line now prints the chosen race, 01, instead of the range.
  EXPECT_TRUE(Impreso().contains(E + "CARRERA: 01" + E + "MONEDA: BS" + E + "VENTA : Bs.S2.079,00" + E));
}

TEST_F(CuadreEnPantalla, LosPuestosSearchesItsOwnCurrencyWithItsOwnButton) {
  // Los Puestos in the second currency: only Command7 searches it, and bton_buscar is hidden.
  juego = 3;
  estado->moneda_activa = 2;
  frame->AbrirDesdeBoton();
  EXPECT_EQ(W<QLabel>(QStringLiteral("Label_JuegoPR"))->text(), QStringLiteral("VENTAS LOS PUESTOS"));
  EXPECT_TRUE(Visible(QStringLiteral("Command7")));
  EXPECT_FALSE(Visible(QStringLiteral("bton_buscar")));
  Carrera(QStringLiteral("02"));
  Clic(QStringLiteral("Command7"));
  // saldo −20 = 70 − 20 − 70, printed with the minus sign before the currency symbol.
  EXPECT_EQ(Cajas(), QStringList({"$70.00", "$20.00", "$70.00", "-$20.00", "$50.00", "3", "1", "2", "0", "$0.00", "$70.00"}));
  Clic(QStringLiteral("Bton_ImprimirRV"));
  EXPECT_TRUE(Impreso().startsWith(QByteArray(12, ' ') + "---- JUEGO DE LOS PUESTOS ----" + E));
  EXPECT_TRUE(Impreso().contains(E + "CARRERA: 02" + E));

  // The page route draws the same figures, line after line.
  estado->instalacion.carpetaImpresion = dir.filePath(QStringLiteral("pdf"));
  QDir().mkpath(estado->instalacion.carpetaImpresion);
  estado->impresion = ConfImpresion{QStringLiteral("WINDOWS2:"), 1, 0, 9};
  Clic(QStringLiteral("Bton_ImprimirRV"));
  EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
  const QDir carpeta(estado->instalacion.carpetaImpresion);
  const QStringList pdfs = carpeta.entryList({QStringLiteral("*.pdf")});
  ASSERT_EQ(pdfs.size(), 1);
  // The PDF is turned back into text with its layout kept, and the expected lines are sought in
  // order, each search starting where the previous match was found.
  const QString texto = QString::fromUtf8(EjecutarHerramienta(
      QStringLiteral("pdftotext"), {QStringLiteral("-layout"), carpeta.filePath(pdfs[0]), QStringLiteral("-")}));
  qsizetype desde = 0;
  for (const char* linea :
       {"LOS PUESTOS ---", "RESUMEN DE VENTAS", "CENTRO HIPICO CENTRO ÑU", "TAQUILLA: ANA PEREZ", "FECHA: 07/01/2027",
        "CARRERA: 02", "SALDO : -$20.00", "MONTO EN CAJA : $50.00", "BOLETOS POR PAGAR: 2", "BOLETOS ANULADOS : 0"}) {
    const qsizetype en = texto.indexOf(QString::fromUtf8(linea), desde);
    EXPECT_GE(en, 0) << linea << "\n" << texto.toStdString();
    // On a miss desde stays where it was, so one missing line does not hide the lines after it.
    if (en >= 0) desde = en;
  }
}

TEST_F(CuadreEnPantalla, OpeningsAndTheRaceBoxClearOrKeepTheFigures) {
  const QStringList llenas{"$1,155.00", "$320.00", "$470.00", "$365.00", "$835.00", "7",
                           "2",         "3",       "2",       "$0.00",   "$1,155.00"};
  frame->AbrirDesdeBoton();
  Clic(QStringLiteral("bton_buscar"));
  ASSERT_EQ(Cajas(), llenas);

  // "Reporte Taquilla" keeps the figures and the title, and sets the day and race afresh.
  Carrera(QStringLiteral("05"));
  // Cerrar hides the frame and leaves its boxes filled.
  frame->Cerrar();
  EXPECT_FALSE(frame->isVisible());
  juego = 2;
  // Opened from the menu with game 2, the title still names Tabla Dinámica, the game of the
  // figures it kept.
  frame->AbrirDesdeMenu();
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(Cajas(), llenas);
  EXPECT_EQ(W<QLabel>(QStringLiteral("Label_JuegoPR"))->text(), QStringLiteral("VENTAS TABLA DINAMICA"));
  EXPECT_EQ(W<QComboBox>(QStringLiteral("Combo3"))->currentText(), QString());
  EXPECT_EQ(W<QDateEdit>(QStringLiteral("DTPicker1"))->date(), kHoy);

  // The race box taking the focus empties every box.
  ventana->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  W(QStringLiteral("Combo3"))->setFocus();
  EXPECT_EQ(Cajas(), kVacias);

  // The button's opening empties every box, the voids' included.
  juego = 1;
  Clic(QStringLiteral("bton_buscar"));
  ASSERT_EQ(Cajas(), llenas);
  // AbrirDesdeBoton empties the boxes even right after a search filled them.
  frame->AbrirDesdeBoton();
  EXPECT_EQ(Cajas(), kVacias);

  // Without a game the button's opening says so and the frame stays open.
  juego = 0;
  // With game 0 the button's opening still shows the frame, then asks for a game.
  frame->AbrirDesdeBoton();
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(prompter.Textos(), QStringList({"Debe seleccionar un juego para poder hacer la venta"}));
  Clic(QStringLiteral("Bton_SalirFEV"));
  EXPECT_FALSE(frame->isVisible());
}

TEST_F(CuadreEnPantalla, TheSheetNamesTheGameDayAndRaceOfTheFiguresItPrints) {
  // Sales of the previous day go into the archive table ventas, so a search on that date must read
  // there.
  Juego(QStringLiteral("ventas"), kAyer, "taq1", 1, 1, 3);
  frame->AbrirDesdeBoton();
  W<QDateEdit>(QStringLiteral("DTPicker1"))->setDate(kAyer);
  Carrera(QStringLiteral("02"));
  Clic(QStringLiteral("bton_buscar"));
  const QStringList ayer{"$210.00", "$60.00", "$210.00", "-$60.00", "$150.00", "3", "1", "2", "0", "$0.00", "$210.00"};
  ASSERT_EQ(Cajas(), ayer);

  // The clerk turns to Tabla Fija and reopens the summary from the menu: the figures stay,
  // the date goes back to the business day and the race empties; the sheet still says what
  // the figures are.
  frame->Cerrar();
  juego = 2;
  frame->AbrirDesdeMenu();
  ASSERT_EQ(Cajas(), ayer);
  ASSERT_EQ(W<QDateEdit>(QStringLiteral("DTPicker1"))->date(), kHoy);
  Clic(QStringLiteral("Bton_ImprimirRV"));
  QByteArray hoja = Impreso();
  // The header names Tabla Dinámica and the sheet gives the previous day: the game and date of the
  // search that filled the boxes, not those now in the controls.
  EXPECT_TRUE(hoja.startsWith(QByteArray(12, ' ') + "---- JUEGO TABLAS DINAMICAS ----" + E)) << hoja.toStdString();
  EXPECT_TRUE(hoja.contains(E + "FECHA: 06/01/2027" + E));
  EXPECT_TRUE(hoja.contains(E + "CARRERA: 02" + E + "MONEDA: $" + E + "VENTA : $210.00" + E));

  // Emptied boxes print as they stand, under the controls' game and day.
  frame->Limpiar_Totales();
  Clic(QStringLiteral("Bton_ImprimirRV"));
  hoja = Impreso();
  EXPECT_TRUE(hoja.startsWith(QByteArray(12, ' ') + "---- JUEGO TABLA FIJA ----" + E)) << hoja.toStdString();
  EXPECT_TRUE(hoja.contains(E + "FECHA: 07/01/2027" + E));
  EXPECT_TRUE(hoja.contains(E + "VENTA : " + E + "PREMIOS PAGADOS : " + E));
  EXPECT_TRUE(prompter.cajas.isEmpty());
}

TEST_F(CuadreEnPantalla, FailuresKeepTheFiguresAndTellTheClerk) {
  frame->AbrirDesdeBoton();
  Clic(QStringLiteral("bton_buscar"));
  const QStringList llenas = Cajas();

  // A search that cannot read keeps the boxes and says so.
  EjecutarSql(Db(), QStringLiteral("RENAME TABLE ma_principal TO ma_fuera"));
  Clic(QStringLiteral("bton_buscar"));
  EXPECT_EQ(Cajas(), llenas);
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("NO SE PUDIERON LEER LAS VENTAS DEL DIA. INTENTE NUEVAMENTE "));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("RESUMEN DE VENTAS DEL DIA"));
  EjecutarSql(Db(), QStringLiteral("RENAME TABLE ma_fuera TO ma_principal"));
  prompter.Limpiar();

  // The table-game button with Los Puestos selected searches nothing.
  juego = 3;
  // bton_buscar serves the table games only; with Los Puestos selected it refuses with the no-game
  // message.
  Clic(QStringLiteral("bton_buscar"));
  EXPECT_EQ(Cajas(), llenas);
  EXPECT_EQ(prompter.Textos(), QStringList({"Debe seleccionar un juego para poder hacer la venta"}));
  prompter.Limpiar();

  // No game: nothing printed. Printing off: nothing printed, nothing said.
  juego = 0;
  Clic(QStringLiteral("Bton_ImprimirRV"));
  EXPECT_EQ(prompter.Textos(), QStringList({"Debe seleccionar un juego para poder imprimir"}));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Verificación de datos"));
  prompter.Limpiar();
  juego = 1;
  // Printing switched off: no file is created and nothing is said.
  estado->impresion.impresion = 0;
  Clic(QStringLiteral("Bton_ImprimirRV"));
  EXPECT_FALSE(QFile::exists(Archivo()));
  EXPECT_TRUE(prompter.cajas.isEmpty());

  // A port that opens and then takes nothing: the clerk learns the sheet is not whole.
  estado->impresion = ConfImpresion{QStringLiteral("COM4:"), 1, 0, 8};
  Clic(QStringLiteral("Bton_ImprimirRV"));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_TRUE(prompter.cajas[0].texto.startsWith(QStringLiteral("LA HOJA DEL DIA NO SE IMPRIMIO COMPLETA")))
      << prompter.cajas[0].texto.toStdString();
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("HOJA DEL DIA"));
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);

  // A device that is not there is said so, and no file takes its place: the next sheet must
  // not "print" into it without a word.
  const QString ausente = QStringLiteral("/dev/velmora-impresora-%1").arg(QCoreApplication::applicationPid());
  estado->instalacion.puertos.insert(QStringLiteral("COM5:"), ausente);
  estado->impresion = ConfImpresion{QStringLiteral("COM5:"), 1, 0, 8};
  // Run twice: had the first attempt created a file at that path, the second would write into it
  // without a message, and these checks would fail.
  for (int vez = 0; vez < 2; ++vez) {
    prompter.Limpiar();
    Clic(QStringLiteral("Bton_ImprimirRV"));
    ASSERT_EQ(prompter.cajas.size(), 1);
    EXPECT_TRUE(prompter.cajas[0].texto.contains(QStringLiteral("no existe"))) << prompter.cajas[0].texto.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ausente));
  }
}
