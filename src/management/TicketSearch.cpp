/*
 * Builds the ticket search as parameterised SQL and turns its answers into total texts and report
 * rows. BuscarBoletos makes a separate WHERE fragment for each filter. It joins them one way for
 * the ticket list and the sales sum, and another way for the two prize sums. It reads from one of
 * two tables, chosen by the date. TextosTotalesBusqueda and FilasRptJugadas only format a
 * ResultadoBusqueda that is already filled, so they run after the search. CodigoTipo maps the
 * ticket-type texts of TiposTicket to estatus codes.
 */
#include "management/TicketSearch.h"

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/TextosBoleto.h"
#include "core/Sql.h"
#include "domain/Cifras.h"

namespace velmora {
namespace {

// The value is read through its text, so a NULL sum (no matching rows) or any result not above 0
// comes out as 0.
double Suma(const QVariant& v) {
  const double x = v.toString().toDouble();
  return x > 0 ? x : 0;
}

// A WHERE clause and its values, conditions joined with AND in the order they are added.
struct Clausula {
  QStringList partes;
  QVariantList valores;
  // Placeholders bind by position, so each condition and its values are appended together and stay
  // aligned; a condition with no values adds none.
  void Y(const QString& condicion, const QVariantList& v = {}) {
    partes << condicion;
    valores << v;
  }
  void Y(const Clausula& otra) {
    partes << otra.partes;
    valores << otra.valores;
  }
  QString Texto() const { return partes.join(QStringLiteral(" AND ")); }
};

}  // namespace

QStringList TiposTicket(bool losPuestos) {
  QStringList l{kTodos, QStringLiteral("COBRADOS"), QStringLiteral("POR PAGAR"), QStringLiteral("RET PAGADO"),
                QStringLiteral("RET POR PAGAR")};
  if (losPuestos) l << QStringLiteral("EMPATE POR PAGAR");
  return l;
}

std::optional<int> CodigoTipo(const QString& tipo, std::optional<int> juego) {
  if (tipo == QStringLiteral("POR PAGAR")) return kGanador;
  if (tipo == QStringLiteral("COBRADOS")) return kPremioPagado;
  if (tipo == QStringLiteral("RET PAGADO")) return kRetiroPagado;
  if (tipo == QStringLiteral("RET POR PAGAR")) return kRetirado;
  // For any other game the tie text selects nothing and falls through to nullopt.
  if (tipo == QStringLiteral("EMPATE POR PAGAR") && juego == kLosPuestos) return kEmpate;
  return std::nullopt;
}

ResultadoBusqueda BuscarBoletos(const QSqlDatabase& db, const CriteriosBusqueda& c, const JuegosConsola& juegos,
                                int moneda, const QString& grupo, const QDate& hoy) {
  ResultadoBusqueda r;
  if (c.juego.isEmpty()) {
    r.rechazo = MensajeSinJuego();
    return r;
  }
  const std::optional<int> juego = IdJuego(juegos, c.juego);
  const bool conTipo = !EsTodo(c.tipo, kTodos);
  // A typed NULL is bound where a code or game id is missing; in SQL a comparison with NULL is
  // never true, so such a search finds no tickets.
  const QVariant nulo(QMetaType::fromType<int>());
  // Days before the business day are read from ventas; the business day and later days are read
  // from ma_principal.
  r.archivo = c.fecha < hoy;
  // A table name cannot be a bound placeholder, so one of these two fixed names goes into the SQL
  // text through arg.
  const QString tabla = r.archivo ? QStringLiteral("ventas") : QStringLiteral("ma_principal");

  // Window, race range and horse narrow every query; the ticket type only the list and the
  // sales total; day, game, currency and group always close the clause.
  Clausula taquilla, rango, caballo, tipo, fijas;
  if (!EsTodo(c.taquilla, kTodos)) taquilla.Y(QStringLiteral("taquilla = ?"), {c.taquilla});
  const RangoCarreras carreras = LeerRango(c.carreraInicial, c.carreraFinal);
  if (carreras.usado) {
    QVariantList v;
    // CondicionRango returns the condition text and also fills v with its values.
    rango.Y(CondicionRango(carreras, QStringLiteral("carrera"), v), v);
  }
  if (conTipo) {
    const std::optional<int> codigo = CodigoTipo(c.tipo, juego);
    tipo.Y(QStringLiteral("estatus = ?"), {codigo ? QVariant(*codigo) : nulo});
  }
  if (!EsTodo(c.caballo, kTodos)) caballo.Y(QStringLiteral("caballo = ?"), {NumeroDeCaja(c.caballo)});
  // These four conditions are always added, so every combined clause has text and the WHERE is
  // never empty.
  fijas.Y(QStringLiteral("fecha = ?"), {c.fecha});
  fijas.Y(QStringLiteral("id_juego = ?"), {juego ? QVariant(*juego) : nulo});
  fijas.Y(QStringLiteral("id_moneda = ?"), {moneda});
  fijas.Y(QStringLiteral("grupo = ?"), {grupo});

  // The order of the fragments here is the order of the placeholders, and the values follow it.
  Clausula lista;
  lista.Y(taquilla);
  lista.Y(rango);
  lista.Y(tipo);
  lista.Y(caballo);
  lista.Y(fijas);

  Consulta boletos(
      db, QStringLiteral("SELECT numero, nu_boleto, carrera, caballo, tablas, puesto, monto, cobrado, estatus, "
                         "taquilla, grupo FROM %1 WHERE %2 ORDER BY numero DESC")
              .arg(tabla, lista.Texto()));
  boletos.Con(lista.valores).Ejecutar();
  while (boletos.Siguiente()) {
    BoletoEncontrado b;
    b.numero = boletos.Valor(QStringLiteral("numero")).toLongLong();
    b.nuBoleto = boletos.Texto(QStringLiteral("nu_boleto"));
    b.carrera = boletos.Entero(QStringLiteral("carrera"));
    b.caballo = boletos.Entero(QStringLiteral("caballo"));
    b.tablas = boletos.Real(QStringLiteral("tablas"));
    b.puesto = boletos.Real(QStringLiteral("puesto"));
    b.monto = boletos.Real(QStringLiteral("monto"));
    b.cobrado = boletos.Real(QStringLiteral("cobrado"));
    b.estatus = boletos.Entero(QStringLiteral("estatus"));
    b.taquilla = boletos.Texto(QStringLiteral("taquilla"));
    b.grupo = boletos.Texto(QStringLiteral("grupo"));
    r.boletos << b;
  }

  // This uses the same clause as the list, tipo included, so with a type chosen the sales total
  // covers only tickets of that estatus.
  r.venta = Suma(ValorUnico(
      db, QStringLiteral("SELECT SUM(monto) AS sumamonto FROM %1 WHERE %2").arg(tabla, lista.Texto()), lista.valores));
  if (!conTipo) {
    // The prize sums drop the type filter and put a set of paid or to-pay states in its place.
    auto premios = [&](const QString& alias, const QString& estados) {
      Clausula w;
      w.Y(taquilla);
      w.Y(rango);
      w.Y(caballo);
      w.Y(estados);
      w.Y(fijas);
      return Suma(ValorUnico(
          db, QStringLiteral("SELECT SUM(cobrado) AS %1 FROM %2 WHERE %3").arg(alias, tabla, w.Texto()), w.valores));
    };
    // The parentheses keep the state list one term when it is joined with AND.
    r.pagado = premios(QStringLiteral("sumacobrado"), QStringLiteral("(%1)").arg(EstadosPagados()));
    r.porPagar = premios(QStringLiteral("sumaporcobrar"), QStringLiteral("(%1)").arg(EstadosPorPagar()));
  }
  return r;
}

QStringList TextosTotalesBusqueda(const ResultadoBusqueda& r, int moneda) {
  const QString etiqueta = EtiquetaDe(moneda);
  // Saldo is what remains of the sales: venta 100, pagado 30 and porPagar 20 give a balance of 50.
  return {FormatoMoneda(r.venta, etiqueta), FormatoMoneda(r.pagado, etiqueta), FormatoMoneda(r.Saldo(), etiqueta),
          FormatoMoneda(r.porPagar, etiqueta)};
}

TablaReporte FilasRptJugadas(const ResultadoBusqueda& r, const CriteriosBusqueda& c) {
  TablaReporte t;
  t.tabla = QStringLiteral("rpt_jugadas");
  // Each row below lists its values in this column order; ch takes the window, and puesto is not
  // copied.
  t.columnas = {QStringLiteral("numero"),  QStringLiteral("boleto"), QStringLiteral("carrera"),
                QStringLiteral("caballo"), QStringLiteral("tablas"), QStringLiteral("monto"),
                QStringLiteral("ch"),      QStringLiteral("grupo"),  QStringLiteral("cobrado"),
                QStringLiteral("estatus"), QStringLiteral("fecha"),  QStringLiteral("juego")};
  // Every row repeats the searched day, as SQL date text, and the game as typed in its box.
  const QString fecha = FechaSql(c.fecha);
  for (const BoletoEncontrado& b : r.boletos)
    t.filas << QVariantList{b.numero,   b.nuBoleto, b.carrera, b.caballo, b.tablas, b.monto,
                            b.taquilla, b.grupo,    b.cobrado, b.estatus, fecha,    c.juego};
  return t;
}

}  // namespace velmora
