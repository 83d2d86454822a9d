/*
 * Builds the "Acceso" login window and runs its login. A three-second timer repaints the
 * connectivity indicator, and the constructor connects the central database. Aceptar checks the
 * typed user and password together with the PC's MAC, reacts to each kind of result, records an
 * accepted login with the public IP, stores the session and opens the main menu. The timer tick,
 * the constructor's connection and Aceptar all share guardia_: while one of them holds it, a tick
 * skips its repaint and a second press of Aceptar is ignored.
 */
#include "app/frmLogin.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Form_MenuPrincipal.h"
#include "core/Centering.h"
#include "core/Codes.h"
#include "core/Diario.h"
#include "core/LocalDb.h"
#include "core/Sql.h"
#include "session/AppState.h"
#include "session/Login.h"

namespace velmora {
namespace {

// Merges the given lambdas into one callable whose overloaded operator() lets std::visit pick the
// handler by the variant's alternative.
template <class... F>
struct Casos : F... {
  using F::operator()...;
};

}  // namespace

frmLogin::frmLogin(AppState& estado, QWidget* parent) : QWidget(parent), estado_(estado) {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(QStringLiteral("Acceso"));

  Label3_ = new QLabel(this);
  Label3_->setObjectName(QStringLiteral("Label3"));
  Label3_->setAlignment(Qt::AlignCenter);
  QFont titulo = Label3_->font();
  titulo.setBold(true);
  Label3_->setFont(titulo);

  Label_internet_ = new QLabel(this);
  Label_internet_->setObjectName(QStringLiteral("Label_internet"));
  Label_internet_->setAlignment(Qt::AlignCenter);
  // Without a filled background, the Window color that ActualizarIndicador sets in the palette
  // would not paint behind the text.
  Label_internet_->setAutoFillBackground(true);
  Label_internet_->setFixedHeight(24);
  // Stays hidden only until the ActualizarIndicador call during load shows it.
  Label_internet_->hide();

  auto* lblUsuario = new QLabel(QStringLiteral("Usuario:"), this);
  auto* lblClave = new QLabel(QStringLiteral("Clave:"), this);
  txtUserName_ = new QLineEdit(this);
  txtUserName_->setObjectName(QStringLiteral("txtUserName"));
  txtPassword_ = new QLineEdit(this);
  txtPassword_->setObjectName(QStringLiteral("txtPassword"));
  txtPassword_->setEchoMode(QLineEdit::Password);
  lblUsuario->setBuddy(txtUserName_);
  lblClave->setBuddy(txtPassword_);

  cmdOK_ = new QPushButton(QStringLiteral("Aceptar"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel_ = new QPushButton(QStringLiteral("Cancelar"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

  // The server panel below the buttons exists but is never reachable: the window is cut
  // at 4020 twips, as it always has been.
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Frame_Datos"));
  auto* capaPanel = new QGridLayout(panel);
  const char* rotulos[] = {"Servidor", "Usuario", "Clave"};
  for (int i = 0; i < 3; ++i) {
    capaPanel->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), panel), i, 0);
    auto* caja = new QLineEdit(panel);
    caja->setObjectName(QStringLiteral("Text_Datos_%1").arg(i));
    capaPanel->addWidget(caja, i, 1);
  }
  capaPanel->addWidget(new QPushButton(QStringLiteral("Guardar"), panel), 3, 1);
  panel->hide();

  auto* campos = new QGridLayout;
  campos->addWidget(lblUsuario, 0, 0);
  campos->addWidget(txtUserName_, 0, 1);
  campos->addWidget(lblClave, 1, 0);
  campos->addWidget(txtPassword_, 1, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(cmdOK_);
  botones->addWidget(cmdCancel_);
  auto* capa = new QVBoxLayout(this);
  capa->addStretch();
  capa->addWidget(Label3_);
  capa->addWidget(Label_internet_);
  capa->addLayout(campos);
  capa->addLayout(botones);
  capa->addStretch();
  capa->addWidget(panel);

  connect(cmdOK_, &QPushButton::clicked, this, &frmLogin::Aceptar);
  connect(cmdCancel_, &QPushButton::clicked, this, &QWidget::close);
  // Enter in the password box clicks OK, which runs Aceptar through the clicked connection; Enter
  // in the user box only moves on to the password.
  connect(txtPassword_, &QLineEdit::returnPressed, cmdOK_, &QPushButton::click);
  connect(txtUserName_, &QLineEdit::returnPressed, this, [this] { txtPassword_->setFocus(); });

  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  Timer1_->setInterval(3000);
  connect(Timer1_, &QTimer::timeout, this, [this] {
    // The indicator waits while the login or one of its boxes is on screen.
    if (const auto turno = guardia_.Tic()) ActualizarIndicador();
  });

  // Load: height, title, indicator, central connection, default font size of the tickets.
  setFixedSize(TwipsAPixeles(5640, 96), TwipsAPixeles(4020, 96));
  Label3_->setText(kTituloPrograma);
  ActualizarIndicador();
  Timer1_->start();
  {
    // The guard is held only for the length of this block, so ticks that come in while the
    // connection turns the event loop leave the indicator alone.
    const auto turno = guardia_.Entrar();
    estado_.central.Conectar();
  }
  // A stored font size of 0 becomes 8, the same size HojaDia uses by default for the printed
  // sheet.
  if (estado_.impresion.tamletra == 0) estado_.impresion.tamletra = 8;
  txtUserName_->setFocus();
}

void frmLogin::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  CentrarForm(this);
}

// Connected shows "Online" in blue on green; disconnected shows "No hay Internet" in white on red.
// The palette is applied only after both colors are set.
void frmLogin::ActualizarIndicador() {
  Label_internet_->setVisible(true);
  QPalette pal = Label_internet_->palette();
  if (estado_.pc->Conectado()) {
    pal.setColor(QPalette::Window, QColor(0x00, 0xFF, 0x00));
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    Label_internet_->setText(QStringLiteral("Online"));
  } else {
    pal.setColor(QPalette::Window, QColor(0xFF, 0x00, 0x00));
    pal.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0xFF));
    Label_internet_->setText(QStringLiteral("No hay Internet"));
  }
  Label_internet_->setPalette(pal);
}

void frmLogin::Aceptar() {
  // The public-IP wait runs a local event loop: a second press must not start a second login.
  if (guardia_.Ocupada()) return;
  // The guard is held until Aceptar returns, so it covers the message boxes, the public-IP wait
  // and the menu's Cargar.
  const auto turno = guardia_.Entrar();

  Prompter& p = estado_.prompter;
  const QString mac = estado_.pc->Mac();
  const ResultadoIngreso r =
      VerificarIngreso(estado_.central, estado_.instalacion.local, txtUserName_->text(), txtPassword_->text(), mac);

  // A missing report database is offered for creation; once this PC said No, the failure is
  // told together with the offer, so a supervisor is never locked out. Every other failure is
  // told to the clerk.
  auto errorIngreso = [&](const ErrorIngreso& e) {
    const Instalacion& inst = estado_.instalacion;
    if (e.tipo == ErrorIngreso::Tipo::BDLocal) {
      // Only when this PC has already refused the creation is the failure message shown again,
      // together with a fresh offer.
      if (PedirCredencialesLocales(p, inst.local, inst.ipSecundaria, inst.archivoEstado) ==
          SolicitudBDLocal::YaRehusada)
        OfrecerBDLocalDeNuevo(p, MensajeErrorIngreso(e), inst.local, inst.ipSecundaria, inst.archivoEstado);
      txtPassword_->setFocus();
      return;
    }
    p.Aviso(MensajeErrorIngreso(e));
    txtPassword_->setFocus();
  };
  // Null for every result but an accepted login; those other results are handled by the visit
  // below.
  const IngresoAceptado* ok = std::get_if<IngresoAceptado>(&r);
  if (!ok) {
    std::visit(Casos{
                   [&](const IngresoRechazado& x) {
                     p.Aviso(x.mensaje);
                     txtPassword_->setFocus();
                     // Selecting the whole password lets the clerk's next typing replace the
                     // rejected one.
                     txtPassword_->selectAll();
                   },
                   [&](const FinPrograma& x) {
                     p.Aviso(x.mensaje);
                     estado_.TerminarPrograma();
                   },
                   [&](const ErrorIngreso& x) { errorIngreso(x); },
                   [&](const IngresoAceptado&) {},
               },
               r);
    return;
  }

  const QString ip = estado_.pc->IpPublica(estado_.instalacion.serviciosIp);
  // An empty public IP only warns; the login still goes on and is recorded with the empty IP.
  if (ip.isEmpty())
    p.Aviso({QStringLiteral("Checkee su conexion a internet por favor, parece que esta fallando."),
             QStringLiteral("Ups!"), Icono::Error});
  try {
    RegistrarIngreso(estado_.central.Db(), ok->sesion.usuario, estado_.reloj.Ahora(), mac, ip);
  } catch (const ErrorBD& e) {
    // A failed record is reported as a Registro error, so it takes the plain Aviso path, and no
    // session is stored.
    errorIngreso(ErrorIngreso{ErrorIngreso::Tipo::Registro, e.Texto()});
    return;
  }

  // The session, the log's user and the configuration are set only after the login has been
  // recorded.
  estado_.sesion = ok->sesion;
  UsuarioDiario(ok->sesion.usuario);
  estado_.configuracion = ok->configuracion;
  Timer1_->stop();
  auto* menu = new Form_MenuPrincipal(estado_);
  // Once shown, the menu deletes itself when closed. If Cargar fails, it is deleted here and the
  // login window stays open.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (!menu->Cargar()) {
    delete menu;
    return;
  }
  menu->showMaximized();
  close();
  // Emitted after this window has closed; the receiver gets the menu that is already on screen.
  emit ingresoAceptado(menu);
}

}  // namespace velmora
