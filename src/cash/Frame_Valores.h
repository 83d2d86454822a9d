#pragma once
// The customer values panel of the ticket window: the horses of the race on sale with their
// current value for the window's game and currency, refreshed every five seconds while open.
#include <QFrame>
#include <functional>

#include "cash/ValuesPanel.h"

class QLabel;
class QLineEdit;
class QTimer;

namespace velmora {

struct AppState;
class GuardiaVentana;

class Frame_Valores : public QFrame {
  Q_OBJECT
 public:
  // guardia is the ticket window's own: the refresh tick waits for the window's handlers and
  // boxes. juegoActivo tells the window's selected game at each refresh.
  Frame_Valores(AppState& estado, GuardiaVentana& guardia, std::function<int()> juegoActivo,
                QWidget* parent = nullptr);

 public slots:
  // "PANTALLA CLIENTE": places the panel, shows it filled and starts the refresh.
  void Abrir();
  // Hides the panel and stops the refresh.
  void Cerrar();
  void Limpiar_Dinamicas();
  // Tabla Dinámica and Tabla Fija, with the table's total.
  void Cuadrar();
  // Los Puestos, no total.
  void CuadrarPT();

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  void Construir();
  void Timer_Dinamicas_Timer();
  // Reloads the settings, shows the race, clears the rows and fills them with what leer
  // returns. A failure ends the refresh without a word; the next tick tries again.
  void Refrescar(const std::function<PanelValores(const Configuracion&)>& leer);
  void MostrarTotal(bool visible);

  AppState& estado_;
  GuardiaVentana& guardia_;
  std::function<int()> juegoActivo_;

  QLabel* Label_Carrera_ = nullptr;
  QLabel* Image1_ = nullptr;
  QLineEdit* Text_NCaballo_[kFilasPanel] = {};
  QLineEdit* Text_Caballo_[kFilasPanel] = {};
  QLineEdit* Text_Valor_[kFilasPanel] = {};
  QLabel* rotuloTotal_ = nullptr;
  QLineEdit* Text_Total_Dinm_ = nullptr;
  QTimer* Timer_Dinamicas_ = nullptr;
};

}  // namespace velmora
