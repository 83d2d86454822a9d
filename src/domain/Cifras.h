#pragma once
// The one definition of the money figures of a set of tickets, used by every screen, report
// and export that shows them: what was sold (every ticket's stake), what was paid (prizes and
// refunds paid, states 2 and 3), what is still owed to customers (prizes, refunds and dead
// heats not yet paid, states 1, 4 and 5), the balance (sold - paid - owed), and the prizes a
// window paid out on a day whatever day their tickets were sold (what left its drawer).
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace velmora {

struct Cifras {
  double venta = 0, pagado = 0, porPagar = 0;
  qint64 vendidos = 0, pagados = 0, boletosPorPagar = 0;

  double Saldo() const { return venta - pagado - porPagar; }
  Cifras& operator+=(const Cifras& o);
  bool operator==(const Cifras&) const = default;
};

// The states of each figure as a condition on `estatus`.
QString EstadosPagados();   // prizes and refunds paid
QString EstadosPorPagar();  // prizes, refunds and dead heats still owed

// Which ticket table holds the tickets sold on `dia`: the archive for a day before the
// business day `hoy`, the current table for that day and later ones.
QString TablaBoletos(const QDate& dia, const QDate& hoy);

// Conditions on the columns of a ticket table (taquilla, grupo, carrera, id_juego, id_moneda),
// each bound, joined with AND. The sale day and the payment day are not part of it: each
// figure below adds the day it is about.
class FiltroBoletos {
 public:
  FiltroBoletos& Y(const QString& condicion, const QVariantList& valores = {});
  // A column equal to a value (a null value matches no row).
  FiltroBoletos& Igual(const QString& columna, const QVariant& valor);
  QString Texto() const;  // "1" when there is no condition
  const QVariantList& Valores() const { return valores_; }

 private:
  QStringList partes_;
  QVariantList valores_;
};

// One entry per value of `clave`, in its order; `clave` names a column of the ticket tables
// ("taquilla", "carrera", "grupo") or is empty for one entry over every ticket.
template <typename T>
struct PorClave {
  QVariant clave;
  T valor;
};

// The figures of the tickets of `tabla` sold on `dia` that meet the filter. Any figure not
// above 0 counts as 0. Throws ErrorBD.
QList<PorClave<Cifras>> SumarCifras(const QSqlDatabase& db, const QString& tabla, const QDate& dia,
                                    const FiltroBoletos& f, const QString& clave = QString());
Cifras SumarCifrasTotal(const QSqlDatabase& db, const QString& tabla, const QDate& dia, const FiltroBoletos& f);

// The prizes and refunds paid on `dia` (the payment's business day, `fecha_cobro`) to tickets
// of any sale day that meet the filter, from the current table and the archive alike; a
// ticket caught in both tables is counted once. Throws ErrorBD.
QList<PorClave<double>> PagadoEnElDia(const QSqlDatabase& db, const QDate& dia, const FiltroBoletos& f,
                                      const QString& clave = QString());
double PagadoEnElDiaTotal(const QSqlDatabase& db, const QDate& dia, const FiltroBoletos& f);

}  // namespace velmora
