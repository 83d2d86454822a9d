/*
 * Builds and drives the cash-balance page. The supervisor picks a game and a race range, and
 * Procesar computes the balance through CalcularCuadreCaja. The list then shows one row per ticket
 * window, followed by a blank row, a dashed line and a bold total row. The last successful run is
 * kept in mostrado_ with its request, game text and currency caption, so printing reproduces what
 * the list shows instead of rereading the boxes. Each handler first takes a turn from the shared
 * GuardiaVentana and keeps it in a local until it returns.
 */
#include "management/PaginaCuadreCaja.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/GuardiaVentana.h"
#include "core/Sql.h"
#include "management/CashBalance.h"
#include "reports/RPT_Jugadas.h"
#include "reports/ReportCriteria.h"
#include "reports/ReportTemplate.h"
#include "session/AppState.h"

namespace velmora {
namespace {

// The keys of the closing rows of the list; the window rows are keyed by their name.
const QString kClaveEspacio = QStringLiteral("Space"), kClaveLinea = QStringLiteral("Line"),
              kClaveTotal = QStringLiteral("Total");

// Appends a top-level row and stores its key in column 0's user role, apart from its visible text.
// The amounts fill columns 1 onward, right-aligned. With no amounts, as for the spacer and the
// dashed line, only column 0 has text.
QTreeWidgetItem* Fila(QTreeWidget* lista, const QString& clave, const QString& texto, const QStringList& montos = {}) {
  auto* item = new QTreeWidgetItem(lista);
  item->setData(0, Qt::UserRole, clave);
  item->setText(0, texto);
  for (int i = 0; i < montos.size(); ++i) {
    item->setText(i + 1, montos[i]);
    item->setTextAlignment(i + 1, Qt::AlignRight | Qt::AlignVCenter);
  }
  return item;
}

}  // namespace

PaginaCuadreCaja::PaginaCuadreCaja(AppState& estado, const EstadoConsola& consola, GuardiaVentana& guardia,
                                   QWidget* parent)
    : QWidget(parent), estado_(estado), consola_(consola), guardia_(guardia) {
  setObjectName(QStringLiteral("Pagina_CuadreCaja"));
  // All widgets are created here, and the pointer fields stay null until Construir has run.
  Construir();
}

void PaginaCuadreCaja::Construir() {
  auto* raiz = new QVBoxLayout(this);
  auto* cabecera = new QHBoxLayout;
  Label_estado2_ = Nombrado(new QLabel(this), QStringLiteral("Label_estado2"));
  Label_estado2_->setAlignment(Qt::AlignCenter);
  Label_estado2_->setMinimumSize(160, 28);
  QFont grande = Label_estado2_->font();
  grande.setBold(true);
  grande.setPointSize(12);
  Label_estado2_->setFont(grande);
  Label_carrera2_ = Nombrado(new QLabel(this), QStringLiteral("Label_carrera2"));
  Label_carrera2_->setFont(grande);
  cabecera->addWidget(new QLabel(QStringLiteral("CARRERA EN VENTA"), this));
  cabecera->addWidget(Label_carrera2_);
  cabecera->addStretch();
  cabecera->addWidget(Label_estado2_);
  raiz->addLayout(cabecera);

  auto* datos = new QGridLayout;
  Combo6_ = Caja(QStringLiteral("Combo6"), this);
  Combo6_->setMinimumContentsLength(16);
  // Both boxes start at "TODAS": a balance covers the whole day unless the supervisor narrows it.
  Combo_Carreras2_ = Caja(QStringLiteral("Combo_Carreras2"), this, ListaCarreras(true), kTodas);
  Combo_Carreras3_ = Caja(QStringLiteral("Combo_Carreras3"), this, ListaCarreras(true), kTodas);
  Command3_ = Nombrado(new QPushButton(QStringLiteral("Procesar"), this), QStringLiteral("Command3"));
  auto* Image8 = BotonImagen(QStringLiteral("Image8"), QStringLiteral("Imprimir"),
                             QStringLiteral("IMPRIMIR RESUMEN DEL DIA"), this);
  Image8->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  datos->addWidget(new QLabel(QStringLiteral("JUEGO"), this), 0, 0);
  datos->addWidget(Combo6_, 1, 0);
  datos->addWidget(new QLabel(QStringLiteral("Car. Inicial"), this), 0, 1);
  datos->addWidget(Combo_Carreras2_, 1, 1);
  datos->addWidget(new QLabel(QStringLiteral("Car. Final"), this), 0, 2);
  datos->addWidget(Combo_Carreras3_, 1, 2);
  datos->addWidget(Command3_, 1, 3);
  // The print button spans both grid rows of column 4, and column 5 takes the spare width so the
  // boxes keep their size.
  datos->addWidget(Image8, 0, 4, 2, 1);
  datos->setColumnStretch(5, 1);
  raiz->addLayout(datos);
  // What the figures below cover: the day, the races, the game and the currency of the last run.
  Label_Rango_ = Nombrado(new QLabel(this), QStringLiteral("Label_Rango"));
  Label_Rango_->setFont(grande);
  raiz->addWidget(Label_Rango_);

  ListView2_ = Nombrado(new QTreeWidget(this), QStringLiteral("ListView2"));
  ListView2_->setRootIsDecorated(false);
  ListView2_->setHeaderLabels({QStringLiteral("TAQUILLA"), QStringLiteral("VENTA"), QStringLiteral("PREMIOS"),
                               QStringLiteral("POR PAGAR"), QStringLiteral("SALDO"), QStringLiteral("MONTO CAJA"),
                               QStringLiteral("PAGADO HOY"), QStringLiteral("CAJA")});
  // Every column shares the list's width equally.
  ListView2_->header()->setSectionResizeMode(QHeaderView::Stretch);
  raiz->addWidget(ListView2_, 1);

  // The game box's list comes from the console's games. Command3_Click compares the chosen text
  // with kTodos or maps it to a game id.
  ListaAlEnfocar(Combo6_, [this] { return ListaJuegos(consola_.juegos); });
  connect(Command3_, &QPushButton::clicked, this, &PaginaCuadreCaja::Command3_Click);
  connect(Image8, &QToolButton::clicked, this, &PaginaCuadreCaja::Image8_Click);
}

void PaginaCuadreCaja::MostrarCarrera(const QString& carrera) {
  // Only the race on sale: the range stays what the supervisor chose, the whole day at first.
  Label_carrera2_->setText(carrera);
}

void PaginaCuadreCaja::MostrarEstado(int modificar, MomentoEstado momento) {
  // The day state is drawn into Label_estado2_ by the same MostrarEstadoDia the sale page uses,
  // for the moment the state was read.
  MostrarEstadoDia(Label_estado2_, modificar, momento);
}

void PaginaCuadreCaja::Limpiar_ListView2() {
  ListView2_->clear();
  Label_Rango_->clear();
  // Resetting mostrado_ together with the list means printing never offers figures that are no
  // longer on screen.
  mostrado_.reset();
}

void PaginaCuadreCaja::Command3_Click() {
  // The turn lives in this local for the whole handler, including the early return and the catch.
  const auto turno = guardia_.Entrar();
  // The list is cleared before anything can fail, so a refused or failed run leaves an empty list
  // and nothing to print.
  Limpiar_ListView2();
  try {
    // Settings are reread on each run, so the balance uses the current date.
    estado_.configuracion = estado_.central.CargarConfiguracion();
    const QString juego = Combo6_->currentText();
    if (juego.isEmpty()) {
      estado_.prompter.Aviso(MensajeSinJuego());
      return;
    }
    PedidoCuadreCaja p;
    p.fecha = estado_.configuracion.fecha;
    p.grupo = estado_.sesion.grupo;
    p.carreraInicial = Combo_Carreras2_->currentText();
    p.carreraFinal = Combo_Carreras3_->currentText();
    p.todosLosJuegos = juego == kTodos;
    // For all games the id is left unset; otherwise IdJuego maps the shown game name to its id.
    if (!p.todosLosJuegos) p.juego = IdJuego(consola_.juegos, juego);
    p.moneda = consola_.moneda;
    const CuadreCaja cuadre = CalcularCuadreCaja(estado_.central.Db(), p);
    // The caption is built from the request's own values, so it still describes this run if the
    // boxes change afterwards.
    Label_Rango_->setText(QStringLiteral("FECHA %1   CARRERAS: %2   JUEGO: %3   MONEDA: %4")
                              .arg(p.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                                   TextoRangoCuadre(p.carreraInicial, p.carreraFinal), juego, consola_.etiquetaMoneda));
    const QString& etiqueta = consola_.etiquetaMoneda;
    // If CalcularCuadreCaja throws, this line is never reached and mostrado_ stays empty from the
    // clearing above.
    mostrado_ = Mostrado{cuadre, p, juego, consola_.etiquetaMoneda};
    for (const FilaCuadreCaja& f : cuadre.filas)
      Fila(ListView2_, f.taquilla, f.taquilla, TextosCuadreCaja(f, etiqueta));
    Fila(ListView2_, kClaveEspacio, QString());
    Fila(ListView2_, kClaveLinea, QStringLiteral("------------------"));
    // The totals come from the amounts themselves, never from the texts on screen, and are
    // written in the same currency's format as the rows above them.
    QTreeWidgetItem* total =
        Fila(ListView2_, kClaveTotal, QStringLiteral("Total:"), TextosCuadreCaja(cuadre.Total(), etiqueta));
    QFont negrita = total->font(0);
    negrita.setBold(true);
    // QTreeWidgetItem fonts are set per column, so bold is applied to each column in turn.
    for (int i = 0; i < ListView2_->columnCount(); ++i) total->setFont(i, negrita);
  } catch (const ErrorBD&) {
    // On a database error the connection is reopened and the supervisor is asked to retry; the
    // list stays empty.
    estado_.central.Conectar();
    estado_.prompter.Aviso(MensajeIntenteNuevamente());
  }
}

void PaginaCuadreCaja::Image8_Click() {
  const auto turno = guardia_.Entrar();
  // If nothing has been processed, or the last run was cleared or failed, the supervisor is told
  // to process first.
  if (!mostrado_)
    return estado_.prompter.Aviso({QStringLiteral("Procese el cuadre de caja antes de imprimirlo"),
                                   QStringLiteral("IMPRIMIR RESUMEN DEL DIA"), Icono::Informacion});
  const Mostrado& m = *mostrado_;
  try {
    // The report rows come from the stored balance and request, not from the list's texts or the
    // boxes' current values.
    DocumentoReporte doc = DocumentoDeFilas(estado_.instalacion.carpetaPlantillas, kReporteCuadreCaja,
                                            FilasReporteCuadreCaja(m.cuadre, m.pedido, m.juego, m.moneda),
                                            estado_.sesion.ch);
    // The report kind and currency are set in the shared state before the document is handed to
    // the viewer.
    estado_.tipo_reporte = kReporteCuadreCaja;
    estado_.moneda_reporte = m.moneda;
    RPT_Jugadas::MostrarDocumento(estado_, std::move(doc));
  } catch (const ErrorPlantilla& e) {
    // A template problem is shown with its own text. The balance stays stored and can be printed
    // again.
    estado_.prompter.Aviso({e.Texto(), QStringLiteral("IMPRIMIR RESUMEN DEL DIA"), Icono::Error});
  }
}

}  // namespace velmora
