#pragma once
// Page "BOLETOS" of the management console: the ticket search of one day, its grid and
// totals, the copy of the tickets found into the ticket report, and its print button.
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace velmora {

struct AppState;
struct Configuracion;
struct EstadoConsola;
struct ResultadoBusqueda;
class GuardiaVentana;

class PaginaBoletos : public QWidget {
  Q_OBJECT
 public:
  PaginaBoletos(AppState& estado, const EstadoConsola& consola, GuardiaVentana& guardia, QWidget* parent = nullptr);

  // The console's load: the date box takes the business day.
  void Cargar(const Configuracion& k);

 private:
  void Construir();
  void bton_buscar_Click();
  void Command2_Click();
  void MostrarResultado(const ResultadoBusqueda& r);
  // "EMPATE POR PAGAR" is offered while the chosen game is Los Puestos.
  void ActualizarTipos();

  AppState& estado_;
  const EstadoConsola& consola_;
  GuardiaVentana& guardia_;

  QDateEdit* DTPicke1_ = nullptr;
  QComboBox* Combo7_ = nullptr;
  QComboBox* Combo4_ = nullptr;
  QComboBox* Combo1_ = nullptr;
  QComboBox* Combo3_ = nullptr;
  QComboBox* Combo2_ = nullptr;
  QComboBox* Combo5_ = nullptr;
  QToolButton* bton_buscar_ = nullptr;
  QToolButton* Command2_ = nullptr;
  QTableView* DataGrid_Tickets_ = nullptr;
  QStandardItemModel* modelo_ = nullptr;
  QLineEdit* Text_datos2_[4] = {};
  QString monedaReporte_;  // the currency of the tickets the last search wrote for the report
};

}  // namespace velmora
