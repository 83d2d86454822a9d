#pragma once
// The sales and payment lists of the ticket window ("VENTAS Y PAGOS"): the window's own
// tickets of the selected game and currency in the day's tables, newest first, read-only.
#include <QFrame>
#include <functional>

#include "cash/SalesLists.h"

class QPushButton;
class QTableView;

namespace velmora {

struct AppState;
class GuardiaVentana;

class Frame5 : public QFrame {
  Q_OBJECT
 public:
  // guardia is the ticket window's own; juegoActivo tells the window's selected game.
  Frame5(AppState& estado, GuardiaVentana& guardia, std::function<int()> juegoActivo, QWidget* parent = nullptr);

 public slots:
  // Boton_Buscar: shows the frame at its place with the list it last showed.
  void Mostrar();
  // Command20, and any game selection.
  void Ocultar();

  // The column formats of the list on screen: captions, alignment and widths.
  void VerCuadroVentaT();
  void VerPagosT();
  void VerCuadroVentaPT();
  void VerCuadroPagosPT();

 private:
  void Construir();
  // "Ventas " and "Pagos": a list that cannot be read leaves the one on screen.
  void CargarLista(bool pagos);
  void Formatear(Lista lista);

  AppState& estado_;
  GuardiaVentana& guardia_;
  std::function<int()> juegoActivo_;

  QTableView* DataGrid2_ = nullptr;
  QPushButton* Command19_ = nullptr;
  QPushButton* Command1_ = nullptr;
  QPushButton* Command20_ = nullptr;
};

}  // namespace velmora
