/*
 * Builds a ticket's code and its three check keys, so the sale and the ticket check derive them
 * the same way.
 */
#include "domain/TicketCode.h"

#include "core/Codes.h"
#include "core/Formats.h"
#include "session/Cifrado.h"

namespace velmora {

QString CodigoBoleto(int juego, const QDate& fecha, qulonglong numero) {
  // The serial is not padded. With March 5 and serial 127, the code is DigitoJuego(juego) + "0305"
  // + "127", so code length varies with the serial.
  return DigitoJuego(juego) + fecha.toString(QStringLiteral("MMdd")) + QString::number(numero);
}

Llaves CalcularLlaves(const QString& nuBoleto, int caballo, double monto, int carrera, const QString& grupo) {
  // The amount enters through TextoMonto, so a check must format the stored amount the same way
  // for llave2 to match.
  return {Cifrar(nuBoleto, QString::number(caballo) + grupo + nuBoleto),
          Cifrar(nuBoleto, TextoMonto(monto) + grupo + nuBoleto),
          Cifrar(nuBoleto, QString::number(carrera) + grupo + nuBoleto)};
}

}  // namespace velmora
