#pragma once
// The rules around a sale in the ticket window: which games the group may sell and how each
// is presented, what the race-state poll shows and the horse-box Enter rule. The window only
// applies what these return.
#include <QColor>
#include <QString>
#include <optional>

#include "core/Prompter.h"

namespace velmora {

struct Sesion;
struct Configuracion;

struct PresentacionJuego {
  int juego = 0;
  QString titulo;        // Label1(0)
  QString rotuloMonto;   // Label3(0)
  QColor color;          // Label1(0) and Frame1
  bool botonPuestos = false;  // boton_procesarPT instead of boton_procesar
};

// porMenu: Tabla Dinámica chosen from the "Opciones" menu has its own title.
PresentacionJuego Presentacion(int juego, bool porMenu = false);

// Tabla Fija and Los Puestos need the group's switch at exactly 1; Tabla Dinámica has no check.
std::optional<Mensaje> PermisoJuego(const Sesion& s, int juego);
// Whether the group may sell the game at all, as the sale itself decides it whatever the
// window shows: Tabla Dinámica unless its switch is 0, the others only at exactly 1.
std::optional<Mensaje> PermisoVenta(const Sesion& s, int juego);

struct EstadoCarrera {
  bool abierta = false;
  QString carrera;  // the race box: the race number when open, empty when closed
  QString mensaje;  // Label_Mensaje; hidden when empty
  QString administrador, tecnico;
};
EstadoCarrera LeerEstadoCarrera(const Configuracion& k);

QString TextoAdministrador(const QString& numero);
QString TextoTecnico(const QString& numero);
QString TextoBanner(const QString& rotulo, const QString& ch);

enum class TeclaCaballo { Avanzar, Invalido, Nada };
// Enter in a race or horse box holding the value v.
TeclaCaballo EnterEnCaballo(double v, int cabMax);
Mensaje MensajeCaballoInvalido();

}  // namespace velmora
