/*
 * Builds the day-summary frame: date and race filters, two search buttons on one grid cell, eleven
 * read-only result boxes, and buttons for the day sheet and exit. Abrir shows the frame, reloads
 * the settings to set the business date, and shows the search button that fits the selected game.
 * Buscar reloads the settings and runs BuscarCuadre with the controls, the session user and the
 * active currency. It then writes the eleven texts and records in buscado_ what was asked.
 * Printing takes game, date and race from buscado_ when it is set, otherwise from the controls,
 * and prints the boxes as they stand. Opening from the button, or focusing the race box, clears
 * the boxes and buscado_ together.
 */
#include "cash/Frame_CuadreFinal.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cash/DaySheet.h"
#include "core/Controles.h"
#include "core/Centering.h"
#include "core/Codes.h"
#include "core/GuardiaVentana.h"
#include "core/Sql.h"
#include "printing/PrintError.h"
#include "session/AppState.h"

namespace velmora {
namespace {

// Top and size in twips of the ticket window; opening centres the frame across the window.
constexpr int kArriba = 720, kAncho = 7215, kAlto = 5535;

const QString kTitulo = QStringLiteral("RESUMEN DE VENTAS DEL DIA");

const QString kEstilo = QStringLiteral(
    "#Frame_CuadreFinal { background-color: #E0E0E0; border: 2px solid #000000; }"
    "#Frame_CuadreFinal QLineEdit { background-color: #FFFFFF; color: #000000; }");

QFont Negrita(const QWidget* w, int puntos) {
  QFont f = w->font();
  f.setPointSize(puntos);
  f.setBold(true);
  return f;
}

}  // namespace

Frame_CuadreFinal::Frame_CuadreFinal(AppState& estado, GuardiaVentana& guardia, std::function<int()> juegoActivo,
                                     std::function<QString()> etiquetaMoneda, QWidget* parent)
    : QFrame(parent),
      estado_(estado),
      guardia_(guardia),
      juegoActivo_(std::move(juegoActivo)),
      etiquetaMoneda_(std::move(etiquetaMoneda)) {
  setObjectName(QStringLiteral("Frame_CuadreFinal"));
  Construir();
  hide();
}

void Frame_CuadreFinal::Construir() {
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  setStyleSheet(kEstilo);
  const int dpi = logicalDpiX();
  // The left edge is 0 here; Abrir centres the frame with CentrarFrame each time it opens, so only
  // the top and the size come from this geometry.
  setGeometry(0, TwipsAPixeles(kArriba, dpi), TwipsAPixeles(kAncho, dpi), TwipsAPixeles(kAlto, dpi));

  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(kTitulo, this);
  titulo->setAlignment(Qt::AlignCenter);
  titulo->setFont(Negrita(titulo, 12));
  raiz->addWidget(titulo);
  Label_JuegoPR_ = Nombrado(new QLabel(QStringLiteral("VENTAS"), this), QStringLiteral("Label_JuegoPR"));
  Label_JuegoPR_->setAlignment(Qt::AlignCenter);
  Label_JuegoPR_->setFont(Negrita(Label_JuegoPR_, 11));
  raiz->addWidget(Label_JuegoPR_);

  auto* filtros = new QGridLayout;
  filtros->addWidget(Nombrado(new QLabel(QStringLiteral("Fecha"), this), QStringLiteral("Label7")), 0, 0);
  DTPicker1_ = Nombrado(new QDateEdit(this), QStringLiteral("DTPicker1"));
  DTPicker1_->setCalendarPopup(true);
  DTPicker1_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  filtros->addWidget(DTPicker1_, 1, 0);
  filtros->addWidget(Nombrado(new QLabel(QStringLiteral("Carrera"), this), QStringLiteral("Label12")), 0, 1);
  Combo3_ = Nombrado(new QComboBox(this), QStringLiteral("Combo3"));
  Combo3_->addItems(CarrerasCuadre());
  // With no race chosen, currentText() is empty, which the search treats as every race.
  Combo3_->setCurrentIndex(-1);
  // Lets eventFilter clear the results when the race box takes focus, so figures never sit beside
  // a race they were not read for.
  Combo3_->installEventFilter(this);
  filtros->addWidget(Combo3_, 1, 1);
  // Two buttons on one spot: the one of the window's game is the one shown.
  bton_buscar_ = Nombrado(new QPushButton(QStringLiteral("Buscar"), this), QStringLiteral("bton_buscar"));
  Command7_ = Nombrado(new QPushButton(QStringLiteral("Buscar"), this), QStringLiteral("Command7"));
  // Both buttons share cell (1,2); Command7 stays hidden until Abrir finds Los Puestos selected.
  filtros->addWidget(bton_buscar_, 1, 2);
  filtros->addWidget(Command7_, 1, 2);
  Command7_->hide();
  raiz->addLayout(filtros);

  auto* resultados = new QGridLayout;
  const QString rotulos[] = {QStringLiteral("Venta:"), QStringLiteral("Premios Pagados:"), QStringLiteral("Por Pagar"),
                             QStringLiteral("Saldo:"), QStringLiteral("Monto en Caja:")};
  const QString cantidades[] = {QStringLiteral("BOLETOS VENDIDOS"), QStringLiteral("BOLETOS PAGOS"),
                                QStringLiteral("BOLETOS POR PAGAR"), QStringLiteral("BOLETOS ANULADOS")};
  resultados->addWidget(Nombrado(new QLabel(QStringLiteral("Cantidad"), this), QStringLiteral("Label13")), 0, 3);
  // The boxes are placed by index. Boxes 0 to 4 hold the amounts in rows 1 to 5, boxes 5 to 8 hold
  // the counts in column 3, and boxes 9 and 10 hold the date's drawer.
  for (int i = 0; i < kCajasCuadre; ++i) {
    auto* caja = Nombrado(new QLineEdit(this), QStringLiteral("Label_Resultados_%1").arg(i));
    caja->setReadOnly(true);
    caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caja->setFont(Negrita(caja, 10));
    Label_Resultados_[i] = caja;
    if (i < 5) {
      resultados->addWidget(new QLabel(rotulos[i], this), i + 1, 0);
      resultados->addWidget(caja, i + 1, 1);
    } else if (i >= kCajaPagadoHoy) {
      // The drawer of the date, below the figures of the date's own tickets.
      resultados->addWidget(new QLabel(i == kCajaPagadoHoy ? QStringLiteral("Pagado Hoy:") : QStringLiteral("Caja del Día:"), this),
                            i - kCajaPagadoHoy + 6, 0);
      // Row i - kCajaPagadoHoy + 6: box 9 lands in row 6 and box 10 in row 7, just below the five
      // amount rows.
      resultados->addWidget(caja, i - kCajaPagadoHoy + 6, 1);
    } else {
      // Each count on the row of the amount it stands behind, the voids last.
      caja->setMaximumWidth(TwipsAPixeles(900, dpi));
      resultados->addWidget(new QLabel(cantidades[i - 5], this), i - 4, 2);
      // Row i - 4: box 5 (tickets sold) lands in row 1 beside "Venta:", and box 8 (voids) in row 4
      // beside "Saldo:".
      resultados->addWidget(caja, i - 4, 3);
    }
  }
  // Only the amount column stretches; the count boxes are capped at 900 twips.
  resultados->setColumnStretch(1, 1);
  raiz->addLayout(resultados);
  raiz->addStretch();

  auto* botones = new QHBoxLayout;
  Bton_ImprimirRV_ = Nombrado(new QPushButton(QStringLiteral("HOJA DEL DIA"), this), QStringLiteral("Bton_ImprimirRV"));
  Bton_SalirFEV_ = Nombrado(new QPushButton(QStringLiteral("SALIR"), this), QStringLiteral("Bton_SalirFEV"));
  botones->addWidget(Bton_ImprimirRV_);
  botones->addStretch();
  botones->addWidget(Bton_SalirFEV_);
  raiz->addLayout(botones);

  connect(bton_buscar_, &QPushButton::clicked, this, [this] { Buscar(BusquedaCuadre::Tablas); });
  connect(Command7_, &QPushButton::clicked, this, [this] { Buscar(BusquedaCuadre::Puestos); });
  connect(Bton_ImprimirRV_, &QPushButton::clicked, this, &Frame_CuadreFinal::Bton_ImprimirRV_Click);
  connect(Bton_SalirFEV_, &QPushButton::clicked, this, &Frame_CuadreFinal::Cerrar);
}

void Frame_CuadreFinal::AbrirDesdeBoton() {
  Abrir(true);
}

void Frame_CuadreFinal::AbrirDesdeMenu() {
  Abrir(false);
}

void Frame_CuadreFinal::Abrir(bool desdeBoton) {
  const auto turno = guardia_.Entrar();
  raise();
  show();
  // Only the button's opening empties the boxes; the menu's opening keeps both the figures and
  // buscado_.
  if (desdeBoton) Limpiar_Totales();
  CentrarFrame(this);
  // Both openings empty the race, so a new search defaults to every race.
  Combo3_->setCurrentIndex(-1);
  try {
    estado_.configuracion = estado_.central.CargarConfiguracion();
  } catch (const ErrorBD&) {
    // The reconnection rule has told the clerk; the last settings read still name the day.
  }
  // An invalid or never-loaded date leaves the picker on its current date.
  if (estado_.configuracion.fecha.isValid()) DTPicker1_->setDate(estado_.configuracion.fecha);
  const int juego = juegoActivo_();
  const bool puestos = juego == kLosPuestos;
  // Exactly one of the two buttons is visible: Command7 for Los Puestos, bton_buscar for every
  // other game.
  Command7_->setVisible(puestos);
  bton_buscar_->setVisible(!puestos);
  // The menu's opening stops here: no game check, and the game's title is kept.
  if (!desdeBoton) return;
  // With no game, the frame is already shown and emptied when the warning appears, and the title
  // keeps its old text.
  if (juego == kJuegoNinguno) return estado_.prompter.Aviso(MensajeSinJuegoVenta());
  Label_JuegoPR_->setText(TituloJuegoCuadre(juego));
}

void Frame_CuadreFinal::Cerrar() {
  hide();
}

void Frame_CuadreFinal::Limpiar_Totales() {
  for (QLineEdit* caja : Label_Resultados_) caja->clear();
  // Clearing buscado_ with the boxes makes printing fall back to the controls.
  buscado_.reset();
}

void Frame_CuadreFinal::Buscar(BusquedaCuadre busqueda) {
  const auto turno = guardia_.Entrar();
  PedidoCuadre p;
  p.busqueda = busqueda;
  p.fecha = DTPicker1_->date();
  p.carrera = Combo3_->currentText();
  p.juego = juegoActivo_();
  p.usuario = estado_.sesion.usuario;
  p.moneda = estado_.moneda_activa;
  ResultadoCuadre r;
  try {
    // The settings are reloaded first, so the archive-or-current choice is made against the
    // business day as it stands now.
    estado_.configuracion = estado_.central.CargarConfiguracion();
    r = BuscarCuadre(estado_.central.Db(), p, estado_.configuracion.fecha);
  } catch (const ErrorBD&) {
    estado_.central.Reabrir();
    // The boxes keep what they held; the clerk must not take them for this search's figures.
    return estado_.prompter.Aviso(
        {QStringLiteral("NO SE PUDIERON LEER LAS VENTAS DEL DIA. INTENTE NUEVAMENTE "), kTitulo, Icono::Error});
  }
  // The last race is stored before the rejection check, so a rejected search still updates
  // UltimaCarrera().
  ultimaCarrera_ = r.ultimaCarrera;
  // A rejected search leaves the boxes and buscado_ as they were.
  if (r.rechazo) return estado_.prompter.Aviso(*r.rechazo);
  const CajasCuadre textos = TextosCuadre(r.cifras, etiquetaMoneda_());
  for (int i = 0; i < kCajasCuadre; ++i) Label_Resultados_[i]->setText(textos[i]);
  // A Los Puestos search records kLosPuestos as its game, whatever juegoActivo returns; the
  // currency caption is captured at the moment of the search.
  buscado_ = Buscado{busqueda == BusquedaCuadre::Puestos ? int(kLosPuestos) : p.juego, p.fecha, p.carrera,
                     r.ultimaCarrera, etiquetaMoneda_()};
}

CajasCuadre Frame_CuadreFinal::Cajas() const {
  CajasCuadre c;
  // The sheet prints the boxes' current texts, including any the clerk sees emptied.
  for (int i = 0; i < kCajasCuadre; ++i) c[i] = Label_Resultados_[i]->text();
  return c;
}

void Frame_CuadreFinal::Bton_ImprimirRV_Click() {
  const auto turno = guardia_.Entrar();
  const int juego = juegoActivo_();
  // With no game selected nothing prints, even when buscado_ holds a search.
  if (juego == kJuegoNinguno) return estado_.prompter.Aviso(MensajeSinJuegoImprimir());
  // The sheet names the game, day and race of the figures it prints. The menu's opening keeps
  // the figures while it moves the date to the business day and empties the race, so the
  // controls may by then describe another search.
  const Buscado b = buscado_.value_or(
      Buscado{juego, DTPicker1_->date(), Combo3_->currentText(), ultimaCarrera_, etiquetaMoneda_()});
  HojaDia h;
  h.juego = b.juego;
  h.ch = estado_.sesion.ch;
  h.nombre = estado_.sesion.nombre;
  h.fecha = b.fecha;
  // The sheet's time is the application clock at printing, not the time of the search.
  h.hora = estado_.reloj.Ahora().time();
  h.carrera = TextoCarreraHoja(b.carrera, b.ultimaCarrera);
  h.moneda = b.moneda;
  h.cajas = Cajas();
  h.tamletra = estado_.impresion.tamletra;
  try {
    ImprimirHojaDia(estado_.impresion, estado_.instalacion, h);
  } catch (const ErrorImpresion& err) {
    // A failed print only warns with the error's text; nothing is retried.
    estado_.prompter.Aviso(
        {QStringLiteral("LA HOJA DEL DIA NO SE IMPRIMIO COMPLETA; IMPRIMALA DE NUEVO.\n\n%1").arg(err.Texto()),
         QStringLiteral("HOJA DEL DIA"), Icono::Error});
  }
}

bool Frame_CuadreFinal::eventFilter(QObject* obj, QEvent* ev) {
  // The focus event is not consumed; the base filter's result still decides its delivery.
  if (obj == Combo3_ && ev->type() == QEvent::FocusIn) Limpiar_Totales();
  return QFrame::eventFilter(obj, ev);
}

}  // namespace velmora
