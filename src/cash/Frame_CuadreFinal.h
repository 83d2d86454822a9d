#pragma once
// The day summary of the ticket window ("RESUMEN DE VENTAS DEL DIA"): the window's sales,
// payments, debts, balance and drawer cash for a date, game and race, and the day sheet.
#include <QFrame>
#include <functional>
#include <optional>

#include "cash/DayTotals.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

struct AppState;
class GuardiaVentana;

class Frame_CuadreFinal : public QFrame {
  Q_OBJECT
 public:
  // guardia is the ticket window's own; juegoActivo and etiquetaMoneda tell the window's
  // selected game and the caption of its selected currency when they are needed.
  Frame_CuadreFinal(AppState& estado, GuardiaVentana& guardia, std::function<int()> juegoActivo,
                    std::function<QString()> etiquetaMoneda, QWidget* parent = nullptr);

  // The last race of the date the last search found.
  int UltimaCarrera() const { return ultimaCarrera_; }

 public slots:
  // boton_cuadrefinal: shows the frame emptied, on the business day and the game's search.
  void AbrirDesdeBoton();
  // "Reporte Taquilla": the same, keeping the figures and the game's title.
  void AbrirDesdeMenu();
  void Cerrar();
  void Limpiar_Totales();

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  void Construir();
  void Abrir(bool desdeBoton);
  void Buscar(BusquedaCuadre busqueda);
  void Bton_ImprimirRV_Click();
  CajasCuadre Cajas() const;

  AppState& estado_;
  GuardiaVentana& guardia_;
  std::function<int()> juegoActivo_;
  std::function<QString()> etiquetaMoneda_;
  int ultimaCarrera_ = 0;
  // What the search that filled the boxes asked for; nothing while they are empty.
  struct Buscado {
    int juego = 0;
    QDate fecha;
    QString carrera;
    int ultimaCarrera = 0;
    QString moneda;
  };
  std::optional<Buscado> buscado_;

  QLabel* Label_JuegoPR_ = nullptr;
  QDateEdit* DTPicker1_ = nullptr;
  QComboBox* Combo3_ = nullptr;
  QPushButton* bton_buscar_ = nullptr;
  QPushButton* Command7_ = nullptr;
  QPushButton* Bton_ImprimirRV_ = nullptr;
  QPushButton* Bton_SalirFEV_ = nullptr;
  QLineEdit* Label_Resultados_[kCajasCuadre] = {};
};

}  // namespace velmora
