#pragma once
// The two routines every page-route document is printed with.
#include <QString>

namespace velmora {

class SuperficiePagina;

// Prints the text one line per CR LF-separated piece, each below the last. An empty text
// leaves the surface untouched. `a` and `b` are what every caller has always passed (10, 10);
// the surface keeps the line position itself, so they change nothing on the page.
void ImprimirTexto(SuperficiePagina& s, const QString& texto, int a = 10, int b = 10);

// A printer entry as the default printer is named on the page route and in the
// "WINDOWS:" path: the text before its first comma, upper-cased ("Tickets,winspool,Ne01:"
// -> "TICKETS").
QString NombreImpresora(const QString& entrada);

// The default printer's name, normalised as above; empty when there is none.
QString Impresora();

}  // namespace velmora
