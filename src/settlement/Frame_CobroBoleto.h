#pragma once
// The payment frame of the ticket window ("COBRAR UN BOLETO"): the clerk types or scans a
// ticket code and presses Enter, sees the verdict and the amount, and pays a payable ticket
// with the button beside its box; the receipt prints when the group asks for it.
#include <QFrame>
#include <functional>

#include "settlement/TicketCheck.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

struct AppState;
class GuardiaVentana;
struct PagoHecho;
struct PagoIncierto;

class Frame_CobroBoleto : public QFrame {
  Q_OBJECT
 public:
  // guardia is the ticket window's own, so that the window's timers wait for a check, a
  // payment and their boxes. juegoActivo tells the window's game (juego_activo) when asked.
  // The frame floats over its parent (Frame_principal): it must not be put in a layout.
  Frame_CobroBoleto(AppState& estado, GuardiaVentana& guardia, std::function<int()> juegoActivo,
                    QWidget* parent = nullptr);

  // The window values the last check left (estatus_boleto, boleto_en_ventas, fecha_boleto).
  const VentanaCobro& Ventana() const { return ventana_; }

 public slots:
  // boton_cobrar and "Cobrar": shows the frame centred over its parent, the Los Puestos box
  // only while the window's game is Los Puestos, and the cursor in Text_boletoCobro.
  void Abrir();
  // Bto_SalirFCB.
  void Cerrar();

 signals:
  // A ticket was paid (monto as the verdict showed it).
  void pagado(const QString& nuBoleto, const QString& monto);

 private:
  void Construir();
  void Verificar(ClaseCobro clase);
  void Pagar(ClaseCobro clase);
  void Pagado(ClaseCobro clase, const PagoHecho& p);
  void ResolverPagoIncierto(ClaseCobro clase, const PagoIncierto& incierto);
  void MostrarVerificacion(ClaseCobro clase, const Verificacion& v);
  // Hides the verdict, the amount and both pay buttons.
  void OcultarDictamen();
  void Command5_Click();
  QLineEdit* Caja(ClaseCobro clase) const;
  QPushButton* Boton(ClaseCobro clase) const;
  void Enfocar(QLineEdit* caja);

  AppState& estado_;
  GuardiaVentana& guardia_;
  std::function<int()> juegoActivo_;
  VentanaCobro ventana_;
  double cobradoMostrado_ = 0;  // the amount of the verdict on screen

  QLabel* Label2_ = nullptr;
  QLineEdit* Text_boletoCobro_ = nullptr;
  QLineEdit* Text_cobro2_ = nullptr;
  // Shown with the Los Puestos box: which code goes in which box.
  QLabel* Rotulo_boletoCobro_ = nullptr;
  QLabel* Rotulo_cobro2_ = nullptr;
  QLabel* Label_Cajas_ = nullptr;
  QLabel* Label_MCB_ = nullptr;
  QLabel* Label_PCB_ = nullptr;
  QPushButton* Boton_Cobrar_Boleto2_ = nullptr;
  QPushButton* Boton_Cobrar_Boleto3_ = nullptr;
  QPushButton* Command5_ = nullptr;
  QPushButton* Bto_SalirFCB_ = nullptr;
};

}  // namespace velmora
