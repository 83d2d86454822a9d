#pragma once
// The window's own tickets of the current day tables for one game and currency: all it sold,
// or those it paid, newest first, with each list's column captions, alignment and widths.
// Read-only.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace velmora {

enum class Lista { VentasTablas, PagosTablas, VentasPuestos, PagosPuestos };

// The list of a button ("Ventas " or "Pagos") for a game: Los Puestos has lists of its own.
Lista ListaDe(bool pagos, int juego);

struct ListaLeida {
  QStringList campos;        // the result's column names, in select-list order
  QList<QStringList> filas;  // the values as stored, as plain text
};

// Throws ErrorBD.
ListaLeida LeerLista(const QSqlDatabase& db, Lista lista, const QString& usuario, int juego, int moneda);

struct FormatoColumna {
  QString titulo;
  Qt::Alignment alineacion;
  int anchoTwips = 0;
};

// VerCuadroVentaT, VerPagosT, VerCuadroVentaPT and VerCuadroPagosPT, column 1 first: the
// ticket's code, then the play's columns. States show as words, amounts in the list's currency.
QList<FormatoColumna> FormatoDe(Lista lista);

}  // namespace velmora
