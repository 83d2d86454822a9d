#pragma once
// Key-press filters of the entry boxes, on code page 1252 codes: they return the code to
// let through, or 0 to drop the key.
#include <QObject>

class QLineEdit;

namespace velmora {

int SoloDigitos(int codigo);
int FiltroClave(int codigo);

// Installs a filter on a line edit: typed characters go through the routine (dropped on 0,
// replaced by the returned code otherwise) and pasted text is filtered character by
// character, so nothing but what the filter lets through ever reaches the box.
enum class Filtro { SoloDigitos, Clave };
void InstalarFiltro(QLineEdit* caja, Filtro filtro);

}  // namespace velmora
