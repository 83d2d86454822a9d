/*
 * Centres widgets in twips. Pixel sizes are converted with the widget's logical horizontal DPI,
 * positions are computed with integer division, and the result is converted back to pixels for
 * move.
 */
#include "core/Centering.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velmora {

int IzquierdaCentrada(int anchoArea, int anchoFrame) { return anchoArea / 2 - anchoFrame / 2; }

QPoint PosicionCentradaForm(QSize area, QSize form) {
  const int izquierda = area.width() / 2 - form.width() / 2;
  // Lifts the form by a sixth of its height: area 9000 and form 3000 give 4500 - 1500 - 500 =
  // 2500.
  const int arriba = area.height() / 2 - form.height() / 2 - (form.height() / 2) / 3;
  return {izquierda, arriba};
}

// A DPI of zero or less falls back to 15 twips per pixel, which is 1440/96.
int PixelesATwips(int pixeles, int dpi) { return dpi > 0 ? pixeles * kTwipsPorPulgada / dpi : pixeles * 15; }
int TwipsAPixeles(int twips, int dpi) { return dpi > 0 ? twips * dpi / kTwipsPorPulgada : twips / 15; }

namespace {

int Dpi(const QWidget* w) { return w ? w->logicalDpiX() : 96; }

// Uses the parent's size when there is one. Otherwise it uses the available area of the widget's
// screen, then the primary screen, then 1024x768 when no screen exists.
QSize AreaDe(const QWidget* w) {
  if (w && w->parentWidget()) return w->parentWidget()->size();
  const QScreen* pantalla = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return pantalla ? pantalla->availableGeometry().size() : QSize(1024, 768);
}

QSize ATwips(QSize s, int dpi) { return {PixelesATwips(s.width(), dpi), PixelesATwips(s.height(), dpi)}; }

}  // namespace

void CentrarFrame(QWidget* frame) {
  if (!frame) return;
  const int dpi = Dpi(frame);
  const QSize area = ATwips(AreaDe(frame), dpi);
  const int izquierda = IzquierdaCentrada(area.width(), PixelesATwips(frame->width(), dpi));
  // Only x changes; the frame keeps its top.
  frame->move(TwipsAPixeles(izquierda, dpi), frame->y());
}

void CentrarForm(QWidget* form) {
  if (!form) return;
  const int dpi = Dpi(form);
  const QPoint p = PosicionCentradaForm(ATwips(AreaDe(form), dpi), ATwips(form->size(), dpi));
  form->move(TwipsAPixeles(p.x(), dpi), TwipsAPixeles(p.y(), dpi));
}

void CentrarEnFrame(QWidget* interior, QWidget* exterior) {
  if (!interior || !exterior) return;
  const int dpi = Dpi(interior);
  const QPoint p = PosicionCentradaForm(ATwips(exterior->size(), dpi), ATwips(interior->size(), dpi));
  interior->move(TwipsAPixeles(p.x(), dpi), TwipsAPixeles(p.y(), dpi));
}

}  // namespace velmora
