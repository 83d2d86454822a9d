#pragma once
// The administration system of the house during the day, on a connection of its own (it is not
// the terminal): it moves Tabla Dinámica values, withdraws horses, closes each race, posts its
// results (winners, refunds of withdrawn horses, Los Puestos dead heats) and opens the next.
#include <latch>

#include "day/DaySetup.h"
#include "day/DayWindows.h"

namespace velmora::bench {

struct ResultadoAdministracion {
  int carrerasCerradas = 0, retiros = 0, empates = 0, cambiosDeValor = 0, reintentos = 0;
  bool diaCambiado = false;
};

// The administration system: its own connection to the server itself (it is not the terminal).
// Every step is retried until the server takes it, so a killed server only delays the day.
void CorrerAdministracion(Comun& c, const Parametros& par, std::latch& salida, ResultadoAdministracion& out);

// The office writes the quota rows first (what a cluster needs); without them, on one server,
// only the sale's locking reads keep it ordered against the sales.
extern bool gOficinaConCupos;

}  // namespace velmora::bench
