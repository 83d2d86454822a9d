#pragma once
// Domain codes of the central database and the program's own version.
#include <QString>

namespace velmora {

inline constexpr int kVersionPrograma = 28006;
inline const QString kVersionTexto = QStringLiteral("2.8.06");
inline const QString kTituloPrograma = QStringLiteral("....:::: Velmora 2.8.06::::....");

// id_juego
enum Juego : int { kJuegoNinguno = 0, kTablaDinamica = 1, kTablaFija = 2, kLosPuestos = 3 };
// id_moneda
enum Moneda : int { kMonedaLocal = 1, kMonedaSegunda = 2 };

// estatus of a ticket in ma_principal / ventas
enum EstatusBoleto : int {
  kVendido = 0,         // sold, no prize (yet)
  kGanador = 1,         // winner, prize to pay
  kPremioPagado = 2,    // prize paid
  kRetiroPagado = 3,    // withdrawn-horse refund paid
  kRetirado = 4,        // horse withdrawn, stake to refund
  kEmpate = 5,          // dead heat prize to pay (Los Puestos)
};
// estatus of a row of the void log bitacora
inline constexpr int kAnulado = 5;

// usuarios.nivel, compared exactly, case included
namespace nivel {
inline const QString Taquilla = QStringLiteral("Taquilla");
inline const QString Supervisor = QStringLiteral("Supervisor");
inline const QString Visor = QStringLiteral("Visor");
inline const QString Socio = QStringLiteral("Socio");
inline const QString Gerente = QStringLiteral("Gerente");
inline const QString Administrador = QStringLiteral("Administrador");
inline const QString AdministradorOculto = QStringLiteral("Administrador Oculto");
inline const QString AdminGerencia = QStringLiteral("Admin_Gerencia");
inline const QString AdminTF = QStringLiteral("AdminTF");
inline const QString Operador = QStringLiteral("Operador");
}  // namespace nivel

// usuarios.estatus of a suspended account
inline const QString kCuentaBaja = QStringLiteral("Baja");

// configuracion.modificar of an open race
inline constexpr int kCarreraAbierta = 1;
// carreras.retirado* of a withdrawn horse, carreras.estado* of a horse whose quota is full
inline constexpr int kCaballoRetirado = 1;
inline constexpr int kCupoLleno = 1;

// Ticket-code game digit: Tabla Dinámica is 4, not its game id.
inline QString DigitoJuego(int juego) {
  switch (juego) {
    case kTablaDinamica: return QStringLiteral("4");
    case kTablaFija: return QStringLiteral("2");
    case kLosPuestos: return QStringLiteral("3");
    default: return QString();
  }
}

}  // namespace velmora
