/*
 * Runs the terminal's side of the bench day, one function per thread. A ticket window builds a
 * Taquilla that alternates a sale with the check and payment of a handed-back ticket. Supervisors
 * alternate the race monitor and the cash balance, and the display reads the customer board. Each
 * opens its connection, waits at the shared latch so all start together, and loops until
 * Comun::fin, writing only into the result it was given. Its named connection is closed once the
 * objects using it are gone.
 */
#include "day/DayWindows.h"

#include <algorithm>
#include <deque>
#include <random>
#include <variant>

#include "core/Codes.h"
#include "core/Configuracion.h"
#include "core/Reloj.h"
#include "display/CustomerBoard.h"
#include "management/CashBalance.h"
#include "management/RaceMonitor.h"
#include "reports/ReportCriteria.h"
#include "sales/PuestosSale.h"
#include "sales/TableSale.h"
#include "sales/TicketIssue.h"
#include "session/Sesion.h"
#include "settlement/TicketCheck.h"
#include "settlement/TicketPayment.h"
#include "support/Archive.h"

namespace velmora::bench {
namespace {

// One ticket window: the operations of Form_Venta_TD and Frame_CobroBoleto with the
// window's own reconnection and its answers to a lost COMMIT answer.
class Taquilla {
 public:
  // mostrador_ is declared before central_, so central_ is handed an already built member. The
  // seed 7919 × (indice + 1) gives each window its own repeatable draws.
  Taquilla(Comun& c, int indice, ResultadoTaquilla& out)
      : c_(c),
        out_(out),
        central_(c.TerminalPara(indice), mostrador_, QStringLiteral("dia_taquilla_%1").arg(indice)),
        azar_(7919u * static_cast<unsigned>(indice + 1)) {
    sesion_.usuario = Usuario(indice);
    sesion_.grupo = GrupoDe(indice);
    sesion_.ch = QStringLiteral("CENTRO ") + sesion_.grupo;
    sesion_.nombre = QStringLiteral("TAQUILLA %1").arg(indice + 1);
    sesion_.ticket_cobro = 1;
    sesion_.mostrar_td = sesion_.mostrar_tf = sesion_.mostrar_pt = 1;
    // Archived tickets enter with race 0, ready at once, and are shuffled so each window presents
    // them in its own order.
    for (const QString& codigo : c.dia.archivadosPropios[size_t(indice)]) archivados_.push_back({codigo, 0, false, 0});
    std::shuffle(archivados_.begin(), archivados_.end(), azar_);
  }

  // fin is checked again after each sale so no check starts after the end; soloVenta skips checks
  // while the office turns the day.
  void Correr(std::latch& salida) {
    central_.Reabrir();
    salida.arrive_and_wait();
    while (!c_.fin) {
      Pausa(Vender());
      if (c_.fin) break;
      if (!c_.soloVenta) Pausa(RevisarYPagar());
    }
  }

 private:
  // Siguiente gives race -1 to another window's archived code, which Devolver never requeues;
  // vueltas counts how often a ticket was handed back.
  struct Presentado {
    QString codigo;
    int carrera = 0;  // its race (0: archived, ready at once)
    bool pagado = false;  // the customer hands back a ticket already paid
    int vueltas = 0;
  };

  // The default pensarMs of 30 draws a pause from 15 to 45 ms, plus 200 ms after a failure.
  void Pausa(bool bien) {
    std::uniform_real_distribution<double> pensar(0.5 * c_.pensarMs, 1.5 * c_.pensarMs);
    // A box about a failure keeps the clerk a moment longer.
    Dormir(pensar(azar_) + (bien ? 0 : 200));
  }

  void Exito() { out_.exitos.push_back(c_.Segundos()); }

  // Only the first failure's text is kept; later ones only count.
  void Falla(int& cuenta, const ErrorBD& e) {
    ++cuenta;
    if (out_.primeraFalla.isEmpty()) out_.primeraFalla = e.Texto();
  }

  void Anotar(Asiento::Tipo tipo, const QString& codigo = QString(), int juego = 0, int moneda = 1, double monto = 0,
              bool archivado = false) {
    out_.diario.push_back({tipo, codigo, juego, moneda, monto, archivado});
  }

  // A sale as the window runs it. Returns false when the clerk saw a failure.
  bool Vender() {
    std::uniform_int_distribution<int> juegos(1, 3), monedas(1, 2), tablas(1, 3), dinero(10, 30);
    // favoritos_ draws 0 to 13, so the horse is 1 to 14; the race is the one the settings row has
    // on sale.
    const int juego = juegos(azar_), moneda = monedas(azar_), caballo = 1 + favoritos_(azar_);
    std::variant<Rechazo, VentaHecha, VentaIncierta> r;
    double ms = 0;
    try {
      // The window's race-state poll: the race box shows the race on sale.
      const Configuracion k = central_.CargarConfiguracion();
      carrera_ = k.carrera;
      const auto t0 = Tiempo::now();
      if (juego == kLosPuestos) {
        VentaPuestos venta(central_.Db(), sesion_, reloj_);
        const EntradaPuestos e{QString::number(k.carrera), QString::number(caballo), QString::number(dinero(azar_)),
                               kLosPuestos, moneda, Etiqueta(moneda)};
        // Revisar either proposes the play or refuses it; only a proposal goes on to Confirmar,
        // and both share cupo_.
        auto revision = venta.Revisar(e, k, cupo_);
        if (const auto* p = std::get_if<PropuestaPuestos>(&revision))
          r = venta.Confirmar(*p, cupo_);
        else
          r = std::get<Rechazo>(revision);
      } else {
        VentaTabla venta(central_.Db(), sesion_, reloj_);
        const EntradaTabla e{QString::number(k.carrera), QString::number(caballo), QString::number(tablas(azar_)),
                             juego, moneda, Etiqueta(moneda)};
        auto revision = venta.Revisar(e, k, cupo_);
        if (const auto* p = std::get_if<PropuestaTabla>(&revision))
          r = venta.Confirmar(*p, cupo_);
        else
          r = std::get<Rechazo>(revision);
      }
      ms = Ms(t0, Tiempo::now());
    } catch (const ErrorBD& e) {
      // Nothing reached a COMMIT: the window reconnects and says the play was not made.
      Falla(out_.fallasVenta, e);
      central_.Conectar();
      Anotar(Asiento::NoVendido);
      return false;
    }
    // The key keeps the text before the first colon, then before the first comma: "Sin cupo,
    // caballo 3: 10" counts under "Sin cupo".
    if (const auto* rechazo = std::get_if<Rechazo>(&r)) {
      // Grouped by their words, without the figures some of them carry.
      ++out_.rechazos[rechazo->mensaje.texto.section(u':', 0, 0).section(u',', 0, 0).trimmed()];
      Anotar(Asiento::NoVendido);
      return true;
    }
    if (const auto* hecha = std::get_if<VentaHecha>(&r)) {
      out_.msVenta.push_back(ms);
      Vendida(*hecha);
      return true;
    }
    // Neither refused nor done means the COMMIT's answer was lost.
    ++out_.inciertas;
    return ResolverVenta(std::get<VentaIncierta>(r));
  }

  void Vendida(const VentaHecha& v) {
    Anotar(Asiento::Vendido, v.boleto.nuBoleto, v.jugada.juego, v.jugada.moneda, v.jugada.monto);
    Exito();
    propios_.push_back({v.boleto.nuBoleto, v.jugada.carrera, false, 0});
  }

  // The COMMIT's answer was lost: the window asks the database until it can tell.
  bool ResolverVenta(const VentaIncierta& incierta) {
    const VentaHecha& v = incierta.venta;
    // Each round reopens and asks whether the ticket was stored. A failed reopen or an ErrorBD
    // leaves no answer, and the clerk waits 300 ms until abandonar gives up. Every exit returns
    // false, so the caller's pause adds its 200 ms.
    for (;;) {
      std::optional<bool> guardado;
      if (central_.Reabrir()) {
        try {
          guardado = BoletoQuedoGuardado(central_.Db(), v.jugada, v.boleto);
        } catch (const ErrorBD&) {
        }
      }
      if (guardado) {
        if (*guardado) {
          ++out_.inciertasGuardadas;
          Vendida(v);
        } else {
          Anotar(Asiento::NoVendido, v.boleto.nuBoleto, v.jugada.juego, v.jugada.moneda, v.jugada.monto);
        }
        return false;
      }
      if (c_.abandonar) {
        ++out_.sinResolver;
        return false;
      }
      Dormir(300);  // the clerk answers "verify again"
    }
  }

  // The next ticket a customer hands back: one of the window's own once its race is resulted,
  // else one of its archived prizes or, as often, another window's archived ticket.
  Presentado Siguiente() {
    // Only the oldest own ticket is looked at: with carrera_ at 5, a race-4 ticket comes back,
    // while a race-5 ticket waits and so does everything behind it.
    if (!propios_.empty() && propios_.front().carrera < carrera_) {
      Presentado p = propios_.front();
      propios_.pop_front();
      return p;
    }
    std::uniform_int_distribution<int> mitad(0, 1);
    if (!archivados_.empty() && mitad(azar_) == 0) {
      Presentado p = archivados_.front();
      archivados_.pop_front();
      return p;
    }
    // A random code for archive seq 1 to c_.archivo, marked race -1.
    std::uniform_int_distribution<qint64> seq(1, c_.archivo);
    return {CodigoArchivado(seq(azar_), c_.dia.hoy), -1, false, 0};
  }

  // Hands a ticket back to be presented again later (the customer returns after a failure).
  void Devolver(Presentado p) {
    // Foreign codes are dropped, and the increment on the copy drops a ticket on its sixth return,
    // so it comes back at most five times.
    if (p.carrera < 0 || ++p.vueltas > 5) return;
    (p.carrera == 0 ? archivados_ : propios_).push_back(p);
  }

  bool RevisarYPagar() {
    const Presentado b = Siguiente();
    const ClaseCobro clase = ClaseDe(b.codigo);
    VentanaCobro ventana;
    Verificacion v;
    try {
      const auto t0 = Tiempo::now();
      const Configuracion k = central_.CargarConfiguracion();
      carrera_ = k.carrera;
      // Verificar fills ventana, which the payment request and the archivado flag below read.
      v = RevisionBoleto(central_.Db(), sesion_).Verificar(clase, b.codigo, k, ventana);
      out_.msRevision.push_back(Ms(t0, Tiempo::now()));
      Exito();
    } catch (const ErrorBD& e) {
      // No verdict and no pay button; the next check reconnects.
      Falla(out_.fallasRevision, e);
      Devolver(b);
      return false;
    }
    if (v.alteracion) {
      // Counted only for the window's own or archived tickets, not for random codes.
      if (b.carrera >= 0) ++out_.alteraciones;
      return true;
    }
    if (!v.pagable) {
      if (b.pagado) ++out_.reclamosPagados;
      return true;
    }

    const int juego = JuegoDeCodigo(b.codigo);
    // A Los Puestos ticket is paid with kTablaDinamica as its game.
    const SolicitudPago s{clase, b.codigo, ventana, v.cobrado, juego == kLosPuestos ? kTablaDinamica : juego};
    const bool archivado = ventana.boleto_en_ventas == 1;
    ResultadoPago r;
    double ms = 0;
    try {
      const auto t0 = Tiempo::now();
      const Configuracion k = central_.CargarConfiguracion();
      r = PagoBoleto(central_.Db(), sesion_).Pagar(s, k);
      ms = Ms(t0, Tiempo::now());
    } catch (const ErrorBD& e) {
      Falla(out_.fallasPago, e);
      Anotar(Asiento::NoPagado, b.codigo);
      Devolver(b);
      return false;
    }
    if (const auto* hecho = std::get_if<PagoHecho>(&r)) {
      out_.msPago.push_back(ms);
      Pagado(b, *hecho, archivado);
      return true;
    }
    if (const auto* rechazo = std::get_if<PagoRechazado>(&r)) {
      // Keyed by the text between the first and second colon, trimmed.
      ++out_.pagosRechazados[rechazo->aviso.texto.section(u':', 1, 1).trimmed()];
      Anotar(Asiento::NoPagado, b.codigo);
      return true;
    }
    if (std::holds_alternative<SinPago>(r)) {
      ++out_.sinPago;
      return true;
    }
    ++out_.pagosInciertos;
    return ResolverPago(b, std::get<PagoIncierto>(r), archivado);
  }

  void Pagado(const Presentado& b, const PagoHecho& p, bool archivado) {
    Anotar(Asiento::Pagado, p.nuBoleto, p.juego, p.moneda, p.cobrado, archivado);
    Exito();
    // Now and then the customer tries the paid ticket again.
    std::uniform_int_distribution<int> vez(1, 10);
    // One paid ticket in ten is queued again as paid. One with race -1 lands in propios_, where -1
    // is below the race on sale, so it comes back at the next check.
    if (vez(azar_) == 1) (b.carrera == 0 ? archivados_ : propios_).push_back({b.codigo, b.carrera, true, b.vueltas});
  }

  bool ResolverPago(const Presentado& b, const PagoIncierto& incierto, bool archivado) {
    for (;;) {
      std::optional<bool> hecho;
      // Same rounds as ResolverVenta. A payment found not done is told as not paid and handed back
      // for another try.
      if (central_.Reabrir()) {
        try {
          hecho = PagoBoleto(central_.Db(), sesion_).PagoQuedoHecho(incierto.pago);
        } catch (const ErrorBD&) {
        }
      }
      if (hecho) {
        if (*hecho) {
          ++out_.pagosInciertosHechos;
          Pagado(b, incierto.pago, archivado);
        } else {
          Anotar(Asiento::NoPagado, b.codigo);
          Devolver(b);
        }
        return false;
      }
      if (c_.abandonar) {
        ++out_.sinResolver;
        return false;
      }
      Dormir(300);
    }
  }

  Comun& c_;
  ResultadoTaquilla& out_;
  Mostrador mostrador_;
  ConexionCentral central_;
  Sesion sesion_;
  Reloj reloj_;
  CupoCaballo cupo_{};
  std::mt19937 azar_;
  // The favourites draw the most plays: horse 1 fourteen times as many as horse 14, so the
  // first horses fill their quotas during the race and the last ones never do.
  std::discrete_distribution<int> favoritos_ = [] {
    std::vector<double> pesos;
    // Weight 15 - n gives horse 1 a weight of 14 and horse 14 a weight of 1; the draw returns
    // indexes 0 to 13.
    for (int n = 1; n <= kCaballos; ++n) pesos.push_back(kCaballos + 1 - n);
    return std::discrete_distribution<int>(pesos.begin(), pesos.end());
  }();
  // Updated at every settings load; Siguiente compares own tickets' races with it.
  int carrera_ = 1;
  std::deque<Presentado> propios_, archivados_;
};

}  // namespace

void CorrerTaquilla(Comun& c, int indice, std::latch& salida, ResultadoTaquilla& out) {
  {
    // The block destroys the Taquilla, and the connection object in it, before the named
    // connection is closed.
    Taquilla t(c, indice, out);
    t.Correr(salida);
  }
  CerrarConexion(QStringLiteral("dia_taquilla_%1").arg(indice));
}

void CorrerSupervisor(Comun& c, int indice, std::latch& salida, ResultadoConsola& out) {
  const QString nombre = QStringLiteral("dia_supervisor_%1").arg(indice);
  {
    Mostrador mostrador;
    // indice + 1 rotates a cluster's host list, so supervisors 0 and 1 start on nodes 1 and 2;
    // each watches group G(indice + 1).
    ConexionCentral central(c.TerminalPara(indice + 1), mostrador, nombre);
    central.Reabrir();
    const QString grupo = QStringLiteral("G%1").arg(indice + 1);
    salida.arrive_and_wait();
    for (int n = 0; !c.fin; ++n) {
      // Game cycles 1, 2, 3 and currency changes every three ticks: ticks 0 to 5 give (1,1) (2,1)
      // (3,1) (1,2) (2,2) (3,2), then repeat.
      const int juego = 1 + n % 3, moneda = 1 + (n / 3) % 2;
      try {
        const auto t0 = Tiempo::now();
        const Configuracion k = central.CargarConfiguracion();
        VentasPorCaballo(central.Db(), {k.fecha, QString::number(k.carrera), grupo, kTodos, juego, moneda, Etiqueta(moneda)});
        out.msMonitor.push_back(Ms(t0, Tiempo::now()));
      } catch (const ErrorBD&) {
        ++out.fallas;  // a tick's failure is left to the next tick
      }
      Dormir(250);
      try {
        const auto t0 = Tiempo::now();
        const Configuracion k = central.CargarConfiguracion();
        CalcularCuadreCaja(central.Db(), {k.fecha, grupo, kTodas, kTodas, juego, moneda, false, k.fecha});
        out.msCuadre.push_back(Ms(t0, Tiempo::now()));
      } catch (const ErrorBD&) {
        ++out.fallas;
      }
      Dormir(250);
    }
  }
  CerrarConexion(nombre);
}

void CorrerPantalla(Comun& c, std::latch& salida, ResultadoConsola& out) {
  const QString nombre = QStringLiteral("dia_pantalla");
  {
    Mostrador mostrador;
    // The display starts at node 2 of a cluster's list and switches between currency 1 and 2 on
    // each 500 ms tick.
    ConexionCentral central(c.TerminalPara(2), mostrador, nombre);
    central.Reabrir();
    Sesion sesion;
    sesion.usuario = QStringLiteral("visor01");
    sesion.grupo = QStringLiteral("G1");
    sesion.mostrar_td = sesion.mostrar_tf = sesion.mostrar_pt = 1;
    salida.arrive_and_wait();
    for (int n = 0; !c.fin; ++n) {
      try {
        const auto t0 = Tiempo::now();
        const Configuracion k = ConfiguracionSinAvisos(central);
        LeerTablero(central.Db(), k, sesion, 1 + n % 2);
        out.msPantalla.push_back(Ms(t0, Tiempo::now()));
      } catch (const ErrorBD&) {
        ++out.fallas;
      }
      Dormir(500);
    }
  }
  CerrarConexion(nombre);
}

}  // namespace velmora::bench
