#pragma once
// A ticket's code (game digit + MMDD of the race day + serial) and its three check keys: the
// sale writes them, the ticket check recomputes the keys from the stored row, so both take
// them from here.
#include <QDate>
#include <QString>

namespace velmora {

struct Llaves {
  QString llave1, llave2, llave3;
};

// "4"/"2"/"3" + MM + DD of the race day + serial.
QString CodigoBoleto(int juego, const QDate& fecha, qulonglong numero);
// llave1..3: the code enciphered under horse / amount text / race, each + group + code.
Llaves CalcularLlaves(const QString& nuBoleto, int caballo, double monto, int carrera, const QString& grupo);

}  // namespace velmora
