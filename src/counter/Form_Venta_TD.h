#pragma once
// The ticket window: game and currency selection, the race-state poll, the keyboard flow of
// a play and the table-game sale. Rules live in the sales operations; this class applies
// their results to the controls.
#include <QWidget>
#include <variant>

#include "core/GuardiaVentana.h"
#include "sales/SaleTypes.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace velmora {

struct AppState;
class Frame_Valores;
class Frame_CobroBoleto;
class Frame_CuadreFinal;
class Frame5;
struct Rechazo;
struct VentaHecha;
struct VentaIncierta;

class Form_Venta_TD : public QWidget {
  Q_OBJECT
 public:
  explicit Form_Venta_TD(AppState& estado, QWidget* parent = nullptr);
  ~Form_Venta_TD() override;

  int juego_activo() const { return juego_activo_; }
  const QString& etiqueta_moneda() const { return etiqueta_moneda_; }
  const CupoCaballo& cupo_caballo() const { return cupo_caballo_; }

 public slots:
  void NewJugada();
  void Limpiar();
  void Limpiar_Dinamicas();
  void Limpiar_Totales();
  // The values panel refresh.
  void Cuadrar();
  void CuadrarPT();

 signals:
  // The window closed: the main window restores its toolbar, timer and caption.
  void cerrado();

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  void Construir();
  void Cargar();
  void ElegirJuego(int juego, bool porMenu);
  void ElegirMoneda(int indice);
  void Timer1_Timer();
  // The race-state poll itself, for the tick and the load.
  void SondearCarrera();
  void Timer_Activo_Timer();
  void boton_procesar_Click();
  void boton_procesarPT_Click();
  // What follows a confirmed play of any game: the refusal, the ticket printed, or the
  // check of a ticket whose commit answer was lost.
  void TerminarVenta(const std::variant<Rechazo, VentaHecha, VentaIncierta>& resultado);
  void MostrarRechazo(const Rechazo& r);
  // After a lost COMMIT answer: finds out whether the ticket is stored and says which.
  void ResolverVentaIncierta(const VentaIncierta& incierta);
  void MostrarVendido(const VentaHecha& v);
  void ImprimirVenta(const VentaHecha& hecha);
  void Enfocar(QLineEdit* caja);
  void ColorearJuegos();
  // The status line: what the last play did, and the window's day beside it.
  void MostrarResultado(const QString& linea);

  AppState& estado_;
  int juego_activo_ = 0;
  QString etiqueta_moneda_;
  CupoCaballo cupo_caballo_{};
  bool cerrando_ = false;
  // Message boxes turn the event loop: a timer tick must not reload the settings, open a
  // second connection box or end the program in the middle of a handler.
  GuardiaVentana guardia_;

  QFrame* Frame_principal_ = nullptr;
  QFrame* Frame1_ = nullptr;
  QLineEdit* Text_datos_V1_[2] = {};
  QLineEdit* Text_Monto_ = nullptr;
  QLabel* Label1_0_ = nullptr;
  QLabel* Label3_0_ = nullptr;
  QPushButton* boton_procesar_ = nullptr;
  QPushButton* boton_procesarPT_ = nullptr;
  QPushButton* Command3_ = nullptr;
  QPushButton* Command6_ = nullptr;
  QPushButton* Command2_ = nullptr;
  QPushButton* Command4_ = nullptr;
  QFrame* Frame_Moneda_ = nullptr;
  QLabel* Label_Moneda_[2] = {};
  QLabel* Label_estado_ = nullptr;
  QLabel* Label_Mensaje_ = nullptr;
  QLabel* Label_administrador_ = nullptr;
  QLabel* Label_tecnico_ = nullptr;
  QLabel* Label_Barner_ = nullptr;
  QLabel* Label_SinImpresora_ = nullptr;  // tickets would go out unprinted
  QLabel* Label_Resultado_ = nullptr;
  QLabel* Label_DiaVentana_ = nullptr;
  Frame_Valores* Frame_Valores_ = nullptr;
  QPushButton* boton_pantallacliente_ = nullptr;
  QPushButton* boton_salir_ = nullptr;
  Frame5* Frame5_ = nullptr;
  Frame_CuadreFinal* Frame_CuadreFinal_ = nullptr;
  Frame_CobroBoleto* Frame_CobroBoleto_ = nullptr;
  QAction* ff1M_ = nullptr;
  QAction* vtf_menu_ = nullptr;
  QAction* vp_menu_ = nullptr;
  QAction* nv_menu_ = nullptr;
  QTimer* Timer1_ = nullptr;
  QTimer* Timer_Activo_ = nullptr;
};

}  // namespace velmora
