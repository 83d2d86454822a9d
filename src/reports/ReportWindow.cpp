/*
 * Base of the report windows. The constructor builds the criteria grid, the optional game box and
 * two currency labels, the run, print and close buttons, and the results grid. A subclass adds its
 * date pickers with Fecha, then calls Cargar, and implements Procesar and Imprimir. A run stores
 * its rows through GuardarFilas, which replaces the local table under a CerrojoReporte and keeps a
 * copy; MostrarPropio writes that copy back under the same hold before it opens the viewer. The
 * chosen currency is kept per window in moneda_ and shared in estado_.moneda_activa, and each
 * label click sets both.
 */
#include "reports/ReportWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Centering.h"
#include "core/Codes.h"
#include "core/Formats.h"
#include "core/LocalDb.h"
#include "core/Prompter.h"
#include "core/Sql.h"
#include "core/Tablas.h"
#include "reports/CriteriaWidgets.h"
#include "session/AppState.h"

namespace velmora {

VentanaReporte::VentanaReporte(AppState& estado, const Forma& forma, QWidget* parent)
    : QWidget(parent), estado_(estado) {
  setObjectName(forma.nombre);
  setWindowTitle(forma.titulo);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* raiz = new QVBoxLayout(this);
  auto* fila = new QHBoxLayout;
  criterios_ = new QGridLayout;
  fila->addLayout(criterios_);

  // Without this part Combo_SelJuego_, Frame_Moneda_ and both labels stay null; Cargar then stops
  // after the dates, and eventFilter skips them.
  if (forma.juegoYMoneda) {
    Combo_SelJuego_ = Caja(QStringLiteral("Combo_SelJuego"), this);
    Combo_SelJuego_->setMinimumContentsLength(16);
    ListaAlEnfocar(Combo_SelJuego_, [this] { return ListaJuegos(juegos_); });
    // A second filter on the same box: the list is rebuilt by the one above.
    Combo_SelJuego_->installEventFilter(this);
    if (Combo_SelJuego_->lineEdit()) Combo_SelJuego_->lineEdit()->installEventFilter(this);
    // Column 10 keeps the game box to the right of the date pickers, which Fecha places from
    // column 0 upward.
    criterios_->addWidget(new QLabel(forma.rotuloJuego, this), 0, 10);
    criterios_->addWidget(Combo_SelJuego_, 1, 10);

    Frame_Moneda_ = Nombrado(new QFrame(this), QStringLiteral("Frame_Moneda"));
    auto* monedas = new QHBoxLayout(Frame_Moneda_);
    monedas->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
      // Each label has the window as its event filter, and a mouse release on a label is what
      // selects its currency.
      Label_Moneda_[i] = Nombrado(new QLabel(Frame_Moneda_), QStringLiteral("Label_Moneda_%1").arg(i));
      Label_Moneda_[i]->setAlignment(Qt::AlignCenter);
      Label_Moneda_[i]->setMinimumSize(70, 28);
      Label_Moneda_[i]->setFrameShape(QFrame::Box);
      Label_Moneda_[i]->setCursor(Qt::PointingHandCursor);
      Label_Moneda_[i]->installEventFilter(this);
      monedas->addWidget(Label_Moneda_[i]);
    }
    fila->addWidget(Frame_Moneda_, 0, Qt::AlignBottom);
  }

  procesar_ = Nombrado(new QPushButton(forma.textoProcesar, this), forma.nombreProcesar);
  boton_Impresion_ = Nombrado(new QPushButton(QStringLiteral("Imprimir"), this), QStringLiteral("boton_Impresion"));
  Command1_ = Nombrado(new QPushButton(QStringLiteral("Cerrar"), this), QStringLiteral("Command1"));
  // Nothing to print until a run finds rows.
  boton_Impresion_->hide();
  for (QPushButton* b : {procesar_, boton_Impresion_, Command1_}) fila->addWidget(b, 0, Qt::AlignBottom);
  fila->addStretch();
  raiz->addLayout(fila);

  Tabla_Resultados_ = Nombrado(new QTableWidget(this), QStringLiteral("Tabla_Resultados"));
  Tabla_Resultados_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tabla_Resultados_->setSelectionBehavior(QAbstractItemView::SelectRows);
  Tabla_Resultados_->verticalHeader()->hide();
  Tabla_Resultados_->horizontalHeader()->setStretchLastSection(true);
  raiz->addWidget(Tabla_Resultados_, 1);
  resize(760, 420);

  connect(procesar_, &QPushButton::clicked, this, [this] { Procesar(); });
  connect(boton_Impresion_, &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(Command1_, &QPushButton::clicked, this, &VentanaReporte::Cerrar);
}

VentanaReporte::~VentanaReporte() = default;

QDateEdit* VentanaReporte::Fecha(const QString& nombre, const QString& rotulo) {
  auto* f = Nombrado(new QDateEdit(this), nombre);
  f->setCalendarPopup(true);
  f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  criterios_->addWidget(new QLabel(rotulo, this), 0, columna_);
  // Caption in row 0 and picker in row 1; columna_ advances so that the next picker lands to the
  // right.
  criterios_->addWidget(f, 1, columna_++);
  fechas_ << f;
  return f;
}

void VentanaReporte::Cargar() {
  const auto turno = guardia_.Entrar();
  const QDate hoyPc = estado_.reloj.Ahora().date();
  for (QDateEdit* f : fechas_) f->setDate(hoyPc);
  // Windows without the game box keep moneda_ at its initial 1 and leave the shared currency as it
  // was.
  if (!Combo_SelJuego_) return;
  moneda_ = kMonedaLocal;
  estado_.moneda_activa = kMonedaLocal;
  // Each step stands on its own: a failure ends the load where it is; the run says what fails.
  try {
    estado_.configuracion = estado_.central.CargarConfiguracion();
    juegos_ = LeerJuegos(estado_.central.Db());
    CaptionMonedas();
    const Configuracion& k = estado_.configuracion;
    // These switches are read only when the loads above succeed; after a failure both labels stay
    // visible.
    if (k.dolar_activado == 0) Label_Moneda_[1]->hide();
    if (k.multimoneda == 0) Frame_Moneda_->hide();
  } catch (const ErrorBD&) {
  }
  // Runs even after a failure, so the first currency is always highlighted when loading ends.
  Label_Moneda_Click(0);
}

void VentanaReporte::CaptionMonedas() {
  const QStringList monedas = LeerMonedas(estado_.central.Db());
  // At most two names are used; if fewer come back, the remaining labels keep their previous
  // captions.
  for (int i = 0; i < 2 && i < monedas.size(); ++i) Label_Moneda_[i]->setText(monedas[i]);
}

QString VentanaReporte::EtiquetaMoneda() const {
  // moneda_ 1 or 2 maps to label index 0 or 1; a window without labels yields the empty caption.
  return Label_Moneda_[moneda_ - 1] ? Label_Moneda_[moneda_ - 1]->text() : QString();
}

void VentanaReporte::GuardarFilas(TablaReporte filas) {
  // The hold is taken before writing and released when the function returns. If ReemplazarFilas
  // throws, propias_ keeps the previous run's rows, so printing still shows the last report that
  // was saved successfully.
  const CerrojoReporte cerrojo(DbLocal(), filas.tabla);
  ReemplazarFilas(DbLocal(), filas);
  propias_ = std::move(filas);
}

void VentanaReporte::MostrarPropio(int tipo, const QString& tabla, const QString& moneda) {
  try {
    std::optional<CerrojoReporte> cerrojo;
    // Rows are written again only when the kept copy belongs to the requested table. The hold then
    // stays taken until the viewer call returns.
    if (propias_ && propias_->tabla == tabla) {
      cerrojo.emplace(DbLocal(), tabla);
      ReemplazarFilas(DbLocal(), *propias_);
    }
    MostrarReporte(estado_, tipo, tabla, moneda);
  } catch (const ErrorBD& e) {
    // An ErrorBD from taking the hold or writing the rows skips the viewer and is shown as an
    // error message.
    estado_.prompter.Aviso({e.Texto(), kTituloPrograma, Icono::Error});
  }
}

QString VentanaReporte::Dinero(double monto) const {
  return FormatoMoneda(monto, EtiquetaMoneda());
}

void VentanaReporte::Label_Moneda_Click(int indice) {
  // An index other than 0 or 1, or a label that does not exist, is ignored.
  if (indice < 0 || indice > 1 || !Label_Moneda_[indice]) return;
  // The window keeps its own currency: another report window choosing the other one must not
  // change what this one's labels show as chosen. moneda_activa still follows the last choice.
  moneda_ = indice == 0 ? kMonedaLocal : kMonedaSegunda;
  estado_.moneda_activa = moneda_;
  Fondo(Label_Moneda_[indice], QColor(255, 255, 0));
  Fondo(Label_Moneda_[1 - indice], QColor(255, 255, 255));
}

void VentanaReporte::MostrarFilas(const QStringList& titulos, const QList<QStringList>& filas, int primeraNumero) {
  // clear() removes both the items and the header captions, so the counts and headers are set
  // anew.
  Tabla_Resultados_->clear();
  Tabla_Resultados_->setColumnCount(titulos.size());
  Tabla_Resultados_->setHorizontalHeaderLabels(titulos);
  Tabla_Resultados_->setRowCount(filas.size());
  for (int r = 0; r < filas.size(); ++r) {
    for (int c = 0; c < titulos.size(); ++c) {
      // A row shorter than the header gets empty cells, because value() returns an empty string
      // past its end.
      auto* item = new QTableWidgetItem(filas[r].value(c));
      // With five columns and primeraNumero 2, columns 2, 3 and 4 are right-aligned.
      if (c >= primeraNumero) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      Tabla_Resultados_->setItem(r, c, item);
    }
  }
  Tabla_Resultados_->resizeColumnsToContents();
}

bool VentanaReporte::eventFilter(QObject* obj, QEvent* ev) {
  if (ev->type() == QEvent::MouseButtonRelease) {
    if (obj == Label_Moneda_[0]) Label_Moneda_Click(0);
    if (obj == Label_Moneda_[1]) Label_Moneda_Click(1);
  }
  if (ev->type() == QEvent::FocusIn && Combo_SelJuego_ &&
      (obj == Combo_SelJuego_ || obj == Combo_SelJuego_->lineEdit())) {
    // A new choice of game: what was prepared before may no longer be what the box says.
    boton_Impresion_->hide();
    JuegoEnfocado();
  }
  // The event is always passed on and never consumed, so the box's other focus filter, the one
  // that rebuilds the list, still runs.
  return QWidget::eventFilter(obj, ev);
}

void VentanaReporte::Cerrar() {
  // Inside the frame, the sub-window is closed so that its frame goes away together with this
  // widget.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

void CentrarSubVentana(QMdiSubWindow* sub) {
  CentrarForm(sub);
  // A frame smaller than the window: the window starts at its top-left corner, whole.
  if (sub->x() < 0 || sub->y() < 0) sub->move(std::max(0, sub->x()), std::max(0, sub->y()));
}

}  // namespace velmora
