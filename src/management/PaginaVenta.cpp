/*
 * Builds and drives the race-monitor page: a horse grid with sales and tables or place conditions,
 * the race and game boxes, a refresh indicator and a day-summary list. Timer1_ fires Refrescar,
 * which rereads the settings and publishes the race and day state through carreraLeida and
 * estadoLeido. It then fills the grid from VentasPorCaballo. Editing the race box fills the grid
 * from VistaCarrera instead, and Total Día lists ResumenDiario. The timer starts at a short first
 * interval, which each refresh with a successful settings read lengthens. eventFilter turns a
 * click on the indicator frame into a pause and a double-click into a resume.
 */
#include "management/PaginaVenta.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Codes.h"
#include "core/GuardiaVentana.h"
#include "core/Sql.h"
#include "management/RaceMonitor.h"
#include "reports/ReportCriteria.h"
#include "session/AppState.h"

namespace velmora {
namespace {

// Rows shown at all times; larger races add more rows, which show only while used.
constexpr int kFilasGrilla = 14;
// Milliseconds: the first tick comes 3 s after a start, and later ones every 10 s once Refrescar
// has run.
constexpr int kIntervaloInicial = 3000, kIntervalo = 10000;
const QColor kVerde(0, 255, 0), kRojo(255, 0, 0);

// Grid cells are read-only line edits that never take focus, so the grid only displays.
QLineEdit* CajaGrilla(const QString& nombre, QWidget* padre, Qt::Alignment alineacion) {
  auto* e = Nombrado(new QLineEdit(padre), nombre);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setAlignment(alineacion);
  return e;
}

}  // namespace

PaginaVenta::PaginaVenta(AppState& estado, const EstadoConsola& consola, GuardiaVentana& guardia, QWidget* parent)
    : QWidget(parent), estado_(estado), consola_(consola), guardia_(guardia) {
  setObjectName(QStringLiteral("Pagina_Venta"));
  Construir();
}

void PaginaVenta::Construir() {
  auto* raiz = new QHBoxLayout(this);

  // The horse grid, with room to scroll when a race has more horses than the usual rows.
  auto* izquierda = new QVBoxLayout;
  Frame2_ = Nombrado(new QFrame(this), QStringLiteral("Frame2"));
  rejilla_ = new QGridLayout(Frame2_);
  rejilla_->setSpacing(2);
  rejilla_->setColumnStretch(1, 1);
  // Column headers; Refrescar relabels the last one for each game.
  const char* cabeceras[] = {"Nº", "CABALLO", "MONTO", "TABLAS"};
  for (int i = 0; i < 4; ++i) {
    Text_Etiqueta_[i] = CajaGrilla(QStringLiteral("Text_Etiqueta_%1").arg(i), Frame2_, Qt::AlignCenter);
    Text_Etiqueta_[i]->setText(QString::fromUtf8(cabeceras[i]));
    QFont negrita = Text_Etiqueta_[i]->font();
    negrita.setBold(true);
    Text_Etiqueta_[i]->setFont(negrita);
    rejilla_->addWidget(Text_Etiqueta_[i], 0, i);
  }
  // The fourteen usual rows exist from the start, below header row 0.
  AsegurarFilas(kFilasGrilla);
  auto* desplazable = Nombrado(new QScrollArea(this), QStringLiteral("scrollFrame2"));
  desplazable->setWidget(Frame2_);
  // The frame is resized to fill the area, and a scrollbar appears only when the rows need more
  // height.
  desplazable->setWidgetResizable(true);
  izquierda->addWidget(desplazable, 1);
  auto* pie = new QHBoxLayout;
  auto* rotuloTotal = new QLabel(QStringLiteral("TOTAL"), this);
  QFont grande = rotuloTotal->font();
  grande.setBold(true);
  grande.setPointSize(12);
  rotuloTotal->setFont(grande);
  Text_TotalBs_ = CajaGrilla(QStringLiteral("Text_TotalBs"), this, Qt::AlignRight | Qt::AlignVCenter);
  Text_TotalBs_->setFont(grande);
  Text_TotalBs_->setMinimumWidth(180);
  pie->addStretch();
  pie->addWidget(rotuloTotal);
  pie->addWidget(Text_TotalBs_);
  izquierda->addLayout(pie);
  raiz->addLayout(izquierda, 3);

  // Race, game, window, refresh indicator and the day summary.
  auto* derecha = new QVBoxLayout;
  Label_estado_ = Nombrado(new QLabel(this), QStringLiteral("Label_estado"));
  Label_estado_->setAlignment(Qt::AlignCenter);
  Label_estado_->setMinimumHeight(28);
  Label_estado_->setFont(grande);
  derecha->addWidget(Label_estado_);
  auto* datos = new QGridLayout;
  Label_Carrera_ = Nombrado(new QLabel(this), QStringLiteral("Label_Carrera"));
  Label_Carrera_->setFont(grande);
  Combo_Carreras_ = Caja(QStringLiteral("Combo_Carreras"), this);
  // The game box starts on this fixed name until Cargar selects the games table's own spelling.
  Combo_SelJuego_ = Caja(QStringLiteral("Combo_SelJuego"), this, {}, QStringLiteral("TABLA DINAMICAS"));
  // The window box starts at kTodos, which VentasPorCaballo treats as every window of the group.
  Combo_Taquilla_ = Caja(QStringLiteral("Combo_Taquilla"), this, {}, kTodos);
  datos->addWidget(new QLabel(QStringLiteral("CARRERA EN VENTA"), this), 0, 0);
  datos->addWidget(Label_Carrera_, 0, 1);
  datos->addWidget(new QLabel(QStringLiteral("CARRERA"), this), 1, 0);
  datos->addWidget(Combo_Carreras_, 1, 1);
  datos->addWidget(new QLabel(QStringLiteral("JUEGO"), this), 2, 0);
  datos->addWidget(Combo_SelJuego_, 2, 1);
  datos->addWidget(new QLabel(QStringLiteral("TAQUILLA"), this), 3, 0);
  datos->addWidget(Combo_Taquilla_, 3, 1);
  derecha->addLayout(datos);
  Frame_Timer_ = Nombrado(new QFrame(this), QStringLiteral("Frame_Timer"));
  Frame_Timer_->setMinimumHeight(22);
  Frame_Timer_->setFrameShape(QFrame::Box);
  Frame_Timer_->setToolTip(QStringLiteral("Clic: detener la actualización. Doble clic: reanudarla."));
  Frame_Timer_->setCursor(Qt::PointingHandCursor);
  // The frame's mouse events go through eventFilter, which turns them into pause and resume.
  Frame_Timer_->installEventFilter(this);
  // Green means refreshing; Pausar turns the frame red.
  Fondo(Frame_Timer_, kVerde);
  derecha->addWidget(Frame_Timer_);
  Command4_ = Nombrado(new QPushButton(QStringLiteral("Total Día"), this), QStringLiteral("Command4"));
  derecha->addWidget(Command4_);
  list_resume_diario_ = Nombrado(new QListWidget(this), QStringLiteral("list_resume_diario"));
  // A fixed-pitch font keeps the padded captions of the day summary aligned.
  QFont fija(QStringLiteral("DejaVu Sans Mono"));
  fija.setStyleHint(QFont::Monospace);
  list_resume_diario_->setFont(fija);
  derecha->addWidget(list_resume_diario_, 1);
  raiz->addLayout(derecha, 2);

  // The list offers every game name of the console, with no all-games choice.
  ListaAlEnfocar(Combo_SelJuego_, [this] {
    QStringList l;
    for (const auto& j : consola_.juegos) l << j.second;
    return l;
  });
  ListaAlEnfocar(Combo_Taquilla_, [this] {
    // If the window list cannot be read, only the all-windows choice is offered and no error is
    // shown.
    try {
      return ListaTaquillas(estado_.central.Db(), estado_.sesion.grupo);
    } catch (const ErrorBD&) {
      return QStringList{kTodos};
    }
  });

  Timer1_ = Nombrado(new QTimer(this), QStringLiteral("Timer1"));
  Timer1_->setInterval(kIntervaloInicial);
  connect(Timer1_, &QTimer::timeout, this, &PaginaVenta::Timer1_Timer);
  // Picking a window refreshes at once as a user request, so a failure is reported to the user.
  connect(Combo_Taquilla_, &QComboBox::activated, this, [this] { Refrescar(Origen::Usuario); });
  // Both typing into the race box and picking from it show the race view, so each keystroke
  // triggers a fresh read.
  connect(Combo_Carreras_->lineEdit(), &QLineEdit::textEdited, this, &PaginaVenta::Combo_Carreras_Change);
  connect(Combo_Carreras_, &QComboBox::activated, this, &PaginaVenta::Combo_Carreras_Change);
  connect(Command4_, &QPushButton::clicked, this, &PaginaVenta::Command4_Click);
}

// Grows the grid to at least n rows and never removes any. For example, with 14 rows and n = 16,
// rows 14 and 15 are added, numbered 15 and 16, at grid rows 15 and 16 below the header.
void PaginaVenta::AsegurarFilas(int n) {
  for (int i = static_cast<int>(Text_NCaballo_.size()); i < n; ++i) {
    auto* numero = CajaGrilla(QStringLiteral("Text_NCaballo_%1").arg(i), Frame2_, Qt::AlignCenter);
    numero->setText(QString::number(i + 1));
    numero->setFixedWidth(40);
    Text_NCaballo_ << numero;
    Text_Caballo_ << CajaGrilla(QStringLiteral("Text_Caballo_%1").arg(i), Frame2_, Qt::AlignLeft | Qt::AlignVCenter);
    Text_MontoBsf_ << CajaGrilla(QStringLiteral("Text_MontoBsf_%1").arg(i), Frame2_, Qt::AlignRight | Qt::AlignVCenter);
    Text_puesto_ << CajaGrilla(QStringLiteral("Text_puesto_%1").arg(i), Frame2_, Qt::AlignCenter);
    rejilla_->addWidget(Text_NCaballo_[i], i + 1, 0);
    rejilla_->addWidget(Text_Caballo_[i], i + 1, 1);
    rejilla_->addWidget(Text_MontoBsf_[i], i + 1, 2);
    rejilla_->addWidget(Text_puesto_[i], i + 1, 3);
  }
}

// Only the race box is set here, to the settings' race as a number; the grid is not filled.
void PaginaVenta::Cargar(const Configuracion& k) {
  Combo_Carreras_->setCurrentText(QString::number(k.carrera));
  // The monitor opens on Tabla Dinámica as the games table spells it: a fixed spelling that
  // the table does not use would find no game and show zeros.
  for (const auto& j : consola_.juegos)
    if (j.first == kTablaDinamica) Combo_SelJuego_->setCurrentText(j.second);
  MostrarEstadoDia(Label_estado_, k.modificar, MomentoEstado::Carga);
}

void PaginaVenta::Arrancar() {
  // Resetting the short interval makes every start refresh soon, before Refrescar sets the longer
  // one.
  Timer1_->setInterval(kIntervaloInicial);
  Timer1_->start();
}

void PaginaVenta::Timer1_Timer() {
  // A tick refreshes only when the guard grants a turn; otherwise it is skipped and the next tick
  // tries again.
  const auto turno = guardia_.Tic();
  if (!turno) return;
  Refrescar(Origen::Timer);
}

void PaginaVenta::actualizar_ventas() {
  Refrescar(Origen::Usuario);
}

void PaginaVenta::Refrescar(Origen origen) {
  const auto turno = guardia_.Entrar();
  try {
    estado_.configuracion = estado_.central.CargarConfiguracion();
    const Configuracion& k = estado_.configuracion;
    // Set only after the settings read succeeds, so while reads fail the short first interval
    // stays.
    Timer1_->setInterval(kIntervalo);
    const QString carrera = QString::number(k.carrera);
    Label_Carrera_->setText(carrera);
    // Each refresh overwrites the race box with the race on sale, replacing any race the user
    // typed.
    Combo_Carreras_->setCurrentText(carrera);
    // Emitted before the game check, so the other pages get the race even when no game is
    // selected.
    emit carreraLeida(carrera);

    const QString juego = Combo_SelJuego_->currentText();
    if (juego.isEmpty()) {
      estado_.prompter.Aviso(MensajeSinJuego());
      return;
    }
    PedidoMonitor p;
    p.fecha = k.fecha;
    p.carrera = carrera;
    p.grupo = estado_.sesion.grupo;
    p.taquilla = Combo_Taquilla_->currentText();
    // When the name maps to no game, the sales query in VentasPorCaballo matches nothing and the
    // amounts come back empty.
    p.juego = IdJuego(consola_.juegos, juego);
    p.moneda = consola_.moneda;
    p.etiquetaMoneda = consola_.etiquetaMoneda;
    MostrarEstadoDia(Label_estado_, k.modificar, MomentoEstado::Refresco);
    emit estadoLeido(k.modificar, MomentoEstado::Refresco);

    const VentasCarrera v = VentasPorCaballo(estado_.central.Db(), p);
    const bool puestos = p.juego == kLosPuestos;
    // The column holds place conditions for Los Puestos, tables for the table games.
    Text_Etiqueta_[3]->setText(puestos ? QStringLiteral("PUESTO") : QStringLiteral("TABLAS"));
    // Refresh rows fill the place or tables column.
    MostrarFilas(v, true);
    Text_TotalBs_->setText(v.totalTexto);
  } catch (const ErrorBD&) {
    // A tick's failure is left to the next tick; a user's request gets an answer.
    if (origen == Origen::Usuario) estado_.prompter.Aviso(MensajeIntenteNuevamente());
  }
}

void PaginaVenta::MostrarFilas(const VentasCarrera& v, bool conPuesto) {
  const int n = static_cast<int>(v.filas.size());
  AsegurarFilas(n);
  // Every existing row is visited, not just the first n, so rows from a larger race are blanked.
  // For example, after a 16-horse race a 12-horse race blanks rows 12 to 15 and hides rows 14 and
  // 15.
  for (int i = 0; i < Text_Caballo_.size(); ++i) {
    const bool usada = i < n;
    Text_Caballo_[i]->setText(usada ? v.filas[i].caballo : QString());
    // Shows the start of a long name rather than its end.
    Text_Caballo_[i]->setCursorPosition(0);
    Text_MontoBsf_[i]->setText(usada ? v.filas[i].monto : QString());
    Text_puesto_[i]->setText(usada && conPuesto ? v.filas[i].puesto : QString());
    // The usual fourteen rows always show; the extra ones only for a race that needs them.
    const bool visible = i < kFilasGrilla || usada;
    for (QLineEdit* e : {Text_NCaballo_[i], Text_Caballo_[i], Text_MontoBsf_[i], Text_puesto_[i]})
      e->setVisible(visible);
  }
}

void PaginaVenta::Combo_Carreras_Change() {
  const auto turno = guardia_.Entrar();
  try {
    estado_.configuracion = estado_.central.CargarConfiguracion();
    const Configuracion& k = estado_.configuracion;
    MostrarEstadoDia(Label_estado_, k.modificar, MomentoEstado::Carga);
    emit estadoLeido(k.modificar, MomentoEstado::Carga);
    PedidoMonitor p;
    p.fecha = k.fecha;
    // Uses the race as typed rather than the race on sale.
    p.carrera = Combo_Carreras_->currentText();
    p.grupo = estado_.sesion.grupo;
    p.moneda = consola_.moneda;
    p.etiquetaMoneda = consola_.etiquetaMoneda;
    const VentasCarrera v = VistaCarrera(estado_.central.Db(), p);
    // All games together: neither tables nor place conditions apply.
    MostrarFilas(v, false);
    Text_TotalBs_->setText(v.totalTexto);
  } catch (const ErrorBD&) {
    // A failed race view reconnects without a message, and the grid keeps what it showed.
    estado_.central.Conectar();
  }
}

void PaginaVenta::Command4_Click() {
  const auto turno = guardia_.Entrar();
  // The list gets its blank first line before the read, so after a database error it shows only
  // that line.
  list_resume_diario_->clear();
  list_resume_diario_->addItem(QString());
  try {
    estado_.configuracion = estado_.central.CargarConfiguracion();
    const QStringList lineas = ResumenDiario(estado_.central.Db(), estado_.configuracion.fecha, estado_.sesion.grupo,
                                             consola_.moneda, consola_.etiquetaMoneda);
    // ResumenDiario's first line is also empty; it is skipped because the blank line added above
    // already takes its place.
    list_resume_diario_->addItems(lineas.mid(1));
  } catch (const ErrorBD&) {
  }
}

void PaginaVenta::Pausar() {
  Fondo(Frame_Timer_, kRojo);
  Timer1_->stop();
}

void PaginaVenta::Reanudar() {
  Fondo(Frame_Timer_, kVerde);
  Timer1_->start();
}

// Called when the page is shown or hidden. Unlike Reanudar and Pausar, it leaves the indicator's
// colour as it is.
void PaginaVenta::ActivarRefresco(bool activo) {
  if (activo)
    Timer1_->start();
  else
    Timer1_->stop();
}

// Stops the timer without changing the indicator.
void PaginaVenta::Detener() {
  Timer1_->stop();
}

bool PaginaVenta::eventFilter(QObject* obj, QEvent* ev) {
  // Events of any other watched object are not consumed.
  if (obj != Frame_Timer_) return false;
  // A double-click arrives as press, release (a click: pause), double-click (resume), release.
  if (ev->type() == QEvent::MouseButtonPress) {
    ignorarSoltar_ = false;
    // A press only clears the flag; pausing waits for the release so that a double-click can be
    // told apart.
    return true;
  }
  if (ev->type() == QEvent::MouseButtonDblClick) {
    Reanudar();
    ignorarSoltar_ = true;
    return true;
  }
  if (ev->type() == QEvent::MouseButtonRelease) {
    // The release that follows a double-click only clears the flag, so it does not undo the
    // resume.
    if (ignorarSoltar_)
      ignorarSoltar_ = false;
    else
      Pausar();
    return true;
  }
  return false;
}

}  // namespace velmora
