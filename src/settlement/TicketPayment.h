#pragma once
// Paying a checked ticket exactly once. One transaction locks the ticket's row, judges it again
// with the check's rules on the business day of the press, moves it to its paid state only
// while it is still in a payable state of this window (the changed-row count decides), and,
// for an archived ticket, moves its amount to the prizes of its own day, group, game and
// currency. The amount paid is the row's, read under that lock.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <variant>

#include "core/Configuracion.h"
#include "core/Prompter.h"
#include "settlement/TicketCheck.h"

namespace velmora {

struct Sesion;

// A press of a pay button, with what the last check of this window left.
struct SolicitudPago {
  ClaseCobro clase = ClaseCobro::Tablas;
  QString texto;         // the entry box as it is
  VentanaCobro ventana;  // estatus_boleto, boleto_en_ventas, fecha_boleto
  double cobrado = 0;    // the amount the check showed
  int juegoActivo = 0;   // the window's game
};

// Nothing to pay: no payable ticket checked.
struct SinPago {};

// Committed.
struct PagoHecho {
  QString nuBoleto;
  double cobrado = 0;
  QString monto;            // as shown and printed
  int moneda = 1, juego = 0;
  int estatusNuevo = 0;     // 2 prize paid, 3 refund paid
  QDate fechaPago;          // the business day
  QDate fechaBoleto;        // the ticket's sale day
  Origen origen = Origen::Principal;
  qulonglong numero = 0;    // the row's key
  bool totalesAjustados = false;  // archived ticket: its ventas_general row was adjusted
  // archived ticket without its totals row: an incidencia_terminal row was written with it
  bool incidencia = false;
};

// Not paid: the ticket is no longer what the check showed (paid meanwhile, state or amount
// changed, expired, keys altered). `ahora` is its verdict now; `aviso` tells the clerk why.
struct PagoRechazado {
  Verificacion ahora;
  VentanaCobro ventana;  // the window values of that new verdict
  Mensaje aviso;
};

// The COMMIT went out and its answer was lost: the ticket may be paid or not. PagoQuedoHecho
// tells which once the server answers.
struct PagoIncierto {
  PagoHecho pago;  // the payment as it was written
  QString error;
};

// The table-game button pressed while the window is on another game: nothing is paid, and the
// clerk is told which game to select.
struct OtroJuego {
  Mensaje aviso;
};

using ResultadoPago = std::variant<SinPago, PagoRechazado, PagoHecho, PagoIncierto, OtroJuego>;

// Whether a press has anything to pay: only after a check that found a payable ticket.
// Otherwise the press does nothing (the button is not even shown then).
bool HayQuePagar(const SolicitudPago& s);

// An archived ticket paid while its sale day had no totals row: what the clerk is told (the
// office must enter the amount by hand); nothing for any other payment.
std::optional<Mensaje> AvisoTotalesFaltantes(const PagoHecho& p);

class PagoBoleto {
 public:
  PagoBoleto(QSqlDatabase db, const Sesion& sesion);

  // On a settings snapshot read at the press. Throws ErrorBD when the transaction failed
  // before its COMMIT: nothing was written.
  ResultadoPago Pagar(const SolicitudPago& s, const Configuracion& k);

  // After a lost COMMIT answer: whether the row holds the paid state that payment wrote. The
  // read waits for the row's lock. Throws ErrorBD while the server cannot tell.
  bool PagoQuedoHecho(const PagoHecho& p);

  int Sentencias() const { return sentencias_; }

 private:
  // The locked row judged again as a check would judge it now: nothing when it is still
  // payable and exactly what the clerk was shown, else why it is not paid.
  std::optional<PagoRechazado> Rejuzgar(const SolicitudPago& s, const QString& numero,
                                        const std::optional<FilaBoleto>& fila, const Configuracion& k) const;
  // An archived ticket paid without its totals row goes to the terminal's log.
  void RegistrarTotalesFaltantes(const PagoHecho& p) const;

  QSqlDatabase db_;
  const Sesion& sesion_;
  int sentencias_ = 0;
};

// The title of the payment's own boxes.
inline const QString kTituloCobro = QStringLiteral("COBRO DE BOLETO");

// A payment whose statements failed: nothing was paid.
Mensaje MensajeNoPagado(const QString& numero);

}  // namespace velmora
