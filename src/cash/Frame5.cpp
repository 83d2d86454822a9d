/*
 * Builds the "VENTAS Y PAGOS" frame: a header with the "Ventas " and "Pagos" buttons and a close
 * button, above a read-only grid. Each list button takes a turn of the window's guard, reads that
 * list for the selected game, the session user and the active currency, and swaps a new
 * ModeloLista holding the rows into the grid. It then applies the list's column format.
 * ModeloLista starts with the field names as captions and left alignment, and AplicarFormato
 * replaces the caption, alignment and width of each column by position. When a read fails, the
 * central connection is reopened, the clerk is warned, and the previous model stays on screen.
 */
#include "cash/Frame5.h"

#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include "core/Controles.h"
#include "core/AnchoGrilla.h"
#include "core/Centering.h"
#include "core/Codes.h"
#include "core/GuardiaVentana.h"
#include "core/Sql.h"
#include "session/AppState.h"

namespace velmora {
namespace {

// The design geometry, in twips of the ticket window.
constexpr int kIzquierda = 1920, kArriba = 720, kAncho = 7215, kAlto = 6255;

const QString kTitulo = QStringLiteral("VENTAS Y PAGOS");

// One list as read: captions start as the field names until a format routine sets them.
class ModeloLista : public QAbstractTableModel {
 public:
  // titulos_ copies lista_.campos from the member, which already holds the moved-in list because
  // lista_ is declared before titulos_; declaring titulos_ first would copy an unconstructed
  // member.
  ModeloLista(ListaLeida lista, QObject* padre)
      : QAbstractTableModel(padre), lista_(std::move(lista)), titulos_(lista_.campos) {
    // One alignment per field, so data() can index alineaciones_ with any valid column.
    alineaciones_.fill(Qt::AlignLeft | Qt::AlignVCenter, lista_.campos.size());
  }

  // A flat table: any valid parent index has no children, and only the invisible root has rows and
  // columns.
  int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : lista_.filas.size(); }
  int columnCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : lista_.campos.size(); }

  QVariant data(const QModelIndex& i, int rol) const override {
    if (!i.isValid()) return {};
    if (rol == Qt::DisplayRole) return lista_.filas[i.row()].value(i.column());
    if (rol == Qt::TextAlignmentRole) return QVariant::fromValue(alineaciones_[i.column()]);
    return {};
  }

  QVariant headerData(int seccion, Qt::Orientation o, int rol) const override {
    // Captions exist only for horizontal sections within titulos_; vertical headers and sections
    // beyond it fall back to the base class.
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion < titulos_.size()) return titulos_[seccion];
    return QAbstractTableModel::headerData(seccion, o, rol);
  }

  Qt::ItemFlags flags(const QModelIndex& i) const override {
    // No editable flag, so cells can be selected but never edited, matching the grid's
    // NoEditTriggers.
    return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

  // A column past the captions is ignored. The header signal refreshes the caption, and
  // dataChanged repaints only this column's alignment; it is skipped on an empty list because
  // index(rowCount() - 1, c) would then be invalid.
  void FijarColumna(int c, const QString& titulo, Qt::Alignment alineacion) {
    if (c >= titulos_.size()) return;
    titulos_[c] = titulo;
    alineaciones_[c] = alineacion;
    emit headerDataChanged(Qt::Horizontal, c, c);
    if (rowCount() > 0) emit dataChanged(index(0, c), index(rowCount() - 1, c), {Qt::TextAlignmentRole});
  }

 private:
  ListaLeida lista_;
  QStringList titulos_;
  QList<Qt::Alignment> alineaciones_;
};

}  // namespace

// The frame is built hidden; it appears only through Mostrar, which also places it.
Frame5::Frame5(AppState& estado, GuardiaVentana& guardia, std::function<int()> juegoActivo, QWidget* parent)
    : QFrame(parent), estado_(estado), guardia_(guardia), juegoActivo_(std::move(juegoActivo)) {
  setObjectName(QStringLiteral("Frame5"));
  Construir();
  hide();
}

void Frame5::Construir() {
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("#Frame5 { background-color: #E0E0E0; border: 2px solid #000000; }"));

  auto* raiz = new QVBoxLayout(this);
  auto* cabecera = new QHBoxLayout;
  auto* titulo = new QLabel(kTitulo, this);
  QFont f = titulo->font();
  f.setPointSize(12);
  f.setBold(true);
  titulo->setFont(f);
  Command19_ = Nombrado(new QPushButton(QStringLiteral("Ventas "), this), QStringLiteral("Command19"));
  Command1_ = Nombrado(new QPushButton(QStringLiteral("Pagos"), this), QStringLiteral("Command1"));
  Command20_ = Nombrado(new QPushButton(this), QStringLiteral("Command20"));
  Command20_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  Command20_->setToolTip(QStringLiteral("CERRAR"));
  cabecera->addWidget(titulo);
  cabecera->addStretch();
  cabecera->addWidget(Command19_);
  cabecera->addWidget(Command1_);
  cabecera->addWidget(Command20_);
  raiz->addLayout(cabecera);

  DataGrid2_ = Nombrado(new QTableView(this), QStringLiteral("DataGrid2"));
  DataGrid2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DataGrid2_->setSelectionBehavior(QAbstractItemView::SelectRows);
  DataGrid2_->verticalHeader()->setDefaultSectionSize(DataGrid2_->fontMetrics().height() + 6);
  // The initial empty model, owned by the grid, gives CargarLista something to replace and
  // AplicarFormato something to cast before any list has been read.
  DataGrid2_->setModel(new ModeloLista({}, DataGrid2_));
  raiz->addWidget(DataGrid2_, 1);

  connect(Command19_, &QPushButton::clicked, this, [this] { CargarLista(false); });
  connect(Command1_, &QPushButton::clicked, this, [this] { CargarLista(true); });
  connect(Command20_, &QPushButton::clicked, this, &Frame5::Ocultar);
}

void Frame5::Mostrar() {
  const int dpi = logicalDpiX();
  // The geometry is recomputed from the current logical dpi each time the frame is shown.
  setGeometry(TwipsAPixeles(kIzquierda, dpi), TwipsAPixeles(kArriba, dpi), TwipsAPixeles(kAncho, dpi),
              TwipsAPixeles(kAlto, dpi));
  raise();
  show();
}

void Frame5::Ocultar() {
  hide();
}

void Frame5::CargarLista(bool pagos) {
  // The guard turn is held until the method returns, including both early returns.
  const auto turno = guardia_.Entrar();
  const int juego = juegoActivo_();
  // With no game selected nothing is read, no message is shown, and the grid keeps its list.
  if (juego == kJuegoNinguno) return;
  const Lista lista = ListaDe(pagos, juego);
  ListaLeida leida;
  try {
    leida = LeerLista(estado_.central.Db(), lista, estado_.sesion.usuario, juego, estado_.moneda_activa);
  } catch (const ErrorBD&) {
    // The connection is reopened before the warning; returning here keeps the old model and its
    // format.
    estado_.central.Reabrir();
    return estado_.prompter.Aviso({pagos ? QStringLiteral("NO SE PUDO LEER LA LISTA DE PAGOS. INTENTE NUEVAMENTE ")
                                         : QStringLiteral("NO SE PUDO LEER LA LISTA DE VENTAS. INTENTE NUEVAMENTE "),
                                   kTitulo, Icono::Error});
  }
  // The new model is set before the old one is deleted, so the view never points at a deleted
  // model.
  QAbstractItemModel* anterior = DataGrid2_->model();
  DataGrid2_->setModel(new ModeloLista(std::move(leida), DataGrid2_));
  delete anterior;
  // Formatting comes after the swap because AplicarFormato works on whatever model the grid holds
  // at that moment.
  Formatear(lista);
}

void Frame5::Formatear(Lista lista) {
  switch (lista) {
    case Lista::VentasTablas:
      return VerCuadroVentaT();
    case Lista::PagosTablas:
      return VerPagosT();
    case Lista::VentasPuestos:
      return VerCuadroVentaPT();
    case Lista::PagosPuestos:
      return VerCuadroPagosPT();
  }
}

namespace {

void AplicarFormato(QTableView* grid, Lista lista) {
  // Only a ModeloLista can take captions and alignments; any other model is left as it is.
  auto* modelo = dynamic_cast<ModeloLista*>(grid->model());
  if (!modelo) return;
  const QList<FormatoColumna> formato = FormatoDe(lista);
  const int dpi = grid->logicalDpiX();
  // Bounded by both the format and the model: with 5 formats and 4 columns, only columns 0 to 3
  // are set. Columns without a format keep their field name and default width.
  for (int c = 0; c < formato.size() && c < modelo->columnCount(); ++c) {
    modelo->FijarColumna(c, formato[c].titulo, formato[c].alineacion);
    grid->setColumnWidth(c, TwipsAPixeles(formato[c].anchoTwips, dpi));
  }
  // Codes, states in words and amounts in money are wider than the design's columns.
  LlenarAncho(grid);
}

}  // namespace

// These slots format whatever list the grid holds, by column position.
void Frame5::VerCuadroVentaT() {
  AplicarFormato(DataGrid2_, Lista::VentasTablas);
}
void Frame5::VerPagosT() {
  AplicarFormato(DataGrid2_, Lista::PagosTablas);
}
void Frame5::VerCuadroVentaPT() {
  AplicarFormato(DataGrid2_, Lista::VentasPuestos);
}
void Frame5::VerCuadroPagosPT() {
  AplicarFormato(DataGrid2_, Lista::PagosPuestos);
}

}  // namespace velmora
