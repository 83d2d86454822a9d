#pragma once
// The login window "Acceso": connectivity indicator, user and password, and the login that
// ends in the main window, a refusal, a program-ending rule, the message of a failed login or
// the offer to create the local report database.
#include <QWidget>

#include "core/GuardiaVentana.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace velmora {

struct AppState;
class Form_MenuPrincipal;

class frmLogin : public QWidget {
  Q_OBJECT
 public:
  explicit frmLogin(AppState& estado, QWidget* parent = nullptr);

  // The connectivity indicator, run at load and by Timer1.
  void ActualizarIndicador();

 signals:
  // The main window is open (and this window closed).
  void ingresoAceptado(velmora::Form_MenuPrincipal* menu);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Aceptar();

  AppState& estado_;
  QLineEdit* txtUserName_;
  QLineEdit* txtPassword_;
  QPushButton* cmdOK_;
  QPushButton* cmdCancel_;
  QLabel* Label_internet_;
  QLabel* Label3_;
  QTimer* Timer1_;
  // The public-IP wait and the message boxes turn the event loop: a second press must not
  // start a second login, nor a tick repaint the indicator under a box.
  GuardiaVentana guardia_;
};

}  // namespace velmora
