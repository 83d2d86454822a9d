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

using namespace velmora;
using namespace velmora::test;

namespace {

// A text that names nothing anywhere: what it leaves in every table is what a hostile text
// must leave.
const QString kInocuo = QStringLiteral("NOEXISTE");
const QString kSumasCentral = QStringLiteral("hostil_sumas_central");
const QString kSumasLocal = QStringLiteral("hostil_sumas_local");

// The key a keyboard sends for a character: control characters are the keys that produce them.
Qt::Key TeclaDe(char32_t c) {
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
void Teclear(QWidget* w, const QString& s) {
  for (int i = 0; i < s.size();) {
    const int n = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate() ? 2 : 1;
    const QString t = s.mid(i, n);
    i += n;
    QTest::sendKeyEvent(QTest::Click, w, TeclaDe(t.toUcs4().value(0)), t, Qt::NoModifier);
  }
}

// Pastes a text from the clipboard into an emptied box.
void Pegar(QLineEdit* caja, const QString& s) {
  caja->clear();
  QGuiApplication::clipboard()->setText(s);
  caja->paste();
}

// What an input method (compose key, on-screen keyboard, dictation) commits: no key events at all.
void Componer(QLineEdit* caja, const QString& s) {
  caja->clear();
  QInputMethodEvent e;
  e.setCommitString(s);
  QApplication::sendEvent(caja, &e);
}

QString Cifras(const QString& s) {
  QString out(QLatin1String(""));  // not null: a null string does not even start with ""
  for (QChar c : s)
    if (c >= u'0' && c <= u'9') out += c;
  return out;
}

// What may stand in a ticket-code box: letters upper-cased, digits, the blank and the few
// codes the key filter lets through (96, 164, 165, and 255 as its upper case, 159).
const QString kEnCajaCodigo =
    QStringLiteral(" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ`") + QChar(0xA4) + QChar(0xA5) + QChar(0x178);

bool SoloDe(const QString& texto, const QString& permitidos) {
  for (QChar c : texto)
    if (!permitidos.contains(c)) return false;
  return true;
}

// The message is one of `permitidos`; an entry ending in ": " is followed by a figure.
bool EsUnoDe(const QString& texto, const QStringList& permitidos) {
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
};

}  // namespace

TEST_F(EntradaHostil, EveryTextInputRefusesOrMatchesNothingAndChangesNoTable) {
  const QStringList tablasMonto{QStringLiteral("DEBE INGRESAR UN Nº DE TABLAS"),
                                QStringLiteral("EL Nº DE TABLAS ES MAYOR AL PERMITIDO, DISPONIBLE: "),
                                QStringLiteral("EL Nº DE TABLAS ES MAYOR AL PERMITIDO, PERMITIDO: ")};
  const QStringList puestosMonto{QStringLiteral("DEBE INGRESAR UN MONTO"),
                                 QStringLiteral("EL MONTO ES MENOR AL PERMITIDO EN BS"),
                                 QStringLiteral("EL MONTO ES MAYOR AL CUPO POR JUGADOR"),
                                 QStringLiteral("EL MONTO ES MAYOR AL PERMITIDO, DISPONIBLE: ")};
  const QStringList carrera{QStringLiteral("EL NUMERO DE CARRERA NO ESTA PERMITIDO PARA LA VENTA")};
  const QStringList caballo{QStringLiteral("EL NUMERO DEL CABALLO NO EXISTE PARA ESTA CARRERA"),
                            QStringLiteral("EL NUMERO DE CABALLO NO ES VALIDO")};
  const DatosServidor local = estado->instalacion.local;
  const QString sinBase = NombreUnico(QStringLiteral("bdl_hostil"));

  std::vector<Lugar> lugares;

  // Login: a name or password that is no user's is told so, and nobody enters.
  lugares.push_back({"txtUserName", nullptr, [&](const QString& s) {
                       Ingresar(s, QStringLiteral("1"));
                       UnaCaja(kUsuarioNoValido);
                       EXPECT_FALSE(MenuAbierto());
                     }});
  lugares.push_back({"txtPassword", nullptr, [&](const QString& s) {
                       Ingresar(QStringLiteral("T1"), s);
                       UnaCaja(kClaveNoValida);
                       EXPECT_FALSE(MenuAbierto());
                     }});
  // The access code a supervisor without report database is asked for creates nothing.
  lugares.push_back({"INGRESE LA CLAVE", [&] { estado->instalacion.local.database = sinBase; },
                     [&](const QString& s) {
                       prompter.respuestas << Respuesta::Si;
                       prompter.entradas << s;
                       Ingresar(QStringLiteral("SUP"), QStringLiteral("1"));
                       ASSERT_EQ(prompter.cajas.size(), 2) << prompter.Textos().join(u'|').toStdString();
                       EXPECT_EQ(prompter.cajas[1].texto, QStringLiteral("INGRESE LA CLAVE"));
                       EXPECT_FALSE(MenuAbierto());
                       EXPECT_FALSE(ExisteBase(sinBase));
                     },
                     [&] {
                       estado->instalacion.local = local;
                       ConectarLocal(local);
                     }});

  // The ways a text reaches a box that filters keys: typed key by key, pasted, committed by
  // an input method.
  const std::pair<const char*, std::function<void(QLineEdit*, const QString&)>> vias[] = {
      {"tecleado",
       [](QLineEdit* caja, const QString& s) {
         caja->clear();
         Teclear(caja, s);
       }},
      {"pegado", Pegar},
      {"compuesto", Componer},
  };

  // The sale boxes take digits only, however the text arrives.
  for (const char* nombre : {"Text_Monto", "Text_datos_V1_0", "Text_datos_V1_1"})
    for (const auto& [via, poner] : vias)
      lugares.push_back({std::string(nombre) + " " + via, [&] { Venta(kTablaDinamica); },
                         [&, nombre, poner](const QString& s) {
                           auto* caja = V<QLineEdit>(nombre);
                           poner(caja, s);
                           EXPECT_EQ(caja->text(), Cifras(caja->text()));
                           EXPECT_TRUE(Cifras(s).startsWith(caja->text())) << caja->text().toStdString();
                           EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
                         }});

  // A play built from any text is refused with the sale's own message. First a sound play
  // reaches the question, so that each refusal below is the text's doing.
  for (const int juego : {kTablaDinamica, kLosPuestos}) {
    const bool puestos = juego == kLosPuestos;
    const QString monto = puestos ? QStringLiteral("100") : QStringLiteral("1");
    const std::string g = puestos ? " (Los Puestos)" : " (Tabla Dinamica)";
    auto preparar = [&, juego, monto] {
      Venta(juego);
      prompter.Limpiar();
      Jugar(monto, QStringLiteral("2"), QStringLiteral("1"));
      ASSERT_EQ(prompter.cajas.size(), 1);
      ASSERT_EQ(prompter.cajas[0].botones, Botones::SiNo) << prompter.cajas[0].texto.toStdString();
    };
    lugares.push_back({"Text_Monto a la venta" + g, preparar, [&, puestos](const QString& s) {
                         Jugar(s, QStringLiteral("2"), QStringLiteral("1"));
                         Rechazada(puestos ? puestosMonto : tablasMonto);
                       }});
    lugares.push_back({"Text_datos_V1_0 a la venta" + g, preparar, [&, monto](const QString& s) {
                         Jugar(monto, s, QStringLiteral("1"));
                         Rechazada(carrera);
                       }});
    lugares.push_back({"Text_datos_V1_1 a la venta" + g, preparar, [&, monto](const QString& s) {
                         Jugar(monto, QStringLiteral("2"), s);
                         Rechazada(caballo);
                       }});
  }

  // The ticket checks: whatever reaches the box, its check finds no ticket. First a real
  // code is found, so that "not found" below is the text's doing.
  for (const int juego : {kTablaDinamica, kLosPuestos}) {
    const bool puestos = juego == kLosPuestos;
    const char* nombre = puestos ? "Text_cobro2" : "Text_boletoCobro";
    const QString desconocido =
        puestos ? QStringLiteral("BOLETO NO GANADOR") : QStringLiteral("VERIFIQUE EL NUMERO DEL BOLETO");
    auto preparar = [&, juego, nombre, puestos] {
      Cobro(juego);
      auto* caja = V<QLineEdit>(nombre);
      caja->setText(puestos ? QStringLiteral("B-M-11") : QStringLiteral("B-M-2"));
      QTest::keyClick(caja, Qt::Key_Return);
      EXPECT_EQ(V<QLabel>("Label_MCB")->text(),
                puestos ? QStringLiteral("BOLETO EMPATE") : QStringLiteral("CABALLO GANADOR"));
      EXPECT_TRUE(V(puestos ? "Boton_Cobrar_Boleto3" : "Boton_Cobrar_Boleto2")->isVisible());
    };
    const std::string n(nombre);
    for (const auto& [via, poner] : vias)
      lugares.push_back({n + " " + via, preparar, [&, nombre, desconocido, poner](const QString& s) {
                           auto* caja = V<QLineEdit>(nombre);
                           poner(caja, s);
                           EXPECT_TRUE(SoloDe(caja->text(), kEnCajaCodigo)) << caja->text().toStdString();
                           QTest::keyClick(caja, Qt::Key_Return);
                           Dictamen(desconocido);
                         }});
    lugares.push_back({n + " a la verificacion", preparar, [&, nombre, desconocido](const QString& s) {
                         auto* caja = V<QLineEdit>(nombre);
                         caja->setText(s);
                         QTest::keyClick(caja, Qt::Key_Return);
                         Dictamen(desconocido);
                       }});
  }

  // The ticket search: each criterion box, the others at their "all" value. A search with no
  // criterion finds tickets first; what it left in rpt_jugadas the harmless text replaces.
  for (const char* nombre : {"Combo7", "Combo4", "Combo1", "Combo3", "Combo2", "Combo5"}) {
    const QString caja = QString::fromLatin1(nombre);
    lugares.push_back({"busqueda " + std::string(nombre),
                       [&] {
                         Consola();
                         SinCriterios();
                         Clic(QStringLiteral("bton_buscar"));
                         ASSERT_GT(FilasBusqueda(), 0) << prompter.Textos().join(u'|').toStdString();
                       },
                       [&, caja](const QString& s) {
                         SinCriterios();
                         // A last race counts only after a first one.
                         if (caja == QStringLiteral("Combo3")) Poner(QStringLiteral("Combo1"), QStringLiteral("01"));
                         Poner(caja, s);
                         Clic(QStringLiteral("bton_buscar"));
                         UnaCaja(QStringLiteral("No se encontro Ningun registro"));
                         EXPECT_EQ(FilasBusqueda(), 0);
                       }});
  }

  // The cash balance: only the closing rows, no window matched.
  for (const char* nombre : {"Combo6", "Combo_Carreras2", "Combo_Carreras3"}) {
    const QString caja = QString::fromLatin1(nombre);
    lugares.push_back({"cuadre " + std::string(nombre),
                       [&] {
                         Consola();
                         Cuadre(QString(), QString());
                         ASSERT_GT(FilasCuadre(), 3);
                       },
                       [&, caja](const QString& s) {
                         Cuadre(caja, s);
                         EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
                         EXPECT_EQ(FilasCuadre(), 3);
                       }});
  }

  // The race monitor: the window and game boxes match no sale; a race pasted into its box
  // names no race.
  auto monitorConVentas = [&] {
    Consola();
    Monitor(QStringLiteral("TABLA DINAMICAS"), QStringLiteral("TODOS"));
    ASSERT_FALSE(Texto(QStringLiteral("Text_MontoBsf_0")).isEmpty());
  };
  lugares.push_back({"monitor Combo_Taquilla", monitorConVentas, [&](const QString& s) {
                       Monitor(QStringLiteral("TABLA DINAMICAS"), s);
                       MonitorSinVentas();
                     }});
  lugares.push_back({"monitor Combo_SelJuego", monitorConVentas, [&](const QString& s) {
                       Monitor(s, QStringLiteral("TODOS"));
                       MonitorSinVentas();
                     }});
  lugares.push_back({"monitor Combo_Carreras", monitorConVentas, [&](const QString& s) {
                       Pegar(W<QComboBox>(QStringLiteral("Combo_Carreras"))->lineEdit(), s);
                       EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
                       EXPECT_EQ(Columna(QStringLiteral("Text_Caballo_"), 5), QStringList(5, QString()));
                     }});

  // The report windows' game box: no game by that name, no rows, the report table as a
  // harmless name leaves it. Every game finds rows first.
  const QString sinRegistros = QStringLiteral("No se encontro Ningun registro");
  auto ventanaReporte = [&](const std::string& nombre, std::function<void()> abrir) {
    lugares.push_back({nombre + " Combo_SelJuego",
                       [&, abrir] {
                         abrir();
                         Procesar(QStringLiteral("TODOS"));
                         EXPECT_TRUE(prompter.cajas.isEmpty()) << prompter.Textos().join(u'|').toStdString();
                         ASSERT_GT(R<QTableWidget>("Tabla_Resultados")->rowCount(), 0);
                       },
                       [&](const QString& s) {
                         Procesar(s);
                         UnaCaja(sinRegistros);
                         EXPECT_EQ(R<QTableWidget>("Tabla_Resultados")->rowCount(), 0);
                         EXPECT_FALSE(R("boton_Impresion")->isVisible());
                       }});
  };
  ventanaReporte("Form_RPT_Ventas", [&] { Reporte<Form_RPT_Ventas>(); });
  ventanaReporte("Form_RPT_CuadreTaqTF", [&] { Reporte<Form_RPT_CuadreTaqTF>(); });
  ventanaReporte("Form_RPT_ResultadosCarreras", [&] { Reporte<Form_RPT_ResultadosCarreras>(); });

  // The export without windows: each word of its command line and the password it reads. A
  // bad word is refused with its reason (2), a user or password that is no one's with the
  // login's message (1); a window name that is no one's finds nothing; a file is written at
  // exactly the path given, or the export says it could not be.
  const QString csv = dir.filePath(QStringLiteral("boletos.csv"));
  // The ticket search of SUP's group narrowed to a window without tickets, one option set.
  auto boletos = [&](const QString& opcion, const QString& valor) {
    QList<QPair<QString, QString>> o{{QStringLiteral("usuario"), QStringLiteral("SUP")},
                                     {QStringLiteral("juego"), QStringLiteral("TABLA DINAMICAS")},
                                     {QStringLiteral("taquilla"), kInocuo},
                                     {QStringLiteral("csv"), csv}};
    bool puesta = false;
    for (auto& [n, v] : o)
      if (n == opcion) v = valor, puesta = true;
    if (!puesta) o << qMakePair(opcion, valor);
    QStringList a{QStringLiteral("boletos")};
    for (const auto& [n, v] : o) a << QStringLiteral("--") + n << v;
    return a;
  };
  auto refusada = [&](const Exportado& r, int codigo) {
    EXPECT_EQ(r.codigo, codigo) << r.errores.toStdString();
    EXPECT_FALSE(r.errores.isEmpty());
    EXPECT_TRUE(r.salida.isEmpty()) << r.salida.toStdString();
    EXPECT_FALSE(QFileInfo::exists(csv));
  };
  // A word of the command line cannot hold a NUL: the system ends it there, so a text with one
  // never reaches the export that way. The password line can.
  auto exportar = [&](const std::string& nombre, std::function<void(const QString&)> probar,
                      bool porLineaDeOrdenes = true) {
    lugares.push_back({"velmora report " + nombre,
                       [&] {
                         Cerrar();
                         const Exportado r =
                             Exportar(boletos(QStringLiteral("taquilla"), QStringLiteral("T1")), QStringLiteral("1"));
                         ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
                         ASSERT_GT(QFile(csv).size(), 200);
                       },
                       [&, probar, porLineaDeOrdenes](const QString& s) {
                         if (porLineaDeOrdenes && s.contains(QChar(0))) return;
                         QFile::remove(csv);
                         probar(s);
                       }});
  };
  exportar("TIPO", [&](const QString& s) {
    QStringList a = boletos(QStringLiteral("taquilla"), kInocuo);
    a[0] = s;
    refusada(Exportar(a, QStringLiteral("1")), 2);
  });
  exportar("--<opción>", [&](const QString& s) { refusada(Exportar(boletos(s, kInocuo), QStringLiteral("1")), 2); });
  exportar("--usuario", [&](const QString& s) {
    const Exportado r = Exportar(boletos(QStringLiteral("usuario"), s), QStringLiteral("1"));
    refusada(r, 1);
    EXPECT_EQ(r.errores, kUsuarioNoValido + u'\n');
  });
  exportar(
      "clave",
      [&](const QString& s) {
        const Exportado r = Exportar(boletos(QStringLiteral("taquilla"), kInocuo), s);
        refusada(r, 1);
        EXPECT_EQ(r.errores, kClaveNoValida + u'\n');
      },
      false);
  exportar("--juego", [&](const QString& s) {
    const Exportado r = Exportar(boletos(QStringLiteral("juego"), s), QStringLiteral("1"));
    refusada(r, 2);
    EXPECT_TRUE(r.errores.startsWith(QStringLiteral("El juego \"") + s + QStringLiteral("\" no existe")))
        << r.errores.toStdString();
  });
  exportar("--taquilla", [&](const QString& s) {
    const Exportado r = Exportar(boletos(QStringLiteral("taquilla"), s), QStringLiteral("1"));
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString();
    EXPECT_EQ(r.salida, sinRegistros + u'\n');
    EXPECT_TRUE(QFileInfo::exists(csv));
  });
  for (const char* opcion : {"tipo", "carrera-desde", "carrera-hasta", "caballo", "fecha", "moneda"})
    exportar("--" + std::string(opcion), [&, opcion](const QString& s) {
      refusada(Exportar(boletos(QString::fromLatin1(opcion), s), QStringLiteral("1")), 2);
    });
  exportar("cuadre --carrera", [&](const QString& s) {
    refusada(Exportar({QStringLiteral("cuadre"), QStringLiteral("--usuario"), QStringLiteral("T1"),
                       QStringLiteral("--juego"), QStringLiteral("TABLA DINAMICAS"), QStringLiteral("--carrera"), s,
                       QStringLiteral("--csv"), csv},
                      QStringLiteral("1")),
             2);
  });
  for (const char* opcion : {"csv", "pdf", "xlsx"})
    exportar("--" + std::string(opcion) + " ARCHIVO", [&, opcion](const QString& s) {
      const QString ruta = dir.filePath(QStringLiteral("salida/")) + s;
      QDir(dir.path()).mkpath(QStringLiteral("salida"));
      QStringList a = boletos(QString::fromLatin1(opcion), ruta);
      if (QLatin1String(opcion) != QLatin1String("csv")) a.remove(a.indexOf(QStringLiteral("--csv")), 2);
      const Exportado r = Exportar(a, QStringLiteral("1"));
      if (r.codigo == 0) {
        EXPECT_EQ(r.salida, sinRegistros + u'\n');
        EXPECT_TRUE(QFileInfo(ruta).isFile()) << r.errores.toStdString();
      } else {
        EXPECT_EQ(r.codigo, 1);
        EXPECT_TRUE(r.errores.startsWith(QStringLiteral("No se pudo escribir "))) << r.errores.toStdString();
      }
      // Nothing but the file asked for.
      const QStringList hechos = QDir(dir.filePath(QStringLiteral("salida"))).entryList(QDir::Files | QDir::Hidden);
      EXPECT_LE(hechos.size(), r.codigo == 0 ? 1 : 0) << hechos.join(u'|').toStdString();
      QDir(dir.filePath(QStringLiteral("salida"))).removeRecursively();
    });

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
