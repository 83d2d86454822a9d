/*
 * Turns the group's switches and the settings snapshot into what the ticket window shows and
 * allows: each game's title, caption, colour and process button, the permission refusals, the race
 * box and the staff banners, and the verdict of Enter in a horse box. Each function reads only its
 * arguments and returns a value for the window to apply.
 */
#include "sales/SalesWindowRules.h"

#include "core/Codes.h"
#include "core/Configuracion.h"
#include "session/Sesion.h"

namespace velmora {

PresentacionJuego Presentacion(int juego, bool porMenu) {
  switch (juego) {
    case kTablaFija:
      return {kTablaFija, QStringLiteral("VENTA TABLA FIJA"), QStringLiteral("Nº DE TABLAS"), QColor(0x40, 0x40, 0x40), false};
    case kLosPuestos:
      return {kLosPuestos, QStringLiteral("VENTA PUESTOS"), QStringLiteral("MONTO"), QColor(0x00, 0x40, 0x40), true};
    // Any game code other than Tabla Fija and Los Puestos falls here, so an unknown code is
    // presented as Tabla Dinámica.
    default:
      return {kTablaDinamica, porMenu ? QStringLiteral("VENTA TABLA DINAMICAS") : QStringLiteral("VENTA TABLA DINAMICA"),
              QStringLiteral("Nº DE TABLAS"), QColor(0x40, 0x00, 0x00), false};
  }
}

std::optional<Mensaje> PermisoJuego(const Sesion& s, int juego) {
  // Tabla Dinámica passes unchecked here; PermisoVenta adds its own test on top.
  const bool permitido = juego == kTablaFija ? s.mostrar_tf == 1 : juego == kLosPuestos ? s.mostrar_pt == 1 : true;
  if (permitido) return std::nullopt;
  return Mensaje{QStringLiteral(" No tiene permiso para este juego"), QStringLiteral("Llamar administracion si desea activarlo"),
                 Icono::Error};
}

std::optional<Mensaje> PermisoVenta(const Sesion& s, int juego) {
  // Only a switch of exactly 0 refuses Tabla Dinámica; a mostrar_td of 2 still sells.
  if (juego == kTablaDinamica && s.mostrar_td == 0)
    return Mensaje{QStringLiteral(" No tiene permiso para este juego"),
                   QStringLiteral("Llamar administracion si desea activarlo"), Icono::Error};
  return PermisoJuego(s, juego);
}

EstadoCarrera LeerEstadoCarrera(const Configuracion& k) {
  EstadoCarrera e;
  e.abierta = k.modificar == kCarreraAbierta;
  e.carrera = e.abierta ? QString::number(k.carrera) : QString();
  e.mensaje = k.mensajetf;
  e.administrador = TextoAdministrador(k.nu_administrador);
  e.tecnico = TextoTecnico(k.nu_tecnico);
  return e;
}

QString TextoAdministrador(const QString& numero) { return QStringLiteral("Admin: ") + numero; }
QString TextoTecnico(const QString& numero) { return QStringLiteral("Técnico: ") + numero; }
QString TextoBanner(const QString& rotulo, const QString& ch) { return rotulo + QStringLiteral("    ") + ch + QStringLiteral("  "); }

TeclaCaballo EnterEnCaballo(double v, int cabMax) {
  // The cabMax test comes first: with cabMax 14, v 15 gives Invalido, v 3 Avanzar, and 0 or a
  // negative value Nada.
  if (v > cabMax) return TeclaCaballo::Invalido;
  if (v > 0) return TeclaCaballo::Avanzar;
  return TeclaCaballo::Nada;
}

Mensaje MensajeCaballoInvalido() {
  return {QStringLiteral("EL NUMERO DE CABALLO NO ES VALIDO"), QStringLiteral("VALIDACION DE DATOS"), Icono::Error};
}

}  // namespace velmora
