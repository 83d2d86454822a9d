#pragma once
// "REPORTE RESULTADOS POR CARRERA ": one day of the supervisor's house per race, prepared into
// rpt_resultadoscarreras and printed as kind 4.
#include "reports/ResultsWindow.h"

namespace velmora {

class Form_RPT_ResultadosCarreras : public VentanaResultados {
  Q_OBJECT
 public:
  explicit Form_RPT_ResultadosCarreras(AppState& estado, QWidget* parent = nullptr)
      : VentanaResultados(estado, Desglose::PorCarrera, parent) {}
};

}  // namespace velmora
