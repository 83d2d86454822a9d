#pragma once
// The process-wide state every window shares: installation, central connection, session,
// active currency, print settings and report kind. Owned by the application, passed to forms.
#include <functional>
#include <memory>

#include "core/Configuracion.h"
#include "core/Formats.h"
#include "core/InstallSettings.h"
#include "core/Prompter.h"
#include "core/Reloj.h"
#include "printing/PrintSettings.h"
#include "session/Red.h"
#include "session/Sesion.h"

namespace velmora {

struct AppState {
  AppState(Instalacion inst, Prompter& p, const Reloj& r)
      : instalacion(std::move(inst)), prompter(p), reloj(r), central(instalacion.central, p) {
    FijarRegional(instalacion.locale);
  }

  Instalacion instalacion;
  Prompter& prompter;
  const Reloj& reloj;
  ConexionCentral central;      // cadena_central + conexion_central
  Configuracion configuracion;  // the last snapshot read (rs_configuracion)
  Sesion sesion;
  int moneda_activa = 1;
  ConfImpresion impresion;
  int tipo_reporte = 0;
  // The caption of the currency of the report the viewer is given; empty for a report whose
  // amounts each carry their own.
  QString moneda_reporte;
  // MAC, public IP, reachability and the shell; tests put fixed answers here.
  std::shared_ptr<EntornoPC> pc = std::make_shared<EntornoPC>();

  // Ends the program at once (suspension, PC binding, version gate): no closing step runs.
  // The application quits its event loop; tests record the call instead.
  std::function<void()> terminarPrograma;
  void TerminarPrograma() {
    if (terminarPrograma) terminarPrograma();
  }
};

}  // namespace velmora
