#pragma once
// The ticket window: game and currency selection, table and Los Puestos sales.
#include <QWidget>

namespace velmora {

struct AppState;

class Form_Venta_TD : public QWidget {
  Q_OBJECT
 public:
  explicit Form_Venta_TD(AppState& estado, QWidget* parent = nullptr);
  ~Form_Venta_TD() override;

 signals:
  // The window closed: the main window restores its toolbar, timer and caption.
  void cerrado();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  AppState& estado_;
};

}  // namespace velmora
