#pragma once
// "VISOR": the full-screen board that faces the customers, with the horses of the race on sale,
// their Tabla Fija values and Los Puestos payouts, the race state, the pool, a rotating banner
// and a blinking notice while sales are closed. Refreshed every five seconds; it only reads.
#include <QWidget>
#include <memory>

#include "core/GuardiaVentana.h"
#include "display/CustomerBoard.h"

class QFrame;
class QLabel;
class QScreen;
class QTimer;

namespace velmora {

struct AppState;
class FuenteAzar;

// The screen the board goes to: one other than the main window's when the PC has one, the
// main window's otherwise (the primary screen when that is not known).
QScreen* PantallaClientes(QScreen* principal);

class Form_pantalla2 : public QWidget {
  Q_OBJECT
 public:
  // azar: the source of the blinking colours and the banner rotation; a random one when empty.
  explicit Form_pantalla2(AppState& estado, QWidget* parent = nullptr, std::shared_ptr<FuenteAzar> azar = {});
  ~Form_pantalla2() override;

  // The window's load, then full screen on PantallaClientes(principal), timers running.
  void Abrir(QScreen* principal);

 public slots:
  // Refreshes the whole board. A failure leaves the board as it was, without a word; the next
  // tick tries again.
  void Cuadrar();
  // Empties the rows.
  void Limpiar();

 signals:
  // Once, when the window closes.
  void cerrado();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  void Construir();
  void Cargar();
  void Mostrar(const TableroPantalla& t);
  // Text_retirado(n) changed: a flag of 1 lays "RETIRADO" over the row; anything else takes
  // the mark away and leaves the flag at "0".
  void PonerRetirado(int n, const QString& valor);
  void ColocarMarcas();
  void AjustarLetras();
  void AjustarFilas();
  void EncajarBanner();
  void Timer1_Timer();
  void Timer2_Timer();
  void Timer3_Timer();
  void Timer_Activo_Timer();

  AppState& estado_;
  std::shared_ptr<FuenteAzar> azar_;
  GuardiaVentana guardia_;
  int moneda_ = 1;    // the currency the board was opened in
  int rotacion_ = kRotaTablaFija;
  int letraBanner_ = 24;  // the banner's type before a long text makes it smaller
  bool cerrando_ = false;

  QLabel* Label_Barner_ = nullptr;
  QLabel* Label_estado_ = nullptr;
  QLabel* Label_Carrera_ = nullptr;
  QLabel* Label_TF_ = nullptr;
  QLabel* Label_PT_ = nullptr;
  QLabel* Label_m_ = nullptr;
  QLabel* Text_Total2_ = nullptr;
  QLabel* piePT_ = nullptr;
  QFrame* Frame_Mensaje_ = nullptr;
  QLabel* Text1_ = nullptr;
  QLabel* Text_Mensaje_ = nullptr;
  QFrame* Frame_CAB_ = nullptr;
  QFrame* Frame_TF_ = nullptr;
  QFrame* Frame_PT_ = nullptr;
  QWidget* tablero_ = nullptr;
  QLabel* numero_[kFilasPantalla] = {};
  QLabel* Text_IdCaballo_[kFilasPantalla] = {};
  QLabel* Label_caballos_[kFilasPantalla] = {};
  QLabel* Text_TF_[kFilasPantalla] = {};
  QLabel* Text_PT_[kFilasPantalla] = {};
  QLabel* Text_retirado_[kFilasPantalla] = {};
  QLabel* Text_ETI_RET_[kFilasPantalla] = {};
  QTimer* Timer1_ = nullptr;
  QTimer* Timer2_ = nullptr;
  QTimer* Timer3_ = nullptr;
  QTimer* Timer_Activo_ = nullptr;
};

}  // namespace velmora
