#pragma once
// What the customer display shows and how it chooses it: the horses of the race on sale with
// their Tabla Fija value and Los Puestos text, the race state, the customers' notice, the
// Tabla Fija pool, and the colours and texts of its blinking and rotation. Read-only.
#include <QColor>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/Configuracion.h"

namespace velmora {

class FuenteAzar;
struct Sesion;

// The display has this many rows; a race with more horses shows its first ones.
inline constexpr int kFilasPantalla = 16;

inline const QString kTituloPantalla = QStringLiteral("VISOR");
inline const QString kTextoCerrado = QStringLiteral("CERRADO");
inline const QString kTextoRetirado = QStringLiteral("RETIRADO");
inline const QString kTextoAtencion = QStringLiteral("ATENCION PUBLICO APOSTADOR");
inline const QString kBannerTablaFija = QStringLiteral(":.. TABLA FIJA ..:");
inline const QString kBannerLosPuestos = QStringLiteral(":.. LOS PUESTOS ..:");

struct FilaPantalla {
  QString idCaballo;  // carreras.id_carrera
  QString caballo;
  QString retirado;   // the stored flag, as text
  QString tf;         // empty when the display does not show Tabla Fija
  QString pt;         // empty when it does not show Los Puestos
  bool operator==(const FilaPantalla&) const = default;
};

struct TableroPantalla {
  QString carrera;               // "C:  " + the race number
  bool abierta = false;          // configuracion.modificar = 1
  std::optional<QString> aviso;  // the customers' notice while sales are closed
  QList<FilaPantalla> filas;     // in id_carrera order, at most kFilasPantalla
  QString total;                 // the Tabla Fija pool
};

// The settings row read afresh without a word to anyone: a closed connection, a failed read
// or an empty table reopens the connection once and reads again. Throws ErrorBD when that
// fails too. Nothing on the customers' screen may ask for an answer.
Configuracion ConfiguracionSinAvisos(ConexionCentral& central);

// One refresh of the board for the settings snapshot k, the session's group and game flags
// and the display's currency (1 or 2). Throws ErrorBD when something cannot be read.
TableroPantalla LeerTablero(const QSqlDatabase& db, const Configuracion& k, const Sesion& s, int moneda);

// The name of a currency from the monedas rows in their order; empty when there is no such row.
QString NombreMoneda(const QStringList& monedas, int moneda);

// Frame_CAB's background: green for currency 1, light green for currency 2.
QColor ColorMoneda(int moneda);

// The sixteen colours of the blinking texts, by number 0-15.
QColor ColorPaleta(int numero);

// The banner's rotation, drawn each minute: 0 Tabla Fija, 1 Los Puestos, 2 neither (1 comes up
// about half of the time).
enum RotacionBanner : int { kRotaTablaFija = 0, kRotaLosPuestos = 1, kRotaNinguno = 2 };
int RotacionAzar(FuenteAzar& azar);
// The banner's text for a rotation, or nullopt when the banner keeps the text it has.
std::optional<QString> TextoRotacion(int rotacion, const Sesion& s);

// The colours of the heading that does not blink: text and background.
struct ColoresRotulo {
  QColor texto, fondo;
};
ColoresRotulo RotuloFijo(int rotacion);

// The contrast ratio of two colours as WCAG defines it, from 1 (the same) to 21 (black on white).
double ContrasteWcag(const QColor& a, const QColor& b);
// What a text read from across the room needs.
inline constexpr double kContrasteMinimo = 4.5;
// Every pair of palette colours (text, background) with at least kContrasteMinimo.
const QList<ColoresRotulo>& ParesLegibles();
// The blinking texts: a readable pair drawn at random, or a palette colour readable on a fixed
// background (never green on teal, never a text the colour of its background).
ColoresRotulo ParAzar(FuenteAzar& azar);
QColor ColorAzarSobre(FuenteAzar& azar, const QColor& fondo);

}  // namespace velmora
