#pragma once
// The texts of the Los Puestos codes (carreras.puesto / puesto2, ma_principal.puesto): what
// kind of play a code is and how each place of the system writes it. The four tables differ
// in small ways ("1P 1Y2N" on the values panel, "1P Y 1Y2N" on the customer display, "10a1"
// on the ticket, "10/1" on the race monitor); each is the one its screen or ticket has always
// shown, so they stand side by side here rather than being merged.
//
// Codes are numbers. They are compared as numbers (to the hundredth), never through a
// decimal separator, so a code stored as "0,25", "0.25" or 0.25 is the same code.
#include <QString>
#include <optional>

namespace velmora {

// A code as the central tables store it ("0,25", "0.25", "-3", "1120"); nullopt when the text
// is not a number.
std::optional<double> CodigoPuesto(const QString& texto);

// The sale: the kind of play (long text), its sub-text (both in the confirmation) and the
// short code printed on the ticket. nullopt for a code with no entry: the play still sells,
// with empty texts.
struct TextosVentaPuesto {
  QString largo, subtexto, corto;
  bool operator==(const TextosVentaPuesto&) const = default;
};
std::optional<TextosVentaPuesto> TextosVenta(double codigo);

// The values panel of the ticket window, the customer display and the race monitor's
// place conditions: the text shown, or nullopt when the code is shown as it is.
std::optional<QString> TextoPanelValores(double codigo);
std::optional<QString> TextoPantallaCliente(double codigo);
std::optional<QString> TextoMonitorCarrera(double codigo);

// A code shown as it is (no table entry): a plain number in the installation's regional
// form ("7", "0,15").
QString CodigoComoTexto(double codigo);

// The code as the ticket row stores it: "." as the decimal point ("0.25", "-2").
QString CodigoParaGuardar(double codigo);

}  // namespace velmora
