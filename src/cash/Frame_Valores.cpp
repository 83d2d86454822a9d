/*
 * Builds a value board meant to be read across the counter: a race caption, rows of horse number,
 * name and value split into two columns, and a total. Abrir places and shows the board, starts a
 * timer and fills it at once. Each tick refills the board when the guard grants a turn. Every fill
 * goes through Refrescar, which reloads the settings, sets the race caption, clears every row, and
 * writes rows from ValoresTabla or ValoresPuestos depending on the game. The total row is shown
 * only for games other than Los Puestos, and only Abrir decides this. Read errors are swallowed
 * until the next tick.
 */
#include "cash/Frame_Valores.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "core/Centering.h"
#include "core/Codes.h"
#include "core/GuardiaVentana.h"
#include "core/Sql.h"
#include "session/AppState.h"

namespace velmora {
namespace {

// The design geometry, in twips of the ticket window.
constexpr int kIzquierda = 1680, kArriba = 720, kAncho = 7815, kAlto = 5535;
// Two columns of horses, as a tote board reads: 1 to 8 on the left, 9 to 16 on the right.
constexpr int kFilasPorColumna = kFilasPanel / 2;

// Read across the counter: large bold type, black on white, no box borders.
const QString kEstilo = QStringLiteral(
    "#Frame_Valores { background-color: #FFFFFF; border: 2px solid #000000; }"
    "#Frame_Valores QLineEdit { color: #000000; background-color: #FFFFFF; border: none; }"
    "#Frame_Valores QLineEdit[numero=\"true\"] { background-color: #E0E0E0; }"
    "#Frame_Valores QLabel { color: #000000; }"
    "#Frame_Valores #Text_Total_Dinm { border: 1px solid #000000; }");

// The widget's own font, bold, at a fractional point size.
QFont Letra(const QWidget* w, double puntos) {
  QFont f = w->font();
  f.setPointSizeF(puntos);
  f.setBold(true);
  return f;
}

// Boxes are read-only and never take focus, so the board cannot capture keys meant for the ticket
// window; the vertical Expanding policy makes the rows share the board's height.
QLineEdit* Caja(const QString& nombre, QWidget* padre, double puntos, Qt::Alignment alineacion) {
  auto* e = new QLineEdit(padre);
  e->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  e->setObjectName(nombre);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setFont(Letra(e, puntos));
  e->setAlignment(alineacion);
  return e;
}

// The names share their row with the number and the value; a long one (or the withdrawn
// text) takes a smaller type rather than lose its end.
constexpr double kLetraNombre = 11, kLetraNombreMinima = 7;

// Starts from kLetraNombre on every call, so a short name after a long one regains full size. It
// then shrinks by 0.5 pt until the text fits or the size reaches kLetraNombreMinima: at most 8
// steps, from 11 down to 7, after which the text may still overflow.
void Encajar(QLineEdit* e) {
  QFont f = e->font();
  f.setPointSizeF(kLetraNombre);
  const int ancho = e->contentsRect().width() - 6;  // the box's own text margins
  while (f.pointSizeF() > kLetraNombreMinima && QFontMetrics(f).horizontalAdvance(e->text()) > ancho)
    f.setPointSizeF(f.pointSizeF() - 0.5);
  e->setFont(f);
  // Puts the cursor back at the start, so a name that still overflows shows its beginning.
  e->setCursorPosition(0);
}

}  // namespace

Frame_Valores::Frame_Valores(AppState& estado, GuardiaVentana& guardia, std::function<int()> juegoActivo,
                             QWidget* parent)
    : QFrame(parent), estado_(estado), guardia_(guardia), juegoActivo_(std::move(juegoActivo)) {
  setObjectName(QStringLiteral("Frame_Valores"));
  Construir();
  hide();
}

void Frame_Valores::Construir() {
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  setStyleSheet(kEstilo);
  const int dpi = logicalDpiX();
  // Only the size is set here; Abrir gives the position on each opening.
  resize(TwipsAPixeles(kAncho, dpi), TwipsAPixeles(kAlto, dpi));

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(4, 2, 4, 4);
  raiz->setSpacing(2);

  auto* cabecera = new QHBoxLayout;
  Label_Carrera_ = new QLabel(this);
  Label_Carrera_->setObjectName(QStringLiteral("Label_Carrera"));
  Label_Carrera_->setFont(Letra(Label_Carrera_, 15));
  // A label used as a button: eventFilter closes the board when a click on it is released.
  Image1_ = new QLabel(QStringLiteral("✕ CERRAR"), this);
  Image1_->setObjectName(QStringLiteral("Image1"));
  Image1_->setFont(Letra(Image1_, 9));
  Image1_->setCursor(Qt::PointingHandCursor);
  Image1_->installEventFilter(this);
  cabecera->addWidget(Label_Carrera_);
  cabecera->addStretch();
  cabecera->addWidget(Image1_);
  raiz->addLayout(cabecera);

  auto* columnas = new QHBoxLayout;
  columnas->setSpacing(4);
  QGridLayout* columna = nullptr;
  for (int i = 0; i < kFilasPanel; ++i) {
    // A new grid column starts each time i is a multiple of kFilasPorColumna; with 8 rows per
    // column, i = 9 lands in row 1 of the second grid.
    if (i % kFilasPorColumna == 0) {
      columna = new QGridLayout;
      columna->setHorizontalSpacing(2);
      columna->setVerticalSpacing(2);
      columna->setColumnStretch(1, 1);
      columnas->addLayout(columna, 1);
    }
    Text_NCaballo_[i] = Caja(QStringLiteral("Text_NCaballo_%1").arg(i), this, 16, Qt::AlignCenter);
    // This property selects the stylesheet rule that gives number boxes their grey background.
    Text_NCaballo_[i]->setProperty("numero", true);
    Text_NCaballo_[i]->setFixedWidth(36);
    Text_Caballo_[i] =
        Caja(QStringLiteral("Text_Caballo_%1").arg(i), this, kLetraNombre, Qt::AlignLeft | Qt::AlignVCenter);
    // A zero minimum lets the name column give up width; Encajar then shrinks the text instead.
    Text_Caballo_[i]->setMinimumWidth(0);
    Text_Valor_[i] = Caja(QStringLiteral("Text_Valor_%1").arg(i), this, 15, Qt::AlignRight | Qt::AlignVCenter);
    Text_Valor_[i]->setFixedWidth(82);
    const int fila = i % kFilasPorColumna;
    columna->addWidget(Text_NCaballo_[i], fila, 0);
    columna->addWidget(Text_Caballo_[i], fila, 1);
    columna->addWidget(Text_Valor_[i], fila, 2);
  }
  raiz->addLayout(columnas, 1);

  auto* pie = new QHBoxLayout;
  rotuloTotal_ = new QLabel(QStringLiteral("TOTAL"), this);
  rotuloTotal_->setFont(Letra(rotuloTotal_, 15));
  Text_Total_Dinm_ = Caja(QStringLiteral("Text_Total_Dinm"), this, 15, Qt::AlignRight | Qt::AlignVCenter);
  Text_Total_Dinm_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  Text_Total_Dinm_->setFixedWidth(150);
  pie->addStretch();
  pie->addWidget(rotuloTotal_);
  pie->addWidget(Text_Total_Dinm_);
  raiz->addLayout(pie);

  Timer_Dinamicas_ = new QTimer(this);
  Timer_Dinamicas_->setObjectName(QStringLiteral("Timer_Dinamicas"));
  // Refreshes every 5000 ms, from the moment Abrir starts the timer until Cerrar stops it.
  Timer_Dinamicas_->setInterval(5000);
  connect(Timer_Dinamicas_, &QTimer::timeout, this, &Frame_Valores::Timer_Dinamicas_Timer);
}

void Frame_Valores::Abrir() {
  const auto turno = guardia_.Entrar();
  const int dpi = logicalDpiX();
  setGeometry(TwipsAPixeles(kIzquierda, dpi), TwipsAPixeles(kArriba, dpi), TwipsAPixeles(kAncho, dpi),
              TwipsAPixeles(kAlto, dpi));
  raise();
  show();
  // The timer starts before the first fill, which runs immediately instead of waiting a full
  // interval.
  Timer_Dinamicas_->start();
  const bool puestos = juegoActivo_() == kLosPuestos;
  if (puestos)
    CuadrarPT();
  else
    Cuadrar();
  // Set only on opening, so changing the game while the board is open keeps the total's visibility
  // as it was.
  MostrarTotal(!puestos);
}

void Frame_Valores::Cerrar() {
  hide();
  Timer_Dinamicas_->stop();
}

void Frame_Valores::Timer_Dinamicas_Timer() {
  const auto turno = guardia_.Tic();
  // Without a turn the tick does nothing; the next one tries again.
  if (!turno) return;
  if (juegoActivo_() == kLosPuestos)
    CuadrarPT();
  else
    Cuadrar();
}

void Frame_Valores::Cuadrar() {
  Refrescar([this](const Configuracion& k) {
    // The game is read inside the lambda, so each refresh uses the game selected at that moment.
    return ValoresTabla(estado_.central.Db(), k, juegoActivo_(), estado_.moneda_activa);
  });
}

void Frame_Valores::CuadrarPT() {
  Refrescar([this](const Configuracion& k) { return ValoresPuestos(estado_.central.Db(), k, estado_.moneda_activa); });
}

void Frame_Valores::Refrescar(const std::function<PanelValores(const Configuracion&)>& leer) {
  // A reconnection box shown from here keeps the window's timers out like any other box.
  const auto turno = guardia_.Entrar();
  try {
    // A failure here changes nothing on the board; a failure after Limpiar_Dinamicas leaves the
    // rows cleared.
    estado_.configuracion = estado_.central.CargarConfiguracion();
    Label_Carrera_->setText(TextoCarreraPanel(estado_.configuracion));
    // Every row is cleared before writing, so rows beyond the new reading stay blank.
    Limpiar_Dinamicas();
    const PanelValores p = leer(estado_.configuracion);
    // Readings with more rows than the board has are cut at kFilasPanel.
    for (int i = 0; i < p.filas.size() && i < kFilasPanel; ++i) {
      Text_NCaballo_[i]->setText(QString::number(i + 1));  // only rows with a horse are numbered
      Text_Caballo_[i]->setText(p.filas[i].caballo);
      Encajar(Text_Caballo_[i]);
      Text_Valor_[i]->setText(p.filas[i].valor);
    }
    // Limpiar_Dinamicas never touches the total, so a reading without one leaves the previous
    // total on screen.
    if (p.total) Text_Total_Dinm_->setText(*p.total);
  } catch (const ErrorBD&) {
    // The customer sees no error; the next tick reads again.
  }
}

void Frame_Valores::Limpiar_Dinamicas() {
  for (int i = 0; i < kFilasPanel; ++i) {
    Text_NCaballo_[i]->clear();
    Text_Caballo_[i]->clear();
    Text_Valor_[i]->clear();
  }
}

void Frame_Valores::MostrarTotal(bool visible) {
  Text_Total_Dinm_->setVisible(visible);
  rotuloTotal_->setVisible(visible);
}

bool Frame_Valores::eventFilter(QObject* obj, QEvent* ev) {
  // Releasing the mouse on the label closes the board, which also stops its timer.
  if (obj == Image1_ && ev->type() == QEvent::MouseButtonRelease) Cerrar();
  return QFrame::eventFilter(obj, ev);
}

}  // namespace velmora
