#pragma once
// Number and date texts shared by the sale, the ticket check, printing and the SQL layer.
#include <QDate>
#include <QString>

namespace velmora {

// The amount text that enters the ticket check keys: at most 15 significant digits,
// no exponent, no grouping, '.' as decimal separator, no trailing zeros
// (1500 -> "1500", 12.5 -> "12.5", 0.1*3 -> "0.3"). The sale and the check must agree.
QString TextoMonto(double monto);

// Plain text of a number as the terminal writes it in messages and tickets (same rule).
inline QString TextoNumero(double valor) { return TextoMonto(valor); }

// "YYYY-MM-DD", the form dates take in the central database.
QString FechaSql(const QDate& fecha);

// Leading numeric value of a typed text, 0 when it starts with no number
// ("12abc" -> 12, "abc" -> 0, " 7" -> 7).
double ValorInicial(const QString& texto);

// The installation's regional setting ([regional] locale, "es_VE" unless it says otherwise):
// the one source of the "currency" form of "BS" amounts, whatever locale the PC runs.
void FijarRegional(const QString& locale);
QString Regional();

// Every amount a window shows or a document prints: the regional currency form when the
// currency label is "BS", "$#,##0.00" otherwise.
QString FormatoMoneda(double monto, const QString& etiquetaMoneda);

}  // namespace velmora
