/*
 * Shows a frameless splash window with the program name and title text, centred and focused when
 * it is shown. It emits terminado exactly once, either when its single-shot three-second timer
 * fires or on the first key press.
 */
#include "session/frmSplash.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Centering.h"
#include "core/Codes.h"

namespace velmora {

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setWindowTitle(QStringLiteral("Velmora"));
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0x10, 0x2a, 0x43));
  pal.setColor(QPalette::WindowText, Qt::white);
  setPalette(pal);

  auto* nombre = new QLabel(QStringLiteral("VELMORA"), this);
  QFont grande = nombre->font();
  grande.setPointSize(32);
  grande.setBold(true);
  nombre->setFont(grande);
  nombre->setAlignment(Qt::AlignCenter);

  Label_version_ = new QLabel(kTituloPrograma, this);
  Label_version_->setObjectName(QStringLiteral("Label_version"));
  Label_version_->setAlignment(Qt::AlignCenter);
  QFont f = Label_version_->font();
  f.setPointSize(12);
  Label_version_->setFont(f);

  auto* capa = new QVBoxLayout(this);
  capa->addStretch();
  capa->addWidget(nombre);
  capa->addWidget(Label_version_);
  capa->addStretch();
  // The size comes from twips at a fixed 96 dpi, not at the screen's own dpi.
  resize(TwipsAPixeles(7200, 96), TwipsAPixeles(3600, 96));

  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  Timer1_->setSingleShot(true);
  Timer1_->setInterval(3000);
  connect(Timer1_, &QTimer::timeout, this, &frmSplash::Terminar);
  Timer1_->start();
}

void frmSplash::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The window is centred when shown, after its size is final.
  CentrarForm(this);
  activateWindow();
  setFocus();
}

// A key skips the wait and goes straight to the login: the clerk who presses a key wants in,
// not out.
void frmSplash::keyPressEvent(QKeyEvent*) {
  Terminar();
}

void frmSplash::Terminar() {
  // The flag makes this run once, so a key pressed after the timeout, or a timeout after a key,
  // emits nothing more.
  if (terminado_) return;
  terminado_ = true;
  Timer1_->stop();
  emit terminado();
}

}  // namespace velmora
