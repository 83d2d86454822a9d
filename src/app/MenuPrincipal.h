#pragma once
// The main window's rules: which menus and toolbar buttons a level gets, the administrator
// notice and the update offer.
#include <QString>
#include <optional>

#include "core/Configuracion.h"
#include "core/Prompter.h"

namespace velmora {

// What a level sees once the window has loaded; entries hidden by design stay hidden.
struct MenusNivel {
  bool gerencia = false;      // gerencia_menu
  bool reportes = false;      // reportes_admin
  bool pantallas = true;      // pantallamenus
  bool configuracion = true;  // conf_menu_pc
  bool borrarBdLocal = true;  // bdlocalmenu
  bool botonVenta = true;     // toolbar button 1
  bool botonSalir = true;     // toolbar button 2
  bool operator==(const MenusNivel&) const = default;
};

// Taquilla, Supervisor, Visor; any other level gets the Taquilla row.
MenusNivel MenusPorNivel(const QString& nivel);

QString TituloMenuPrincipal(const QString& ch);

// The notice for "Gerente" and "Administrador" when the settings ask for it.
std::optional<Mensaje> AvisoAdministrador(const Configuracion& k, const QString& nivel);

// The settings announce a program newer than this one.
bool HayVersionNueva(const Configuracion& k);

inline const QString kPreguntaActualizar =
    QStringLiteral("Ya existe una nueva versión del sistema, ¿desea descargarla ahora?");
inline const QString kTituloActualizar = QStringLiteral("Actualización de Sistema");
inline const QString kTituloSalir = QStringLiteral("SALIR DEL SISTEMA");
inline const QString kPreguntaCerrar = QStringLiteral("Esta seguro de salir del sistema");
inline const QString kPreguntaSalirMenu = QStringLiteral(" SALIR DEL SISTEMA, ¿DESEA CONTINUAR? ");

}  // namespace velmora
