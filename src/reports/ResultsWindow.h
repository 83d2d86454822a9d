#pragma once
// What the two results windows of one day share: they are twins that differ in what they break
// the day down by (ticket window or race), in their table and kind, and in how a failed run ends.
#include "reports/ReportWindow.h"
#include "reports/ResultsReports.h"

class QDateEdit;

namespace velmora {

class VentanaResultados : public VentanaReporte {
  Q_OBJECT
 protected:
  VentanaResultados(AppState& estado, Desglose desglose, QWidget* parent);
  void Procesar() override;
  void Imprimir() override;
  void JuegoEnfocado() override;

 private:
  // A run that failed, each window its own way.
  void Fallo();

  Desglose desglose_;
  QDateEdit* DTPicker1_ = nullptr;
};

}  // namespace velmora
