#pragma once
// Page "CUADRE CAJA" of the management console: the cash balance of every ticket window of
// the group for one game and currency, optionally over a race range, with its totals.
#include <QWidget>

#include <optional>

#include "management/CashBalance.h"
#include "reports/CriteriaWidgets.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace velmora {

struct AppState;
struct EstadoConsola;
class GuardiaVentana;

class PaginaCuadreCaja : public QWidget {
  Q_OBJECT
 public:
  PaginaCuadreCaja(AppState& estado, const EstadoConsola& consola, GuardiaVentana& guardia, QWidget* parent = nullptr);

  // The race on sale, as the monitor's refresh read it.
  void MostrarCarrera(const QString& carrera);
  void MostrarEstado(int modificar, MomentoEstado momento);
  // Removes every row of the balance list.
  void Limpiar_ListView2();

 private:
  void Construir();
  void Command3_Click();
  // Image8: the balance the page shows, through the report viewer.
  void Image8_Click();

  AppState& estado_;
  const EstadoConsola& consola_;
  GuardiaVentana& guardia_;

  QLabel* Label_estado2_ = nullptr;
  QLabel* Label_carrera2_ = nullptr;
  QLabel* Label_Rango_ = nullptr;
  QComboBox* Combo6_ = nullptr;
  QComboBox* Combo_Carreras2_ = nullptr;
  QComboBox* Combo_Carreras3_ = nullptr;
  QPushButton* Command3_ = nullptr;
  QTreeWidget* ListView2_ = nullptr;
  // What the list shows, for its printing.
  struct Mostrado {
    CuadreCaja cuadre;
    PedidoCuadreCaja pedido;
    QString juego, moneda;
  };
  std::optional<Mostrado> mostrado_;
};

}  // namespace velmora
