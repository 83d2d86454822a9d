#pragma once
// What the four report windows share: the criteria row with its date pickers, the currency
// labels and the game box of the windows that have them, the run button, the print button that
// a run finding rows shows, the close button, and a grid with the rows the last run wrote.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "core/GuardiaVentana.h"
#include "reports/ReportCriteria.h"
#include "reports/ReportPreparation.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace velmora {

struct AppState;

class VentanaReporte : public QWidget {
  Q_OBJECT
 public:
  // What tells the windows apart: object name, caption, run button, and whether the window has
  // the game box and the currency labels.
  struct Forma {
    QString nombre, titulo;
    QString nombreProcesar, textoProcesar;  // "Bton_Procesar" / "Procesar "
    bool juegoYMoneda = true;
    QString rotuloJuego = QStringLiteral("JUEGO");
  };

  ~VentanaReporte() override;

  // The window's own currency (1 or 2) and its label's caption, which decides the money format.
  int Moneda() const { return moneda_; }
  QString EtiquetaMoneda() const;

 protected:
  VentanaReporte(AppState& estado, const Forma& forma, QWidget* parent);

  // A date picker in the criteria row, after the ones already there.
  QDateEdit* Fecha(const QString& nombre, const QString& rotulo);
  // Form_Load, once the subclass has added its pickers: currency 1, the pickers at the PC's
  // date, the games, the currency captions and the switches that hide them.
  void Cargar();
  // Re-reads the currency names into the labels (the per-race report does it on every focus
  // of the game box).
  void CaptionMonedas();

  virtual void Procesar() = 0;
  virtual void Imprimir() = 0;
  virtual void JuegoEnfocado() {}

  // The grid: a header, then one line of texts per row; columns from `primeraNumero` on are
  // aligned right.
  void MostrarFilas(const QStringList& titulos, const QList<QStringList>& filas, int primeraNumero);
  // The money of one amount in this window's currency.
  QString Dinero(double monto) const;

  // A run's rows into their local table, kept for the print button. Throws ErrorBD; the table
  // then holds the previous report whole.
  void GuardarFilas(TablaReporte filas);
  // The viewer over this window's last report: its rows are written again under the table's
  // hold, so that it shows them whatever another run (a nightly export, another window) wrote
  // into the table since.
  void MostrarPropio(int tipo, const QString& tabla, const QString& moneda);

  bool eventFilter(QObject* obj, QEvent* ev) override;

  AppState& estado_;
  GuardiaVentana guardia_;
  JuegosConsola juegos_;
  QComboBox* Combo_SelJuego_ = nullptr;
  QPushButton* procesar_ = nullptr;
  QPushButton* boton_Impresion_ = nullptr;
  QPushButton* Command1_ = nullptr;
  QTableWidget* Tabla_Resultados_ = nullptr;
  QList<QDateEdit*> fechas_;
  // The currency of the rows the last successful run wrote into the report table.
  QString monedaReporte_;

 private:
  void Label_Moneda_Click(int indice);
  void Cerrar();

  QGridLayout* criterios_ = nullptr;
  int columna_ = 0;
  QFrame* Frame_Moneda_ = nullptr;
  QLabel* Label_Moneda_[2] = {};
  int moneda_ = 1;
  std::optional<TablaReporte> propias_;
};

// CentrarForm for a window inside the main window's frame.
void CentrarSubVentana(QMdiSubWindow* sub);

// Opens a report window of type T in the main window's frame, modeless beside the others;
// a window of that type already open comes to the front instead.
template <typename T>
T* AbrirVentanaReporte(QMdiArea* area, AppState& estado) {
  for (QMdiSubWindow* sub : area->subWindowList()) {
    if (auto* abierta = qobject_cast<T*>(sub->widget())) {
      if (sub->isMinimized()) sub->showNormal();
      area->setActiveSubWindow(sub);
      return abierta;
    }
  }
  auto* ventana = new T(estado);
  QMdiSubWindow* sub = area->addSubWindow(ventana);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->adjustSize();
  sub->show();
  CentrarSubVentana(sub);
  return ventana;
}

}  // namespace velmora
