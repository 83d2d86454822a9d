// The payment frame as the clerk uses it: keys typed or scanned into the boxes, the verdict
// and amount shown, the pay buttons, the receipts on both routes and what the clerk is told
// when something fails.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "CobroFixture.h"
#include "LecturaCodigo.h"
#include "cash/CounterStatus.h"
#include "ProxyTcp.h"
#include "ScriptedPrompter.h"
#include "core/CodePage1252.h"
#include "core/Codes.h"
#include "core/Formats.h"
#include "core/GuardiaVentana.h"
#include "core/Reloj.h"
#include "core/Sql.h"
#include "sales/TableSale.h"
#include "sales/TicketDocuments.h"
#include "sales/TicketPrinting.h"
#include "session/AppState.h"
#include "settlement/Frame_CobroBoleto.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Line ending the port receipts put after their lines; ReciboTabla builds the expected bytes with
// it.
const QByteArray E("\x1B\x19\r\n");

// Frame tests over an AppState whose ports write to files in a temporary folder. COM3 goes to
// com3.txt, and COM9 goes to a path under a folder that is never created, so writes there fail.
// Page printing goes to the pdf folder.
class Ventanilla : public DiaDeCobro {
 public:
  void SetUp() override {
    DiaDeCobro::SetUp();
    if (HasFatalFailure()) return;
    // The state connects straight to the central server; the proxy fixture builds it differently.
    CrearEstado(Central());
  }
  void TearDown() override {
    // The window, which owns the frame, is destroyed before the state the frame was built on, so
    // the frame never outlives the state it refers to.
    prompter.alMostrar = nullptr;
    ventana.reset();
    estado.reset();
    DiaDeCobro::TearDown();
  }

  void CrearEstado(const DatosServidor& central) {
    Instalacion inst;
    inst.central = central;
    inst.puertos.insert(QStringLiteral("COM3:"), dir.filePath(QStringLiteral("com3.txt")));
    inst.puertos.insert(QStringLiteral("COM9:"), dir.filePath(QStringLiteral("no/existe/com9.txt")));
    inst.carpetaImpresion = dir.filePath(QStringLiteral("pdf"));
    QDir().mkpath(inst.carpetaImpresion);
    // The prompter and the clock are the fixture's, so every message box lands in prompter.cajas
    // and every time shown comes from the fixed clock.
    estado = std::make_unique<AppState>(inst, prompter, reloj);
    estado->sesion = sesion;
    // Receipts go to COM3, that is com3.txt, unless a test switches the port.
    estado->impresion = {QStringLiteral("COM3:"), 1, 0, 8};
    // An empty terminarPrograma, so nothing the frame does can end the test process.
    estado->terminarPrograma = [] {};
  }

  // The ticket window stand-in with the frame over it, opened as boton_cobrar opens it.
  Frame_CobroBoleto& Abrir() {
    // Each open copies the fixture's session into the state, undoing any earlier edits to
    // estado->sesion.
    estado->sesion = sesion;
    // A new window on each call; resetting the old one also deletes the frame it owned.
    ventana = std::make_unique<QWidget>();
    ventana->resize(1000, 680);
    // The game callback reads juego on every call, so a test can switch the game between presses
    // without reopening.
    frame = new Frame_CobroBoleto(*estado, guardia, [this] { return juego; }, ventana.get());
    ventana->show();
    ventana->activateWindow();
    // Focus and keyboard checks need the window active.
    EXPECT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    frame->Abrir();
    return *frame;
  }
  template <typename T = QWidget>
  T* W(const char* nombre) {
    // Lookup by object name among the frame's children. A missing name fails the test and returns
    // null.
    T* w = frame->findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  QLineEdit* Caja(const char* nombre) { return W<QLineEdit>(nombre); }
  // What a scanner does: the code as keys, then Enter. After a check the box's text is
  // selected, so the next scan replaces it.
  void Escanear(const char* caja, const QString& codigo) {
    QTest::keyClicks(Caja(caja), codigo);
    QTest::keyClick(Caja(caja), Qt::Key_Return);
  }
  // A hidden label reads as empty, so a verdict that is not shown counts as no verdict.
  QString Dictamen() { return W<QLabel>("Label_MCB")->isVisible() ? W<QLabel>("Label_MCB")->text() : QString(); }
  QString Monto() { return W<QLabel>("Label_PCB")->isVisible() ? W<QLabel>("Label_PCB")->text() : QString(); }
  void Pagar(const char* boton) {
    // The ASSERT returns only from this helper: the click is skipped, but the calling test goes
    // on.
    ASSERT_TRUE(W(boton)->isVisible()) << boton;
    QTest::mouseClick(W(boton), Qt::LeftButton);
  }
  QByteArray Impreso() {
    QFile f(dir.filePath(QStringLiteral("com3.txt")));
    // No file means nothing was printed, which reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QByteArray ReciboTabla(const QString& codigo, const QString& monto) {
    // The amount is converted with ACp1252 and the code with toLatin1, matching the bytes the port
    // file receives.
    return QByteArray(12, ' ') + "COBRO DE JUGADA" + E + E + E + "CENTRO HIPICO CENTRO G1" + E +
           "FECHA: 07-01-2027" + E + "HORA: 14:35:10" + E + "BOLETO: " + codigo.toLatin1() + E +
           "TAQUILLA ANA PEREZ\r\n" + E + "MONTO COBRADO : " + ACp1252(monto) + E + E +
           "     \xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA1GRACIAS POR JUGAR!!!!!!!!      " + E + E + E + E +
           QByteArray(39, '-') + E + E + E + E + E;
  }

  QTemporaryDir dir;
  ScriptedPrompter prompter;
  // The receipt's HORA line comes from this fixed clock.
  RelojFijo reloj{QDateTime(kDia, QTime(14, 35, 10))};
  std::unique_ptr<AppState> estado;
  GuardiaVentana guardia;
  // The game the window is on; Abrir's callback returns it.
  int juego = kTablaDinamica;
  std::unique_ptr<QWidget> ventana;
  // Owned by ventana through Qt parenting; this fixture never deletes it.
  Frame_CobroBoleto* frame = nullptr;
};

}  // namespace

TEST_F(Ventanilla, ASoldTicketIsScannedCheckedPaidOnceAndItsReceiptPrinted) {
  // Sold as the ticket window sells it, with the keys checked at the counter.
  Carrera(kDia, 1, 8);
  // With cobroespecial on, the keys are checked when the ticket is verified.
  Sql(QStringLiteral("UPDATE configuracion SET cobroespecial = 1"));
  VentaTabla venta(Db(), sesion, reloj);
  CupoCaballo cupo{};
  const auto revision = venta.Revisar({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2"), kTablaDinamica,
                                       kMonedaLocal, QStringLiteral("BS")},
                                      K(), cupo);
  ASSERT_TRUE(std::holds_alternative<PropuestaTabla>(revision));
  const auto confirmacion = venta.Confirmar(std::get<PropuestaTabla>(revision), cupo);
  ASSERT_TRUE(std::holds_alternative<VentaHecha>(confirmacion));
  const VentaHecha& hecha = std::get<VentaHecha>(confirmacion);

  // Printed to a PDF; the customer's barcode is what the scanner reads back.
  ConfImpresion pagina{QStringLiteral("WINDOWS2:"), 1, 1, 9};
  // Printing to WINDOWS2: leaves one PDF in the print folder.
  ImprimirBoleto(pagina, estado->instalacion, BoletoDeVenta(hecha, sesion, pagina, QStringLiteral("BS"), QTime(14, 35, 10)));
  const QDir carpeta(estado->instalacion.carpetaImpresion);
  const QStringList pdfs = carpeta.entryList({QStringLiteral("*.pdf")});
  ASSERT_EQ(pdfs.size(), 1);
  // The page is rasterized and its Code 128 barcode decoded, so the code scanned below is the one
  // the customer's ticket carries.
  const QImage imagen = PaginaDePdf(carpeta.filePath(pdfs[0]), dir.filePath(QStringLiteral("boleto")));
  const QString leido = LeerCodigo(imagen, ZXing::BarcodeFormat::Code128);
  ASSERT_EQ(leido, hecha.boleto.nuBoleto);

  // The race is processed: horse 3 wins 25 a table.
  Sql(QStringLiteral("UPDATE ma_principal SET estatus = 1, cobrado = 25 * tablas WHERE fecha = ? AND carrera = 1 AND "
                     "caballo = 3"),
      {kDia});

  Abrir();
  // The table box has focus on opening, so a scan goes straight into it.
  EXPECT_TRUE(Caja("Text_boletoCobro")->hasFocus());
  Escanear("Text_boletoCobro", leido);
  EXPECT_EQ(Dictamen(), QStringLiteral("CABALLO GANADOR"));
  // 2 tables × 25 = 50, formatted in BS the way the amount label shows it.
  const QString monto = FormatoMoneda(50, QStringLiteral("BS"));
  EXPECT_EQ(Monto(), monto);
  // Boleto3 is the Los Puestos box's button, hidden while the window is on Tabla Dinamica.
  EXPECT_FALSE(W("Boton_Cobrar_Boleto3")->isVisible());

  // The clerk's keys: Tab from the box to the pay button, Enter on it.
  QSignalSpy pagos(frame, &Frame_CobroBoleto::pagado);
  QTest::keyClick(Caja("Text_boletoCobro"), Qt::Key_Tab);
  ASSERT_TRUE(W("Boton_Cobrar_Boleto2")->hasFocus());
  QTest::keyClick(W("Boton_Cobrar_Boleto2"), Qt::Key_Return);
  // No message box means both the payment and the receipt worked.
  EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
  EXPECT_EQ(Impreso(), ReciboTabla(leido, monto));
  // The ticket window's status line says what was paid.
  ASSERT_EQ(pagos.size(), 1);
  EXPECT_EQ(LineaPagado(pagos[0][0].toString(), pagos[0][1].toString()),
            QStringLiteral("PAGADO ") + leido + QStringLiteral(" — ") + monto);
  // After a payment made by this window, the box is empty and the button hidden.
  EXPECT_TRUE(Caja("Text_boletoCobro")->text().isEmpty());
  EXPECT_FALSE(W("Boton_Cobrar_Boleto2")->isVisible());
  // The frame's window state forgets the paid ticket's status.
  EXPECT_EQ(frame->Ventana().estatus_boleto, 0);
  const QVariantMap f = Fila(QStringLiteral("ma_principal"), leido);
  EXPECT_EQ(f["estatus"].toInt(), 2);
  // fecha_cobro is the business day, taken from the fixed clock.
  EXPECT_EQ(f["fecha_cobro"].toString(), QStringLiteral("2027-01-07"));

  // The same code scanned again reads the row anew: status 2 shows as already paid, with no
  // amount.
  Escanear("Text_boletoCobro", leido);
  EXPECT_EQ(Dictamen(), QStringLiteral("BOLETO YA PAGADO"));
  EXPECT_EQ(Monto(), QString());
  EXPECT_FALSE(W("Boton_Cobrar_Boleto2")->isVisible());
}

TEST_F(Ventanilla, OpensForItsGameAndEveryChangeStartsFromABlankVerdict) {
  // Written directly with a prize of 50; cobroespecial is off, so its keys are not checked.
  const QString codigo = Boleto({.estatus = 1, .cobrado = 50});
  Abrir();
  EXPECT_TRUE(frame->isVisible());
  // Centred over the window, a little above the middle.
  EXPECT_NEAR(frame->x(), (ventana->width() - frame->width()) / 2, 2);
  EXPECT_LT(frame->y(), (ventana->height() - frame->height()) / 2);
  // On a table game only the table box shows, with Label2 in place of the second box.
  EXPECT_FALSE(Caja("Text_cobro2")->isVisible());
  EXPECT_TRUE(W<QLabel>("Label2")->isVisible());
  EXPECT_EQ(W("Boton_Cobrar_Boleto2")->toolTip(), QStringLiteral("COBRAR BOLETO"));

  // Letters come out upper-case, punctuation never enters.
  QTest::keyClicks(Caja("Text_boletoCobro"), QStringLiteral("a-b.1"));
  // "a-b.1" typed comes out as "AB1".
  EXPECT_EQ(Caja("Text_boletoCobro")->text(), QStringLiteral("AB1"));
  Caja("Text_boletoCobro")->clear();

  // The code of no written ticket.
  Escanear("Text_boletoCobro", QStringLiteral("4010799999"));
  EXPECT_EQ(Dictamen(), QStringLiteral("VERIFIQUE EL NUMERO DEL BOLETO"));
  Escanear("Text_boletoCobro", codigo);
  // The checked code stays in the box.
  EXPECT_EQ(Caja("Text_boletoCobro")->text(), codigo);
  EXPECT_EQ(Dictamen(), QStringLiteral("CABALLO GANADOR"));
  EXPECT_TRUE(W("Boton_Cobrar_Boleto2")->isVisible());
  // Deleting the last character changes the text, which clears the verdict, the amount and the
  // button.
  QTest::keyClick(Caja("Text_boletoCobro"), Qt::Key_End);
  QTest::keyClick(Caja("Text_boletoCobro"), Qt::Key_Backspace);
  EXPECT_EQ(Dictamen(), QString());
  EXPECT_EQ(Monto(), QString());
  EXPECT_FALSE(W("Boton_Cobrar_Boleto2")->isVisible());

  // Command5 empties the box of the window's game and puts the cursor there.
  QTest::mouseClick(W("Command5"), Qt::LeftButton);
  EXPECT_TRUE(Caja("Text_boletoCobro")->text().isEmpty());
  EXPECT_TRUE(Caja("Text_boletoCobro")->hasFocus());
  // Closing hides the frame without destroying it, so it can be opened again below.
  QTest::mouseClick(W("Bto_SalirFCB"), Qt::LeftButton);
  EXPECT_FALSE(frame->isVisible());

  EXPECT_FALSE(W("Label_Cajas")->isVisible());
  // The same frame reopened with the game now Los Puestos shows the second box and the line that
  // explains both boxes.
  juego = kLosPuestos;
  frame->Abrir();
  EXPECT_TRUE(Caja("Text_cobro2")->isVisible());
  // With two boxes on screen each says which code it takes, and a line which game each pays.
  EXPECT_EQ(W<QLabel>("Rotulo_boletoCobro")->text(), QStringLiteral("BOLETO DE TABLAS (CODIGO QUE EMPIEZA POR 4 O 2)"));
  EXPECT_EQ(W<QLabel>("Rotulo_cobro2")->text(), QStringLiteral("BOLETO DE LOS PUESTOS (CODIGO QUE EMPIEZA POR 3)"));
  EXPECT_LT(W("Rotulo_cobro2")->geometry().bottom(), Caja("Text_cobro2")->geometry().top());
  EXPECT_GT(W("Rotulo_cobro2")->geometry().top(), Caja("Text_boletoCobro")->geometry().bottom());
  EXPECT_TRUE(W<QLabel>("Label_Cajas")->isVisible());
  EXPECT_EQ(W<QLabel>("Label_Cajas")->text(), QStringLiteral("ARRIBA SE PAGAN TABLA DINAMICA Y TABLA FIJA; ABAJO, LOS PUESTOS"));
  // Focus still starts in the table box.
  EXPECT_TRUE(Caja("Text_boletoCobro")->hasFocus());
  Caja("Text_cobro2")->setText(QStringLiteral("123"));
  Caja("Text_boletoCobro")->setText(QStringLiteral("456"));
  // With Los Puestos selected, Command5 clears only the second box and focuses it; the table box
  // keeps "456".
  QTest::mouseClick(W("Command5"), Qt::LeftButton);
  EXPECT_TRUE(Caja("Text_cobro2")->text().isEmpty());
  EXPECT_EQ(Caja("Text_boletoCobro")->text(), QStringLiteral("456"));
  EXPECT_TRUE(Caja("Text_cobro2")->hasFocus());

  // A check in one box takes the other box's pay button away: the verdict on screen is one.
  Caja("Text_boletoCobro")->clear();
  Escanear("Text_boletoCobro", codigo);
  EXPECT_TRUE(W("Boton_Cobrar_Boleto2")->isVisible());
  // Checking the second box replaces the verdict and hides the first box's pay button.
  Escanear("Text_cobro2", QStringLiteral("999"));
  EXPECT_EQ(Dictamen(), QStringLiteral("BOLETO NO GANADOR"));
  EXPECT_FALSE(W("Boton_Cobrar_Boleto2")->isVisible());
}

TEST_F(Ventanilla, AnAlteredTicketShowsTheSecurityBoxAndNoVerdict) {
  Sql(QStringLiteral("UPDATE configuracion SET cobroespecial = 1"));
  const QString codigo = Boleto({.estatus = 1, .cobrado = 50});
  // The amount changes after the keys were written, so the amount key no longer matches the row.
  Sql(QStringLiteral("UPDATE ma_principal SET monto = 2000 WHERE nu_boleto = ?"), {codigo});
  Abrir();
  Escanear("Text_boletoCobro", codigo);
  // Exactly one error box about the amount, with no verdict and no button.
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("Este boleto presenta una alteración en el monto de carrera, "
                                                    "verificar bien los datos del boleto"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Seguridad del Sistema"));
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);
  EXPECT_EQ(Dictamen(), QString());
  EXPECT_FALSE(W("Boton_Cobrar_Boleto2")->isVisible());
}

TEST_F(Ventanilla, AnArchivedLosPuestosTieIsPaidFromItsBoxWithAPageReceipt) {
  juego = kLosPuestos;
  // Receipts go to a page, so this test checks the PDF instead of com3.txt.
  estado->impresion = {QStringLiteral("WINDOWS2:"), 1, 0, 8};
  const QDate dia(2027, 1, 5);
  // Two totals rows for that day and game, one per currency. Only the second matches the ticket's
  // currency 2.
  Totales(dia, QStringLiteral("G1"), 3, 1);
  const int propia = Totales(dia, QStringLiteral("G1"), 3, 2);
  // Archived, status 5, amount 15 and prize 22.5 in currency 2.
  const QString codigo = Boleto(Puestos({.archivado = true, .moneda = 2, .monto = 15, .fecha = dia, .estatus = 5, .cobrado = 22.5}));
  Abrir();
  // Spaces around the code are dropped before the check.
  Escanear("Text_cobro2", QStringLiteral("  ") + codigo + QStringLiteral(" "));
  EXPECT_EQ(Dictamen(), QStringLiteral("BOLETO EMPATE"));
  EXPECT_EQ(Monto(), QStringLiteral("$22.50"));
  // The check found the ticket in the archive, with its own date.
  EXPECT_EQ(frame->Ventana().boleto_en_ventas, 1);
  EXPECT_EQ(frame->Ventana().fecha_boleto, dia);

  Pagar("Boton_Cobrar_Boleto3");
  EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
  EXPECT_EQ(Fila(QStringLiteral("ventas"), codigo)["estatus"].toInt(), 2);
  // Ordered by id: the currency 1 row stays at 100, and the matching row becomes 100 + 22.5 =
  // 122.5.
  const auto totales = Filas(Db(), QStringLiteral("SELECT id, premios FROM ventas_general ORDER BY id"));
  ASSERT_EQ(totales.size(), 2);
  EXPECT_DOUBLE_EQ(totales[0]["premios"].toDouble(), 100);
  EXPECT_EQ(totales[1]["id"].toInt(), propia);
  EXPECT_DOUBLE_EQ(totales[1]["premios"].toDouble(), 122.5);

  const QDir carpeta(estado->instalacion.carpetaImpresion);
  const QStringList pdfs = carpeta.entryList({QStringLiteral("*.pdf")});
  ASSERT_EQ(pdfs.size(), 1);
  // pdftotext with -layout extracts the page's text lines for the checks below.
  const QString texto = QString::fromUtf8(
      EjecutarHerramienta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), carpeta.filePath(pdfs[0]), QStringLiteral("-")}));
  for (const QString& linea : {QStringLiteral("COBRO DE JUGADA"), QStringLiteral("TAQUILLA: ANA PEREZ"),
                               QStringLiteral("FECHA: 07-01-2027"), QStringLiteral("BOLETO: ") + codigo,
                               QStringLiteral("MONTO COBRADO : $22.50")})
    EXPECT_TRUE(texto.contains(linea)) << linea.toStdString() << "\n" << texto.toStdString();
  // The page receipt leaves out the CENTRO HIPICO line that the port receipt has.
  EXPECT_FALSE(texto.contains(QStringLiteral("CENTRO HIPICO")));

  Escanear("Text_cobro2", codigo);
  // A paid archived ticket reads "YA COBRADO", where the live one in the first test reads "YA
  // PAGADO".
  EXPECT_EQ(Dictamen(), QStringLiteral("BOLETO YA COBRADO"));
}

TEST_F(Ventanilla, TheClerkIsToldWhetherTheTicketWasPaidWhenSomethingFails) {
  // Each case makes a fault after the check and before the press, then checks message, row status,
  // receipt, verdict and box.
  const struct {
    const char* nombre;
    std::function<void(Ventanilla&, const QString&)> preparar;
    QString aviso;  // %1 code, %2 amount; "" = no box
    bool avisoEsPrefijo;
    int estatus;  // of the row afterwards
    bool recibo;
    const char* dictamen;  // what the frame shows afterwards
    bool vaciada;          // the box was emptied: this window paid it
  } casos[] = {
      {"the payment's statements fail",
       [](Ventanilla& t, const QString&) {
         // A trigger that refuses every update on the live table makes the payment's statements
         // fail, so the row stays at 1.
         t.Sql(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON ma_principal FOR EACH ROW "
                              "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sin escritura'"));
       },
       QStringLiteral("NO SE PUDO REGISTRAR EL PAGO: EL BOLETO %1 NO FUE PAGADO. NO ENTREGUE EL DINERO E INTENTE "
                      "NUEVAMENTE."),
       false, 1, false, "CABALLO GANADOR", false},
      {"the receipt does not print",
       [](Ventanilla& t, const QString&) { t.estado->impresion.puerto = QStringLiteral("COM9:"); },
       QStringLiteral("EL BOLETO %1 FUE PAGADO POR %2, PERO NO SE PUDO IMPRIMIR EL RECIBO.\n\n"), true, 2, false, "", true},
      {"the group prints no receipts", [](Ventanilla& t, const QString&) { t.estado->sesion.ticket_cobro = 0; },
       QString(), false, 2, false, "", true},
      {"another window paid it first",
       [](Ventanilla& t, const QString& codigo) {
         // The row is marked paid behind the frame's back after its check already showed a winner.
         t.Sql(QStringLiteral("UPDATE ma_principal SET estatus = 2 WHERE nu_boleto = ?"), {codigo});
       },
       QStringLiteral("EL BOLETO %1 NO FUE PAGADO: BOLETO YA PAGADO"), false, 2, false, "BOLETO YA PAGADO", false},
      {"all well", [](Ventanilla&, const QString&) {}, QString(), false, 2, true, "", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Reset for each case: trigger dropped, port file removed, prompts cleared, then a fresh
    // ticket and a fresh window.
    Sql(QStringLiteral("DROP TRIGGER IF EXISTS falla"));
    QFile::remove(dir.filePath(QStringLiteral("com3.txt")));
    prompter.Limpiar();
    // Currency 2, so the amounts read "$50.00".
    const QString codigo = Boleto({.moneda = 2, .estatus = 1, .cobrado = 50});
    Abrir();
    Escanear("Text_boletoCobro", codigo);
    ASSERT_EQ(Dictamen(), QStringLiteral("CABALLO GANADOR"));
    c.preparar(*this, codigo);
    Pagar("Boton_Cobrar_Boleto2");

    if (c.aviso.isEmpty()) {
      EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
    } else {
      ASSERT_EQ(prompter.cajas.size(), 1);
      // Only the printing message carries an amount. Its text becomes "...FUE PAGADO POR $50.00,
      // PERO..." with the code in %1.
      const QString aviso = c.aviso.contains(QStringLiteral("%2")) ? c.aviso.arg(codigo, QStringLiteral("$50.00"))
                                                                   : c.aviso.arg(codigo);
      // A prefix check, because that message goes on after the blank line.
      if (c.avisoEsPrefijo)
        EXPECT_TRUE(prompter.cajas[0].texto.startsWith(aviso)) << prompter.cajas[0].texto.toStdString();
      else
        EXPECT_EQ(prompter.cajas[0].texto, aviso);
    }
    EXPECT_EQ(Fila(QStringLiteral("ma_principal"), codigo)["estatus"].toInt(), c.estatus);
    EXPECT_EQ(!Impreso().isEmpty(), c.recibo);
    EXPECT_EQ(Dictamen(), QString::fromUtf8(c.dictamen));
    // A ticket this window did not pay stays typed, so the clerk sees which one it was.
    EXPECT_EQ(Caja("Text_boletoCobro")->text().isEmpty(), c.vaciada);
    // Abrir restores only the session, so the port is put back here; the receipt flag is reset
    // along with it.
    estado->impresion.puerto = QStringLiteral("COM3:");
    estado->sesion.ticket_cobro = sesion.ticket_cobro;
  }
  // The trigger must not outlive the test.
  Sql(QStringLiteral("DROP TRIGGER IF EXISTS falla"));
}

namespace {

// The same frame in front of a central server reached through a proxy that can cut the
// connection at the payment's COMMIT.
class VentanillaTrasProxy : public Ventanilla {
 public:
  void SetUp() override {
    // Calls DiaDeCobro's SetUp rather than Ventanilla's, so the state is built once, over the
    // proxy.
    DiaDeCobro::SetUp();
    if (HasFatalFailure()) return;
    proxy = std::make_unique<ProxyTcp>(Central().host, Central().port);
    DatosServidor porProxy = Central();
    // The state's central server becomes the proxy's local port; the proxy forwards to the real
    // host and port.
    porProxy.host = QStringLiteral("127.0.0.1");
    porProxy.port = proxy->Puerto();
    CrearEstado(porProxy);
    // The connection through the proxy must open before any test step.
    ASSERT_TRUE(estado->central.Conectar());
  }
  void TearDown() override {
    prompter.alMostrar = nullptr;
    ventana.reset();
    // Window, central connection and state are all gone before the proxy they go through is
    // destroyed.
    CerrarConexion(kConexionCentral);
    estado.reset();
    proxy.reset();
    // The fixture's cleanup needs a connection that goes through no proxy.
    QString error;
    AbrirConexion(kConexionCentral, Central().host, Central().port, Central().database, Central().user,
                  Central().password, &error);
    DiaDeCobro::TearDown();
  }
  std::unique_ptr<ProxyTcp> proxy;
};

}  // namespace

TEST_F(VentanillaTrasProxy, ALostCommitAnswerTellsTheClerkWhetherTheTicketWasPaid) {
  const struct {
    const char* nombre;
    ProxyTcp::Corte corte;
    bool pagado;
  } casos[] = {
      {"cut after the COMMIT", ProxyTcp::Corte::TrasElCommit, true},
      {"cut before the COMMIT", ProxyTcp::Corte::AntesDelCommit, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each case starts from a fresh fixture and proxy; the first TearDown also drops the ones made
    // for the test itself.
    TearDown();
    SetUp();
    prompter.Limpiar();
    QFile::remove(dir.filePath(QStringLiteral("com3.txt")));
    const QString codigo = Boleto({.moneda = 2, .estatus = 1, .cobrado = 50});
    Abrir();
    Escanear("Text_boletoCobro", codigo);
    ASSERT_EQ(Dictamen(), QStringLiteral("CABALLO GANADOR"));
    // The cut is armed only after the check, so the check's queries pass unharmed.
    proxy->CortarEnCommit(c.corte);
    Pagar("Boton_Cobrar_Boleto2");
    // The proxy must really have cut, or the messages below would not be about a lost connection.
    EXPECT_TRUE(proxy->Cortado());

    ASSERT_EQ(prompter.cajas.size(), 1) << prompter.Textos().join(u'|').toStdString();
    EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("VERIFICACION DE LA CONEXION"));
    // Cut after the COMMIT went out, the row is paid (2) and the receipt printed. Cut before it,
    // the row stays at 1.
    EXPECT_EQ(Fila(QStringLiteral("ma_principal"), codigo)["estatus"].toInt(), c.pagado ? 2 : 1);
    if (c.pagado) {
      EXPECT_EQ(prompter.cajas[0].texto,
                QStringLiteral("SE PERDIO LA CONEXION AL REGISTRAR EL PAGO, PERO EL BOLETO %1 QUEDO PAGADO POR $50.00.")
                    .arg(codigo));
      EXPECT_EQ(Impreso(), ReciboTabla(codigo, QStringLiteral("$50.00")));
    } else {
      EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("SE PERDIO LA CONEXION AL REGISTRAR EL PAGO Y EL BOLETO %1 NO "
                                                        "QUEDO PAGADO: NO ENTREGUE EL DINERO. VERIFIQUELO Y COBRELO "
                                                        "DE NUEVO.")
                                            .arg(codigo));
      EXPECT_TRUE(Impreso().isEmpty());
      // With the ticket unpaid, the button is gone until the clerk checks it again.
      EXPECT_FALSE(W("Boton_Cobrar_Boleto2")->isVisible());
    }
  }
}

TEST_F(Ventanilla, TheWrongBoxTheWrongGameAndAPrizeNotYetPostedPayNothingAndSayWhy) {
  // Archived ten days before the business day, past the three payable days; status 4 with 20 to
  // return.
  const QString refundVencido = Boleto({.archivado = true, .fecha = kDia.addDays(-10), .estatus = 4, .cobrado = 20});
  const QString puestos = Boleto(Puestos({.estatus = 1, .cobrado = 40}));
  const QString ganador = Boleto({.juego = kTablaFija, .estatus = 1, .cobrado = 50});
  const QString sinPremio = Boleto({.estatus = 1, .cobrado = 0});
  // A refused payment must leave both the status and fecha_cobro untouched.
  const auto filaIntacta = [&](const QString& tabla, const QString& codigo, int estatus) {
    const QVariantMap f = Fila(tabla, codigo);
    EXPECT_EQ(f["estatus"].toInt(), estatus) << codigo.toStdString();
    EXPECT_EQ(f["fecha_cobro"].toString(), QString()) << codigo.toStdString();
  };

  // An expired table refund typed into the Los Puestos box is sent to its own box, which
  // calls it expired; a Los Puestos ticket in the table box is sent to the Los Puestos one.
  juego = kLosPuestos;
  Abrir();
  Escanear("Text_cobro2", refundVencido);
  EXPECT_EQ(Dictamen(), QStringLiteral("BOLETO DE TABLAS: COBRELO EN LA CASILLA DE TABLA DINAMICA Y TABLA FIJA"));
  EXPECT_EQ(Monto(), QString());
  EXPECT_FALSE(W("Boton_Cobrar_Boleto3")->isVisible());
  Escanear("Text_boletoCobro", refundVencido);
  EXPECT_EQ(Dictamen(), QStringLiteral("BOLETO CADUCADO"));
  Caja("Text_boletoCobro")->clear();
  Escanear("Text_boletoCobro", puestos);
  EXPECT_EQ(Dictamen(), QStringLiteral("BOLETO DE LOS PUESTOS: SELECCIONE LOS PUESTOS Y COBRELO EN SU CASILLA"));
  EXPECT_FALSE(W("Boton_Cobrar_Boleto2")->isVisible());
  filaIntacta(QStringLiteral("ventas"), refundVencido, 4);
  filaIntacta(QStringLiteral("ma_principal"), puestos, 1);

  // A table winner checked while the window is on Los Puestos: COBRAR says which game to
  // select and pays nothing; once Tabla Fija is selected the same press pays.
  Caja("Text_boletoCobro")->clear();
  Escanear("Text_boletoCobro", ganador);
  EXPECT_EQ(Dictamen(), QStringLiteral("CABALLO GANADOR"));
  // Pressed while the window is still on Los Puestos: a message, no payment, and the verdict
  // stays.
  Pagar("Boton_Cobrar_Boleto2");
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("EL BOLETO %1 NO FUE PAGADO: PARA COBRAR UN BOLETO DE TABLAS "
                                                    "SELECCIONE EL JUEGO TABLA DINAMICA O TABLA FIJA Y PRESIONE COBRAR "
                                                    "DE NUEVO.")
                                         .arg(ganador));
  filaIntacta(QStringLiteral("ma_principal"), ganador, 1);
  EXPECT_EQ(Dictamen(), QStringLiteral("CABALLO GANADOR"));
  // juego is switched without reopening; the frame reads it through the callback at the press.
  juego = kTablaFija;
  prompter.Limpiar();
  Pagar("Boton_Cobrar_Boleto2");
  EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
  EXPECT_EQ(Fila(QStringLiteral("ma_principal"), ganador)["estatus"].toInt(), 2);

  // A winner whose prize the office has not posted shows no amount and no pay button.
  Escanear("Text_boletoCobro", sinPremio);
  EXPECT_EQ(Dictamen(), QStringLiteral("CABALLO GANADOR - PREMIO AUN NO PUBLICADO, COBRE MAS TARDE"));
  EXPECT_EQ(Monto(), QString());
  EXPECT_FALSE(W("Boton_Cobrar_Boleto2")->isVisible());
  filaIntacta(QStringLiteral("ma_principal"), sinPremio, 1);
}

TEST_F(Ventanilla, AnArchiveCaughtHalfWayAndAMissingTotalsRowReachTheClerk) {
  // The archive copied the day's ticket and has not deleted it yet.
  const QString doble = Boleto({.estatus = 1, .cobrado = 50});
  // Copies the live row into ventas with the same nu_boleto, so the code is found in both tables.
  Sql(QStringLiteral("INSERT INTO ventas (carrera, caballo, monto, tablas, taquilla, grupo, fecha, estatus, nu_boleto, "
                     "cobrado, id_juego, id_moneda) SELECT carrera, caballo, monto, tablas, taquilla, grupo, fecha, "
                     "estatus, nu_boleto, cobrado, id_juego, id_moneda FROM ma_principal WHERE nu_boleto = ?"),
      {doble});
  Abrir();
  Escanear("Text_boletoCobro", doble);
  EXPECT_EQ(Dictamen(), QStringLiteral("NO PAGAR: BOLETO A LA VEZ EN EL DIA Y EN EL ARCHIVO. LLAME A LA OFICINA"));
  EXPECT_FALSE(W("Boton_Cobrar_Boleto2")->isVisible());

  // An archived winner whose day has no totals row is paid, and the clerk told to report it.
  const QString archivado = Boleto({.archivado = true, .fecha = kDia.addDays(-2), .estatus = 1, .cobrado = 75});
  // No receipt, so the only message box is the notice to report the ticket.
  estado->sesion.ticket_cobro = 0;
  Caja("Text_boletoCobro")->clear();
  Escanear("Text_boletoCobro", archivado);
  Pagar("Boton_Cobrar_Boleto2");
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_TRUE(prompter.cajas[0].texto.contains(QStringLiteral("INFORME A LA OFICINA EL BOLETO %1").arg(archivado)))
      << prompter.cajas[0].texto.toStdString();
  EXPECT_EQ(Fila(QStringLiteral("ventas"), archivado)["estatus"].toInt(), 2);
  // The payment also records the ticket in incidencia_terminal.
  EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT nu_boleto FROM incidencia_terminal")).toString(), archivado);
}
