/*
 * Turns a user's level and the installation settings into the main window's menu visibility, its
 * title, the administrator notice and the update check.
 */
#include "app/MenuPrincipal.h"

#include "core/Codes.h"

namespace velmora {

// Supervisor adds management and reports but loses screens and the sale button; Visor keeps the
// defaults except configuration and the sale button; every other level only loses screens.
MenusNivel MenusPorNivel(const QString& nivel) {
  MenusNivel m;
  if (nivel == nivel::Supervisor) {
    m.gerencia = true;
    m.reportes = true;
    m.pantallas = false;
    m.botonVenta = false;
  } else if (nivel == nivel::Visor) {
    // "Borrar BD Local" is made shown but its Configuración menu is hidden: no way in.
    m.configuracion = false;
    m.botonVenta = false;
  } else {
    m.pantallas = false;
  }
  return m;
}

QString TituloMenuPrincipal(const QString& ch) {
  return QStringLiteral("MENU PRINCIPAL -  ") + ch;
}

std::optional<Mensaje> AvisoAdministrador(const Configuracion& k, const QString& nivel) {
  // Shown only when the settings' mora is exactly 1 and the level is Gerente or Administrador; the
  // text is the settings' own mensaje.
  if (k.mora != 1 || (nivel != nivel::Gerente && nivel != nivel::Administrador)) return std::nullopt;
  return Mensaje{k.mensaje, QStringLiteral("ATENCION MENSAJE DEL ADMINISTRADOR"), Icono::Error};
}

bool HayVersionNueva(const Configuracion& k) {
  // Strictly greater, so an equal version offers no update.
  return k.version > kVersionPrograma;
}

}  // namespace velmora
