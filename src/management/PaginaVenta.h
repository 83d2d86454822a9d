#pragma once
// Page "VENTA" of the management console: the race monitor. For one game, one currency and
// one window or all, what the group sold on each horse of the race on sale, refreshed by a
// timer while the page is shown; the race view of a typed race; the day summary.
#include <QList>
#include <QWidget>

#include "reports/CriteriaWidgets.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace velmora {

struct AppState;
struct Configuracion;
struct EstadoConsola;
struct VentasCarrera;
class GuardiaVentana;

class PaginaVenta : public QWidget {
  Q_OBJECT
 public:
  PaginaVenta(AppState& estado, const EstadoConsola& consola, GuardiaVentana& guardia, QWidget* parent = nullptr);

  // The console's load: the race box and the day state of the settings just read.
  void Cargar(const Configuracion& k);
  // Starts the refresh timer at its first interval.
  void Arrancar();
  // The refresh of the page (actualizar_ventas).
  void actualizar_ventas();
  // The page became visible (the refresh runs again, even after a pause) or hidden.
  void ActivarRefresco(bool activo);
  void Detener();

 signals:
  // The refresh read the settings: the other pages show the current race and the day state.
  void carreraLeida(const QString& carrera);
  void estadoLeido(int modificar, velmora::MomentoEstado momento);

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  enum class Origen { Timer, Usuario };
  void Construir();
  void Refrescar(Origen origen);
  void Timer1_Timer();
  void Combo_Carreras_Change();
  void Command4_Click();
  void Pausar();
  void Reanudar();
  // Writes the horses from row 0 on, adding rows past the usual fourteen when the race has
  // more horses, and clears every row past the race's last horse.
  void MostrarFilas(const VentasCarrera& v, bool conPuesto);
  void AsegurarFilas(int n);

  AppState& estado_;
  const EstadoConsola& consola_;
  GuardiaVentana& guardia_;
  bool ignorarSoltar_ = false;  // the release that ends a double-click is no click

  QLabel* Label_estado_ = nullptr;
  QLabel* Label_Carrera_ = nullptr;
  QComboBox* Combo_Carreras_ = nullptr;
  QComboBox* Combo_SelJuego_ = nullptr;
  QComboBox* Combo_Taquilla_ = nullptr;
  QFrame* Frame2_ = nullptr;
  QGridLayout* rejilla_ = nullptr;
  QLineEdit* Text_Etiqueta_[4] = {};
  QList<QLineEdit*> Text_NCaballo_, Text_Caballo_, Text_MontoBsf_, Text_puesto_;
  QLineEdit* Text_TotalBs_ = nullptr;
  QFrame* Frame_Timer_ = nullptr;
  QPushButton* Command4_ = nullptr;
  QListWidget* list_resume_diario_ = nullptr;
  QTimer* Timer1_ = nullptr;
};

}  // namespace velmora
