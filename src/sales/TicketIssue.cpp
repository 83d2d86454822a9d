#include "sales/TicketIssue.h"

#include <algorithm>

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/Sql.h"

namespace velmora {

namespace {

QVariantList Valores(const Jugada& j) {
  return {j.carrera, j.caballo, TextoMonto(j.monto), j.tablas, TextoMonto(j.puesto), j.taquilla, j.grupo,
          j.hora.toString(QStringLiteral("HH:mm:ss")), j.fecha.toString(QStringLiteral("yyyy-MM-dd")), 0,
          QStringLiteral(""), 0, QStringLiteral(""), j.juego, j.moneda, QStringLiteral("0"), QStringLiteral("0"),
          QStringLiteral("0"), QStringLiteral("0")};
}

BoletoGuardado Completar(const QSqlDatabase& db, const Jugada& j, qulonglong numero) {
  BoletoGuardado b;
  b.numero = numero;
  if (b.numero == 0) throw ErrorBD(QStringLiteral("el servidor no devolvió el número del boleto"));
  b.nuBoleto = CodigoBoleto(j.juego, j.fecha, b.numero);
  b.llaves = CalcularLlaves(b.nuBoleto, j.caballo, j.monto, j.carrera, j.grupo);
  const int filas = EjecutarSql(db,
                                QStringLiteral("UPDATE ma_principal SET nu_boleto = ?, llave1 = ?, llave2 = ?, llave3 = ? "
                                               "WHERE numero = ?"),
                                {b.nuBoleto, b.llaves.llave1, b.llaves.llave2, b.llaves.llave3, b.numero});
  if (filas != 1) throw ErrorBD(QStringLiteral("no se pudo completar el boleto %1").arg(b.nuBoleto));
  return b;
}

}  // namespace

BoletoGuardado GuardarBoleto(const QSqlDatabase& db, const Jugada& j) {
  // All twenty columns in table order, as the administration system's table expects.
  Consulta ins(db, QStringLiteral("INSERT INTO `ma_principal` VALUES (NULL,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
  ins.Con(Valores(j)).Ejecutar();
  return Completar(db, j, ins.UltimoId().toULongLong());
}

namespace {

// Which settings row c is: the one LeerConfiguracion reads (the first, when the table holds
// more than one).
const QString kFilaDeConfiguracion = QStringLiteral("c.id = (SELECT MIN(id) FROM configuracion)");

// The ticket's row, written only while the conditions hold (over the tables of `desde`) and
// what the group has sold of this horse, game and currency (a sum not above 0 counting as 0)
// plus this ticket stays within the quota `cuota` (SQL over `desde`): the last tests and the
// write are one statement. Values bind in that order: desde's, the conditions', cuota's.
// The rows of `desde` are read with shared locks: at READ COMMITTED an INSERT ... SELECT
// would otherwise decide on a snapshot taken before any wait, and the ticket could land after
// the office's transaction changed what it was decided on. A locking read waits for that
// transaction and then reads what it committed. The quota sum stays a plain read: the quota's
// turn already orders the sales that could change it.
std::optional<BoletoGuardado> GuardarSi(const QSqlDatabase& db, const Jugada& j, MedidaCupo medida, const QString& desde,
                                        const QVariantList& valoresDesde, const QString& condiciones,
                                        const QVariantList& valoresCondiciones, const QString& cuota,
                                        const QVariantList& valoresCuota) {
  const bool tablas = medida == MedidaCupo::Tablas;
  Consulta ins(db, QStringLiteral("INSERT INTO `ma_principal` SELECT NULL,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? FROM %1 "
                                  "WHERE %2(SELECT GREATEST(COALESCE(SUM(%3), 0), 0) FROM ma_principal WHERE "
                                  "caballo = ? AND carrera = ? AND fecha = ? AND grupo = ? AND id_juego = ? AND "
                                  "id_moneda = ?) + ? <= %4 LOCK IN SHARE MODE")
                       .arg(desde, condiciones.isEmpty() ? QString() : condiciones + QStringLiteral(" AND "),
                            tablas ? QStringLiteral("tablas") : QStringLiteral("monto"), cuota));
  ins.Con(Valores(j))
      .Con(valoresDesde)
      .Con(valoresCondiciones)
      .Con({j.caballo, j.carrera, j.fecha, j.grupo, j.juego, j.moneda,
            tablas ? QVariant(j.tablas) : QVariant(TextoMonto(j.monto))})
      .Con(valoresCuota)
      .Ejecutar();
  if (ins.Afectadas() != 1) return std::nullopt;
  return Completar(db, j, ins.UltimoId().toULongLong());
}

}  // namespace

std::optional<BoletoGuardado> GuardarBoletoDentroDelCupo(const QSqlDatabase& db, const Jugada& j, double cuota,
                                                         MedidaCupo medida) {
  return GuardarSi(db, j, medida, QStringLiteral("DUAL"), {}, QString(), {}, QStringLiteral("?"), {cuota});
}

std::optional<BoletoGuardado> GuardarBoletoSiNadaCambio(const QSqlDatabase& db, const Jugada& j, const Configuracion& k,
                                                        qulonglong idCarrera, const QString& condicionesCaballo,
                                                        const QVariantList& valoresCaballo, const QString& cuota,
                                                        const QVariantList& valoresCuota, MedidaCupo medida) {
  // The settings compare with the values as the server sent them into the snapshot, NULL
  // with NULL: a snapshot that was not read from the table never matches.
  QStringList condiciones;
  QVariantList valores;
  for (const QString& c : ColumnasDeVenta()) {
    condiciones << QStringLiteral("c.%1 <=> ?").arg(c);
    valores << k.Valor(c);
  }
  condiciones << condicionesCaballo;
  valores << valoresCaballo;
  return GuardarSi(db, j, medida, QStringLiteral("configuracion AS c JOIN carreras AS h ON h.id_carrera = ?"),
                   {idCarrera}, kFilaDeConfiguracion + QStringLiteral(" AND ") + condiciones.join(QStringLiteral(" AND ")),
                   valores, cuota, valoresCuota);
}

void TomarTurnoDeCupo(const QSqlDatabase& db, const QDate& fecha, qulonglong idCarrera, const QString& grupo, int juego,
                      int moneda) {
  EjecutarSql(db,
              QStringLiteral("INSERT INTO cupo_venta (fecha, id_carrera, grupo, id_juego, id_moneda, boletos) "
                             "VALUES (?, ?, ?, ?, ?, 1) ON DUPLICATE KEY UPDATE boletos = boletos + 1"),
              {fecha, idCarrera, grupo, juego, moneda});
}

namespace {

const QStringList& ColumnasDeCupo() {
  static const QStringList columnas = [] {
    QStringList c;
    for (int i = 1; i <= 18; ++i) c << QStringLiteral("cab%1").arg(i);
    return c;
  }();
  return columnas;
}

}  // namespace

QString FilaDeCupo(const QString& tabla) {
  // The group's first row, as a plain read of the table with LIMIT 1 would give it.
  return QStringLiteral(" LEFT JOIN %1 AS q ON q.id = (SELECT MIN(id) FROM %1 WHERE ch = ? AND id_moneda = ?)").arg(tabla);
}

const QString& ColumnasFilaDeCupo() {
  static const QString columnas =
      QStringLiteral(", q.ch AS cupo_grupo, q.") + ColumnasDeCupo().join(QStringLiteral(", q."));
  return columnas;
}

std::optional<FilaCupo> LeerFilaDeCupo(const Consulta& q) {
  if (q.Valor(QStringLiteral("cupo_grupo")).isNull()) return std::nullopt;
  FilaCupo fila{};
  for (size_t i = 0; i < fila.size(); ++i) fila[i] = q.Real(ColumnasDeCupo()[static_cast<qsizetype>(i)]);
  return fila;
}

std::optional<LecturaJugada> LeerJugada(const QSqlDatabase& db, const Configuracion& k, int caballo,
                                        const QString& columnasCaballo, MedidaCupo medida, int juego, int moneda,
                                        const QString& grupo, const QString& tablaCupo,
                                        const std::function<void(const Consulta&)>& leerCaballo) {
  const bool conCupo = !tablaCupo.isEmpty();
  Consulta q(db, QStringLiteral("SELECT %1, (SELECT SUM(%2) FROM ma_principal WHERE caballo = ? AND carrera = ? AND "
                                "fecha = ? AND grupo = ? AND id_juego = ? AND id_moneda = ?) AS venta_ch%3 "
                                "FROM carreras AS h%4 WHERE h.carrera = ? AND h.fecha = ? ORDER BY h.id_carrera "
                                "LIMIT 1 OFFSET ?")
                     .arg(columnasCaballo, medida == MedidaCupo::Tablas ? QStringLiteral("tablas") : QStringLiteral("monto"),
                          conCupo ? ColumnasFilaDeCupo() : QString(), conCupo ? FilaDeCupo(tablaCupo) : QString()));
  q.Con({caballo, k.carrera, k.fecha, grupo, juego, moneda});
  if (conCupo) q.Con({grupo, moneda});
  q.Con({k.carrera, k.fecha, caballo - 1}).Ejecutar();
  if (!q.Siguiente()) return std::nullopt;
  leerCaballo(q);
  LecturaJugada l;
  // Nothing sold, or a sum not above 0, counts as 0; a single table (or unit of money) counts.
  l.vendido = std::max(0.0, q.Real(QStringLiteral("venta_ch")));
  if (conCupo) l.cupo = LeerFilaDeCupo(q);
  return l;
}

void CargarFilaDeCupo(const FilaCupo& fila, CupoCaballo& cupo) { std::copy(fila.begin(), fila.end(), cupo.begin() + 1); }

void LeerParaDecidir(const QSqlDatabase& db, const QString& columnasCaballo, qulonglong idCarrera, Configuracion& k,
                     const std::function<void(const Consulta&)>& leerCaballo) {
  Consulta q(db, QStringLiteral("SELECT c.id AS id_configuracion, c.") + ColumnasDeVenta().join(QStringLiteral(", c.")) +
                     QStringLiteral(", ") + columnasCaballo +
                     QStringLiteral(" FROM (SELECT 1) AS u LEFT JOIN configuracion AS c ON ") + kFilaDeConfiguracion +
                     QStringLiteral(" LEFT JOIN carreras AS h ON h.id_carrera = ? LOCK IN SHARE MODE"));
  q.Con(idCarrera).Ejecutar();
  if (!q.Siguiente()) throw ErrorBD(QStringLiteral("la lectura de la jugada no devolvió fila"));
  if (q.Valor(QStringLiteral("id_configuracion")).isNull()) {
    k = Configuracion{};
  } else {
    k.vacia = false;
    for (const QString& c : ColumnasDeVenta()) AsignarColumna(k, c, q.Valor(c));
  }
  leerCaballo(q);
}

std::variant<Rechazo, VentaHecha, VentaIncierta> ConfirmarVenta(Transaccion& t, VentaHecha v) {
  try {
    t.Confirmar();
  } catch (const ErrorBD& e) {
    if (EsReintentable(e)) throw;
    return VentaIncierta{std::move(v), e.Texto()};
  }
  return v;
}

bool BoletoQuedoGuardado(const QSqlDatabase& db, const Jugada& j, const BoletoGuardado& b) {
  // After a failover the answer may come from another node than the one the COMMIT went to.
  const LecturaCausal causal(db);
  Consulta q(db, QStringLiteral("SELECT nu_boleto FROM ma_principal WHERE numero = ? AND taquilla = ? AND fecha = ? AND "
                                "hora = ? AND carrera = ? AND caballo = ? AND tablas = ? AND puesto = ? AND "
                                "id_juego = ? AND id_moneda = ? AND monto = ? LOCK IN SHARE MODE"));
  q.Con({b.numero, j.taquilla, j.fecha, j.hora.toString(QStringLiteral("HH:mm:ss")), j.carrera, j.caballo, j.tablas,
         TextoMonto(j.puesto), j.juego, j.moneda, TextoMonto(j.monto)})
      .Ejecutar();
  return q.Siguiente() && q.Texto(QStringLiteral("nu_boleto")) == b.nuBoleto;
}

}  // namespace velmora
