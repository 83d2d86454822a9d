#pragma once
// The main window "MENU PRINCIPAL": menus and toolbar by user level, status bar, notices,
// the one-minute settings reload, and the release of the PC binding when it closes.
#include <QMainWindow>
#include <QPointer>

#include "core/GuardiaVentana.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
class QWidget;

namespace velmora {

struct AppState;
class Form_pantalla2;
class Form_Gerencia;

class Form_MenuPrincipal : public QMainWindow {
  Q_OBJECT
 public:
  explicit Form_MenuPrincipal(AppState& estado, QWidget* parent = nullptr);

  // The window's load. Returns false when it ended the program (update accepted).
  bool Cargar();

  QMdiArea* Area() const { return area_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QMenu* Menu(const char* nombre, const QString& texto);
  QAction* Entrada(QMenu* menu, const char* nombre, const QString& texto, bool visible = true);
  void AplicarNivel();
  void Venta();
  // "Pantalla Doble": the customer display in currency 1, with the minute timer off while open.
  void PantallaDoble();
  // "Gerencia": the management console, with the timer off and the toolbar hidden while open.
  void Gerencia();
  // What a sales or management window gives back when it closes: timer, toolbar, caption.
  void RestaurarMenu();
  void SalirMenu();
  void RecargarConfiguracion();
  void ActualizarReloj();
  // A window that switches off the timer and the toolbar while it is open.
  void AbrirVentanaPrincipal(QWidget* ventana);
  // "Puerto de Impresión": the print settings window, centred, one at a time.
  void AbrirConfImpresion();

  AppState& estado_;
  QMdiArea* area_;
  QToolBar* Toolbar1_;
  QAction* boton1_;
  QAction* boton2_;
  QTimer* Timer_Activo_;
  QWidget* Picture1_;
  bool descargaOfrecida_ = false;
  QLabel* paneles_[7];
  QLabel* Label_SinImpresora_ = nullptr;
  QString web_;
  QPointer<Form_pantalla2> pantalla2_;
  QPointer<Form_Gerencia> gerencia_;
  GuardiaVentana guardia_;  // the minute timer waits while a handler or box of this window is active
};

}  // namespace velmora
