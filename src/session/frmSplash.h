#pragma once
// The start-up window: the program title for three seconds, or until a key is pressed.
#include <QWidget>

class QLabel;
class QTimer;

namespace velmora {

class frmSplash : public QWidget {
  Q_OBJECT
 public:
  explicit frmSplash(QWidget* parent = nullptr);

 signals:
  // Time is up or a key was pressed: the login window follows.
  void terminado();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Terminar();
  QLabel* Label_version_;
  QTimer* Timer1_;
  bool terminado_ = false;
};

}  // namespace velmora
