/*
 * Pays one checked ticket in a single transaction and returns the outcome as one alternative of
 * ResultadoPago. Pagar first checks the press locally. Inside ConReintento it then locks the
 * ticket row, has Rejuzgar compare it with what the clerk was shown, and refuses a number found in
 * both tables. It marks the row paid with an UPDATE whose changed-row count decides. A ticket
 * found in ventas also moves its amount on ventas_general or, when that row is missing, leaves an
 * incidencia_terminal row. A lost COMMIT answer becomes PagoIncierto, which PagoQuedoHecho settles
 * later by reading the row back.
 */
#include "settlement/TicketPayment.h"

#include <QLoggingCategory>
#include <cmath>

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/Sql.h"
#include "session/Sesion.h"

namespace velmora {

Q_LOGGING_CATEGORY(lcCobro, "velmora.cobro")

namespace {

// The ticket is read and updated in this table; the name is pasted into SQL text, so only these
// two fixed names can reach it.
QString Tabla(Origen o) { return o == Origen::Ventas ? QStringLiteral("ventas") : QStringLiteral("ma_principal"); }

// The states each button pays: the table games know no tie.
QString EstadosPagables(ClaseCobro clase) {
  // Pasted as literal text into the paying UPDATE's IN clause, so the database itself refuses a
  // row whose state this button does not pay; Los Puestos gets one state more than the table
  // games.
  return clase == ClaseCobro::Tablas ? QStringLiteral("(1, 4)") : QStringLiteral("(1, 4, 5)");
}

// Local test on the state the last check left: kGanador and kRetirado for both buttons, kEmpate
// only for Los Puestos.
bool EsPagable(ClaseCobro clase, int estatus) {
  return estatus == kGanador || estatus == kRetirado || (clase == ClaseCobro::Puestos && estatus == kEmpate);
}

// Amounts are compared in whole cents, so doubles that differ only below a cent count as equal:
// 9.5 and 9.50000001 both give 950.
qint64 Centimos(double monto) { return std::llround(monto * 100.0); }

// The refusals in this file are all built through here, so they share the payment title and the
// warning icon.
Mensaje Aviso(const QString& texto) { return {texto, kTituloCobro, Icono::Advertencia}; }

}  // namespace

Mensaje MensajeNoPagado(const QString& numero) {
  return {QStringLiteral("NO SE PUDO REGISTRAR EL PAGO: EL BOLETO %1 NO FUE PAGADO. NO ENTREGUE EL DINERO E INTENTE "
                         "NUEVAMENTE.")
              .arg(numero),
          kTituloCobro, Icono::Error};
}

// Both halves come from the window, not the database: the state the last check left and a number
// still readable from the entry box.
bool HayQuePagar(const SolicitudPago& s) {
  return EsPagable(s.clase, s.ventana.estatus_boleto) && !NumeroDeCaja(s.clase, s.texto).isEmpty();
}

// Keeps a reference to the session, so the session must outlive this object; usuario and grupo are
// read from it on every payment.
PagoBoleto::PagoBoleto(QSqlDatabase db, const Sesion& sesion) : db_(std::move(db)), sesion_(sesion) {}

ResultadoPago PagoBoleto::Pagar(const SolicitudPago& s, const Configuracion& k) {
  if (!HayQuePagar(s)) return SinPago{};
  const QString numero = NumeroDeCaja(s.clase, s.texto);
  // Refused before any database work, so pressing the button on the wrong game sends no statement.
  if (s.clase == ClaseCobro::Tablas && s.juegoActivo != kTablaDinamica && s.juegoActivo != kTablaFija)
    return OtroJuego{Aviso(QStringLiteral("EL BOLETO %1 NO FUE PAGADO: PARA COBRAR UN BOLETO DE TABLAS SELECCIONE EL "
                                          "JUEGO TABLA DINAMICA O TABLA FIJA Y PRESIONE COBRAR DE NUEVO.")
                               .arg(numero))};
  // Thrown before the transaction opens, so nothing is written when the settings lack the business
  // day that becomes fecha_cobro.
  if (!k.fecha.isValid()) throw ErrorBD(QStringLiteral("la configuración no tiene el día de trabajo"));

  // Where the last check found the ticket decides which table is locked and updated; any value
  // other than 1 means ma_principal.
  const Origen origen = s.ventana.boleto_en_ventas == 1 ? Origen::Ventas : Origen::Principal;
  // An archived Los Puestos ticket is taken on its sale day, as the check left it.
  const bool porDia = origen == Origen::Ventas && s.clase == ClaseCobro::Puestos;
  ResultadoPago resultado;
  PagoHecho p;
  // Tells the catch below whether an error came before the COMMIT (nothing written, rethrown) or
  // after it (outcome unknown).
  bool commitEnviado = false;
  try {
    ConReintento([&] {
      // Reset at the start of each run of the lambda, so a failure before COMMIT is never taken
      // for a lost COMMIT.
      commitEnviado = false;
      Transaccion t(db_);
      // Counts the statements sent, read through Sentencias(); each statement below adds its own
      // increment before it goes out.
      sentencias_ += 2;  // BEGIN and the locking read
      const std::optional<FilaBoleto> fila =
          BuscarBoleto(db_, origen, numero, porDia ? &s.ventana.fecha_boleto : nullptr, true);

      // A rejection is stored in resultado and the lambda returns without Confirmar, so this run
      // commits nothing.
      if (auto rechazo = Rejuzgar(s, numero, fila, k)) {
        resultado = *rechazo;
        return;
      }
      // The same code in the other table too: an archive caught between its copy and its
      // delete. Either copy paid would leave the other payable.
      ++sentencias_;
      // Rejuzgar rejects whenever the row is missing, so fila is set from here on; the lookup in
      // the other table is by number only.
      if (fila && BuscarBoleto(db_, origen == Origen::Ventas ? Origen::Principal : Origen::Ventas, numero, nullptr,
                               true)) {
        PagoRechazado rechazo;
        rechazo.ventana.boleto_en_ventas = s.ventana.boleto_en_ventas;
        rechazo.ventana.fecha_boleto = s.ventana.fecha_boleto;
        rechazo.ventana.estatus_boleto = fila->estatus;
        rechazo.ahora.mensaje = kBoletoDuplicado;
        rechazo.ahora.fila = fila;
        rechazo.aviso = Aviso(QStringLiteral("EL BOLETO %1 NO FUE PAGADO: ESTA A LA VEZ EN LAS VENTAS DEL DIA Y EN EL "
                                             "ARCHIVO. NO ENTREGUE EL DINERO Y LLAME A LA OFICINA.")
                                  .arg(numero));
        resultado = rechazo;
        return;
      }

      // Rebuilt on each run, so no field from an earlier run leaks into the result or into a
      // PagoIncierto.
      p = PagoHecho{};
      p.nuBoleto = numero;
      p.cobrado = fila->cobrado;
      // The amount comes from the locked row; Rejuzgar has already found it equal to s.cobrado to
      // the cent.
      p.monto = MontoCobro(fila->cobrado, fila->moneda);
      p.moneda = fila->moneda;
      p.juego = fila->juego;
      p.estatusNuevo = fila->estatus == kRetirado ? kRetiroPagado : kPremioPagado;
      p.fechaPago = k.fecha;
      p.fechaBoleto = fila->fecha;
      p.origen = origen;
      p.numero = fila->numero;

      // The state changes only while the ticket is this window's and payable: the count of
      // rows changed, not the check, says whether it was paid.
      QString sql = QStringLiteral("UPDATE %1 SET estatus = ?, fecha_cobro = ? WHERE numero = ? AND nu_boleto = ? "
                                   "AND taquilla = ? AND cobrado > 0 AND estatus IN %2")
                        .arg(Tabla(origen), EstadosPagables(s.clase));
      // Bound in placeholder order: new state, payment day, row key, ticket number, and this
      // window's user as taquilla.
      QVariantList valores{p.estatusNuevo, FechaSql(k.fecha), p.numero, numero, sesion_.usuario};
      // Narrows the UPDATE to the same sale day the locking lookup used.
      if (porDia) {
        sql += QStringLiteral(" AND fecha = ?");
        valores << s.ventana.fecha_boleto;
      }
      ++sentencias_;
      // Anything but exactly one changed row means the row no longer meets the guard; nothing was
      // changed, and the clerk is told.
      if (EjecutarSql(db_, sql, valores) != 1) {
        PagoRechazado rechazo;
        rechazo.ventana = s.ventana;
        rechazo.aviso = Aviso(QStringLiteral("EL BOLETO %1 NO FUE PAGADO: YA NO SE PUEDE COBRAR").arg(numero));
        resultado = rechazo;
        return;
      }
      if (origen == Origen::Ventas) {
        // The prize leaves what the sale day still owed and joins what it paid, on the totals
        // row of that day, group, game and currency only.
        const QString a = TextoMonto(p.cobrado);
        ++sentencias_;
        // The paying UPDATE required cobrado > 0, so an existing totals row always changes; one
        // changed row therefore means the row was found.
        p.totalesAjustados =
            EjecutarSql(db_,
                        QStringLiteral("UPDATE ventas_general SET premios = premios + CAST(? AS DECIMAL(14,2)), "
                                       "saldo = saldo - CAST(? AS DECIMAL(14,2)), "
                                       "monto_porpagar = monto_porpagar - CAST(? AS DECIMAL(14,2)) "
                                       "WHERE fecha = ? AND grupo = ? AND id_juego = ? AND id_moneda = ? LIMIT 1"),
                        {a, a, a, fila->fecha, sesion_.grupo, fila->juego, fila->moneda}) == 1;
        if (!p.totalesAjustados) {
          // That day still counts the prize as pending: the office must see it, not a log.
          ++sentencias_;
          EjecutarSql(db_,
                      QStringLiteral("INSERT INTO incidencia_terminal (fecha, taquilla, grupo, tipo, nu_boleto, "
                                     "fecha_boleto, id_juego, id_moneda, monto) "
                                     "VALUES (?, ?, ?, 'PAGO_SIN_TOTALES', ?, ?, ?, ?, CAST(? AS DECIMAL(14,2)))"),
                      {k.fecha, sesion_.usuario, sesion_.grupo, numero, fila->fecha, fila->juego, fila->moneda, a});
          // AvisoTotalesFaltantes reads this flag to warn the clerk.
          p.incidencia = true;
        }
      }
      // Set before Confirmar, so an ErrorBD thrown by the commit itself is returned as
      // PagoIncierto instead of being rethrown.
      commitEnviado = true;
      ++sentencias_;
      t.Confirmar();
      resultado = p;
    });
  } catch (const ErrorBD& e) {
    if (!commitEnviado) throw;
    // p holds the values the last run wrote, which PagoQuedoHecho needs to check the row later.
    return PagoIncierto{p, e.Texto()};
  }
  // Only a committed payment is logged here; a PagoIncierto is logged by PagoQuedoHecho once it
  // proves paid.
  if (const auto* hecho = std::get_if<PagoHecho>(&resultado)) RegistrarTotalesFaltantes(*hecho);
  return resultado;
}

std::optional<PagoRechazado> PagoBoleto::Rejuzgar(const SolicitudPago& s, const QString& numero,
                                                 const std::optional<FilaBoleto>& fila, const Configuracion& k) const {
  PagoRechazado rechazo;
  rechazo.ventana.boleto_en_ventas = s.ventana.boleto_en_ventas;
  rechazo.ventana.fecha_boleto = s.ventana.fecha_boleto;
  // The key check runs only for a ticket the window found outside ventas and only when
  // cobroespecial is 1; an altered key rejects before any other verdict.
  if (fila && s.ventana.boleto_en_ventas == 0 && k.cobroespecial == 1) {
    if (auto m = LlaveAlterada(*fila, sesion_.grupo)) {
      rechazo.ahora.alteracion = m;
      rechazo.aviso = *m;
      return rechazo;
    }
  }
  // Uses the classification a check would give now, with this window's user, the business day and
  // k.dias; a missing row is passed as null.
  const Dictamen d = Clasificar(s.clase, fila ? &*fila : nullptr, sesion_.usuario, k.fecha, k.dias);
  rechazo.ahora.mensaje = d.mensaje;
  rechazo.ahora.pagable = d.pagable;
  rechazo.ahora.fila = fila;
  if (fila) {
    rechazo.ventana.estatus_boleto = fila->estatus;
    rechazo.ventana.fecha_boleto = fila->fecha;
    rechazo.ahora.cobrado = fila->cobrado;
    rechazo.ahora.monto = MontoCobro(fila->cobrado, fila->moneda);
  }
  if (!fila || !d.pagable) {
    rechazo.aviso = Aviso(QStringLiteral("EL BOLETO %1 NO FUE PAGADO: %2")
                              .arg(numero, d.mensaje.isEmpty() ? QStringLiteral("YA NO SE PUEDE COBRAR") : d.mensaje));
    return rechazo;
  }
  // Still payable, but not what the clerk was shown: the clerk sees it again first.
  if (fila->estatus != s.ventana.estatus_boleto || Centimos(fila->cobrado) != Centimos(s.cobrado)) {
    rechazo.aviso = Aviso(QStringLiteral("EL BOLETO %1 NO FUE PAGADO: CAMBIO DESDE QUE SE VERIFICO. AHORA ES %2 POR "
                                         "%3. VERIFIQUE Y COBRE DE NUEVO.")
                              .arg(numero, d.mensaje, rechazo.ahora.monto));
    return rechazo;
  }
  return std::nullopt;
}

std::optional<Mensaje> AvisoTotalesFaltantes(const PagoHecho& p) {
  if (!p.incidencia) return std::nullopt;
  return Mensaje{QStringLiteral("EL BOLETO %1 FUE PAGADO POR %2, PERO SU DIA DE VENTA (%3) NO TIENE FILA DE TOTALES.\n\n"
                                "INFORME A LA OFICINA EL BOLETO %1: EL PAGO QUEDO REGISTRADO PARA QUE LO AJUSTEN.")
                     .arg(p.nuBoleto, p.monto, p.fechaBoleto.toString(QStringLiteral("dd-MM-yyyy"))),
                 kTituloCobro, Icono::Advertencia};
}

bool PagoBoleto::PagoQuedoHecho(const PagoHecho& p) {
  const LecturaCausal causal(db_);
  // A locking read, so it waits for a transaction still holding the row and then sees that row's
  // committed values.
  Consulta q(db_, QStringLiteral("SELECT estatus, fecha_cobro FROM %1 WHERE numero = ? AND nu_boleto = ? LOCK IN SHARE MODE")
                      .arg(Tabla(p.origen)));
  ++sentencias_;
  q.Con({p.numero, p.nuBoleto}).Ejecutar();
  // The ticket counts as paid only if the row holds exactly the state and the payment day that
  // this payment wrote; the day is compared as SQL text.
  const bool hecho = q.Siguiente() && q.Entero(QStringLiteral("estatus")) == p.estatusNuevo &&
                     q.Texto(QStringLiteral("fecha_cobro")) == FechaSql(p.fechaPago);
  // A payment proven done gets the same log entry that Pagar gives a committed one.
  if (hecho) RegistrarTotalesFaltantes(p);
  return hecho;
}

void PagoBoleto::RegistrarTotalesFaltantes(const PagoHecho& p) const {
  // Only a ticket paid from ventas whose totals row was not adjusted is logged.
  if (p.origen != Origen::Ventas || p.totalesAjustados) return;
  // The ticket is paid all the same: the customer holds a valid prize. The office creates
  // the missing totals row and enters the amount itself.
  qCWarning(lcCobro).noquote()
      << QStringLiteral("ventas_general no tiene la fila del %1, grupo %2, juego %3, moneda %4: el boleto %5 se pagó "
                        "(%6) sin ajustar esos totales")
             .arg(FechaSql(p.fechaBoleto), sesion_.grupo)
             .arg(p.juego)
             .arg(p.moneda)
             .arg(p.nuBoleto, TextoMonto(p.cobrado));
}

}  // namespace velmora
