#pragma once
// Values a sale operation hands back to the ticket window.
#include <QDate>
#include <QString>
#include <array>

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

// Any database failure inside a sale ends it with this message.
inline Rechazo RechazoConexion() {
  return {{QStringLiteral("VERIFIQUE LA INFORMACION E INTENTE NUEVAMENTE "), QStringLiteral("VERIFICACION DE LA CONEXION"),
           Icono::Error},
          Foco::Caballo};
}

}  // namespace velmora
