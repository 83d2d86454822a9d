#pragma once
// Values a sale operation hands back to the ticket window.
#include <QDate>
#include <QString>
#include <array>

#include <optional>

#include "core/Codes.h"
#include "core/Prompter.h"

namespace velmora {

// The entry box that gets the focus (with its text selected) after a refusal.
enum class Foco { Ninguno, Monto, Caballo, Carrera };

struct Rechazo {
  Mensaje mensaje;
  Foco foco = Foco::Ninguno;
};

// Per-horse quota table of the ticket window (cupo_caballo): indices 0..20, loaded at 1..18
// from the group's quota row; it keeps its values between plays.
using CupoCaballo = std::array<double, 21>;

// The title of the sale's refusals unless a step names another.
inline const QString kTituloVerifique = QStringLiteral("VERIFIQUE E INTENTE DE NUEVO");

// A refusal of a sale's check under that title.
inline Rechazo RechazoVerifique(const QString& texto, Foco foco) { return {{texto, kTituloVerifique, Icono::Error}, foco}; }

// The horse as every game's sale checks it, before and again after the confirmation:
// withdrawn, missing (no name), or its quota full; nothing when it can be sold.
inline std::optional<Rechazo> RechazoPorCaballo(int retirado, const QString& nombre, int estado) {
  if (retirado == kCaballoRetirado) return RechazoVerifique(QStringLiteral("EL CABALLO ESTA RETIRADO"), Foco::Caballo);
  if (nombre.isEmpty())
    return RechazoVerifique(QStringLiteral("EL NUMERO DEL CABALLO NO EXISTE PARA ESTA CARRERA"), Foco::Caballo);
  if (estado == kCupoLleno)
    return RechazoVerifique(QStringLiteral("SE HA LLENADO EL CUPO DE VENTA A ESTE CABALLO"), Foco::Caballo);
  return std::nullopt;
}

// The second currency sells only while both of its switches are on; the window hides it at
// load, but a window open all day must not go on selling it once the office turns it off.
inline std::optional<Rechazo> RechazoPorMoneda(int multimoneda, int dolarActivado, int moneda, const QString& etiqueta) {
  if (moneda == kMonedaLocal) return std::nullopt;
  if (moneda == kMonedaSegunda && multimoneda != 0 && dolarActivado != 0) return std::nullopt;
  return RechazoVerifique(QStringLiteral("LA VENTA EN ") + etiqueta + QStringLiteral(" NO ESTA ACTIVADA"), Foco::Ninguno);
}

// The amount limits of the currency: a minimum in bolívares, a maximum in dollars. The two
// sales word the maximum apart (Los Puestos with two blanks before the currency).
inline std::optional<Rechazo> RechazoPorMonto(double minimoLocal, double maximoSegunda, int moneda, double monto,
                                              const QString& textoMayor, const QString& etiqueta) {
  if (moneda == kMonedaLocal && monto < minimoLocal)
    return RechazoVerifique(QStringLiteral("EL MONTO ES MENOR AL PERMITIDO EN ") + etiqueta, Foco::Monto);
  if (moneda == kMonedaSegunda && monto > maximoSegunda) return RechazoVerifique(textoMayor + etiqueta, Foco::Monto);
  return std::nullopt;
}

// A race no longer on sale when the ticket is about to be written.
inline Rechazo RechazoCarreraCerrada() {
  return {{QStringLiteral("LA CARRERA SE ENCUENTRA CERRADA"), QStringLiteral("VERIFIQUE LA INFORMACION"), Icono::Error},
          Foco::Ninguno};
}

// Any database failure inside a sale ends it with this message.
inline Rechazo RechazoConexion() {
  return {{QStringLiteral("VERIFIQUE LA INFORMACION E INTENTE NUEVAMENTE "), QStringLiteral("VERIFICACION DE LA CONEXION"),
           Icono::Error},
          Foco::Caballo};
}

}  // namespace velmora
