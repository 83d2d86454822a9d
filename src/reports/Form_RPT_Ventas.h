#pragma once
// "Resumen Venta ": the sales summary of the supervisor's house per day over a date range, for
// one game or all and one currency, prepared into rpt_diario and printed as kind 5.
#include "reports/ReportWindow.h"

class QDateEdit;

namespace velmora {

class Form_RPT_Ventas : public VentanaReporte {
  Q_OBJECT
 public:
  explicit Form_RPT_Ventas(AppState& estado, QWidget* parent = nullptr);

 protected:
  void Procesar() override;
  void Imprimir() override;

 private:
  QDateEdit* DTPicker1_ = nullptr;
  QDateEdit* DTPicker2_ = nullptr;
};

}  // namespace velmora
