#pragma once
// "CUADRE POR TAQUILLA ": one day of the supervisor's house per ticket window, prepared into
// rpt_resultadostaqs and printed as kind 3.
#include "reports/ResultsWindow.h"

namespace velmora {

class Form_RPT_CuadreTaqTF : public VentanaResultados {
  Q_OBJECT
 public:
  explicit Form_RPT_CuadreTaqTF(AppState& estado, QWidget* parent = nullptr)
      : VentanaResultados(estado, Desglose::PorTaquilla, parent) {}
};

}  // namespace velmora
