#pragma once
// What the hostile-input tests share: the texts that name nothing, the ways a text reaches a
// box (typed, pasted, composed), and the fixture that opens each window of the terminal as its
// clerk or supervisor, runs one text through an input and checks that no table changed.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "HostileCorpus.h"
#include "app/HeadlessExport.h"
#include "core/Codes.h"
#include "core/Formats.h"
#include "counter/Form_Venta_TD.h"
#include "management/GerenciaFixture.h"
#include "reports/Form_RPT_CuadreTaqTF.h"
#include "reports/Form_RPT_ResultadosCarreras.h"
#include "reports/Form_RPT_Ventas.h"
#include "session/Login.h"
#include "session/SesionFixture.h"

namespace velmora::test {

// A text that names nothing anywhere: what it leaves in every table is what a hostile text
// must leave.
inline const QString kInocuo = QStringLiteral("NOEXISTE");
inline const QString kSumasCentral = QStringLiteral("hostil_sumas_central");
inline const QString kSumasLocal = QStringLiteral("hostil_sumas_local");

// The key a keyboard sends for a character: control characters are the keys that produce them.
inline Qt::Key TeclaDe(char32_t c) {
  switch (c) {
    case 8:
      return Qt::Key_Backspace;
    case 9:
      return Qt::Key_Tab;
    case 10:
    case 13:
      return Qt::Key_Return;
    case 27:
      return Qt::Key_Escape;
    case 127:
      return Qt::Key_Delete;
  }
  if (c >= U'a' && c <= U'z') return Qt::Key(Qt::Key_A + int(c - U'a'));
  if (c >= 32 && c < 127) return Qt::Key(c);  // Qt's codes of printable ASCII keys are the characters
  return Qt::Key_unknown;
}

// Types a text key by key, as a keyboard or a scanner acting as one does. QTest::keyClicks
// cannot: it sends Latin-1 only. A character beyond the BMP comes as one key carrying two
// UTF-16 units, as the platform delivers it.
inline void Teclear(QWidget* w, const QString& s) {
  for (int i = 0; i < s.size();) {
    const int n = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate() ? 2 : 1;
    const QString t = s.mid(i, n);
    i += n;
    QTest::sendKeyEvent(QTest::Click, w, TeclaDe(t.toUcs4().value(0)), t, Qt::NoModifier);
  }
}

// Pastes a text from the clipboard into an emptied box.
inline void Pegar(QLineEdit* caja, const QString& s) {
  caja->clear();
  QGuiApplication::clipboard()->setText(s);
  caja->paste();
}

// What an input method (compose key, on-screen keyboard, dictation) commits: no key events at all.
inline void Componer(QLineEdit* caja, const QString& s) {
  caja->clear();
  QInputMethodEvent e;
  e.setCommitString(s);
  QApplication::sendEvent(caja, &e);
}

inline QString Cifras(const QString& s) {
  QString out(QLatin1String(""));  // not null: a null string does not even start with ""
  for (QChar c : s)
    if (c >= u'0' && c <= u'9') out += c;
  return out;
}

// What may stand in a ticket-code box: letters upper-cased, digits, the blank and the few
// codes the key filter lets through (96, 164, 165, and 255 as its upper case, 159).
inline const QString kEnCajaCodigo =
    QStringLiteral(" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ`") + QChar(0xA4) + QChar(0xA5) + QChar(0x178);

inline bool SoloDe(const QString& texto, const QString& permitidos) {
  for (QChar c : texto)
    if (!permitidos.contains(c)) return false;
  return true;
}

// The message is one of `permitidos`; an entry ending in ": " is followed by a figure.
inline bool EsUnoDe(const QString& texto, const QStringList& permitidos) {
  static const QRegularExpression cifra(QStringLiteral("^[0-9.,]+$"));
  for (const QString& p : permitidos)
    if (texto == p ||
        (p.endsWith(QStringLiteral(": ")) && texto.startsWith(p) && cifra.match(texto.mid(p.size())).hasMatch()))
      return true;
  return false;
}

// One input of the terminal: how a text gets there and what the window must make of any
// text that names nothing. `preparar` brings the window to the input once; `probar` puts one
// text in, runs what the box runs, answers the boxes and checks the outcome.
struct Lugar {
  std::string nombre;
  std::function<void()> preparar;
  std::function<void(const QString&)> probar;
  std::function<void()> terminar;
};

class EntradaHostil : public DiaGerencia {
 public:
  void SetUp() override {
    DiaGerencia::SetUp();
    if (HasFatalFailure()) return;
    // Los Puestos on sale, so that a refused play of any game is refused for its text alone.
    Sql(QStringLiteral("UPDATE configuracion SET venta_pt = 1, cupo_pt = 100000"));
    estado->pc = std::make_shared<EntornoFijo>();
    estado->instalacion.archivoEstado = dir.filePath(QStringLiteral("estado.ini"));
    estado->terminarPrograma = [this] { ++terminado; };
    supervisor = estado->sesion;
    taquilla = supervisor;
    taquilla.usuario = QStringLiteral("T1");
    taquilla.nivel = nivel::Taquilla;
    taquilla.ticket_cobro = 1;
    taquilla.mostrar_td = taquilla.mostrar_tf = taquilla.mostrar_pt = 1;
    // The checksums read through connections of their own, which see what was committed.
    const DatosServidor& c = Central();
    const DatosServidor& l = estado->instalacion.local;
    QString error;
    ASSERT_TRUE(AbrirConexion(kSumasCentral, c.host, c.port, c.database, c.user, c.password, &error))
        << error.toStdString();
    ASSERT_TRUE(AbrirConexion(kSumasLocal, l.host, l.port, l.database, l.user, l.password, &error))
        << error.toStdString();
  }

  void TearDown() override {
    delete login.data();
    delete reporte.data();
    venta.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<Form_MenuPrincipal*>(w)) w->deleteLater();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CerrarConexion(kSumasCentral);
    CerrarConexion(kSumasLocal);
    DiaGerencia::TearDown();
  }

  // CHECKSUM TABLE of every table of a database, one "table=checksum" line each.
  static QStringList Sumas(const QString& conexion) {
    QSqlQuery q(QSqlDatabase::database(conexion, false));
    QStringList tablas;
    q.exec(QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'"));
    while (q.next()) tablas << u'`' + q.value(0).toString() + u'`';
    QStringList out;
    if (!q.exec(QStringLiteral("CHECKSUM TABLE ") + tablas.join(QStringLiteral(", "))))
      return {QStringLiteral("CHECKSUM TABLE falló")};
    while (q.next()) out << q.value(0).toString() + u'=' + q.value(1).toString();
    return out;
  }
  static QStringList Sumas() { return Sumas(kSumasCentral) + Sumas(kSumasLocal); }

  bool ExisteBase(const QString& nombre) {
    return ValorUnico(QSqlDatabase::database(kSumasCentral, false),
                      QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"),
                      {nombre})
               .toInt() > 0;
  }

  // Only the window under test is open: the others' timers and boxes stay out of its way.
  void Cerrar() {
    delete login.data();
    delete reporte.data();
    venta.reset();
    form.reset();
  }

  // --- the login window ---
  void Ingresar(const QString& usuario, const QString& clave) {
    if (!login) {
      Cerrar();
      login = new frmLogin(*estado);
      login->show();
    }
    login->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(usuario);
    auto* pass = login->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    pass->setText(clave);
    QTest::keyClick(pass, Qt::Key_Return);
  }
  static bool MenuAbierto() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<Form_MenuPrincipal*>(w)) return true;
    return false;
  }
  void UnaCaja(const QString& texto) { EXPECT_EQ(prompter.Textos(), QStringList{texto}); }

  // --- the ticket window of clerk T1, on a game ---
  void Venta(int juego) {
    if (!venta) {
      Cerrar();
      estado->sesion = taquilla;
      venta = std::make_unique<Form_Venta_TD>(*estado);
      venta->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(venta.get()));
    }
    if (venta->juego_activo() != juego)
      QTest::mouseClick(V(juego == kLosPuestos ? "Command2" : "Command3"), Qt::LeftButton);
    ASSERT_EQ(venta->juego_activo(), juego);
  }
  template <typename T = QWidget>
  T* V(const char* nombre) {
    T* w = venta->findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  // A play whose boxes hold these texts as they are, filter or no filter (a program, a
  // scanner, a box filled behind the keyboard's back), then the game's button.
  void Jugar(const QString& monto, const QString& carrera, const QString& caballo) {
    V<QLineEdit>("Text_Monto")->setText(monto);
    V<QLineEdit>("Text_datos_V1_0")->setText(carrera);
    V<QLineEdit>("Text_datos_V1_1")->setText(caballo);
    QTest::mouseClick(V(venta->juego_activo() == kLosPuestos ? "boton_procesarPT" : "boton_procesar"), Qt::LeftButton);
  }
  void Rechazada(const QStringList& permitidos) {
    ASSERT_EQ(prompter.cajas.size(), 1) << prompter.Textos().join(u'|').toStdString();
    const auto& c = prompter.cajas[0];
    EXPECT_EQ(c.botones, Botones::Aceptar) << c.texto.toStdString();
    EXPECT_EQ(c.icono, Icono::Error);
    EXPECT_TRUE(EsUnoDe(c.texto, permitidos)) << c.texto.toStdString();
  }

  // --- the payment frame ---
  void Cobro(int juego) {
    Venta(juego);
    if (!V("Frame_CobroBoleto")->isVisible()) QTest::mouseClick(V("boton_cobrar"), Qt::LeftButton);
    ASSERT_TRUE(V(juego == kLosPuestos ? "Text_cobro2" : "Text_boletoCobro")->isVisible());
  }
  // The verdict of the check on screen, and no box, amount or pay button.
  void Dictamen(const QString& mensaje) {
    EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
    EXPECT_TRUE(V("Label_MCB")->isVisible());
    EXPECT_EQ(V<QLabel>("Label_MCB")->text(), mensaje);
    EXPECT_FALSE(V("Label_PCB")->isVisible());
    EXPECT_FALSE(V("Boton_Cobrar_Boleto2")->isVisible());
    EXPECT_FALSE(V("Boton_Cobrar_Boleto3")->isVisible());
  }

  // --- the management console of supervisor SUP ---
  void Consola() {
    if (form) return;
    Cerrar();
    estado->sesion = supervisor;
    Abrir();
  }
  // Every box of the ticket search at its "all" value, the game chosen.
  void SinCriterios() {
    Poner(QStringLiteral("Combo7"), QStringLiteral("TABLA DINAMICAS"));
    for (const char* caja : {"Combo4", "Combo2", "Combo5"}) Poner(QString::fromLatin1(caja), QStringLiteral("TODOS"));
    for (const char* caja : {"Combo1", "Combo3"}) Poner(QString::fromLatin1(caja), QStringLiteral("TODAS"));
  }
  int FilasBusqueda() { return W<QTableView>(QStringLiteral("DataGrid_Tickets"))->model()->rowCount(); }
  void Cuadre(const QString& caja, const QString& texto) {
    Poner(QStringLiteral("Combo6"), QStringLiteral("TABLA DINAMICAS"));
    Poner(QStringLiteral("Combo_Carreras2"), QStringLiteral("01"));
    Poner(QStringLiteral("Combo_Carreras3"), QStringLiteral("03"));
    if (!caja.isEmpty()) Poner(caja, texto);
    Clic(QStringLiteral("Command3"));
  }
  int FilasCuadre() { return W<QTreeWidget>(QStringLiteral("ListView2"))->topLevelItemCount(); }
  void Monitor(const QString& juego, const QString& taquilla) {
    Poner(QStringLiteral("Combo_SelJuego"), juego);
    Poner(QStringLiteral("Combo_Taquilla"), taquilla);
    form->actualizar_ventas();
  }
  // The monitor read the race's horses and found no sale for them.
  void MonitorSinVentas() {
    EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("Text_Caballo_0")), QStringLiteral("CABALLO 1"));
    EXPECT_EQ(Columna(QStringLiteral("Text_MontoBsf_"), 5), QStringList(5, QString()));
    EXPECT_EQ(Texto(QStringLiteral("Text_TotalBs")), FormatoMoneda(0, QStringLiteral("BS")));
  }

  // --- the report windows of supervisor SUP ---
  template <typename T>
  void Reporte() {
    if (qobject_cast<T*>(reporte.data())) return;
    Cerrar();
    estado->sesion = supervisor;
    reporte = new T(*estado);
    reporte->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reporte.data()));
  }
  template <typename T = QWidget>
  T* R(const char* nombre) {
    T* w = reporte->findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  void Procesar(const QString& juego) {
    R<QComboBox>("Combo_SelJuego")->setCurrentText(juego);
    auto* boton = reporte->findChild<QPushButton*>(QStringLiteral("Bton_Procesar"));
    QTest::mouseClick(boton ? boton : R<QPushButton>("boton_procesar"), Qt::LeftButton);
  }

  // --- the export without windows, `velmora report ...` ---
  struct Exportado {
    int codigo = -1;
    QString salida, errores;
  };
  // The words after "report" and the password line, run as the subcommand runs them.
  Exportado Exportar(const QStringList& argumentos, const QString& clave) {
    Exportado r;
    QTextStream salida(&r.salida), errores(&r.errores);
    try {
      r.codigo =
          velmora::Exportar(estado->instalacion, LeerPedidoExportacion(argumentos), clave, reloj, salida, errores);
    } catch (const ErrorExportacion& e) {
      errores << e.Texto() << Qt::endl;
      r.codigo = e.Codigo();
    }
    salida.flush();
    errores.flush();
    return r;
  }

  QTemporaryDir dir;
  Sesion supervisor, taquilla;
  QPointer<frmLogin> login;
  QPointer<QWidget> reporte;
  std::unique_ptr<Form_Venta_TD> venta;
  int terminado = 0;

  // Each place with the harmless text, then with every text of the corpus: the place checks
  // what the window made of it, and no table of either database may have changed.
  void Recorrer(const std::vector<Lugar>& lugares) {
    const QStringList alEmpezar = Sumas(kSumasCentral);
    const QList<TextoHostil> corpus = CorpusHostil();
    for (const Lugar& l : lugares) {
      SCOPED_TRACE(l.nombre);
      prompter.Limpiar();
      if (l.preparar) l.preparar();
      if (HasFatalFailure()) return;
      prompter.Limpiar();
      {
        SCOPED_TRACE("texto inocuo");
        l.probar(kInocuo);
      }
      const QStringList antes = Sumas();
      for (const TextoHostil& h : corpus) {
        SCOPED_TRACE(h.nombre);
        prompter.Limpiar();
        prompter.respuestas.clear();
        prompter.entradas.clear();
        l.probar(h.texto);
        EXPECT_EQ(Sumas(), antes);
      }
      if (l.terminar) l.terminar();
    }
    EXPECT_EQ(Sumas(kSumasCentral), alEmpezar);
    EXPECT_EQ(terminado, 0);
  }
};

}  // namespace velmora::test
