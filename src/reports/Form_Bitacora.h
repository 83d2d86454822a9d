#pragma once
// "BOLETOS ELIMINADOS ": the void log of the supervisor's house over a date range, entries of
// every state, prepared into rpt_bitacora and printed as kind 2.
#include "reports/ReportWindow.h"

class QDateEdit;

namespace velmora {

class Form_Bitacora : public VentanaReporte {
  Q_OBJECT
 public:
  explicit Form_Bitacora(AppState& estado, QWidget* parent = nullptr);

 protected:
  void Procesar() override;
  void Imprimir() override;

 private:
  QDateEdit* DTPicker1_ = nullptr;
  QDateEdit* DTPicker2_ = nullptr;
  QStringList monedas_;  // the currency names, for each entry's amounts in its own currency
};

}  // namespace velmora
