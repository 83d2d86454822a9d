/*
 * Implements the ticket payment panel. It is a hidden frame with one code box and pay button for
 * the table games and a second pair for Los Puestos, shown only while that game is active.
 * Verificar reloads the settings, asks RevisionBoleto for a verdict and shows the message, the
 * amount and the pay button of that box. Pagar sends a SolicitudPago built from the box text, the
 * window state ventana_ and the amount shown, then branches on the four ResultadoPago kinds. A
 * paid ticket clears the box, emits pagado and may print a receipt, while an uncertain payment
 * loops on reconnecting until the server says whether the payment took.
 */
#include "settlement/Frame_CobroBoleto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Controles.h"
#include "core/Centering.h"
#include "core/Codes.h"
#include "core/Filters.h"
#include "core/GuardiaVentana.h"
#include "core/Sql.h"
#include "printing/PrintError.h"
#include "session/AppState.h"
#include "settlement/ReceiptDocuments.h"
#include "settlement/ReceiptPrinting.h"
#include "settlement/TicketPayment.h"

namespace velmora {
namespace {

// The design geometry, in twips of the ticket window.
constexpr int kAncho = 6600, kAlto = 4800;
// nu_boleto is at most this long.
constexpr int kLargoCodigo = 25;

const QString kTituloConexion = QStringLiteral("VERIFICACION DE LA CONEXION");

// Returns a bold copy of the widget's font at the given point size.
QFont Letra(const QWidget* w, int puntos) {
  QFont f = w->font();
  f.setPointSize(puntos);
  f.setBold(true);
  return f;
}

}  // namespace

Frame_CobroBoleto::Frame_CobroBoleto(AppState& estado, GuardiaVentana& guardia, std::function<int()> juegoActivo,
                                     QWidget* parent)
    : QFrame(parent), estado_(estado), guardia_(guardia), juegoActivo_(std::move(juegoActivo)) {
  setObjectName(QStringLiteral("Frame_CobroBoleto"));
  Construir();
  // The panel stays hidden until Abrir is called.
  hide();
}

void Frame_CobroBoleto::Construir() {
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  const int dpi = logicalDpiX();
  // The twips are converted at the frame's own logical dpi.
  resize(TwipsAPixeles(kAncho, dpi), TwipsAPixeles(kAlto, dpi));

  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("COBRAR UN BOLETO"), this);
  titulo->setAlignment(Qt::AlignCenter);
  titulo->setFont(Letra(titulo, 12));
  raiz->addWidget(titulo);
  Label2_ = Nombrado(new QLabel(QStringLiteral("CODIGO DEL BOLETO A COBRAR"), this), QStringLiteral("Label2"));
  raiz->addWidget(Label2_);

  auto* cajas = new QGridLayout;
  Text_boletoCobro_ = Nombrado(new QLineEdit(this), QStringLiteral("Text_boletoCobro"));
  Text_cobro2_ = Nombrado(new QLineEdit(this), QStringLiteral("Text_cobro2"));
  Boton_Cobrar_Boleto2_ = Nombrado(new QPushButton(QStringLiteral("COBRAR"), this), QStringLiteral("Boton_Cobrar_Boleto2"));
  Boton_Cobrar_Boleto3_ = Nombrado(new QPushButton(QStringLiteral("COBRAR"), this), QStringLiteral("Boton_Cobrar_Boleto3"));
  int fila = 0;
  // Each class takes two rows: its label across both columns, then its box beside its pay button.
  // Tablas comes first, so it fills rows 0 and 1.
  for (const ClaseCobro clase : {ClaseCobro::Tablas, ClaseCobro::Puestos}) {
    QLineEdit* caja = Caja(clase);
    QPushButton* boton = Boton(clase);
    caja->setFont(Letra(caja, 16));
    caja->setMaxLength(kLargoCodigo);
    InstalarFiltro(caja, Filtro::Clave);
    boton->setToolTip(QStringLiteral("COBRAR BOLETO"));
    boton->setMinimumHeight(36);
    boton->setAutoDefault(true);  // Tab from the box to the button, Enter pays
    // The pay button appears only after a check finds the ticket payable.
    boton->hide();
    // A new number always starts from a blank verdict.
    connect(caja, &QLineEdit::textChanged, this, [this, boton] {
      Label_MCB_->hide();
      Label_PCB_->hide();
      boton->hide();
    });
    // A scanner types the code and Enter: the check runs without a click.
    connect(caja, &QLineEdit::returnPressed, this, [this, clase] { Verificar(clase); });
    connect(boton, &QPushButton::clicked, this, [this, clase] { Pagar(clase); });
    QLabel*& rotulo = clase == ClaseCobro::Tablas ? Rotulo_boletoCobro_ : Rotulo_cobro2_;
    // The label is named "Rotulo_" plus the box name without its first five characters. Example:
    // Text_boletoCobro gives Rotulo_boletoCobro.
    rotulo = Nombrado(new QLabel(RotuloCaja(clase), this), QStringLiteral("Rotulo_") + caja->objectName().mid(5));
    rotulo->setBuddy(caja);
    cajas->addWidget(rotulo, fila++, 0, 1, 2);
    cajas->addWidget(caja, fila, 0);
    cajas->addWidget(boton, fila, 1);
    ++fila;
  }
  cajas->setColumnStretch(0, 1);
  raiz->addLayout(cajas);
  Label_Cajas_ = Nombrado(new QLabel(LineaCajas(), this), QStringLiteral("Label_Cajas"));
  Label_Cajas_->setWordWrap(true);
  Label_Cajas_->setAlignment(Qt::AlignCenter);
  raiz->addWidget(Label_Cajas_);
  // The second box and all the labels stay hidden until Abrir finds Los Puestos active.
  for (QWidget* w : std::initializer_list<QWidget*>{Text_cobro2_, Rotulo_boletoCobro_, Rotulo_cobro2_, Label_Cajas_})
    w->hide();

  Label_MCB_ = Nombrado(new QLabel(QStringLiteral("MENSAJE"), this), QStringLiteral("Label_MCB"));
  Label_PCB_ = Nombrado(new QLabel(QStringLiteral("MONTO"), this), QStringLiteral("Label_PCB"));
  for (QLabel* l : {Label_MCB_, Label_PCB_}) {
    l->setAlignment(Qt::AlignCenter);
    l->setFont(Letra(l, 14));
    l->setWordWrap(true);  // the longer verdicts say what to do next
    l->hide();
    raiz->addWidget(l);
  }
  raiz->addStretch();

  auto* pie = new QHBoxLayout;
  Command5_ = Nombrado(new QPushButton(QStringLiteral("LIMPIAR"), this), QStringLiteral("Command5"));
  Bto_SalirFCB_ = Nombrado(new QPushButton(QStringLiteral("SALIR"), this), QStringLiteral("Bto_SalirFCB"));
  for (QPushButton* b : {Command5_, Bto_SalirFCB_}) b->setFocusPolicy(Qt::NoFocus);  // the cursor stays in the box
  pie->addWidget(Command5_);
  pie->addStretch();
  pie->addWidget(Bto_SalirFCB_);
  raiz->addLayout(pie);

  connect(Command5_, &QPushButton::clicked, this, &Frame_CobroBoleto::Command5_Click);
  connect(Bto_SalirFCB_, &QPushButton::clicked, this, &Frame_CobroBoleto::Cerrar);
}

QLineEdit* Frame_CobroBoleto::Caja(ClaseCobro clase) const {
  return clase == ClaseCobro::Tablas ? Text_boletoCobro_ : Text_cobro2_;
}

QPushButton* Frame_CobroBoleto::Boton(ClaseCobro clase) const {
  return clase == ClaseCobro::Tablas ? Boton_Cobrar_Boleto2_ : Boton_Cobrar_Boleto3_;
}

void Frame_CobroBoleto::Enfocar(QLineEdit* caja) {
  caja->setFocus();
  // The next scan replaces the last code instead of joining it.
  caja->selectAll();
}

void Frame_CobroBoleto::Abrir() {
  const auto turno = guardia_.Entrar();
  // The active game is read on every opening, so switching games between openings changes which
  // boxes show.
  const bool puestos = juegoActivo_() == kLosPuestos;
  for (QWidget* w : std::initializer_list<QWidget*>{Text_cobro2_, Rotulo_boletoCobro_, Rotulo_cobro2_, Label_Cajas_})
    w->setVisible(puestos);
  // Outside Los Puestos, the second pay button is hidden even if an earlier verdict had shown it.
  if (!puestos) Boton_Cobrar_Boleto3_->hide();
  if (parentWidget()) CentrarEnFrame(this, parentWidget());
  raise();
  show();
  // Focus always starts in the table box, also under Los Puestos.
  Enfocar(Text_boletoCobro_);
}

void Frame_CobroBoleto::Cerrar() {
  const auto turno = guardia_.Entrar();
  hide();
}

void Frame_CobroBoleto::Command5_Click() {
  const auto turno = guardia_.Entrar();
  // LIMPIAR clears only the box of the active game. When that box held text, clearing it fires
  // textChanged, which hides the verdict and the pay button.
  QLineEdit* caja = juegoActivo_() == kLosPuestos ? Text_cobro2_ : Text_boletoCobro_;
  caja->clear();
  caja->setFocus();
}

void Frame_CobroBoleto::OcultarDictamen() {
  Label_MCB_->hide();
  Label_PCB_->hide();
  // The two checks share the verdict: only the button of the ticket on screen may pay.
  Boton_Cobrar_Boleto2_->hide();
  Boton_Cobrar_Boleto3_->hide();
}

void Frame_CobroBoleto::MostrarVerificacion(ClaseCobro clase, const Verificacion& v) {
  OcultarDictamen();
  // An empty message leaves the message label hidden.
  if (!v.mensaje.isEmpty()) {
    Label_MCB_->setText(v.mensaje);
    Label_MCB_->show();
  }
  if (v.pagable) {
    // The amount shown is kept so that Pagar sends exactly what the clerk saw in its
    // SolicitudPago.
    cobradoMostrado_ = v.cobrado;
    Label_PCB_->setText(v.monto);
    Label_PCB_->show();
    // Only the button beside the checked box appears.
    Boton(clase)->show();
  }
}

void Frame_CobroBoleto::Verificar(ClaseCobro clase) {
  const auto turno = guardia_.Entrar();
  QLineEdit* caja = Caja(clase);
  OcultarDictamen();
  // Both window fields are reset before the check fills them, so a check that fails with a
  // database error leaves them at zero.
  ventana_.estatus_boleto = 0;
  ventana_.boleto_en_ventas = 0;
  try {
    // Each check stores fresh settings in the shared state, replacing the snapshot the other
    // windows read.
    estado_.configuracion = estado_.central.CargarConfiguracion();
    RevisionBoleto revision(estado_.central.Db(), estado_.sesion);
    const Verificacion v = revision.Verificar(clase, caja->text(), estado_.configuracion, ventana_);
    // A detected alteration is shown in a box instead of as a verdict, and no pay button appears.
    if (v.alteracion)
      estado_.prompter.Aviso(*v.alteracion);
    else
      MostrarVerificacion(clase, v);
  } catch (const ErrorBD&) {
    // A failed check ends without a verdict and without a pay button; the next one reconnects.
  }
  Enfocar(caja);
}

void Frame_CobroBoleto::Pagar(ClaseCobro clase) {
  // A second press while the first one's box is open, or a click queued behind it, pays nothing.
  if (guardia_.Ocupada()) return;
  const auto turno = guardia_.Entrar();
  QLineEdit* caja = Caja(clase);
  const SolicitudPago s{clase, caja->text(), ventana_, cobradoMostrado_, juegoActivo_()};
  // HayQuePagar can refuse before any database work, and then nothing changes on screen.
  if (!HayQuePagar(s)) return;
  ResultadoPago resultado;
  try {
    estado_.configuracion = estado_.central.CargarConfiguracion();
    PagoBoleto pago(estado_.central.Db(), estado_.sesion);
    resultado = pago.Pagar(s, estado_.configuracion);
  } catch (const ErrorBD&) {
    // A database error in the settings read or in the payment shows the not-paid message for this
    // box's number and returns the focus to the box.
    estado_.prompter.Aviso(MensajeNoPagado(NumeroDeCaja(clase, s.texto)));
    Enfocar(caja);
    return;
  }
  if (const auto* otro = std::get_if<OtroJuego>(&resultado)) {
    // The verdict stays: once the right game is selected the same press pays.
    estado_.prompter.Aviso(otro->aviso);
    return Enfocar(caja);
  }
  if (const auto* hecho = std::get_if<PagoHecho>(&resultado)) return Pagado(clase, *hecho);
  if (const auto* incierto = std::get_if<PagoIncierto>(&resultado)) return ResolverPagoIncierto(clase, *incierto);
  if (const auto* rechazo = std::get_if<PagoRechazado>(&resultado)) {
    // A rejection carries the updated window state and a fresh verdict. The verdict is redrawn
    // unless it reports an alteration.
    ventana_ = rechazo->ventana;
    OcultarDictamen();
    estado_.prompter.Aviso(rechazo->aviso);
    if (!rechazo->ahora.alteracion) MostrarVerificacion(clase, rechazo->ahora);
    Enfocar(caja);
  }
}

void Frame_CobroBoleto::Pagado(ClaseCobro clase, const PagoHecho& p) {
  // The window state is reset so the next check starts from zero.
  ventana_.estatus_boleto = 0;
  ventana_.boleto_en_ventas = 0;
  QLineEdit* caja = Caja(clase);
  caja->clear();
  OcultarDictamen();
  // pagado is emitted before any receipt is printed, so listeners learn of the payment even when
  // printing fails.
  emit pagado(p.nuBoleto, p.monto);
  if (const auto aviso = AvisoTotalesFaltantes(p)) estado_.prompter.Aviso(*aviso);
  // Whether a receipt prints depends on the group's ticket_cobro and on the print settings.
  if (ImprimeRecibo(estado_.sesion.ticket_cobro, estado_.impresion)) {
    try {
      ImprimirRecibo(estado_.impresion, estado_.instalacion, clase,
                     ReciboDePago(p, estado_.sesion, estado_.impresion.tamletra, estado_.reloj.Ahora().time()));
    } catch (const ErrorImpresion& err) {
      // The payment stands: the clerk hands over the money without a receipt, not twice.
      estado_.prompter.Aviso({QStringLiteral("EL BOLETO %1 FUE PAGADO POR %2, PERO NO SE PUDO IMPRIMIR EL RECIBO.\n\n%3")
                                  .arg(p.nuBoleto, p.monto, err.Texto()),
                              QStringLiteral("IMPRESION DEL RECIBO"), Icono::Error});
    }
  }
  Enfocar(caja);
}

void Frame_CobroBoleto::ResolverPagoIncierto(ClaseCobro clase, const PagoIncierto& incierto) {
  const PagoHecho& p = incierto.pago;
  // The loop ends only on a definite yes or no from the server, or when the clerk declines to
  // check again.
  for (;;) {
    std::optional<bool> hecho;
    // hecho stays empty when reopening fails or the query throws; that is the unknown case.
    if (estado_.central.Reabrir()) {
      try {
        hecho = PagoBoleto(estado_.central.Db(), estado_.sesion).PagoQuedoHecho(p);
      } catch (const ErrorBD&) {
      }
    }
    if (hecho && *hecho) {
      estado_.prompter.Aviso({QStringLiteral("SE PERDIO LA CONEXION AL REGISTRAR EL PAGO, PERO EL BOLETO %1 QUEDO "
                                             "PAGADO POR %2.")
                                  .arg(p.nuBoleto, p.monto),
                              kTituloConexion, Icono::Informacion});
      // A confirmed payment goes through the same path as a direct one: the box is cleared, pagado
      // is emitted and a receipt may be printed.
      return Pagado(clase, p);
    }
    if (hecho) {
      estado_.prompter.Aviso({QStringLiteral("SE PERDIO LA CONEXION AL REGISTRAR EL PAGO Y EL BOLETO %1 NO QUEDO "
                                             "PAGADO: NO ENTREGUE EL DINERO. VERIFIQUELO Y COBRELO DE NUEVO.")
                                  .arg(p.nuBoleto),
                              kTituloConexion, Icono::Advertencia});
      // The verdict is hidden so that the old pay button cannot be pressed for the same amount.
      OcultarDictamen();
      return Enfocar(Caja(clase));
    }
    // Until the server answers, handing over the money could pay the ticket twice.
    if (!estado_.prompter.PreguntarSi(
            QStringLiteral("SE PERDIO LA CONEXION AL REGISTRAR EL PAGO Y NO SE PUEDE SABER TODAVIA SI EL BOLETO %1 "
                           "QUEDO PAGADO. NO ENTREGUE EL DINERO TODAVIA.\r\r¿DESEA VERIFICAR DE NUEVO?")
                .arg(p.nuBoleto),
            kTituloConexion)) {
      // Giving up hides the verdict but keeps the box text, so the same code can be checked again.
      OcultarDictamen();
      return;
    }
  }
}

}  // namespace velmora
