#pragma once
// Window and frame centring in twips (integer division, as the layout of every window
// assumes), and thin wrappers that move a widget accordingly.
#include <QPoint>
#include <QSize>

class QWidget;

namespace velmora {

constexpr int kTwipsPorPulgada = 1440;

// Left of a frame centred horizontally in an area (the top is kept).
int IzquierdaCentrada(int anchoArea, int anchoFrame);
// Top-left of a form centred in an area, placed a little above the middle.
QPoint PosicionCentradaForm(QSize area, QSize form);

int PixelesATwips(int pixeles, int dpi);
int TwipsAPixeles(int twips, int dpi);

// CentrarFrame: horizontal centring of a frame on the screen (or its parent window).
void CentrarFrame(QWidget* frame);
// CentrarForm: a top-level window centred on its screen, slightly above the middle.
void CentrarForm(QWidget* form);
// CentrarEnFrame: the form rule applied to an inner frame within an outer frame.
void CentrarEnFrame(QWidget* interior, QWidget* exterior);

}  // namespace velmora
