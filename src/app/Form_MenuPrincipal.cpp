/*
 * Main window of the program. The constructor builds the menus, toolbar, download corner and
 * status bar once; Cargar then fills them from the session and the configuration and shows the
 * entries allowed for the user's level. Sales and management windows open maximized in the MDI
 * area, stopping the one-minute reload timer and hiding the toolbar until their cerrado signal
 * calls RestaurarMenu; the double display stops the timer in the same way. Handlers that show
 * boxes take a turn from guardia_, so the minute tick skips while they run. Closing the window
 * asks first, then releases the PC binding and ends the program.
 */
#include "app/Form_MenuPrincipal.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/MenuPrincipal.h"
#include "core/Codes.h"
#include "core/LocalDb.h"
#include "core/Sql.h"
#include "counter/Form_Venta_TD.h"
#include "display/Form_pantalla2.h"
#include "management/Form_Gerencia.h"
#include "printing/AvisoImpresora.h"
#include "printing/Form_ConfImpresion.h"
#include "printing/PrintSettings.h"
#include "reports/Form_Bitacora.h"
#include "reports/Form_RPT_CuadreTaqTF.h"
#include "reports/Form_RPT_ResultadosCarreras.h"
#include "reports/Form_RPT_Ventas.h"
#include "reports/ReportWindow.h"
#include "session/AppState.h"
#include "session/Login.h"

namespace velmora {

Form_MenuPrincipal::Form_MenuPrincipal(AppState& estado, QWidget* parent) : QMainWindow(parent), estado_(estado) {
  setObjectName(QStringLiteral("Form_MenuPrincipal"));
  setWindowTitle(QStringLiteral("MENU PRINCIPAL"));
  area_ = new QMdiArea(this);
  // Menus and actions get object names because AplicarNivel and Gerencia find them later by those
  // names with findChild.
  area_->setObjectName(QStringLiteral("MDIForm"));
  // Above the frame, the line that says tickets would go out unprinted.
  auto* centro = new QWidget(this);
  auto* capas = new QVBoxLayout(centro);
  capas->setContentsMargins(0, 0, 0, 0);
  capas->setSpacing(0);
  Label_SinImpresora_ = CrearAvisoImpresora(centro);
  capas->addWidget(Label_SinImpresora_);
  // Stretch 1 gives the MDI area all the height that the printer notice leaves.
  capas->addWidget(area_, 1);
  setCentralWidget(centro);
  resize(1024, 700);

  QMenu* acciones = Menu("acciones_menu", QStringLiteral("Accio&nes"));
  // Entries created with false stay hidden and have no handler.
  Entrada(acciones, "cp_menu", QStringLiteral("Calculadora Parley"), false);
  acciones->addSeparator()->setObjectName(QStringLiteral("linea"));
  // The menu's Salir goes to SalirMenu, which ends the program without closeEvent, unlike the
  // toolbar's Salir.
  connect(Entrada(acciones, "cerrar_menu", QStringLiteral("Salir")), &QAction::triggered, this,
          &Form_MenuPrincipal::SalirMenu);

  QMenu* gerencia = Menu("gerencia_menu", QStringLiteral("&Gerencia"));
  QAction* vtGer = Entrada(gerencia, "vt_ger_menu", QStringLiteral("Gerencia"));
  vtGer->setCheckable(true);
  vtGer->setChecked(true);
  connect(vtGer, &QAction::triggered, this, &Form_MenuPrincipal::Gerencia);

  QMenu* pantallas = Menu("pantallamenus", QStringLiteral("&Pantallas"));
  Entrada(pantallas, "tbfija_pant_menu", QStringLiteral("Visor Moneda 1"), false);
  Entrada(pantallas, "visor2menu", QStringLiteral("Visor Moneda 2"), false);
  connect(Entrada(pantallas, "pdvv", QStringLiteral("Pantalla Doble")), &QAction::triggered, this,
          &Form_MenuPrincipal::PantallaDoble);

  QMenu* reportes = Menu("reportes_admin", QStringLiteral("&Reportes"));
  // Report windows open beside whatever is open: the toolbar and the minute timer stay.
  connect(Entrada(reportes, "diario_menu_tf", QStringLiteral("Cuadre de Ventas")), &QAction::triggered, this,
          [this] { AbrirVentanaReporte<Form_RPT_Ventas>(area_, estado_); });
  connect(Entrada(reportes, "tf_porTaquilla", QStringLiteral("Ventas  por Taquilla")), &QAction::triggered, this,
          [this] { AbrirVentanaReporte<Form_RPT_CuadreTaqTF>(area_, estado_); });
  connect(Entrada(reportes, "rctf_admin_menu", QStringLiteral("Ventas  por Carrera")), &QAction::triggered, this,
          [this] { AbrirVentanaReporte<Form_RPT_ResultadosCarreras>(area_, estado_); });
  Entrada(reportes, "vp_menu", QStringLiteral("Ventas  por Grupos"), false);
  connect(Entrada(reportes, "te_menu", QStringLiteral("Tickets Eliminados")), &QAction::triggered, this,
          [this] { AbrirVentanaReporte<Form_Bitacora>(area_, estado_); });
  Entrada(reportes, "rpt_menu_Ganancias", QStringLiteral("Cuadre de Ganancias"), false);

  QMenu* conf = Menu("conf_menu_pc", QStringLiteral("&Configuración"));
  connect(Entrada(conf, "pimp_menu", QStringLiteral("Puerto de Impresión")), &QAction::triggered, this,
          &Form_MenuPrincipal::AbrirConfImpresion);
  connect(Entrada(conf, "bdlocalmenu", QStringLiteral("Borrar BD Local")), &QAction::triggered, this, [this] {
    // The turn is held for the whole command, so the minute timer waits through its boxes.
    const auto turno = guardia_.Entrar();
    ComandoBorrarBDLocal(estado_.prompter, estado_.instalacion.local, estado_.instalacion.ipSecundaria);
  });

  QMenu* tienda = Menu("tienda_menu", QStringLiteral("&Tienda"));
  Entrada(tienda, "ver_tienda", QStringLiteral("Ver Tienda"));
  // Tienda and Acerca exist, but their menu actions are hidden.
  tienda->menuAction()->setVisible(false);
  QMenu* acerca = Menu("acer_mnu", QStringLiteral("Acerca"));
  Entrada(acerca, "acerca_menu", QStringLiteral("Acerca"));
  acerca->menuAction()->setVisible(false);

  Toolbar1_ = new QToolBar(QStringLiteral("Toolbar1"), this);
  Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1_->setMovable(false);
  Toolbar1_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  Toolbar1_->setIconSize(QSize(32, 32));
  addToolBar(Qt::TopToolBarArea, Toolbar1_);
  boton1_ = Toolbar1_->addAction(style()->standardIcon(QStyle::SP_FileDialogNewFolder), QStringLiteral("Venta"));
  boton1_->setObjectName(QStringLiteral("Toolbar1_1"));
  boton1_->setToolTip(QStringLiteral("Vender"));
  boton2_ = Toolbar1_->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Salir"));
  boton2_->setObjectName(QStringLiteral("Toolbar1_2"));
  boton2_->setToolTip(QStringLiteral("Salir del Sistema"));
  connect(boton1_, &QAction::triggered, this, &Form_MenuPrincipal::Venta);
  // The toolbar's Salir goes through close(), so closeEvent asks first and releases the PC
  // binding.
  connect(boton2_, &QAction::triggered, this, &QWidget::close);

  Picture1_ = new QWidget(this);
  Picture1_->setObjectName(QStringLiteral("Picture1"));
  auto* capaImagen = new QHBoxLayout(Picture1_);
  capaImagen->setContentsMargins(0, 0, 4, 0);
  auto* imagen = new QToolButton(Picture1_);
  imagen->setObjectName(QStringLiteral("Image1"));
  imagen->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  imagen->setText(QStringLiteral("DESCARGAR"));
  imagen->setToolTip(QStringLiteral("DESCARGAR"));
  imagen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  imagen->setAutoRaise(true);
  capaImagen->addWidget(imagen);
  // web_ is filled in by Cargar from the configuration.
  connect(imagen, &QToolButton::clicked, this, [this] { estado_.pc->AbrirDireccion(web_); });
  menuBar()->setCornerWidget(Picture1_, Qt::TopRightCorner);
  // The download corner stays hidden until Cargar offers an update that the user declines.
  Picture1_->hide();

  QStatusBar* barra = statusBar();
  barra->setObjectName(QStringLiteral("StatusBar1"));
  const char* nombresPaneles[] = {"Hora",   "Fecha", "Empresa Administradora", "Usuario",
                                  "Nombre", "Nivel", "Centro Hípico"};
  // Panel indexes: 0 time, 1 date, 2 company, 3 user, 4 name, 5 level, 6 ch. Panels 2, 4 and 6 get
  // stretch 2; the others keep their natural width.
  for (int i = 0; i < 7; ++i) {
    paneles_[i] = new QLabel(QString::fromUtf8(nombresPaneles[i]), barra);
    paneles_[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i + 1));
    paneles_[i]->setToolTip(QString::fromUtf8(nombresPaneles[i]));
    paneles_[i]->setFrameShape(QFrame::StyledPanel);
    paneles_[i]->setFrameShadow(QFrame::Sunken);
    paneles_[i]->setMargin(2);
    barra->addPermanentWidget(paneles_[i], i == 2 || i == 4 ? 2 : i == 6 ? 2 : 0);
  }
  auto* relojBarra = new QTimer(this);
  connect(relojBarra, &QTimer::timeout, this, &Form_MenuPrincipal::ActualizarReloj);
  // A separate one-second clock timer keeps running while Timer_Activo_ is stopped by an open
  // window.
  relojBarra->start(1000);

  Timer_Activo_ = new QTimer(this);
  Timer_Activo_->setObjectName(QStringLiteral("Timer_Activo"));
  // 60000 ms: the configuration is reloaded once a minute.
  Timer_Activo_->setInterval(60000);
  connect(Timer_Activo_, &QTimer::timeout, this, &Form_MenuPrincipal::RecargarConfiguracion);
  Timer_Activo_->start();
}

QMenu* Form_MenuPrincipal::Menu(const char* nombre, const QString& texto) {
  QMenu* m = menuBar()->addMenu(texto);
  m->setObjectName(QString::fromLatin1(nombre));
  // The menu and its menu action share the name, and AplicarNivel finds the QMenu through it.
  m->menuAction()->setObjectName(QString::fromLatin1(nombre));
  return m;
}

QAction* Form_MenuPrincipal::Entrada(QMenu* menu, const char* nombre, const QString& texto, bool visible) {
  QAction* a = menu->addAction(texto);
  a->setObjectName(QString::fromLatin1(nombre));
  a->setVisible(visible);
  return a;
}

bool Form_MenuPrincipal::Cargar() {
  // The turn lasts until Cargar returns, covering the notice and update boxes below.
  const auto turno = guardia_.Entrar();
  boton1_->setText(QStringLiteral("VENTA"));
  boton2_->setText(QStringLiteral("SALIR"));
  const Sesion& s = estado_.sesion;
  setWindowTitle(TituloMenuPrincipal(s.ch));
  AplicarNivel();

  const Configuracion& k = estado_.configuracion;
  web_ = k.web;
  ActualizarReloj();
  paneles_[2]->setText(k.empresa);
  paneles_[3]->setText(s.usuario);
  paneles_[4]->setText(s.nombre);
  paneles_[5]->setText(s.nivel);
  paneles_[6]->setText(s.ch);
  // An administrator notice replaces the company text in panel 2 and is also shown in a box.
  if (const std::optional<Mensaje> aviso = AvisoAdministrador(k, s.nivel)) {
    paneles_[2]->setText(aviso->texto);
    estado_.prompter.Aviso(*aviso);
  }
  if (HayVersionNueva(k)) {
    // Accepting opens the download address and ends the program; false tells the caller to stop.
    // Declining records the offer so that RestaurarMenu can show the corner again.
    if (estado_.prompter.PreguntarSi(kPreguntaActualizar, kTituloActualizar)) {
      estado_.pc->AbrirDireccion(web_);
      estado_.TerminarPrograma();
      return false;
    }
    descargaOfrecida_ = true;
    Picture1_->show();
  }
  // A missing or damaged file leaves the start values: nothing is printed until the print
  // settings window has saved once.
  if (const std::optional<ConfImpresion> c = LeerArchivoImpresion(estado_.instalacion.archivoImpresion))
    estado_.impresion = *c;
  // The printer notice reflects the print settings as they stand after the file was read or left
  // at its start values.
  MostrarAvisoImpresora(Label_SinImpresora_, estado_.impresion);
  return true;
}

void Form_MenuPrincipal::AbrirConfImpresion() {
  // One settings window: a second click brings the open one forward.
  for (QMdiSubWindow* sub : area_->subWindowList()) {
    if (qobject_cast<Form_ConfImpresion*>(sub->widget())) {
      if (sub->isMinimized()) sub->showNormal();
      area_->setActiveSubWindow(sub);
      sub->raise();
      return;
    }
  }
  auto* ventana = new Form_ConfImpresion(estado_.impresion, estado_.instalacion, estado_.prompter);
  // Saving refreshes the printer notice at once; the minute tick also refreshes it.
  connect(ventana, &Form_ConfImpresion::Guardada, this,
          [this] { MostrarAvisoImpresora(Label_SinImpresora_, estado_.impresion); });
  QMdiSubWindow* sub = area_->addSubWindow(ventana);
  // The window is deleted on close, so the next click finds none and builds a new one.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->adjustSize();
  sub->show();
  CentrarSubVentana(sub);
}

void Form_MenuPrincipal::AplicarNivel() {
  const MenusNivel m = MenusPorNivel(estado_.sesion.nivel);
  // findChild is dereferenced directly, so each name here must match one given through Menu in the
  // constructor.
  auto menu = [this](const char* n) { return findChild<QMenu*>(QString::fromLatin1(n))->menuAction(); };
  menu("gerencia_menu")->setVisible(m.gerencia);
  menu("reportes_admin")->setVisible(m.reportes);
  menu("pantallamenus")->setVisible(m.pantallas);
  menu("conf_menu_pc")->setVisible(m.configuracion);
  // Borrar BD Local is an action inside Configuración and is shown or hidden on its own.
  findChild<QAction*>(QStringLiteral("bdlocalmenu"))->setVisible(m.borrarBdLocal);
  boton1_->setVisible(m.botonVenta);
  boton2_->setVisible(m.botonSalir);
}

void Form_MenuPrincipal::Venta() {
  // Only the ticket window hides the toolbar: another level would lose "SALIR" for good.
  if (estado_.sesion.nivel != nivel::Taquilla) return;
  auto* venta = new Form_Venta_TD(estado_);
  connect(venta, &Form_Venta_TD::cerrado, this, &Form_MenuPrincipal::RestaurarMenu);
  AbrirVentanaPrincipal(venta);
}

void Form_MenuPrincipal::Gerencia() {
  const auto turno = guardia_.Entrar();
  // The entry is checkable by design; it keeps its mark whatever the click did to it.
  findChild<QAction*>(QStringLiteral("vt_ger_menu"))->setChecked(true);
  // One console: the entry brings the open one to the front.
  if (gerencia_) {
    // gerencia_ is a QPointer and becomes null once the deleted-on-close window goes, so a later
    // click builds a new console.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(gerencia_->parentWidget())) area_->setActiveSubWindow(marco);
    return;
  }
  auto* g = new Form_Gerencia(estado_);
  gerencia_ = g;
  connect(g, &Form_Gerencia::cerrado, this, &Form_MenuPrincipal::RestaurarMenu);
  AbrirVentanaPrincipal(g);
}

void Form_MenuPrincipal::RestaurarMenu() {
  // Undoes AbrirVentanaPrincipal: the timer restarts and the toolbar is shown again.
  Timer_Activo_->start();
  Toolbar1_->show();
  setWindowTitle(TituloMenuPrincipal(estado_.sesion.ch));
  // A maximized window inside the frame lends the menu bar's corner to its own buttons and
  // shows the corner widget again when it goes: the download image only belongs there
  // when an update was offered.
  QTimer::singleShot(0, this, [this] { Picture1_->setVisible(descargaOfrecida_); });
}

void Form_MenuPrincipal::AbrirVentanaPrincipal(QWidget* ventana) {
  // The settings reload pauses until RestaurarMenu, which runs when the window's cerrado signal
  // fires.
  Timer_Activo_->stop();
  Toolbar1_->hide();
  QMdiSubWindow* sub = area_->addSubWindow(ventana);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->showMaximized();
}

void Form_MenuPrincipal::PantallaDoble() {
  const auto turno = guardia_.Entrar();
  // One board per PC: the entry brings the open one to the front.
  if (pantalla2_) {
    pantalla2_->raise();
    pantalla2_->activateWindow();
    return;
  }
  // The board opens in the local currency.
  estado_.moneda_activa = kMonedaLocal;
  Timer_Activo_->stop();
  // A window of its own, outside the frame: it goes full screen on the customers' monitor.
  auto* pantalla = new Form_pantalla2(estado_, this);
  // Deletion on close nulls pantalla2_, so the board can be opened again.
  pantalla->setAttribute(Qt::WA_DeleteOnClose);
  pantalla2_ = pantalla;
  // Closing restarts the timer and shows the toolbar, but leaves the caption as it is.
  connect(pantalla, &Form_pantalla2::cerrado, this, [this] {
    Timer_Activo_->start();
    Toolbar1_->show();
  });
  // The board is given this window's screen when it opens.
  pantalla->Abrir(screen());
}

void Form_MenuPrincipal::SalirMenu() {
  const auto turno = guardia_.Entrar();
  // Ends at once: the closing step does not run and the PC binding stays.
  if (estado_.prompter.PreguntarSi(kPreguntaSalirMenu, kTituloSalir)) estado_.TerminarPrograma();
}

void Form_MenuPrincipal::RecargarConfiguracion() {
  // An empty turn means a handler or box of this window is active; this minute is skipped.
  const auto turno = guardia_.Tic();
  if (!turno) return;
  // The printer notice is refreshed even when the reload below fails.
  MostrarAvisoImpresora(Label_SinImpresora_, estado_.impresion);
  try {
    // The configuration is replaced only on success; after an ErrorBD the previous one stays.
    estado_.configuracion = estado_.central.CargarConfiguracion();
  } catch (const ErrorBD&) {
    // The reconnection rule has already told the clerk; the next minute tries again.
  }
}

void Form_MenuPrincipal::ActualizarReloj() {
  const QDateTime ahora = estado_.reloj.Ahora();
  // 12-hour time with AM/PM.
  paneles_[0]->setText(ahora.time().toString(QStringLiteral("hh:mm AP")));
  paneles_[1]->setText(ahora.date().toString(QStringLiteral("dd/MM/yyyy")));
}

void Form_MenuPrincipal::closeEvent(QCloseEvent* e) {
  const auto turno = guardia_.Entrar();
  // Answering no ignores the event, so the window stays open.
  if (!estado_.prompter.PreguntarSi(kPreguntaCerrar, kTituloSalir)) {
    e->ignore();
    return;
  }
  try {
    // The PC binding is released for the session's user before the program ends.
    LiberarPc(estado_.central.Db(), estado_.sesion.usuario);
  } catch (const ErrorBD&) {
    // With the server unreachable the program still ends; the binding stays until the
    // race day changes or an administrator clears it.
  }
  e->accept();
  estado_.TerminarPrograma();
}

}  // namespace velmora
