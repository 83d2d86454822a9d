// The windows in front of a central server that goes away: timers that fire during an outage,
// and a sale whose COMMIT answer is lost on the way back. The terminal reaches the test server
// through a proxy that plays the outage and the cut.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ProxyTcp.h"
#include "SalesFixture.h"
#include "ScriptedPrompter.h"
#include "app/Form_MenuPrincipal.h"
#include "core/Sql.h"
#include "counter/Form_Venta_TD.h"
#include "session/AppState.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kCajaConexion = QStringLiteral(" HA OCURRIDO UN ERROR CON LA CONEXIÓN, REVISE LA CONEXION DE INTERNET ");

class ServidorCaido : public DiaDeVenta {
 public:
  void SetUp() override {
    DiaDeVenta::SetUp();
    if (HasFatalFailure()) return;
    proxy = std::make_unique<ProxyTcp>(Central().host, Central().port);
    Instalar(QStringLiteral("127.0.0.1:%1").arg(proxy->Puerto()));
  }
  // The terminal's state with the installation's central host setting (one server, or a list).
  void Instalar(const QString& host) {
    estado.reset();
    Instalacion inst;
    inst.central = Central();
    inst.central.host = host;
    inst.puertos.insert(QStringLiteral("COM3:"), dir.filePath(QStringLiteral("com3.txt")));
    estado = std::make_unique<AppState>(inst, prompter, reloj);
    estado->sesion = sesion;
    estado->impresion = {QStringLiteral("COM3:"), 1, 0, 8};
    QFile::remove(dir.filePath(QStringLiteral("com3.txt")));
    estado->terminarPrograma = [] {};
    ASSERT_TRUE(estado->central.Conectar());
  }
  void TearDown() override {
    prompter.alMostrar = nullptr;
    venta.reset();
    menu.reset();
    CerrarConexion(kConexionCentral);
    CerrarConexion(QStringLiteral("directa"));
    estado.reset();
    proxy.reset();
    // The fixture's own connection went through no proxy; open it again for the cleanup.
    QString error;
    AbrirConexion(kConexionCentral, Central().host, Central().port, Central().database, Central().user,
                  Central().password, &error);
    DiaDeVenta::TearDown();
  }

  // A connection of the test's own, straight to the server, for what the proxy must not see.
  QSqlDatabase Directa() {
    const QString nombre = QStringLiteral("directa");
    if (!QSqlDatabase::contains(nombre) || !QSqlDatabase::database(nombre, false).isOpen()) {
      QString error;
      EXPECT_TRUE(AbrirConexion(nombre, Central().host, Central().port, Central().database, Central().user,
                                Central().password, &error));
    }
    return QSqlDatabase::database(nombre, false);
  }

  Form_Venta_TD& AbrirVenta() {
    venta = std::make_unique<Form_Venta_TD>(*estado);
    venta->show();
    venta->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(venta.get()));
    return *venta;
  }
  // The clerk types 2 tables on horse 3 and presses Enter through to the confirmation.
  void TeclearJugada() {
    QTest::keyClicks(venta->findChild<QLineEdit*>(QStringLiteral("Text_Monto")), QStringLiteral("2"));
    QTest::keyClick(venta->findChild<QLineEdit*>(QStringLiteral("Text_Monto")), Qt::Key_Return);
    QTest::keyClicks(venta->findChild<QLineEdit*>(QStringLiteral("Text_datos_V1_1")), QStringLiteral("3"));
    QTest::keyClick(venta->findChild<QLineEdit*>(QStringLiteral("Text_datos_V1_1")), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  int CajasDeConexion() const {
    int n = 0;
    for (const Caja& c : prompter.cajas) n += c.texto == kCajaConexion;
    return n;
  }
  QByteArray Impreso() {
    QFile f(dir.filePath(QStringLiteral("com3.txt")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  ScriptedPrompter prompter;
  std::unique_ptr<ProxyTcp> proxy;
  std::unique_ptr<AppState> estado;
  std::unique_ptr<Form_Venta_TD> venta;
  std::unique_ptr<Form_MenuPrincipal> menu;
};

}  // namespace

TEST_F(ServidorCaido, AnOutageShowsOneBoxPerWindowAndBothWorkAgainWhenTheServerIsBack) {
  AbrirVenta();
  menu = std::make_unique<Form_MenuPrincipal>(*estado);
  ASSERT_TRUE(menu->Cargar());
  // Both windows tick fast, so that the outage lasts many periods of each.
  auto* tickVenta = venta->findChild<QTimer*>(QStringLiteral("Timer1"));
  auto* tickMenu = menu->findChild<QTimer*>(QStringLiteral("Timer_Activo"));
  tickVenta->setInterval(100);
  tickMenu->setInterval(100);
  ASSERT_TRUE(tickVenta->isActive());
  ASSERT_TRUE(tickMenu->isActive());
  prompter.Limpiar();

  // The clerk leaves each box open for well over three periods of both timers; the server
  // is back by the time a box is answered.
  int abiertas = 0;
  prompter.alMostrar = [&](const Caja&) {
    ++abiertas;
    QTest::qWait(900);
    proxy->Levantar();
  };
  proxy->Caer();
  // The clerk asks for a new play during the outage: its box is the ticket window's one; the
  // window's own timer keeps ticking behind it, the main window's too.
  QTest::mouseClick(venta->findChild<QWidget*>(QStringLiteral("Command4")), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return abiertas > 0; }, 5000));
  QTest::qWait(800);  // more periods after the boxes were answered, with the server back

  EXPECT_EQ(CajasDeConexion(), 2) << prompter.Textos().join(u'|').toStdString();
  EXPECT_EQ(prompter.cajas.size(), 2);

  // Working again without a restart: the office closes the race and both windows see it.
  EjecutarSql(Directa(), QStringLiteral("UPDATE configuracion SET modificar = 0, carrera = 2"));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return venta->findChild<QLabel*>(QStringLiteral("Label_estado"))->text() == QStringLiteral("CERRADO"); },
      3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return estado->configuracion.carrera == 2; }, 3000));
  EXPECT_EQ(CajasDeConexion(), 2);
}

TEST_F(ServidorCaido, WhenItsServerFallsBetweenTwoPlaysTheWindowSellsThroughTheNextWithoutABox) {
  ProxyTcp otro(Central().host, Central().port);
  Instalar(QStringLiteral("127.0.0.1:%1,127.0.0.1:%2").arg(proxy->Puerto()).arg(otro.Puerto()));
  AbrirVenta();
  prompter.Limpiar();
  proxy->Caer();
  prompter.respuestas << Respuesta::Si;
  TeclearJugada();

  // Only the confirmation was asked, and the ticket went through the other server.
  ASSERT_EQ(prompter.cajas.size(), 1) << prompter.Textos().join(u'|').toStdString();
  EXPECT_EQ(estado->central.ServidorActual(), QStringLiteral("127.0.0.1:%1").arg(otro.Puerto()));
  const auto filas = Filas(Directa(), QStringLiteral("SELECT nu_boleto FROM ma_principal"));
  ASSERT_EQ(filas.size(), 1);
  EXPECT_TRUE(Impreso().contains("BOLETO: " + filas[0]["nu_boleto"].toString().toLatin1()));
  CerrarConexion(kConexionCentral);
}

TEST_F(ServidorCaido, ALostCommitAnswerTellsTheClerkWhetherTheTicketWasSold) {
  const struct {
    const char* nombre;
    ProxyTcp::Corte corte;
    bool vendido;
  } casos[] = {
      {"cut after the COMMIT", ProxyTcp::Corte::TrasElCommit, true},
      {"cut before the COMMIT", ProxyTcp::Corte::AntesDelCommit, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    AbrirVenta();
    prompter.Limpiar();
    proxy->CortarEnCommit(c.corte);
    prompter.respuestas << Respuesta::Si;
    TeclearJugada();
    EXPECT_TRUE(proxy->Cortado());

    const auto filas = Filas(Directa(), QStringLiteral("SELECT * FROM ma_principal"));
    ASSERT_EQ(prompter.cajas.size(), 2) << prompter.Textos().join(u'|').toStdString();
    const Caja& aviso = prompter.cajas[1];
    EXPECT_EQ(aviso.titulo, QStringLiteral("VERIFICACION DE LA CONEXION"));
    if (c.vendido) {
      ASSERT_EQ(filas.size(), 1);
      const QString codigo = filas[0]["nu_boleto"].toString();
      EXPECT_FALSE(codigo.isEmpty());
      EXPECT_EQ(aviso.texto, QStringLiteral("SE PERDIO LA CONEXION AL GUARDAR LA JUGADA, PERO EL BOLETO %1 QUEDO VENDIDO "
                                            "Y GUARDADO. NO LO VENDA DE NUEVO: SE IMPRIME AHORA.")
                                 .arg(codigo));
      EXPECT_TRUE(Impreso().contains("BOLETO: " + codigo.toLatin1()));
      EXPECT_TRUE(venta->findChild<QLineEdit*>(QStringLiteral("Text_Monto"))->text().isEmpty());
    } else {
      EXPECT_TRUE(filas.isEmpty());
      EXPECT_EQ(aviso.texto, QStringLiteral("SE PERDIO LA CONEXION AL GUARDAR LA JUGADA Y EL BOLETO NO QUEDO GUARDADO: "
                                            "NO SE VENDIO. PUEDE HACER LA JUGADA DE NUEVO."));
      EXPECT_TRUE(Impreso().isEmpty());
      // The play stays typed, so the clerk sells it again with one key.
      EXPECT_EQ(venta->findChild<QLineEdit*>(QStringLiteral("Text_datos_V1_1"))->text(), QStringLiteral("3"));
    }
  }
}

TEST_F(ServidorCaido, WhileTheServerCannotBeAskedTheClerkIsToldNotToSellAgainUntilItAnswers) {
  AbrirVenta();
  prompter.Limpiar();
  // The server goes away with the COMMIT's answer and comes back during the second question.
  proxy->CortarEnCommit(ProxyTcp::Corte::TrasElCommit, true);
  prompter.respuestas << Respuesta::Si << Respuesta::Si << Respuesta::Si;
  int preguntas = 0;
  prompter.alMostrar = [&](const Caja& caja) {
    if (caja.texto.startsWith(QStringLiteral("SE PERDIO LA CONEXION AL GUARDAR LA JUGADA Y NO SE PUEDE SABER")) &&
        ++preguntas == 2)
      proxy->Levantar();
  };
  venta->findChild<QLineEdit*>(QStringLiteral("Text_Monto"))->setText(QStringLiteral("1"));
  venta->findChild<QLineEdit*>(QStringLiteral("Text_datos_V1_1"))->setText(QStringLiteral("2"));
  QTest::mouseClick(venta->findChild<QWidget*>(QStringLiteral("boton_procesar")), Qt::LeftButton);

  const QStringList textos = prompter.Textos();
  ASSERT_EQ(textos.size(), 4) << textos.join(u'|').toStdString();
  EXPECT_EQ(textos[1], QStringLiteral("SE PERDIO LA CONEXION AL GUARDAR LA JUGADA Y NO SE PUEDE SABER TODAVIA SI EL "
                                      "BOLETO QUEDO GUARDADO. NO REPITA LA JUGADA.\r\r¿DESEA VERIFICAR DE NUEVO?"));
  EXPECT_EQ(prompter.cajas[1].botones, Botones::SiNo);
  EXPECT_EQ(textos[2], textos[1]);
  const auto filas = Filas(Directa(), QStringLiteral("SELECT nu_boleto FROM ma_principal"));
  ASSERT_EQ(filas.size(), 1);
  EXPECT_TRUE(textos[3].contains(filas[0]["nu_boleto"].toString() + QStringLiteral(" QUEDO VENDIDO Y GUARDADO")));
  EXPECT_TRUE(Impreso().contains("BOLETO: " + filas[0]["nu_boleto"].toByteArray()));
}
