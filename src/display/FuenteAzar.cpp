/*
 * Draws each number uniformly in [0, 1) from Qt's shared global generator.
 */
#include "display/FuenteAzar.h"

#include <QRandomGenerator>

namespace velmora {

double FuenteAzar::Rnd() { return QRandomGenerator::global()->generateDouble(); }

}  // namespace velmora
