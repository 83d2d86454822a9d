#pragma once
// Columns that fill a grid's width without clipping any text.
class QTableView;

namespace velmora {

// Every column as wide as its caption and its widest cell, and what is left of the grid's
// width shared among them, again whenever the grid changes size. Call it after each load.
void LlenarAncho(QTableView* grid);

}  // namespace velmora
