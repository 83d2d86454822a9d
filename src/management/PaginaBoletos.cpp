/*
 * Builds the BOLETOS page: seven criteria boxes, search and print buttons, a grid of the tickets
 * found and four totals. A search reloads the configuration and runs BuscarBoletos with the
 * console's games, currency, the session group and the business day. It then shows the result and
 * replaces the local report rows built by FilasRptJugadas. The print button is enabled only after
 * those rows were written for a search that found tickets. The currency caption is kept at that
 * moment, so printing later uses the caption of the tickets written.
 */
#include "management/PaginaBoletos.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/AnchoGrilla.h"
#include "core/Centering.h"
#include "core/Codes.h"
#include "core/Formats.h"
#include "core/GuardiaVentana.h"
#include "core/LocalDb.h"
#include "core/Sql.h"
#include "core/TextosBoleto.h"
#include "management/TicketSearch.h"
#include "reports/CriteriaWidgets.h"
#include "reports/ReportPreparation.h"
#include "reports/ReportTemplate.h"
#include "session/AppState.h"

namespace velmora {
namespace {

// The columns of the search (numero, nu_boleto, carrera, caballo, tablas, puesto, monto,
// cobrado, estatus, taquilla, grupo) under captions in words.
const char* const kColumnasGrilla[] = {"Nº",    "BOLETO",  "CARRERA", "CABALLO",  "TABLAS", "PUESTO",
                                       "MONTO", "COBRADO", "ESTADO",  "TAQUILLA", "GRUPO"};

// Cells are read-only, and numeric ones are right-aligned.
QStandardItem* Celda(const QString& texto, bool numero) {
  auto* item = new QStandardItem(texto);
  item->setEditable(false);
  if (numero) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

QStringList Caballos() {
  QStringList l;
  // The horses run from 1 to 17, zero-padded to two digits: 7 gives "07". kTodos follows as the
  // 18th entry.
  for (int i = 1; i <= 17; ++i) l << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
  l << kTodos;
  return l;
}

}  // namespace

PaginaBoletos::PaginaBoletos(AppState& estado, const EstadoConsola& consola, GuardiaVentana& guardia, QWidget* parent)
    : QWidget(parent), estado_(estado), consola_(consola), guardia_(guardia) {
  setObjectName(QStringLiteral("Pagina_Boletos"));
  Construir();
}

void PaginaBoletos::Construir() {
  auto* raiz = new QVBoxLayout(this);
  auto* criterios = new QGridLayout;
  DTPicke1_ = Nombrado(new QDateEdit(this), QStringLiteral("DTPicke1"));
  DTPicke1_->setCalendarPopup(true);
  DTPicke1_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  Combo7_ = Caja(QStringLiteral("Combo7"), this);
  Combo7_->setMinimumContentsLength(16);
  // The types start from the list for games other than Los Puestos. ActualizarTipos swaps the list
  // when the game changes.
  Combo4_ = Caja(QStringLiteral("Combo4"), this, TiposTicket(false), kTodos);
  Combo1_ = Caja(QStringLiteral("Combo1"), this, ListaCarreras(true), kTodas);
  Combo3_ = Caja(QStringLiteral("Combo3"), this, ListaCarreras(true), kTodas);
  Combo2_ = Caja(QStringLiteral("Combo2"), this, {}, kTodos);
  Combo5_ = Caja(QStringLiteral("Combo5"), this, Caballos(), kTodos);
  const std::pair<const char*, QWidget*> cajas[] = {
      {"FECHA", DTPicke1_}, {"JUEGO", Combo7_},    {"TIPO DE TICKET", Combo4_}, {"CAR I.", Combo1_},
      {"CAR F.", Combo3_},  {"TAQUILLA", Combo2_}, {"CABALLO", Combo5_}};
  // Two rows of criteria: in one row they would not fit a 1024-pixel screen.
  constexpr int kPorFila = 4;
  int i = 0;
  for (const auto& [rotulo, caja] : cajas) {
    // Each entry takes a label row and a box row. For example, TAQUILLA (i = 5) gets fila (5/4)*2
    // = 2 and columna 1, so its label is on row 2 and its box on row 3.
    const int fila = (i / kPorFila) * 2, columna = i % kPorFila;
    criterios->addWidget(new QLabel(QString::fromUtf8(rotulo), this), fila, columna);
    criterios->addWidget(caja, fila + 1, columna);
    ++i;
  }
  const int columna = kPorFila;
  bton_buscar_ = BotonImagen(QStringLiteral("bton_buscar"), QStringLiteral("Buscar"), QStringLiteral("BUSCAR"), this);
  bton_buscar_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  Command2_ = BotonImagen(QStringLiteral("Command2"), QStringLiteral("Imprimir"), QStringLiteral("IMPRIMIR"), this);
  Command2_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  // Nothing to print until a search finds tickets.
  Command2_->setEnabled(false);
  // The buttons sit beside the criteria in columns 4 and 5, each spanning all four grid rows.
  criterios->addWidget(bton_buscar_, 0, columna, 4, 1);
  criterios->addWidget(Command2_, 0, columna + 1, 4, 1);
  raiz->addLayout(criterios);

  auto* leyendas = new QHBoxLayout;
  // The captions of the estatus codes 1 to 4 as the grid's ESTADO column shows them.
  for (const char* l : {"1-Ganador  Por Pagar ", "2-Ganador Pagado", "3-Retirado Pagado", "4-Retirado Por Pagar"})
    leyendas->addWidget(new QLabel(QString::fromUtf8(l), this));
  leyendas->addStretch();
  raiz->addLayout(leyendas);

  DataGrid_Tickets_ = Nombrado(new QTableView(this), QStringLiteral("DataGrid_Tickets"));
  // There are 11 columns. Their headers come from kColumnasGrilla, and MostrarResultado appends
  // exactly 11 cells per row in the same order.
  modelo_ = new QStandardItemModel(0, 11, DataGrid_Tickets_);
  for (int i = 0; i < 11; ++i) modelo_->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(kColumnasGrilla[i]));
  DataGrid_Tickets_->setModel(modelo_);
  LlenarAncho(DataGrid_Tickets_);
  DataGrid_Tickets_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DataGrid_Tickets_->setSelectionBehavior(QAbstractItemView::SelectRows);
  DataGrid_Tickets_->verticalHeader()->hide();
  raiz->addWidget(DataGrid_Tickets_, 1);

  auto* totales = new QGridLayout;
  const char* rotulos[] = {"VENTA", "PAGADO", "SALDO", "POR PAGAR"};
  // The four boxes are filled by index from TextosTotalesBusqueda, in the order VENTA, PAGADO,
  // SALDO, POR PAGAR.
  for (int i = 0; i < 4; ++i) {
    Text_datos2_[i] = Nombrado(new QLineEdit(this), QStringLiteral("Text_datos2_%1").arg(i));
    Text_datos2_[i]->setReadOnly(true);
    Text_datos2_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totales->addWidget(new QLabel(QString::fromLatin1(rotulos[i]), this), 0, i);
    totales->addWidget(Text_datos2_[i], 1, i);
  }
  raiz->addLayout(totales);

  // The game list is built when the box gains focus, from the games the console loaded.
  ListaAlEnfocar(Combo7_, [this] { return ListaJuegos(consola_.juegos); });
  // The windows are read on focus for the session's group. On a database error, only kTodos is
  // offered.
  ListaAlEnfocar(Combo2_, [this] {
    try {
      return ListaTaquillas(estado_.central.Db(), estado_.sesion.grupo);
    } catch (const ErrorBD&) {
      return QStringList{kTodos};
    }
  });
  connect(Combo7_, &QComboBox::currentTextChanged, this, &PaginaBoletos::ActualizarTipos);
  connect(bton_buscar_, &QToolButton::clicked, this, &PaginaBoletos::bton_buscar_Click);
  connect(Command2_, &QToolButton::clicked, this, &PaginaBoletos::Command2_Click);
}

void PaginaBoletos::Cargar(const Configuracion& k) {
  DTPicke1_->setDate(k.fecha);
}

void PaginaBoletos::ActualizarTipos() {
  // Only the Los Puestos game, found by its id in the console's games, gets the extended type
  // list.
  const bool puestos = IdJuego(consola_.juegos, Combo7_->currentText()) == kLosPuestos;
  const QStringList tipos = TiposTicket(puestos);
  // An unchanged count is taken to mean the same list, so no rebuild happens and the choice is
  // kept.
  if (tipos.size() == Combo4_->count()) return;
  const QString antes = Combo4_->currentText();
  // The blocker stops clear and addItems from emitting selection changes. The previous choice is
  // restored when the new list holds it.
  const QSignalBlocker bloqueo(Combo4_);
  Combo4_->clear();
  Combo4_->addItems(tipos);
  Combo4_->setCurrentText(antes);
}

void PaginaBoletos::bton_buscar_Click() {
  const auto turno = guardia_.Entrar();
  CriteriosBusqueda c;
  ResultadoBusqueda r;
  try {
    // The configuration is reloaded so the business day passed to BuscarBoletos is current.
    estado_.configuracion = estado_.central.CargarConfiguracion();
    c.fecha = DTPicke1_->date();
    c.juego = Combo7_->currentText();
    c.tipo = Combo4_->currentText();
    c.carreraInicial = Combo1_->currentText();
    c.carreraFinal = Combo3_->currentText();
    c.taquilla = Combo2_->currentText();
    c.caballo = Combo5_->currentText();
    r = BuscarBoletos(estado_.central.Db(), c, consola_.juegos, consola_.moneda, estado_.sesion.grupo,
                      estado_.configuracion.fecha);
  } catch (const ErrorBD&) {
    // Nothing on screen or in the report has changed: they still agree with each other.
    return estado_.prompter.Aviso(MensajeIntenteNuevamente());
  }
  // A rejected search shows its message and leaves the grid and the report untouched.
  if (r.rechazo) return estado_.prompter.Aviso(*r.rechazo);
  // The grid shows the new result before the report is written. If writing fails, the grid is new
  // but printing stays disabled.
  MostrarResultado(r);
  try {
    ReemplazarFilas(DbLocal(), FilasRptJugadas(r, c));
    // The caption is stored only after the rows are written, so it always describes the rows the
    // report holds.
    monedaReporte_ = consola_.etiquetaMoneda;
  } catch (const ErrorBD&) {
    // The report still holds the previous search: printing it now would mislead.
    Command2_->setEnabled(false);
    return estado_.prompter.Aviso(MensajeIntenteNuevamente());
  }
  // The report rows are replaced even for an empty result, but printing stays off until a search
  // finds tickets.
  if (r.boletos.isEmpty()) {
    estado_.prompter.Aviso(
        {QStringLiteral("No se encontro Ningun registro"), QStringLiteral(" Busqueda "), Icono::Informacion});
    Command2_->setEnabled(false);
  } else {
    Command2_->setEnabled(true);
  }
}

void PaginaBoletos::MostrarResultado(const ResultadoBusqueda& r) {
  modelo_->removeRows(0, modelo_->rowCount());
  // Grid amounts use the caption from EtiquetaDe for the console's currency, not the label text
  // kept for the report.
  const QString etiqueta = EtiquetaDe(consola_.moneda);
  for (const BoletoEncontrado& b : r.boletos) {
    // The cell order must match kColumnasGrilla: numero, nu_boleto, carrera, caballo, tablas,
    // puesto, monto, cobrado, estatus, taquilla, grupo.
    modelo_->appendRow({Celda(QString::number(b.numero), true), Celda(b.nuBoleto, false),
                        Celda(QString::number(b.carrera), true), Celda(QString::number(b.caballo), true),
                        Celda(TextoNumero(b.tablas), true), Celda(TextoNumero(b.puesto), true),
                        Celda(FormatoMoneda(b.monto, etiqueta), true), Celda(FormatoMoneda(b.cobrado, etiqueta), true),
                        Celda(TextoEstatus(b.estatus), false), Celda(b.taquilla, false), Celda(b.grupo, false)});
  }
  // Column widths are recomputed after the fill, so they fit the new texts.
  LlenarAncho(DataGrid_Tickets_);
  DataGrid_Tickets_->scrollToTop();
  const QStringList totales = TextosTotalesBusqueda(r, consola_.moneda);
  // This assumes TextosTotalesBusqueda returns at least four texts.
  for (int i = 0; i < 4; ++i) Text_datos2_[i]->setText(totales[i]);
}

void PaginaBoletos::Command2_Click() {
  const auto turno = guardia_.Entrar();
  // The report prints with the caption saved by the last successful write, not the currency
  // selected now.
  MostrarReporte(estado_, kReporteBitacoraTickets, QStringLiteral("rpt_jugadas"), monedaReporte_);
}

}  // namespace velmora
