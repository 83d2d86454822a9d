#pragma once
// Small pieces the report windows and the console's pages share: named controls, background
// colours, the day-state labels and the combo boxes whose lists are rebuilt each time they get
// the focus.
#include <QColor>
#include <QComboBox>
#include <QObject>
#include <QString>
#include <functional>

#include "core/Controles.h"

class QLabel;
class QToolButton;

namespace velmora {

inline const QColor kAmarilloClaro(255, 255, 128);

// When the day-state label was set: the load and a typed race paint an open day dark blue,
// the periodic refresh dark red.
enum class MomentoEstado { Carga, Refresco };
// Blank while the race is open for sale, "CERRADO" on red otherwise.
void MostrarEstadoDia(QLabel* etiqueta, int modificar, MomentoEstado momento);

// An editable combo box (the user may type as well as choose).
QComboBox* Caja(const QString& nombre, QWidget* padre, const QStringList& lista = {}, const QString& texto = {});

// A picture button with a tool tip and a pressed look while the mouse holds it.
QToolButton* BotonImagen(const QString& nombre, const QString& texto, const QString& ayuda, QWidget* padre);

// Rebuilds a box's list from `lista` each time the box gets the focus, with a light yellow
// background. What the box held is kept when it is still offered, so that a click into the
// box does not throw the choice away.
void ListaAlEnfocar(QComboBox* caja, std::function<QStringList()> lista);

}  // namespace velmora
