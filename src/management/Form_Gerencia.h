#pragma once
// The management console "GERENCIA CENTRO HIPICO": the currency labels shared by its pages and
// the tab control with the race monitor, the cash balance of the windows and the ticket search.
#include <QWidget>

#include "core/GuardiaVentana.h"
#include "reports/ReportCriteria.h"

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

namespace velmora {

struct AppState;
class PaginaBoletos;
class PaginaCuadreCaja;
class PaginaVenta;

class Form_Gerencia : public QWidget {
  Q_OBJECT
 public:
  explicit Form_Gerencia(AppState& estado, QWidget* parent = nullptr);
  ~Form_Gerencia() override;

 public slots:
  // The race monitor's refresh.
  void actualizar_ventas();
  // Empties the cash balance list.
  void Limpiar_ListView2();

 signals:
  // The console closed: the main window restores its toolbar, timer and caption.
  void cerrado();

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  void Construir();
  void Cargar();
  void Label_Moneda_Click(int indice);
  void SSTab1_Click(int pagina);

  AppState& estado_;
  EstadoConsola consola_;
  GuardiaVentana guardia_;
  bool cerrando_ = false;

  QFrame* Frame_principal_ = nullptr;
  QFrame* Frame_Moneda_ = nullptr;
  QLabel* Label_Moneda_[2] = {};
  QPushButton* boton_salir_ = nullptr;
  QTabWidget* SSTab1_ = nullptr;
  PaginaVenta* venta_ = nullptr;
  PaginaCuadreCaja* cuadre_ = nullptr;
  PaginaBoletos* boletos_ = nullptr;
};

}  // namespace velmora
