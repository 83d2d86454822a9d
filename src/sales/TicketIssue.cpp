#include "sales/TicketIssue.h"

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/Sql.h"
#include "session/Cifrado.h"

namespace velmora {

QString CodigoBoleto(int juego, const QDate& fecha, qulonglong numero) {
  return DigitoJuego(juego) + fecha.toString(QStringLiteral("MMdd")) + QString::number(numero);
}

Llaves CalcularLlaves(const QString& nuBoleto, int caballo, double monto, int carrera, const QString& grupo) {
  return {Cifrar(nuBoleto, QString::number(caballo) + grupo + nuBoleto),
          Cifrar(nuBoleto, TextoMonto(monto) + grupo + nuBoleto),
          Cifrar(nuBoleto, QString::number(carrera) + grupo + nuBoleto)};
}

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

std::optional<BoletoGuardado> GuardarBoletoDentroDelCupo(const QSqlDatabase& db, const Jugada& j, double cuota,
                                                         MedidaCupo medida) {
  // The row goes in only while what the group has sold of this horse, game and currency
  // (a sum not above 0 counting as 0) plus this ticket stays within the quota: the last
  // test and the write are one statement.
  const bool tablas = medida == MedidaCupo::Tablas;
  Consulta ins(db, QStringLiteral(
                       "INSERT INTO `ma_principal` SELECT NULL,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? FROM DUAL WHERE "
                       "(SELECT GREATEST(COALESCE(SUM(%1), 0), 0) FROM ma_principal WHERE caballo = ? AND "
                       "carrera = ? AND fecha = ? AND grupo = ? AND id_juego = ? AND id_moneda = ?) + ? <= ?")
                       .arg(tablas ? QStringLiteral("tablas") : QStringLiteral("monto")));
  ins.Con(Valores(j))
      .Con({j.caballo, j.carrera, j.fecha, j.grupo, j.juego, j.moneda,
            tablas ? QVariant(j.tablas) : QVariant(TextoMonto(j.monto)), cuota})
      .Ejecutar();
  if (ins.Afectadas() != 1) return std::nullopt;
  return Completar(db, j, ins.UltimoId().toULongLong());
}

void TomarTurnoDeCupo(const QSqlDatabase& db, const QDate& fecha, qulonglong idCarrera, const QString& grupo, int juego,
                      int moneda) {
  EjecutarSql(db,
              QStringLiteral("INSERT INTO cupo_venta (fecha, id_carrera, grupo, id_juego, id_moneda, boletos) "
                             "VALUES (?, ?, ?, ?, ?, 1) ON DUPLICATE KEY UPDATE boletos = boletos + 1"),
              {fecha, idCarrera, grupo, juego, moneda});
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
