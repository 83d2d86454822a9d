#pragma once
// Barcodes as width strings (one digit per element, bars and spaces alternating, bar first,
// each digit a width in modules) and their drawing as filled rectangles on a page surface.
#include <QString>

namespace velmora {

class SuperficiePagina;

// Code 39, narrow 1 / wide 2, "*" as start and stop, a narrow space after every character.
// Characters outside the 43 data characters are skipped; no case change here.
QString Codigo39(const QString& texto);

// Code 128, code set B, modulo-103 check. Characters outside codes 32-126 are skipped and
// take no position. Throws ErrorImpresion when a value times its position exceeds 32767,
// the limit the check arithmetic of the printed tickets has always had.
QString Codigo128(const QString& texto);

// Interleaved 2 of 5, narrow 1 / wide 3. Takes an even number of digits, at most 20;
// throws ErrorImpresion otherwise.
QString Codigo2de5(const QString& texto);

// Codabar, narrow 1 / wide 2, A as start and stop, a narrow space after every character.
// Characters outside the table are skipped.
QString CodigoCodabar(const QString& texto);

// Draws the text in the symbology "39", "128", "2/5" or "Codabar" (exact, case-sensitive).
// Bars are `modulo` units per module and `alto` high; spaces advance 1.3 times their width.
// The first bar's top-left corner is exactly (x, y). Code 39 and Codabar upper-case the
// text first; "2/5" pads an odd text with a "0" at its end. Throws ErrorImpresion before
// drawing anything when the text cannot be encoded or the name is unknown.
void DibujarCodigo(const QString& simbologia, const QString& texto, SuperficiePagina& s, int modulo,
                   float alto, float x, float y);

}  // namespace velmora
