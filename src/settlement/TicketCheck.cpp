#include "settlement/TicketCheck.h"

#include <limits>

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/Sql.h"
#include "domain/TicketCode.h"
#include "session/Sesion.h"

namespace velmora {
namespace {

const QString kTituloSeguridad = QStringLiteral("Seguridad del Sistema");

QString Sentencia(Origen origen, bool conFecha, bool bloquear) {
  QString sql = QStringLiteral(
      "SELECT numero, carrera, caballo, monto, tablas, taquilla, grupo, fecha, estatus, nu_boleto, cobrado, "
      "id_juego, id_moneda, llave1, llave2, llave3, llave4 FROM %1 WHERE nu_boleto = ?")
                    .arg(origen == Origen::Ventas ? QStringLiteral("ventas") : QStringLiteral("ma_principal"));
  if (conFecha) sql += QStringLiteral(" AND fecha = ?");
  // One order for the check and the payment, so both take the same row of a repeated code.
  sql += QStringLiteral(" ORDER BY numero");
  if (bloquear) sql += QStringLiteral(" FOR UPDATE");
  return sql;
}

FilaBoleto LeerFila(const Consulta& c) {
  FilaBoleto f;
  f.numero = c.Valor(QStringLiteral("numero")).toULongLong();
  f.carrera = c.Entero(QStringLiteral("carrera"));
  f.caballo = c.Entero(QStringLiteral("caballo"));
  f.tablas = c.Entero(QStringLiteral("tablas"));
  f.monto = c.Real(QStringLiteral("monto"));
  f.cobrado = c.Real(QStringLiteral("cobrado"));
  f.taquilla = c.Texto(QStringLiteral("taquilla"));
  f.grupo = c.Texto(QStringLiteral("grupo"));
  f.nuBoleto = c.Texto(QStringLiteral("nu_boleto"));
  f.fecha = c.Valor(QStringLiteral("fecha")).toDate();
  f.estatus = c.Entero(QStringLiteral("estatus"));
  f.juego = c.Entero(QStringLiteral("id_juego"));
  f.moneda = c.Entero(QStringLiteral("id_moneda"));
  f.llave1 = c.Texto(QStringLiteral("llave1"));
  f.llave2 = c.Texto(QStringLiteral("llave2"));
  f.llave3 = c.Texto(QStringLiteral("llave3"));
  f.llave4 = c.Texto(QStringLiteral("llave4"));
  return f;
}

}  // namespace

QString NumeroDeCaja(ClaseCobro clase, const QString& texto) {
  return clase == ClaseCobro::Puestos ? texto.trimmed() : texto;
}

ClaseCobro ClaseDeBoleto(const FilaBoleto& fila) {
  if (fila.juego == kLosPuestos) return ClaseCobro::Puestos;
  if (fila.juego == kTablaDinamica || fila.juego == kTablaFija) return ClaseCobro::Tablas;
  return fila.tablas > 0 ? ClaseCobro::Tablas : ClaseCobro::Puestos;
}

Dictamen Clasificar(ClaseCobro clase, const FilaBoleto* fila, const QString& usuario, const QDate& dia, int dias) {
  const bool tablas = clase == ClaseCobro::Tablas;
  if (!fila)
    return {tablas ? QStringLiteral("VERIFIQUE EL NUMERO DEL BOLETO") : QStringLiteral("BOLETO NO GANADOR")};
  if (fila->taquilla != usuario)
    return {tablas ? QStringLiteral("EL BOLETO NO PERTENECE A ESTA TAQUILLA")
                   : QStringLiteral("El BOLETO ES DE OTRA TAQUILLA")};
  // Each box judges only its own games: the other kind's rules would pay what its own expire.
  if (ClaseDeBoleto(*fila) != clase) return {MensajeOtraCaja(ClaseDeBoleto(*fila))};
  // Age by the business day. A row without a sale day, or a day without settings, cannot be
  // shown to be within its payable days, so it is not.
  const qint64 edad = fila->fecha.isValid() && dia.isValid() ? fila->fecha.daysTo(dia)
                                                              : std::numeric_limits<qint64>::max();
  const bool vigente = edad <= dias;
  const QString caducado = QStringLiteral("BOLETO CADUCADO");
  Dictamen d;
  switch (fila->estatus) {
    case kVendido:
      return {QStringLiteral("BOLETO NO GANADOR")};
    case kGanador:
      if (!vigente) return {caducado};
      d = {tablas ? QStringLiteral("CABALLO GANADOR") : QStringLiteral("BOLETO GANADOR"), true};
      break;
    case kRetirado:
      // A Los Puestos refund never expires; a table-game refund expires like a prize.
      if (tablas && !vigente) return {caducado};
      d = {QStringLiteral("CABALLO RETIRADO"), true};
      break;
    case kEmpate:
      if (tablas) return {};
      if (!vigente) return {caducado};
      d = {QStringLiteral("BOLETO EMPATE"), true};
      break;
    case kPremioPagado:
    case kRetiroPagado:
      return {tablas ? QStringLiteral("BOLETO YA PAGADO") : QStringLiteral("BOLETO YA COBRADO")};
    default:
      return {};
  }
  // The office has not written the amount yet: paying now would close the ticket at nothing.
  if (fila->cobrado <= 0) return {d.mensaje + kSinPremio};
  return d;
}

QString MensajeOtraCaja(ClaseCobro claseDelBoleto) {
  return claseDelBoleto == ClaseCobro::Puestos
             ? QStringLiteral("BOLETO DE LOS PUESTOS: SELECCIONE LOS PUESTOS Y COBRELO EN SU CASILLA")
             : QStringLiteral("BOLETO DE TABLAS: COBRELO EN LA CASILLA DE TABLA DINAMICA Y TABLA FIJA");
}

QString RotuloCaja(ClaseCobro clase) {
  // The first digit of a code is its game's: 4 Tabla Dinámica, 2 Tabla Fija, 3 Los Puestos.
  return clase == ClaseCobro::Puestos ? QStringLiteral("BOLETO DE LOS PUESTOS (CODIGO QUE EMPIEZA POR 3)")
                                      : QStringLiteral("BOLETO DE TABLAS (CODIGO QUE EMPIEZA POR 4 O 2)");
}

QString LineaCajas() {
  return QStringLiteral("ARRIBA SE PAGAN TABLA DINAMICA Y TABLA FIJA; ABAJO, LOS PUESTOS");
}

std::optional<Mensaje> LlaveAlterada(const FilaBoleto& fila, const QString& grupo) {
  const Llaves llaves = CalcularLlaves(fila.nuBoleto, fila.caballo, fila.monto, fila.carrera, grupo);
  if (llaves.llave1 != fila.llave1)
    return Mensaje{QStringLiteral("Este boleto presenta una alteración, verificar bien los datos del boleto"),
                   kTituloSeguridad, Icono::Error};
  if (llaves.llave2 != fila.llave2)
    return Mensaje{QStringLiteral("Este boleto presenta una alteración en el monto de carrera, verificar bien los "
                                  "datos del boleto"),
                   kTituloSeguridad, Icono::Error};
  if (llaves.llave3 != fila.llave3)
    return Mensaje{QStringLiteral("Este boleto presenta una alteración en el numero de carrera, verificar bien los "
                                  "datos del boleto"),
                   kTituloSeguridad, Icono::Error};
  return std::nullopt;
}

QString MontoCobro(double cobrado, int moneda) {
  return FormatoMoneda(cobrado, moneda == kMonedaLocal ? QStringLiteral("BS") : QStringLiteral("$"));
}

std::optional<FilaBoleto> BuscarBoleto(const QSqlDatabase& db, Origen origen, const QString& numero,
                                       const QDate* fecha, bool bloquear) {
  Consulta c(db, Sentencia(origen, fecha != nullptr, bloquear));
  c.Con(numero);
  if (fecha) c.Con(*fecha);
  c.Ejecutar();
  // The server compares codes without regard to trailing blanks; a ticket's code is exact.
  while (c.Siguiente()) {
    if (c.Texto(QStringLiteral("nu_boleto")) == numero) return LeerFila(c);
  }
  return std::nullopt;
}

RevisionBoleto::RevisionBoleto(QSqlDatabase db, const Sesion& sesion) : db_(std::move(db)), sesion_(sesion) {}

Verificacion RevisionBoleto::Verificar(ClaseCobro clase, const QString& texto, const Configuracion& k,
                                       VentanaCobro& ventana) {
  // A ticket sold a moment ago through another node of a cluster is seen all the same.
  const LecturaCausal causal(db_);
  ventana.estatus_boleto = 0;
  ventana.boleto_en_ventas = 0;
  Verificacion v;
  const QString numero = NumeroDeCaja(clase, texto);
  std::optional<FilaBoleto> fila;
  // An empty box names no ticket: it must never match a row whose code was never written.
  if (!numero.isEmpty()) {
    ++sentencias_;
    const std::optional<FilaBoleto> principal = BuscarBoleto(db_, Origen::Principal, numero);
    if (principal && k.cobroespecial == 1) {
      if (auto m = LlaveAlterada(*principal, sesion_.grupo)) {
        v.alteracion = m;
        return v;
      }
    }
    ++sentencias_;
    const std::optional<FilaBoleto> archivado = BuscarBoleto(db_, Origen::Ventas, numero);
    if (principal && archivado) {
      // An archive caught half-way: paying either copy could let the other be paid again.
      v.mensaje = kBoletoDuplicado;
      return v;
    }
    fila = principal ? principal : archivado;
    ventana.boleto_en_ventas = principal ? 0 : 1;
  } else {
    ventana.boleto_en_ventas = 1;
  }
  if (fila) {
    ventana.estatus_boleto = fila->estatus;
    ventana.fecha_boleto = fila->fecha;
    v.cobrado = fila->cobrado;
    v.monto = MontoCobro(fila->cobrado, fila->moneda);
  }
  const Dictamen d = Clasificar(clase, fila ? &*fila : nullptr, sesion_.usuario, k.fecha, k.dias);
  v.mensaje = d.mensaje;
  v.pagable = d.pagable;
  v.fila = fila;
  return v;
}

}  // namespace velmora
