/*
 * Runs the counter's sales window. Construir lays out the menu, the function-key buttons, the
 * boxes for tables or amount, race and horse, the currency labels and four floating work frames;
 * Cargar fills them from the central configuration and the session's game permissions. A play goes
 * from the boxes to VentaTabla or VentaPuestos: Revisar checks it, and after the clerk says yes,
 * Confirmar stores it. TerminarVenta then shows and prints the sale or, when the connection failed
 * mid-store, asks the server whether the ticket exists. Two timers poll the race every 10 s and,
 * while the race is closed, the user's account every 60 s; guardia_ is shared with the frames,
 * user actions take a turn with Entrar, and timer ticks with Tic.
 */
#include "counter/Form_Venta_TD.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "cash/CounterStatus.h"
#include "cash/Frame5.h"
#include "cash/Frame_CuadreFinal.h"
#include "cash/Frame_Valores.h"
#include "core/Atajos.h"
#include "core/Centering.h"
#include "core/Codes.h"
#include "core/Controles.h"
#include "core/Filters.h"
#include "core/Formats.h"
#include "core/Sql.h"
#include "core/Tablas.h"
#include "printing/AvisoImpresora.h"
#include "printing/PrintError.h"
#include "sales/PuestosSale.h"
#include "sales/SalesWindowRules.h"
#include "sales/TableSale.h"
#include "sales/TeclasVentana.h"
#include "sales/TicketDocuments.h"
#include "sales/TicketPrinting.h"
#include "session/AccountCheck.h"
#include "session/AppState.h"
#include "settlement/Frame_CobroBoleto.h"

namespace velmora {
namespace {

// A fixed banner text; Cargar passes it, together with the session's ch, to TextoBanner to build
// the shown title.
const QString kRotuloBanner = QStringLiteral("CENTRO HÍPICO");
// Yellow marks the chosen game button or currency label; grey marks the games not chosen, and
// white the other currency.
const QColor kAmarillo(0xFF, 0xFF, 0x00);
const QColor kGris(0xC0, 0xC0, 0xC0);
const QColor kBlanco(0xFF, 0xFF, 0xFF);

// Labels get an object name through Nombrado, as every widget here does; TeclaDe looks up a
// button's function key by that name.
QLabel* Etiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
  return Nombrado(new QLabel(texto, padre), nombre);
}

}  // namespace

// Construir must run before Cargar, because Cargar fills the widgets that Construir creates.
Form_Venta_TD::Form_Venta_TD(AppState& estado, QWidget* parent) : QWidget(parent), estado_(estado) {
  setObjectName(QStringLiteral("Form_Venta_TD"));
  setWindowTitle(QStringLiteral("VELMORA"));
  Construir();
  Cargar();
}

Form_Venta_TD::~Form_Venta_TD() = default;

void Form_Venta_TD::Construir() {
  auto* raiz = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  QMenu* opciones = menu->addMenu(QStringLiteral("Opciones"));
  // Only this Tabla Dinámica item passes porMenu=true, which makes ElegirJuego reconnect to the
  // central server and ask Presentacion for the menu variant.
  ff1M_ = Nombrado(opciones->addAction(QStringLiteral("Vender Tabla Dinamica")), QStringLiteral("ff1M"));
  vtf_menu_ = Nombrado(opciones->addAction(QStringLiteral("Vender Tabla Fija")), QStringLiteral("vtf_menu"));
  vp_menu_ = Nombrado(opciones->addAction(QStringLiteral("Vender Puestos")), QStringLiteral("vp_menu"));
  nv_menu_ = Nombrado(opciones->addAction(QStringLiteral("Nueva Jugada")), QStringLiteral("nv_menu"));
  QAction* co_menu_op = Nombrado(opciones->addAction(QStringLiteral("Cobrar")), QStringLiteral("co_menu_op"));
  QAction* rpt_menu_tsq = Nombrado(opciones->addAction(QStringLiteral("Reporte Taquilla")), QStringLiteral("rpt_menu_tsq"));
  Nombrado(opciones->addAction(QStringLiteral("Salir")), QStringLiteral("salir_menu"));
  raiz->setMenuBar(menu);

  Label_Barner_ = Etiqueta(QStringLiteral("Label_Barner"), kRotuloBanner, this);
  Label_Barner_->setAlignment(Qt::AlignCenter);
  QFont grande = Label_Barner_->font();
  grande.setPointSize(16);
  grande.setBold(true);
  Label_Barner_->setFont(grande);
  raiz->addWidget(Label_Barner_);
  Label_SinImpresora_ = CrearAvisoImpresora(this);
  raiz->addWidget(Label_SinImpresora_);

  Frame_principal_ = Nombrado(new QFrame(this), QStringLiteral("Frame_principal"));
  auto* principal = new QHBoxLayout(Frame_principal_);
  raiz->addWidget(Frame_principal_, 1);

  // Game buttons and the other commands, on the left.
  auto* izquierda = new QVBoxLayout;
  Command3_ = Nombrado(new QPushButton(QStringLiteral("Dinamicas")), QStringLiteral("Command3"));
  Command6_ = Nombrado(new QPushButton(QStringLiteral("Tabla Fija")), QStringLiteral("Command6"));
  Command2_ = Nombrado(new QPushButton(QStringLiteral("Puestos")), QStringLiteral("Command2"));
  Command4_ = Nombrado(new QPushButton(QStringLiteral("NUEVA JUGADA")), QStringLiteral("Command4"));
  boton_pantallacliente_ = Nombrado(new QPushButton(QStringLiteral("PANTALLA CLIENTE")), QStringLiteral("boton_pantallacliente"));
  auto* boton_cobrar = Nombrado(new QPushButton(QStringLiteral("COBRAR")), QStringLiteral("boton_cobrar"));
  boton_cobrar->setToolTip(QStringLiteral("COBRAR UN BOLETO"));
  auto* boton_cuadrefinal = Nombrado(new QPushButton(QStringLiteral("CUADRE DEL DIA")), QStringLiteral("boton_cuadrefinal"));
  boton_cuadrefinal->setToolTip(QStringLiteral("REPORTE DEL DIA TAQUILLA"));
  auto* Boton_Buscar = Nombrado(new QPushButton(QStringLiteral("VENTAS Y PAGOS")), QStringLiteral("Boton_Buscar"));
  Boton_Buscar->setToolTip(QStringLiteral("BUSCAR UN BOLETO"));
  boton_salir_ = Nombrado(new QPushButton(QStringLiteral("SALIR DEL SISTEMA")), QStringLiteral("boton_salir"));
  auto* botones = new QGridLayout;
  for (QPushButton* b : {Command3_, Command6_, Command2_, Command4_, boton_pantallacliente_, boton_cobrar,
                         boton_cuadrefinal, Boton_Buscar, boton_salir_}) {
    b->setMinimumHeight(36);
    b->setFocusPolicy(Qt::NoFocus);  // the keyboard flow runs through the entry boxes
    // rowCount() grows with each button added, so each button takes the next row: the button goes
    // in column 1, and its function-key label, if any, in column 0.
    const int fila = botones->rowCount();
    botones->addWidget(b, fila, 1);
    // What the clerk does all day has a function key, shown beside its button.
    const QKeySequence tecla = TeclaDe(b->objectName());
    // A button with no function key gets neither a key label nor a shortcut.
    if (tecla.isEmpty()) continue;
    auto* rotulo = Etiqueta(QStringLiteral("Tecla_") + b->objectName(), tecla.toString(QKeySequence::NativeText), this);
    rotulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    botones->addWidget(rotulo, fila, 0);
    b->setToolTip((b->toolTip().isEmpty() ? b->text() : b->toolTip()) + QStringLiteral(" (") + rotulo->text() +
                  u')');
    Atajo(tecla, this, [this, b] {
      if (b->isVisibleTo(this) && b->isEnabled()) b->click();  // a game the group may not sell stays hidden
    });
  }
  izquierda->addLayout(botones);
  izquierda->addStretch();
  principal->addLayout(izquierda);

  // The entry area.
  auto* centro = new QVBoxLayout;
  Label1_0_ = Etiqueta(QStringLiteral("Label1_0"), QStringLiteral("VENTA TABLA DINAMICA"), Frame_principal_);
  Label1_0_->setAlignment(Qt::AlignCenter);
  Label1_0_->setFont(grande);
  Label1_0_->setAutoFillBackground(true);
  centro->addWidget(Label1_0_);

  Frame1_ = Nombrado(new QFrame(Frame_principal_), QStringLiteral("Frame1"));
  Frame1_->setFrameShape(QFrame::StyledPanel);
  Frame1_->setAutoFillBackground(true);
  auto* entrada = new QGridLayout(Frame1_);
  Label3_0_ = Etiqueta(QStringLiteral("Label3_0"), QStringLiteral("Nº DE TABLAS"), Frame1_);
  Text_Monto_ = Nombrado(new QLineEdit(Frame1_), QStringLiteral("Text_Monto"));
  Text_datos_V1_[0] = Nombrado(new QLineEdit(Frame1_), QStringLiteral("Text_datos_V1_0"));
  Text_datos_V1_[1] = Nombrado(new QLineEdit(Frame1_), QStringLiteral("Text_datos_V1_1"));
  QFont cifras = Text_Monto_->font();
  cifras.setPointSize(18);
  cifras.setBold(true);
  // All three boxes take at most 9 digits, and this window's eventFilter handles their Enter and
  // Backspace keys.
  for (QLineEdit* caja : {Text_Monto_, Text_datos_V1_[0], Text_datos_V1_[1]}) {
    caja->setFont(cifras);
    caja->setMaxLength(9);
    InstalarFiltro(caja, Filtro::SoloDigitos);
    caja->installEventFilter(this);
  }
  for (QLabel* l : {Label3_0_}) l->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  auto* rotuloCarrera = new QLabel(QStringLiteral("CARRERA"), Frame1_);
  auto* rotuloCaballo = new QLabel(QStringLiteral("CABALLO"), Frame1_);
  for (QLabel* l : {rotuloCarrera, rotuloCaballo}) l->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  entrada->addWidget(Label3_0_, 0, 0);
  entrada->addWidget(Text_Monto_, 1, 0);
  entrada->addWidget(rotuloCarrera, 0, 1);
  entrada->addWidget(Text_datos_V1_[0], 1, 1);
  entrada->addWidget(rotuloCaballo, 0, 2);
  entrada->addWidget(Text_datos_V1_[1], 1, 2);
  boton_procesar_ = Nombrado(new QPushButton(QStringLiteral("PROCESAR JUGADA"), Frame1_), QStringLiteral("boton_procesar"));
  boton_procesarPT_ = Nombrado(new QPushButton(QStringLiteral("PROCESAR JUGADA"), Frame1_), QStringLiteral("boton_procesarPT"));
  // Both process buttons share one grid cell; ElegirJuego shows only the one the game's
  // presentation calls for.
  for (QPushButton* b : {boton_procesar_, boton_procesarPT_}) {
    b->setMinimumHeight(40);
    entrada->addWidget(b, 2, 0, 1, 3);
  }
  boton_procesarPT_->hide();
  centro->addWidget(Frame1_);

  Frame_Moneda_ = Nombrado(new QFrame(Frame_principal_), QStringLiteral("Frame_Moneda"));
  auto* monedas = new QHBoxLayout(Frame_Moneda_);
  // Index 0 is the local currency and index 1 the second. Cargar sets each label's text from
  // monedas, and eventFilter turns a click on a label into ElegirMoneda.
  for (int i = 0; i < 2; ++i) {
    Label_Moneda_[i] = Etiqueta(QStringLiteral("Label_Moneda_%1").arg(i), QString(), Frame_Moneda_);
    Label_Moneda_[i]->setAlignment(Qt::AlignCenter);
    Label_Moneda_[i]->setMinimumSize(90, 32);
    Label_Moneda_[i]->setFrameShape(QFrame::Box);
    Label_Moneda_[i]->setCursor(Qt::PointingHandCursor);
    Label_Moneda_[i]->installEventFilter(this);
    const QKeySequence tecla(i == 0 ? kTeclaMonedaLocal : kTeclaMonedaSegunda);
    auto* rotulo = Etiqueta(QStringLiteral("Tecla_Moneda_%1").arg(i), tecla.toString(QKeySequence::NativeText), Frame_Moneda_);
    rotulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Label_Moneda_[i]->setToolTip(QStringLiteral("MONEDA DE LA JUGADA (") + rotulo->text() + u')');
    monedas->addWidget(rotulo);
    monedas->addWidget(Label_Moneda_[i]);
    // A currency the office has not turned on is not chosen by its key either.
    Atajo(tecla, this, [this, i] {
      if (Label_Moneda_[i]->isVisibleTo(this) && Frame_Moneda_->isVisibleTo(this)) ElegirMoneda(i);
    });
  }
  centro->addWidget(Frame_Moneda_);

  Label_estado_ = Etiqueta(QStringLiteral("Label_estado"), QString(), Frame_principal_);
  Label_estado_->setAlignment(Qt::AlignCenter);
  Label_estado_->setFont(grande);
  Label_Mensaje_ = Etiqueta(QStringLiteral("Label_Mensaje"), QString(), Frame_principal_);
  Label_Mensaje_->setWordWrap(true);
  Label_Mensaje_->hide();
  Label_administrador_ = Etiqueta(QStringLiteral("Label_administrador"), QString(), Frame_principal_);
  Label_tecnico_ = Etiqueta(QStringLiteral("Label_tecnico"), QString(), Frame_principal_);
  centro->addWidget(Label_estado_);
  centro->addWidget(Label_Mensaje_);
  centro->addWidget(Label_administrador_);
  centro->addWidget(Label_tecnico_);

  // What the last play did stays on screen until the next one.
  auto* resultado = new QHBoxLayout;
  Label_Resultado_ = Etiqueta(QStringLiteral("Label_Resultado"), QString(), Frame_principal_);
  Label_DiaVentana_ = Etiqueta(QStringLiteral("Label_DiaVentana"), QString(), Frame_principal_);
  QFont resalte = Label_Resultado_->font();
  resalte.setPointSize(13);
  resalte.setBold(true);
  Label_Resultado_->setFont(resalte);
  Label_Resultado_->setWordWrap(true);
  Label_DiaVentana_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  resultado->addWidget(Label_Resultado_, 1);
  resultado->addWidget(Label_DiaVentana_);
  centro->addLayout(resultado);

  centro->addStretch();
  principal->addLayout(centro, 1);

  // The work areas float over the main frame, each its own class: the customer values panel,
  // the payment, the day summary and the lists. They share the window's guard, game and
  // currency, and nothing else.
  const auto juego = [this] { return juego_activo_; };
  Frame_Valores_ = new Frame_Valores(estado_, guardia_, juego, this);
  Frame_CobroBoleto_ = new Frame_CobroBoleto(estado_, guardia_, juego, Frame_principal_);
  // Frame_CuadreFinal can also read the label of the currency currently chosen.
  Frame_CuadreFinal_ = new Frame_CuadreFinal(estado_, guardia_, juego, [this] { return etiqueta_moneda_; }, this);
  Frame5_ = new Frame5(estado_, guardia_, juego, this);

  Timer1_ = Nombrado(new QTimer(this), QStringLiteral("Timer1"));
  // Timer1 polls the race every 10 s from the start. Timer_Activo ticks every 60 s, but
  // SondearCarrera runs it only while the race is closed.
  Timer1_->setInterval(10000);
  Timer_Activo_ = Nombrado(new QTimer(this), QStringLiteral("Timer_Activo"));
  Timer_Activo_->setInterval(60000);

  connect(Command3_, &QPushButton::clicked, this, [this] { ElegirJuego(kTablaDinamica, false); });
  connect(Command6_, &QPushButton::clicked, this, [this] { ElegirJuego(kTablaFija, false); });
  connect(Command2_, &QPushButton::clicked, this, [this] { ElegirJuego(kLosPuestos, false); });
  connect(ff1M_, &QAction::triggered, this, [this] { ElegirJuego(kTablaDinamica, true); });
  connect(vtf_menu_, &QAction::triggered, this, [this] { ElegirJuego(kTablaFija, false); });
  connect(vp_menu_, &QAction::triggered, this, [this] { ElegirJuego(kLosPuestos, false); });
  connect(Command4_, &QPushButton::clicked, this, &Form_Venta_TD::NewJugada);
  connect(nv_menu_, &QAction::triggered, this, &Form_Venta_TD::NewJugada);
  connect(boton_procesar_, &QPushButton::clicked, this, &Form_Venta_TD::boton_procesar_Click);
  connect(boton_procesarPT_, &QPushButton::clicked, this, &Form_Venta_TD::boton_procesarPT_Click);
  connect(boton_pantallacliente_, &QPushButton::clicked, Frame_Valores_, &Frame_Valores::Abrir);
  connect(boton_cobrar, &QPushButton::clicked, Frame_CobroBoleto_, &Frame_CobroBoleto::Abrir);
  connect(co_menu_op, &QAction::triggered, Frame_CobroBoleto_, &Frame_CobroBoleto::Abrir);
  connect(boton_cuadrefinal, &QPushButton::clicked, Frame_CuadreFinal_, &Frame_CuadreFinal::AbrirDesdeBoton);
  connect(rpt_menu_tsq, &QAction::triggered, Frame_CuadreFinal_, &Frame_CuadreFinal::AbrirDesdeMenu);
  connect(Boton_Buscar, &QPushButton::clicked, Frame5_, &Frame5::Mostrar);
  connect(boton_salir_, &QPushButton::clicked, this, [this] {
    // Inside the main window the frame around the window goes with it.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
  // A payment made in the cobro frame is reported on this window's result line, with the day
  // figure read again.
  connect(Frame_CobroBoleto_, &Frame_CobroBoleto::pagado, this,
          [this](const QString& nuBoleto, const QString& monto) { MostrarResultado(LineaPagado(nuBoleto, monto)); });
  // Enter on a focused button presses it, in every frame of the window.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(true);
  connect(Timer1_, &QTimer::timeout, this, &Form_Venta_TD::Timer1_Timer);
  connect(Timer_Activo_, &QTimer::timeout, this, &Form_Venta_TD::Timer_Activo_Timer);

  resize(1000, 680);
}

// Loads the window under a guard turn. The try block stops at the first ErrorBD, so a failed
// configuration read leaves the currency and game rows as they were built. Timer1, the first poll
// and the fresh entry run in every case.
void Form_Venta_TD::Cargar() {
  const auto turno = guardia_.Entrar();
  // The design colours of the entry area, those of Tabla Dinámica; no game button is lit yet.
  const PresentacionJuego diseno = Presentacion(kTablaDinamica);
  Fondo(Label1_0_, diseno.color, kBlanco);
  Fondo(Frame1_, diseno.color);
  CentrarFrame(Frame_principal_);
  CentrarEnFrame(Frame_Valores_, Frame_principal_);
  MostrarAvisoImpresora(Label_SinImpresora_, estado_.impresion);
  // Each step stands on its own: a failure stops the load where it is, without a message.
  try {
    estado_.configuracion = estado_.central.CargarConfiguracion();
    // Every opening of the window starts in the local currency.
    estado_.moneda_activa = kMonedaLocal;
    Label_Barner_->setText(TextoBanner(kRotuloBanner, estado_.sesion.ch));
    const Configuracion& k = estado_.configuracion;
    if (k.multimoneda == 0) Frame_Moneda_->hide();
    Label_administrador_->setText(TextoAdministrador(k.nu_administrador));
    Label_tecnico_->setText(TextoTecnico(k.nu_tecnico));
    const QStringList monedas = LeerMonedas(estado_.central.Db());
    // Up to two currency names fill the labels in table order; with a single row the second label
    // stays empty.
    for (int i = 0; i < 2 && i < monedas.size(); ++i) Label_Moneda_[i]->setText(monedas[i]);
    if (k.dolar_activado == 0) Label_Moneda_[1]->hide();
    // This must come after the labels get their text, because ElegirMoneda copies the chosen
    // label's text into etiqueta_moneda_.
    ElegirMoneda(0);  // the currency in use is lit from the start
    const Sesion& s = estado_.sesion;
    if (s.mostrar_pt == 0) {
      Command2_->hide();
      vp_menu_->setVisible(false);
    }
    if (s.mostrar_tf == 0) {
      Command6_->hide();
      vtf_menu_->setVisible(false);
    }
    // Without Tabla Dinámica the window switches to Tabla Fija through ElegirJuego, so that game's
    // title, colours and button come up; with it, only juego_activo_ is set.
    if (s.mostrar_td != 0) {
      juego_activo_ = kTablaDinamica;
    } else {
      Command3_->hide();
      ff1M_->setVisible(false);
      juego_activo_ = kTablaFija;
      ElegirJuego(kTablaFija, false);
    }
  } catch (const ErrorBD&) {
  }
  Timer1_->start();
  SondearCarrera();
  NewJugada();
  MostrarResultado(QString());
}

// Changes the game. A refused permission shows its notice and leaves the previous game and its
// entries as they were. Otherwise the presentation sets the title, the amount caption and the
// colours, shows the matching process button, closes every floating frame and starts a fresh
// entry.
void Form_Venta_TD::ElegirJuego(int juego, bool porMenu) {
  const auto turno = guardia_.Entrar();
  // The values panel closes even when the permission check then refuses the new game.
  Frame_Valores_->Cerrar();
  if (auto m = PermisoJuego(estado_.sesion, juego)) {
    estado_.prompter.Aviso(*m);
    return;
  }
  const PresentacionJuego p = Presentacion(juego, porMenu);
  Label1_0_->setText(p.titulo);
  Label3_0_->setText(p.rotuloMonto);
  Fondo(Label1_0_, p.color, kBlanco);
  Fondo(Frame1_, p.color);
  juego_activo_ = p.juego;
  if (porMenu) estado_.central.Conectar();
  boton_procesar_->setVisible(!p.botonPuestos);
  boton_procesarPT_->setVisible(p.botonPuestos);
  Frame5_->Ocultar();
  Frame_CuadreFinal_->Cerrar();
  Frame_CobroBoleto_->Cerrar();
  NewJugada();
  ColorearJuegos();
}

void Form_Venta_TD::ColorearJuegos() {
  Fondo(Command3_, juego_activo_ == kTablaDinamica ? kAmarillo : kGris);
  Fondo(Command6_, juego_activo_ == kTablaFija ? kAmarillo : kGris);
  Fondo(Command2_, juego_activo_ == kLosPuestos ? kAmarillo : kGris);
}

// indice is 0 or 1, and the other label is the one at 1 - indice, so exactly one label is yellow.
// The result line is set again only so that the day figure is read for the new currency.
void Form_Venta_TD::ElegirMoneda(int indice) {
  estado_.moneda_activa = indice == 0 ? kMonedaLocal : kMonedaSegunda;
  Fondo(Label_Moneda_[indice], kAmarillo);
  Fondo(Label_Moneda_[1 - indice], kBlanco);
  etiqueta_moneda_ = Label_Moneda_[indice]->text();
  MostrarResultado(Label_Resultado_->text());
}

// Sets the last play's line and reads the clerk's day total again for this user and the chosen
// currency, so every call makes one database read. A failed read clears the figure.
void Form_Venta_TD::MostrarResultado(const QString& linea) {
  Label_Resultado_->setText(linea);
  try {
    Label_DiaVentana_->setText(
        LineaDiaVentana(LeerDiaVentana(estado_.central.Db(), estado_.sesion.usuario, estado_.moneda_activa),
                        etiqueta_moneda_));
  } catch (const ErrorBD&) {
    Label_DiaVentana_->clear();  // a figure that cannot be read is not shown stale
  }
}

void Form_Venta_TD::Timer1_Timer() {
  // A tick that gets no turn from guardia_ does nothing; the next tick, 10 s later, tries again.
  const auto turno = guardia_.Tic();
  if (!turno) return;
  SondearCarrera();
}

// Refreshes the printer notice, the configuration and the race display. An open race clears the
// status label and stops the account timer; a closed race shows CERRADO in red and starts that
// timer if it is not running. Each successful poll writes the configured race into the race box,
// replacing whatever was typed there.
void Form_Venta_TD::SondearCarrera() {
  // The settings window may have been saved meanwhile.
  MostrarAvisoImpresora(Label_SinImpresora_, estado_.impresion);
  try {
    estado_.configuracion = estado_.central.CargarConfiguracion();
  } catch (const ErrorBD&) {
    return;  // the next tick tries again; the displays stay as they were
  }
  const EstadoCarrera e = LeerEstadoCarrera(estado_.configuracion);
  Label_administrador_->setText(e.administrador);
  Label_tecnico_->setText(e.tecnico);
  if (e.abierta) {
    Label_estado_->setText(QString());
    Fondo(Label_estado_, QColor(0x40, 0x40, 0x40));
    Timer_Activo_->stop();
  } else {
    Label_estado_->setText(QStringLiteral("CERRADO"));
    Fondo(Label_estado_, QColor(0xFF, 0x00, 0x00), kBlanco);
    if (!Timer_Activo_->isActive()) Timer_Activo_->start();
  }
  Text_datos_V1_[0]->setText(e.carrera);
  Label_Mensaje_->setText(e.mensaje);
  Label_Mensaje_->setVisible(!e.mensaje.isEmpty());
}

// Checks the user's account while the race is closed. A read error skips this check. A returned
// message stops both timers before the notice, so no tick runs while it is on screen, and the
// program then ends.
void Form_Venta_TD::Timer_Activo_Timer() {
  const auto turno = guardia_.Tic();
  if (!turno) return;
  std::optional<Mensaje> fin;
  try {
    fin = RevisarCuenta(estado_.central.Db(), estado_.sesion.usuario);
  } catch (const ErrorBD&) {
    return;
  }
  if (!fin) return;
  Timer_Activo_->stop();
  Timer1_->stop();
  estado_.prompter.Aviso(*fin);
  estado_.TerminarPrograma();
}

// Both only forward to the values panel, which does that work.
void Form_Venta_TD::Cuadrar() { Frame_Valores_->Cuadrar(); }
void Form_Venta_TD::CuadrarPT() { Frame_Valores_->CuadrarPT(); }

// Starts a new play. It reloads the configuration to put the current race in the race box, which
// keeps its old text if the read fails. The horse and tables boxes are cleared in either case, and
// the cursor goes to tables.
void Form_Venta_TD::NewJugada() {
  const auto turno = guardia_.Entrar();
  try {
    estado_.configuracion = estado_.central.CargarConfiguracion();
    Text_datos_V1_[0]->setText(QString::number(estado_.configuracion.carrera));
  } catch (const ErrorBD&) {
  }
  Text_datos_V1_[1]->clear();
  Text_Monto_->clear();
  Text_Monto_->setFocus();
}

// Does what NewJugada does without the database read, so the race box keeps its text.
void Form_Venta_TD::Limpiar() {
  Text_datos_V1_[1]->clear();
  Text_Monto_->clear();
  Text_Monto_->setFocus();
}

void Form_Venta_TD::Limpiar_Dinamicas() { Frame_Valores_->Limpiar_Dinamicas(); }

void Form_Venta_TD::Limpiar_Totales() {
  Frame_CuadreFinal_->Limpiar_Totales();
}

// Selecting the text lets the next digit typed replace the refused value.
void Form_Venta_TD::Enfocar(QLineEdit* caja) {
  caja->setFocus();
  caja->selectAll();
}

// Shows the refusal, then puts the cursor on the box it names; a foco naming none of the three
// boxes only shows the notice.
void Form_Venta_TD::MostrarRechazo(const Rechazo& r) {
  estado_.prompter.Aviso(r.mensaje);
  if (r.foco == Foco::Monto) Enfocar(Text_Monto_);
  if (r.foco == Foco::Caballo) Enfocar(Text_datos_V1_[1]);
  if (r.foco == Foco::Carrera) Enfocar(Text_datos_V1_[0]);
}

// Sells a Tabla play in two steps. Revisar, run through central.Leer, checks the entry and returns
// either a refusal or a question; only after the clerk says yes does Confirmar store the play. Any
// ErrorBD in either step reconnects and shows the connection refusal.
void Form_Venta_TD::boton_procesar_Click() {
  // A second press while the sale asks its question, or a key queued behind it, sells nothing.
  if (guardia_.Ocupada()) return;
  const auto turno = guardia_.Entrar();
  EntradaTabla e;
  e.carrera = Text_datos_V1_[0]->text();
  e.caballo = Text_datos_V1_[1]->text();
  e.tablas = Text_Monto_->text();
  e.juego = juego_activo_;
  e.moneda = estado_.moneda_activa;
  e.etiquetaMoneda = etiqueta_moneda_;
  VentaTabla venta(estado_.central.Db(), estado_.sesion, estado_.reloj);
  std::variant<Rechazo, VentaHecha, VentaIncierta> resultado;
  try {
    auto revision = estado_.central.Leer([&] { return venta.Revisar(e, estado_.configuracion, cupo_caballo_); });
    if (auto* r = std::get_if<Rechazo>(&revision)) return MostrarRechazo(*r);
    const PropuestaTabla& p = std::get<PropuestaTabla>(revision);
    // A no clears the tables and horse boxes and keeps the race.
    if (!estado_.prompter.PreguntarSi(p.pregunta, p.titulo)) {
      Limpiar();
      return;
    }
    resultado = venta.Confirmar(p, cupo_caballo_);
  } catch (const ErrorBD&) {
    estado_.central.Conectar();
    return MostrarRechazo(RechazoConexion());
  }
  TerminarVenta(resultado);
}

// Follows the same steps as boton_procesar_Click, except that it reloads the configuration first
// and calls Revisar directly, not through central.Leer. A connection error here shows
// RechazoErrorPuestos.
void Form_Venta_TD::boton_procesarPT_Click() {
  if (guardia_.Ocupada()) return;
  const auto turno = guardia_.Entrar();
  const EntradaPuestos e{Text_datos_V1_[0]->text(), Text_datos_V1_[1]->text(), Text_Monto_->text(),
                         juego_activo_,           estado_.moneda_activa,      etiqueta_moneda_};
  VentaPuestos venta(estado_.central.Db(), estado_.sesion, estado_.reloj);
  std::variant<Rechazo, VentaHecha, VentaIncierta> resultado;
  try {
    estado_.configuracion = estado_.central.CargarConfiguracion();
    auto revision = venta.Revisar(e, estado_.configuracion, cupo_caballo_);
    if (auto* r = std::get_if<Rechazo>(&revision)) return MostrarRechazo(*r);
    const PropuestaPuestos& p = std::get<PropuestaPuestos>(revision);
    // A no clears the horse and amount boxes, as the Tabla sale does, but puts the cursor on the
    // horse box.
    if (!estado_.prompter.PreguntarSi(p.pregunta, p.titulo)) {
      Text_datos_V1_[1]->clear();
      Text_Monto_->clear();
      Text_datos_V1_[1]->setFocus();
      return;
    }
    resultado = venta.Confirmar(p, cupo_caballo_);
  } catch (const ErrorBD&) {
    estado_.central.Conectar();
    return MostrarRechazo(RechazoErrorPuestos());
  }
  TerminarVenta(resultado);
}

// Settles what Confirmar returned: a refusal, an uncertain store, or a finished sale. A finished
// sale takes its configuration, clears the entry, shows the result line and prints.
void Form_Venta_TD::TerminarVenta(const std::variant<Rechazo, VentaHecha, VentaIncierta>& resultado) {
  if (auto* r = std::get_if<Rechazo>(&resultado)) return MostrarRechazo(*r);
  if (auto* incierta = std::get_if<VentaIncierta>(&resultado)) return ResolverVentaIncierta(*incierta);
  const VentaHecha& hecha = std::get<VentaHecha>(resultado);
  estado_.configuracion = hecha.configuracion;
  Limpiar();
  MostrarVendido(hecha);
  ImprimirVenta(hecha);
}

// Reopens the connection and asks whether the ticket was stored. If it was, the sale is shown and
// printed like a normal one. If it was not, the clerk is told and may sell again, with the entries
// kept and the cursor on the horse box. If the answer is still unknown, because the reopen failed
// or the check threw, the clerk is asked to check again, and a no leaves without showing or
// printing anything.
void Form_Venta_TD::ResolverVentaIncierta(const VentaIncierta& incierta) {
  const VentaHecha& v = incierta.venta;
  const QString titulo = QStringLiteral("VERIFICACION DE LA CONEXION");
  // Loops only while the answer stays unknown and the clerk keeps asking for another check.
  for (;;) {
    std::optional<bool> guardado;
    if (estado_.central.Reabrir()) {
      try {
        guardado = BoletoQuedoGuardado(estado_.central.Db(), v.jugada, v.boleto);
      } catch (const ErrorBD&) {
      }
    }
    if (guardado && *guardado) {
      estado_.configuracion = v.configuracion;
      Limpiar();
      MostrarVendido(v);
      estado_.prompter.Aviso({QStringLiteral("SE PERDIO LA CONEXION AL GUARDAR LA JUGADA, PERO EL BOLETO %1 QUEDO "
                                             "VENDIDO Y GUARDADO. NO LO VENDA DE NUEVO: SE IMPRIME AHORA.")
                                  .arg(v.boleto.nuBoleto),
                              titulo, Icono::Informacion});
      return ImprimirVenta(v);
    }
    if (guardado) {
      estado_.prompter.Aviso({QStringLiteral("SE PERDIO LA CONEXION AL GUARDAR LA JUGADA Y EL BOLETO NO QUEDO "
                                             "GUARDADO: NO SE VENDIO. PUEDE HACER LA JUGADA DE NUEVO."),
                              titulo, Icono::Advertencia});
      return Enfocar(Text_datos_V1_[1]);
    }
    // The server cannot be asked yet: selling again now could sell the play twice.
    if (!estado_.prompter.PreguntarSi(
            QStringLiteral("SE PERDIO LA CONEXION AL GUARDAR LA JUGADA Y NO SE PUEDE SABER TODAVIA SI EL BOLETO "
                           "QUEDO GUARDADO. NO REPITA LA JUGADA.\r\r¿DESEA VERIFICAR DE NUEVO?"),
            titulo))
      return;
  }
}

// The result line carries the ticket number, game, tables, horse, short position and amount, with
// the label of the chosen currency.
void Form_Venta_TD::MostrarVendido(const VentaHecha& v) {
  const Jugada& j = v.jugada;
  MostrarResultado(LineaVendido({v.boleto.nuBoleto, j.juego, j.tablas, j.caballo, v.puestoCorto, j.monto}, etiqueta_moneda_));
}

// The time printed on the ticket is read from estado_.reloj when printing, not taken from the
// sale.
void Form_Venta_TD::ImprimirVenta(const VentaHecha& hecha) {
  try {
    ImprimirBoleto(estado_.impresion, estado_.instalacion,
                        BoletoDeVenta(hecha, estado_.sesion, estado_.impresion, etiqueta_moneda_,
                                      estado_.reloj.Ahora().time()));
  } catch (const ErrorImpresion& err) {
    // The ticket is sold and stored: the clerk must not sell it again, only reprint or hand
    // over the code.
    estado_.prompter.Aviso({QStringLiteral("EL BOLETO %1 FUE VENDIDO Y GUARDADO, PERO NO SE PUDO IMPRIMIR.\n\n%2")
                                .arg(hecha.boleto.nuBoleto, err.Texto()),
                            QStringLiteral("IMPRESION DEL BOLETO"), Icono::Error});
  }
}

// Handles clicks on the currency labels and the keys of the three entry boxes. A mouse release on
// a label chooses its currency and still passes the event on. In the race and horse boxes,
// Backspace on an empty box goes back to tables, and Enter is always swallowed once EnterEnCaballo
// has decided.
bool Form_Venta_TD::eventFilter(QObject* obj, QEvent* ev) {
  if (ev->type() == QEvent::MouseButtonRelease) {
    if (obj == Label_Moneda_[0]) ElegirMoneda(0);
    if (obj == Label_Moneda_[1]) ElegirMoneda(1);
    return false;
  }
  if (ev->type() != QEvent::KeyPress) return false;
  const int tecla = static_cast<QKeyEvent*>(ev)->key();
  const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
  if (obj == Text_Monto_) {
    // Enter in the tables box jumps straight to the horse box, past the race box, which NewJugada
    // and SondearCarrera fill. An empty tables box swallows Enter.
    if (enter && !Text_Monto_->text().isEmpty()) {
      Text_datos_V1_[1]->setFocus();
      return true;
    }
    return enter;
  }
  for (int i = 0; i < 2; ++i) {
    if (obj != Text_datos_V1_[i]) continue;
    QLineEdit* caja = Text_datos_V1_[i];
    if (tecla == Qt::Key_Backspace && caja->text().isEmpty()) {
      Text_Monto_->setFocus();
      return true;
    }
    if (!enter) return false;
    switch (EnterEnCaballo(ValorInicial(caja->text()), estado_.configuracion.cab_max)) {
      case TeclaCaballo::Avanzar:
        // Avanzar moves the cursor from race to horse, and from horse to the process button of the
        // current game.
        if (i == 0)
          Text_datos_V1_[1]->setFocus();
        else
          (juego_activo_ == kLosPuestos ? boton_procesarPT_ : boton_procesar_)->setFocus();
        break;
      case TeclaCaballo::Invalido: {
        // A guard turn is held while the invalid-horse notice is open.
        const auto turno = guardia_.Entrar();
        estado_.prompter.Aviso(MensajeCaballoInvalido());
        Enfocar(caja);  // the next number typed replaces the wrong one
        break;
      }
      case TeclaCaballo::Nada:
        break;
    }
    return true;
  }
  return false;
}

// Stops both timers and closes the values panel before the window goes. cerrando_ makes cerrado be
// emitted only once, even if closeEvent runs again.
void Form_Venta_TD::closeEvent(QCloseEvent* e) {
  Timer1_->stop();
  Timer_Activo_->stop();
  Frame_Valores_->Cerrar();
  if (!cerrando_) {
    cerrando_ = true;
    emit cerrado();
  }
  QWidget::closeEvent(e);
}

}  // namespace velmora
