/*
 * Builds and runs the customers' board window. Construir lays out a banner and state label, a
 * hidden notice frame, and three side-by-side frames (horses, TF, PT) whose grids split sixteen
 * rows evenly. Abrir moves the window full screen onto PantallaClientes and starts the timers.
 * Timer1 calls Cuadrar every five seconds, which reads the settings and the board and hands the
 * snapshot to Mostrar. Timer2 and Timer3 repaint the blinking colours every 150 ms, and
 * Timer_Activo checks the account and draws the banner rotation each minute. Resize events
 * recompute type sizes and move the RETIRADO marks, which float over the rows outside any layout.
 */
#include "display/Form_pantalla2.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Sql.h"
#include "core/Tablas.h"
#include "display/FuenteAzar.h"
#include "session/AccountCheck.h"
#include "session/AppState.h"

namespace velmora {
namespace {

const QColor kBlanco(0xFF, 0xFF, 0xFF);
const QColor kNegro(0x00, 0x00, 0x00);
const QColor kRojo(0xFF, 0x00, 0x00);
// The window's background while the customers' notice is up.
const QColor kAzulAviso(0x11, 0x3D, 0x73);
const QColor kAmarillo(0xFF, 0xFF, 0x00);

// Colours through the palette, not style sheets: the blinking texts change them several times
// a second and a style sheet would be parsed again each time.
void Pintar(QWidget* w, const QColor& texto, const QColor& fondo) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, texto);
  p.setColor(QPalette::Window, fondo);
  w->setPalette(p);
  // A child widget paints its palette's Window colour only while autofill is on, so without this
  // the background colour would not show.
  w->setAutoFillBackground(true);
}

void Letra(QWidget* w, int pixeles) {
  QFont f = w->font();
  // The floor of 8 px holds on tiny windows: a 100 px high window gives lines of about 4.5 px, and
  // 0.8 of that would be 3 px.
  f.setPixelSize(qMax(8, pixeles));
  f.setBold(true);
  w->setFont(f);
}

// Cells take the room the layout gives them: the type follows the screen, never the reverse.
QLabel* Celda(QWidget* padre, const QString& nombre, Qt::Alignment alineacion, const QString& texto = QString()) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(nombre);
  l->setAlignment(alineacion);
  // Ignored means a label's text size never pushes on the layout, so a long horse name cannot
  // widen its column or shift the rows.
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // Plain text, so a name read from the database that contains markup characters is shown as typed
  // rather than parsed as rich text.
  l->setTextFormat(Qt::PlainText);
  return l;
}

QFrame* Columna(QWidget* padre, const char* nombre, const QColor& fondo, const QColor& texto) {
  auto* f = new QFrame(padre);
  f->setObjectName(QString::fromLatin1(nombre));
  f->setFrameShape(QFrame::Box);
  f->setLineWidth(2);
  f->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  Pintar(f, texto, fondo);
  return f;
}

// Rows 1-16 share the height evenly in every column, after a heading and before a footer of
// one fixed height, so that a row lines up across the three frames.
QGridLayout* Rejilla(QFrame* f) {
  auto* g = new QGridLayout(f);
  g->setContentsMargins(6, 0, 6, 0);
  g->setHorizontalSpacing(8);
  g->setVerticalSpacing(0);
  // Row 0 holds the heading and row kFilasPantalla + 1 the footer; both keep stretch 0, so only
  // the sixteen data rows grow.
  for (int i = 1; i <= kFilasPantalla; ++i) g->setRowStretch(i, 1);
  return g;
}

}  // namespace

// Returns the first screen in Qt's list that is not principal. With a single screen it returns
// principal, and with no screen at all it can return null, which Abrir checks.
QScreen* PantallaClientes(QScreen* principal) {
  if (!principal) principal = QGuiApplication::primaryScreen();
  const QList<QScreen*> pantallas = QGuiApplication::screens();
  for (QScreen* p : pantallas)
    if (p != principal) return p;
  return principal;
}

Form_pantalla2::Form_pantalla2(AppState& estado, QWidget* parent, std::shared_ptr<FuenteAzar> azar)
    : QWidget(parent, Qt::Window), estado_(estado), azar_(azar ? std::move(azar) : std::make_shared<FuenteAzar>()) {
  setObjectName(QStringLiteral("Form_pantalla2"));
  setWindowTitle(kTituloPantalla);
  Construir();
}

Form_pantalla2::~Form_pantalla2() = default;

void Form_pantalla2::Construir() {
  Pintar(this, kNegro, kBlanco);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(10, 10, 10, 10);
  raiz->setSpacing(8);

  auto* cabecera = new QHBoxLayout;
  cabecera->setSpacing(8);
  Label_Barner_ = Celda(this, QStringLiteral("Label_Barner"), Qt::AlignCenter);
  Label_Barner_->setAutoFillBackground(true);
  Label_Barner_->installEventFilter(this);
  Label_estado_ = Celda(this, QStringLiteral("Label_estado"), Qt::AlignCenter);
  // White on white keeps the state label invisible until Mostrar learns whether sales are closed.
  Pintar(Label_estado_, kBlanco, kBlanco);
  // The banner takes three parts of the heading's width and the state label one.
  cabecera->addWidget(Label_Barner_, 3);
  cabecera->addWidget(Label_estado_, 1);
  raiz->addLayout(cabecera);

  Frame_Mensaje_ = new QFrame(this);
  Frame_Mensaje_->setObjectName(QStringLiteral("Frame_Mensaje"));
  Frame_Mensaje_->setFrameShape(QFrame::Box);
  Frame_Mensaje_->setLineWidth(3);
  Pintar(Frame_Mensaje_, kAmarillo, kAzulAviso);
  auto* capaMensaje = new QVBoxLayout(Frame_Mensaje_);
  Text1_ = Celda(Frame_Mensaje_, QStringLiteral("Text1"), Qt::AlignCenter, kTextoAtencion);
  Text_Mensaje_ = Celda(Frame_Mensaje_, QStringLiteral("Text_Mensaje"), Qt::AlignCenter);
  Text_Mensaje_->setWordWrap(true);
  Pintar(Text_Mensaje_, kBlanco, kAzulAviso);
  capaMensaje->setContentsMargins(8, 4, 8, 4);
  capaMensaje->setSpacing(0);
  capaMensaje->addWidget(Text1_);
  capaMensaje->addWidget(Text_Mensaje_, 1);
  Frame_Mensaje_->hide();
  raiz->addWidget(Frame_Mensaje_, 0);

  tablero_ = new QWidget(this);
  tablero_->setObjectName(QStringLiteral("tablero"));
  tablero_->installEventFilter(this);
  auto* columnas = new QHBoxLayout(tablero_);
  columnas->setContentsMargins(0, 0, 0, 0);
  columnas->setSpacing(6);
  // Painted with currency 1's colour here only as a start; Cargar repaints it for the currency the
  // board opens in.
  Frame_CAB_ = Columna(tablero_, "Frame_CAB", ColorMoneda(1), kBlanco);
  Frame_TF_ = Columna(tablero_, "Frame_TF", kBlanco, kNegro);
  Frame_PT_ = Columna(tablero_, "Frame_PT", kBlanco, kNegro);
  // The horses' column gets three parts of the width, TF and PT one each.
  columnas->addWidget(Frame_CAB_, 3);
  columnas->addWidget(Frame_TF_, 1);
  columnas->addWidget(Frame_PT_, 1);
  raiz->addWidget(tablero_, 1);
  for (QFrame* f : {Frame_CAB_, Frame_TF_, Frame_PT_}) f->installEventFilter(this);

  QGridLayout* cab = Rejilla(Frame_CAB_);
  // Column 1 (the names) takes all spare width; column 0 (the numbers) gets a fixed width from
  // AjustarFilas.
  cab->setColumnStretch(1, 1);
  Label_Carrera_ = Celda(Frame_CAB_, QStringLiteral("Label_Carrera"), Qt::AlignLeft | Qt::AlignVCenter);
  Label_m_ = Celda(Frame_CAB_, QStringLiteral("Label_m"), Qt::AlignLeft | Qt::AlignVCenter);
  // The race heading in row 0 and the currency name in the footer row both span the number and
  // name columns.
  cab->addWidget(Label_Carrera_, 0, 0, 1, 2);
  cab->addWidget(Label_m_, kFilasPantalla + 1, 0, 1, 2);

  QGridLayout* tf = Rejilla(Frame_TF_);
  Label_TF_ = Celda(Frame_TF_, QStringLiteral("Label_TF"), Qt::AlignCenter, QStringLiteral("TF"));
  Label_TF_->setAutoFillBackground(true);
  Text_Total2_ = Celda(Frame_TF_, QStringLiteral("Text_Total2"), Qt::AlignRight | Qt::AlignVCenter);
  tf->addWidget(Label_TF_, 0, 0);
  tf->addWidget(Text_Total2_, kFilasPantalla + 1, 0);

  QGridLayout* pt = Rejilla(Frame_PT_);
  Label_PT_ = Celda(Frame_PT_, QStringLiteral("Label_PT"), Qt::AlignCenter, QStringLiteral("PT"));
  Label_PT_->setAutoFillBackground(true);
  pt->addWidget(Label_PT_, 0, 0);
  // An empty footer keeps the PT rows level with the others.
  piePT_ = Celda(Frame_PT_, QString(), Qt::AlignCenter);
  pt->addWidget(piePT_, kFilasPantalla + 1, 0);

  for (int i = 0; i < kFilasPantalla; ++i) {
    // Grid row i + 1 because grid row 0 is the heading.
    const int fila = i + 1;
    numero_[i] = Celda(Frame_CAB_, QStringLiteral("Label_numero_%1").arg(i), Qt::AlignRight | Qt::AlignVCenter);
    Label_caballos_[i] = Celda(Frame_CAB_, QStringLiteral("Label_caballos_%1").arg(i), Qt::AlignLeft | Qt::AlignVCenter);
    cab->addWidget(numero_[i], fila, 0);
    cab->addWidget(Label_caballos_[i], fila, 1);
    Text_TF_[i] = Celda(Frame_TF_, QStringLiteral("Text_TF_%1").arg(i), Qt::AlignRight | Qt::AlignVCenter);
    tf->addWidget(Text_TF_[i], fila, 0);
    Text_PT_[i] = Celda(Frame_PT_, QStringLiteral("Text_PT_%1").arg(i), Qt::AlignCenter);
    pt->addWidget(Text_PT_[i], fila, 0);
    // The row key and the withdrawn flag are the board's own bookkeeping, not for customers.
    Text_IdCaballo_[i] = Celda(Frame_CAB_, QStringLiteral("Text_IdCaballo_%1").arg(i), Qt::AlignLeft);
    Text_IdCaballo_[i]->hide();
    Text_retirado_[i] = Celda(Frame_CAB_, QStringLiteral("Text_retirado_%1").arg(i), Qt::AlignLeft, QStringLiteral("0"));
    Text_retirado_[i]->hide();
    // The mark is a child of tablero_, not of a frame, so one label can stretch across all three
    // frames. ColocarMarcas positions it by hand.
    Text_ETI_RET_[i] = Celda(tablero_, QStringLiteral("Text_ETI_RET_%1").arg(i), Qt::AlignCenter, kTextoRetirado);
    Pintar(Text_ETI_RET_[i], kBlanco, kRojo);
    Text_ETI_RET_[i]->hide();
  }
  // The headings, footers and numbers keep the height or width AjustarLetras gives them: a grid
  // row of Ignored items only would shrink to nothing.
  for (QLabel* l : {Label_Barner_, Label_estado_, Text1_, Label_Carrera_, Label_TF_, Label_PT_, Label_m_, Text_Total2_, piePT_})
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // The numbers' width is fixed later by AjustarFilas from the type size it picks.
  for (QLabel* l : numero_) l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);

  // Every timer is created stopped. Abrir starts all but Timer2, which Mostrar runs only while the
  // notice is up.
  auto reloj = [this](const char* nombre, int ms, void (Form_pantalla2::*tic)()) {
    auto* t = new QTimer(this);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setInterval(ms);
    connect(t, &QTimer::timeout, this, tic);
    return t;
  };
  Timer1_ = reloj("Timer1", 5000, &Form_pantalla2::Timer1_Timer);
  Timer2_ = reloj("Timer2", 150, &Form_pantalla2::Timer2_Timer);
  Timer3_ = reloj("Timer3", 150, &Form_pantalla2::Timer3_Timer);
  Timer_Activo_ = reloj("Timer_Activo", 60000, &Form_pantalla2::Timer_Activo_Timer);
}

void Form_pantalla2::Abrir(QScreen* principal) {
  const auto turno = guardia_.Entrar();
  if (QScreen* destino = PantallaClientes(principal)) {
    setScreen(destino);
    // The geometry is set before showFullScreen, so full screen applies to the chosen screen
    // rather than wherever the window first appeared.
    setGeometry(destino->geometry());
  }
  // The board is loaded before it is shown, so the first frame customers see already carries data.
  // The timers start after that.
  Cargar();
  showFullScreen();
  Timer1_->start();
  Timer3_->start();
  Timer_Activo_->start();
}

void Form_pantalla2::Cargar() {
  // The currency is taken once. A later change of estado_.moneda_activa does not reach an open
  // board.
  moneda_ = estado_.moneda_activa;
  Label_Barner_->setText(estado_.configuracion.juego);
  EncajarBanner();
  // Hiding a frame also changes where ColocarMarcas ends each mark: at the last column still
  // shown.
  Frame_PT_->setVisible(estado_.sesion.mostrar_pt != 0);
  Frame_TF_->setVisible(estado_.sesion.mostrar_tf != 0);
  // Light green is read in black, the darker green in white.
  const QColor fondo = ColorMoneda(moneda_);
  // The text is black when the background is lighter than 100 and white otherwise.
  Pintar(Frame_CAB_, fondo.lightness() > 100 ? kNegro : kBlanco, fondo);
  Cuadrar();
  try {
    // If LeerMonedas throws, Label_m_ keeps its previous text, which is empty on the first load.
    Label_m_->setText(NombreMoneda(LeerMonedas(estado_.central.Db()), moneda_));
  } catch (const ErrorBD&) {
    // The board goes on without the currency's name.
  }
}

void Form_pantalla2::Cuadrar() {
  const auto turno = guardia_.Entrar();
  try {
    // The fresh snapshot is stored before LeerTablero runs, so a failed board read still leaves
    // estado_.configuracion updated. A failed settings read changes nothing.
    estado_.configuracion = ConfiguracionSinAvisos(estado_.central);
    Mostrar(LeerTablero(estado_.central.Db(), estado_.configuracion, estado_.sesion, moneda_));
  } catch (const ErrorBD&) {
    // The customers see the board as it was; the next tick reads again.
  }
}

void Form_pantalla2::Mostrar(const TableroPantalla& t) {
  Label_Carrera_->setText(t.carrera);
  if (t.aviso) {
    Text_Mensaje_->setText(*t.aviso);
    Frame_Mensaje_->show();
    Pintar(this, kNegro, kAzulAviso);
    // Starting a running QTimer restarts it, so the check keeps the blinking steady across each
    // five-second refresh.
    if (!Timer2_->isActive()) Timer2_->start();
  } else {
    Frame_Mensaje_->hide();
    Timer2_->stop();
    Pintar(this, kNegro, kBlanco);
  }
  // Open sales show a blank white state label; closed sales show CERRADO in white on red.
  if (t.abierta) {
    Label_estado_->clear();
    Pintar(Label_estado_, kBlanco, kBlanco);
  } else {
    Label_estado_->setText(kTextoCerrado);
    Pintar(Label_estado_, kBlanco, kRojo);
  }

  // Every row is cleared first, so a race with 12 horses shown after one with 14 leaves rows 13
  // and 14 empty instead of showing the old horses.
  Limpiar();
  // The bound on kFilasPantalla keeps the index inside the sixteen-slot arrays whatever size the
  // list has.
  for (int i = 0; i < t.filas.size() && i < kFilasPantalla; ++i) {
    const FilaPantalla& f = t.filas[i];
    // The number shown is the row's position counted from 1, not the horse's key.
    numero_[i]->setText(QString::number(i + 1));
    Text_IdCaballo_[i]->setText(f.idCaballo);
    Label_caballos_[i]->setText(f.caballo);
    PonerRetirado(i, f.retirado);
    Text_TF_[i]->setText(f.tf);
    Text_PT_[i]->setText(f.pt);
  }
  Text_Total2_->setText(t.total);
  // Runs after the rows are filled, because PonerRetirado has just shown or hidden marks that may
  // not be placed yet.
  ColocarMarcas();
}

void Form_pantalla2::Limpiar() {
  for (int i = 0; i < kFilasPantalla; ++i) {
    numero_[i]->clear();
    Text_IdCaballo_[i]->clear();
    Label_caballos_[i]->clear();
    Text_TF_[i]->clear();
    Text_PT_[i]->clear();
    PonerRetirado(i, QString());
  }
}

void Form_pantalla2::PonerRetirado(int n, const QString& valor) {
  bool esNumero = false;
  // Parsed as a number, so "1", " 1 " and "1.0" all mark the horse, while "", "0", "2" and "true"
  // do not.
  const double v = valor.trimmed().toDouble(&esNumero);
  if (esNumero && v == 1) {
    Text_retirado_[n]->setText(valor);
    Text_ETI_RET_[n]->show();
    // Raising puts the mark above its sibling frames inside tablero_, so it covers the row instead
    // of sitting behind it.
    Text_ETI_RET_[n]->raise();
  } else {
    Text_retirado_[n]->setText(QStringLiteral("0"));
    Text_ETI_RET_[n]->hide();
  }
}

// The mark covers the row from the horse's name to the last column on show.
void Form_pantalla2::ColocarMarcas() {
  if (!Text_ETI_RET_[kFilasPantalla - 1]) return;  // still being built
  for (int i = 0; i < kFilasPantalla; ++i) {
    // isVisibleTo checks for an explicit hide, so the choice is right even before the window
    // itself is shown.
    QLabel* ultima = Frame_PT_->isVisibleTo(this) ? Text_PT_[i]
                     : Frame_TF_->isVisibleTo(this) ? Text_TF_[i]
                                                    : Label_caballos_[i];
    const QPoint desde = Label_caballos_[i]->mapTo(tablero_, QPoint(0, 0));
    // Both corners are mapped into tablero_ coordinates, the mark's parent. A QRect built from two
    // corners includes the bottom-right pixel, hence width - 1 and height - 1.
    const QPoint hasta = ultima->mapTo(tablero_, QPoint(ultima->width() - 1, ultima->height() - 1));
    // Trimmed by one pixel at the top and bottom so marks on adjacent rows do not touch.
    Text_ETI_RET_[i]->setGeometry(QRect(desde, hasta).adjusted(0, 1, 0, -1));
  }
}

void Form_pantalla2::AjustarLetras() {
  // Sixteen rows with the banner, the headings and the footer: about 22 lines of the screen.
  const double linea = height() / 22.0;
  // Kept in a member so EncajarBanner restarts from this size whenever the banner's text or width
  // changes.
  letraBanner_ = static_cast<int>(linea * 1.1);
  EncajarBanner();
  Letra(Label_estado_, static_cast<int>(linea * 1.1));
  // Fixed heights give these Ignored labels a real height; without them their grid and box rows
  // would collapse.
  Label_Barner_->setFixedHeight(static_cast<int>(linea * 1.8));
  Label_estado_->setFixedHeight(static_cast<int>(linea * 1.8));
  Letra(Text1_, static_cast<int>(linea * 0.9));
  Text1_->setFixedHeight(static_cast<int>(linea * 1.3));
  Letra(Text_Mensaje_, static_cast<int>(linea * 1.0));
  Frame_Mensaje_->setFixedHeight(static_cast<int>(linea * 4.6));
  for (QLabel* l : {Label_Carrera_, Label_TF_, Label_PT_, Label_m_, Text_Total2_, piePT_}) {
    Letra(l, static_cast<int>(linea * 0.8));
    l->setFixedHeight(static_cast<int>(linea * 1.2));
  }
}

// The rows' type follows the rows' height, which the notice takes from when it is up.
void Form_pantalla2::AjustarFilas() {
  // setFixedHeight also set each label's maximum height, so this sum is the height AjustarLetras
  // gave the heading and the footer.
  const int rotulos = Label_Carrera_->maximumHeight() + Label_m_->maximumHeight();
  const int alto = (Frame_CAB_->contentsRect().height() - rotulos) / kFilasPantalla;
  // For example, a 900 px content height with 116 px of headings leaves (900 − 116) / 16 = 49 px
  // per row, and type of 35 px.
  const int letra = static_cast<int>(alto * 0.72);
  for (int i = 0; i < kFilasPantalla; ++i) {
    for (QLabel* l : {numero_[i], Label_caballos_[i], Text_TF_[i], Text_PT_[i], Text_ETI_RET_[i]}) Letra(l, letra);
  }
  // Sized for "16", the widest row number, plus 8 px of room.
  const int anchoNumero = QFontMetrics(numero_[0]->font()).horizontalAdvance(QStringLiteral("16")) + 8;
  for (QLabel* l : numero_) l->setFixedWidth(anchoNumero);
  // The names move with the numbers' new width now, and the marks with them.
  Frame_CAB_->layout()->activate();
  ColocarMarcas();
}

// The banner's text in the largest type that fits its width, up to the size of the screen's lines.
void Form_pantalla2::EncajarBanner() {
  QFont f = Label_Barner_->font();
  f.setBold(true);
  f.setPixelSize(qMax(10, letraBanner_));
  // The width excludes 16 px of margin. Before the window is laid out the width can be small, so
  // the event filter fits the text again on each resize.
  const int ancho = Label_Barner_->width() - 16;
  // Shrinks the font one pixel at a time until the text fits, but never below 10 px.
  while (f.pixelSize() > 10 && QFontMetrics(f).horizontalAdvance(Label_Barner_->text()) > ancho)
    f.setPixelSize(f.pixelSize() - 1);
  Label_Barner_->setFont(f);
}

void Form_pantalla2::Timer1_Timer() {
  const auto turno = guardia_.Tic();
  if (!turno) return;
  Cuadrar();
}

void Form_pantalla2::Timer2_Timer() {
  const auto turno = guardia_.Tic();
  if (!turno) return;
  // Only the text colour blinks, with a colour chosen to read on the notice blue; the background
  // stays that blue.
  Pintar(Text1_, ColorAzarSobre(*azar_, kAzulAviso), kAzulAviso);
}

void Form_pantalla2::Timer3_Timer() {
  const auto turno = guardia_.Tic();
  if (!turno) return;
  const ColoresRotulo banner = ParAzar(*azar_);
  Pintar(Label_Barner_, banner.texto, banner.fondo);
  const ColoresRotulo fijo = RotuloFijo(rotacion_);
  // Only the heading named by the current rotation blinks. With kRotaNinguno neither does, and
  // both take RotuloFijo's colours.
  QLabel* parpadea = rotacion_ == kRotaTablaFija ? Label_TF_ : rotacion_ == kRotaLosPuestos ? Label_PT_ : nullptr;
  for (QLabel* rotulo : {Label_TF_, Label_PT_}) {
    if (rotulo == parpadea) {
      const ColoresRotulo par = ParAzar(*azar_);
      Pintar(rotulo, par.texto, par.fondo);
    } else {
      Pintar(rotulo, fijo.texto, fijo.fondo);
    }
  }
}

void Form_pantalla2::Timer_Activo_Timer() {
  const auto turno = guardia_.Tic();
  if (!turno) return;
  std::optional<Mensaje> fin;
  try {
    // If the check throws, fin stays empty and the minute goes on to the rotation as usual.
    fin = RevisarCuenta(estado_.central.Db(), estado_.sesion.usuario);
  } catch (const ErrorBD&) {
    // Unknown this minute; the refresh reconnects and the next minute asks again.
  }
  if (fin) {
    // All timers stop before the notice and the shutdown, so no further tick reaches the board.
    for (QTimer* t : {Timer1_, Timer2_, Timer3_, Timer_Activo_}) t->stop();
    estado_.prompter.Aviso(*fin);
    estado_.TerminarPrograma();
    return;
  }
  // Timer3 reads rotacion_ every 150 ms, so the blinking heading changes at its next tick.
  rotacion_ = RotacionAzar(*azar_);
  if (const std::optional<QString> texto = TextoRotacion(rotacion_, estado_.sesion)) {
    Label_Barner_->setText(*texto);
    EncajarBanner();
  }
}

void Form_pantalla2::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

void Form_pantalla2::closeEvent(QCloseEvent* e) {
  // Timers stop on every close event. cerrando_ makes sure cerrado is emitted only once, even if
  // close events repeat.
  for (QTimer* t : {Timer1_, Timer2_, Timer3_, Timer_Activo_}) t->stop();
  if (!cerrando_) {
    cerrando_ = true;
    emit cerrado();
  }
  QWidget::closeEvent(e);
}

void Form_pantalla2::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  AjustarLetras();
}

bool Form_pantalla2::eventFilter(QObject* obj, QEvent* ev) {
  const QEvent::Type tipo = ev->type();
  if (obj == Label_Barner_ && tipo == QEvent::Resize) EncajarBanner();
  if (obj == Frame_CAB_ && tipo == QEvent::Resize) AjustarFilas();
  // Moving, showing or hiding any of the frames moves the rows, so the marks are placed again.
  if (tipo == QEvent::Resize || tipo == QEvent::Move || tipo == QEvent::Show || tipo == QEvent::Hide)
    if (obj == tablero_ || obj == Frame_CAB_ || obj == Frame_TF_ || obj == Frame_PT_) ColocarMarcas();
  // The base call gets every event, so this filter only watches and never consumes.
  return QWidget::eventFilter(obj, ev);
}

}  // namespace velmora
