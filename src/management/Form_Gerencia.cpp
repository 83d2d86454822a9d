/*
 * Builds the management console window: two currency labels, an exit button and three tab pages.
 * The pages share this window's consola_ and guardia_ by reference. The constructor builds the
 * widgets and then loads the configuration, the game list and the currency names. Clicking a label
 * writes the chosen currency and its caption into consola_, which the pages read when they act.
 * The sales page passes the race and the state it read to the cash balance page. Its refresh runs
 * only while the first tab is shown. Closing stops that refresh and emits cerrado once.
 */
#include "management/Form_Gerencia.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Centering.h"
#include "core/Codes.h"
#include "core/Sql.h"
#include "core/Tablas.h"
#include "management/PaginaBoletos.h"
#include "management/PaginaCuadreCaja.h"
#include "management/PaginaVenta.h"
#include "reports/CriteriaWidgets.h"
#include "session/AppState.h"

namespace velmora {

Form_Gerencia::Form_Gerencia(AppState& estado, QWidget* parent) : QWidget(parent), estado_(estado) {
  setObjectName(QStringLiteral("Form_Gerencia"));
  setWindowTitle(QStringLiteral("GERENCIA CENTRO HIPICO"));
  // Construir must run first, since Cargar fills the pages and labels it creates.
  Construir();
  Cargar();
}

Form_Gerencia::~Form_Gerencia() = default;

void Form_Gerencia::Construir() {
  auto* raiz = new QVBoxLayout(this);
  Frame_principal_ = Nombrado(new QFrame(this), QStringLiteral("Frame_principal"));
  auto* principal = new QVBoxLayout(Frame_principal_);
  raiz->addWidget(Frame_principal_, 1);

  auto* cabecera = new QHBoxLayout;
  Frame_Moneda_ = Nombrado(new QFrame(Frame_principal_), QStringLiteral("Frame_Moneda"));
  auto* monedas = new QHBoxLayout(Frame_Moneda_);
  monedas->setContentsMargins(0, 0, 0, 0);
  // The labels get this window as event filter, so a click on either reaches Label_Moneda_Click.
  for (int i = 0; i < 2; ++i) {
    Label_Moneda_[i] = Nombrado(new QLabel(Frame_Moneda_), QStringLiteral("Label_Moneda_%1").arg(i));
    Label_Moneda_[i]->setAlignment(Qt::AlignCenter);
    Label_Moneda_[i]->setMinimumSize(90, 32);
    Label_Moneda_[i]->setFrameShape(QFrame::Box);
    Label_Moneda_[i]->setCursor(Qt::PointingHandCursor);
    Label_Moneda_[i]->installEventFilter(this);
    monedas->addWidget(Label_Moneda_[i]);
  }
  cabecera->addWidget(Frame_Moneda_);
  cabecera->addStretch();
  boton_salir_ =
      Nombrado(new QPushButton(QStringLiteral("SALIR DEL SISTEMA"), Frame_principal_), QStringLiteral("boton_salir"));
  cabecera->addWidget(boton_salir_);
  principal->addLayout(cabecera);

  SSTab1_ = Nombrado(new QTabWidget(Frame_principal_), QStringLiteral("SSTab1"));
  // The pages hold references to consola_ and guardia_, which are members of this form and outlive
  // the pages' use of them.
  venta_ = new PaginaVenta(estado_, consola_, guardia_, SSTab1_);
  cuadre_ = new PaginaCuadreCaja(estado_, consola_, guardia_, SSTab1_);
  boletos_ = new PaginaBoletos(estado_, consola_, guardia_, SSTab1_);
  SSTab1_->addTab(venta_, QStringLiteral("VENTA"));
  SSTab1_->addTab(cuadre_, QStringLiteral("CUADRE CAJA"));
  SSTab1_->addTab(boletos_, QStringLiteral("BOLETOS"));
  principal->addWidget(SSTab1_, 1);

  // The monitor's refresh keeps the cash balance page on the race and day state it read.
  connect(venta_, &PaginaVenta::carreraLeida, cuadre_, &PaginaCuadreCaja::MostrarCarrera);
  connect(venta_, &PaginaVenta::estadoLeido, cuadre_, &PaginaCuadreCaja::MostrarEstado);
  // Switching tabs turns the monitor's refresh on only for the VENTA page.
  connect(SSTab1_, &QTabWidget::currentChanged, this, &Form_Gerencia::SSTab1_Click);
  connect(boton_salir_, &QPushButton::clicked, this, [this] {
    // Inside the main window the frame around the console goes with it.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
  resize(1000, 680);
}

void Form_Gerencia::Cargar() {
  const auto turno = guardia_.Entrar();
  // Each step stands on its own: a failure ends the load where it is, without a message.
  try {
    // The configuration is reloaded into the shared state before any page reads it.
    estado_.configuracion = estado_.central.CargarConfiguracion();
    const Configuracion& k = estado_.configuracion;
    consola_.juegos = LeerJuegos(estado_.central.Db());
    // If a later step throws, the local currency stays selected in consola_, but no label is
    // highlighted and no caption is set.
    consola_.moneda = kMonedaLocal;
    CentrarFrame(Frame_principal_);
    boletos_->Cargar(k);
    venta_->Cargar(k);
    // When multimoneda is 0, the whole selector is hidden, and the local currency stays in effect.
    if (k.multimoneda == 0) Frame_Moneda_->hide();
    const QStringList monedas = LeerMonedas(estado_.central.Db());
    // Labels are filled only while names remain. With fewer than two names, the rest stay blank.
    for (int i = 0; i < 2 && i < monedas.size(); ++i) Label_Moneda_[i]->setText(monedas[i]);
    // When dolar_activado is 0, only the second label is hidden.
    if (k.dolar_activado == 0) Label_Moneda_[1]->hide();
    // Currency 1 is selected from the start, so its amounts take its own format from the start.
    Label_Moneda_Click(0);
  } catch (const ErrorBD&) {
  }
  // The monitor starts even when a load step failed.
  venta_->Arrancar();
}

void Form_Gerencia::Label_Moneda_Click(int indice) {
  // Any other index is ignored, so the array is never read out of range.
  if (indice < 0 || indice > 1) return;
  consola_.moneda = indice == 0 ? kMonedaLocal : kMonedaSegunda;
  // The chosen label is painted yellow and the other white.
  Fondo(Label_Moneda_[indice], QColor(255, 255, 0));
  Fondo(Label_Moneda_[1 - indice], QColor(255, 255, 255));
  // The caption is the label's text, which is empty if the currency names were never read.
  consola_.etiquetaMoneda = Label_Moneda_[indice]->text();
}

void Form_Gerencia::SSTab1_Click(int pagina) {
  venta_->ActivarRefresco(pagina == 0);
}

void Form_Gerencia::actualizar_ventas() {
  venta_->actualizar_ventas();
}

void Form_Gerencia::Limpiar_ListView2() {
  cuadre_->Limpiar_ListView2();
}

// Only mouse releases act. Returning false lets each label still handle the event.
bool Form_Gerencia::eventFilter(QObject* obj, QEvent* ev) {
  if (ev->type() == QEvent::MouseButtonRelease) {
    if (obj == Label_Moneda_[0]) Label_Moneda_Click(0);
    if (obj == Label_Moneda_[1]) Label_Moneda_Click(1);
  }
  return false;
}

void Form_Gerencia::closeEvent(QCloseEvent* e) {
  // The refresh stops on every close, while cerrando_ limits the signal to the first close.
  venta_->Detener();
  if (!cerrando_) {
    cerrando_ = true;
    emit cerrado();
  }
  QWidget::closeEvent(e);
}

}  // namespace velmora
