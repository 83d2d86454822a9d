#pragma once
// The Los Puestos sale: money on one horse, whose kind of play is the horse's code set by the
// central office. Revisar checks the play in its fixed order and builds the confirmation;
// after the clerk's Yes, Confirmar re-checks the race and the horse and writes the ticket in
// one transaction that holds the quota's turn and re-tests the money quota in the insert
// itself, so that windows selling at the same moment never pass a quota.
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <variant>

#include "core/Configuracion.h"
#include "core/PuestosTextos.h"
#include "sales/SaleTypes.h"
#include "sales/TicketIssue.h"

namespace velmora {

struct Sesion;
class Consulta;
class Reloj;

struct EntradaPuestos {
  QString carrera;  // Text_datos_V1(0)
  QString caballo;  // Text_datos_V1(1)
  QString monto;    // Text_Monto
  int juego = 0;    // juego_activo
  int moneda = 1;   // moneda_activa
  QString etiquetaMoneda;
};

// A play that passed every check, waiting for the clerk's answer.
struct PropuestaPuestos {
  QString pregunta;  // the confirmation text
  QString titulo;    // "¿Los datos están Correctos?"
  int carrera = 0, caballo = 0, moneda = 1;
  QString carreraTecleada;
  double monto = 0;
  double codigo = 0;            // the horse's code when the clerk confirmed
  QString codigoTexto;          // the same as the horse row holds it
  TextosVentaPuesto textos;     // empty for a code with no entry
  QString nombreCaballo;
  QString grupo;
  qulonglong idCarrera = 0;
  int opcionCupo = 0;
  QString etiquetaMoneda;       // the currency's caption, for the limits' messages
  Configuracion configuracion;  // the snapshot the play was checked on
};

// Any failure of the sale's statements ends it with this message.
Rechazo RechazoErrorPuestos();

class VentaPuestos {
 public:
  VentaPuestos(QSqlDatabase db, const Sesion& sesion, const Reloj& reloj);

  // Statements run by this object so far (for the benchmark).
  int Sentencias() const { return sentencias_; }

  // The checks up to the confirmation on a fresh settings snapshot. cupo is the window's
  // cupo_caballo; it keeps what a quota row loads into it. Throws ErrorBD.
  std::variant<Rechazo, PropuestaPuestos> Revisar(const EntradaPuestos& e, const Configuracion& k, CupoCaballo& cupo);

  // The final re-check and the ticket, in one transaction. Throws ErrorBD for a failure
  // before the COMMIT (nothing was stored); a failed COMMIT gives VentaIncierta.
  std::variant<Rechazo, VentaHecha, VentaIncierta> Confirmar(const PropuestaPuestos& p, CupoCaballo& cupo);

 private:
  struct Caballo {
    qulonglong id = 0;
    QString nombre;
    int retirado = 0, estado = 0;
    double limite = 0;
    QString codigo;  // as the central table stores it

    // From a row holding id_carrera, caballo, limite, estado, codigo and retirado.
    static Caballo De(const Consulta& q);
  };
  // What the check reads in one statement: the horse, what the group sold of it, and the
  // group's quota row when the quota option is on.
  struct Lectura {
    Caballo caballo;
    double vendido = 0;
    std::optional<FilaCupo> cupo;  // the quota row, when the option is on and the group has one
  };
  std::variant<Rechazo, VentaHecha, VentaIncierta> IntentoConfirmar(const PropuestaPuestos& p, CupoCaballo& cupo);
  Lectura LeerJugada(const Configuracion& k, int caballo, int moneda, int opcion);
  // The ticket j in one statement, when nothing the play was checked on has changed; nothing
  // otherwise, or when the snapshot cannot vouch for the sale.
  std::optional<BoletoGuardado> GuardarSinCambios(const PropuestaPuestos& p, const CupoCaballo& cupo, const Jugada& j);
  double Vendido(int caballo, int carrera, const QDate& fecha, int moneda);
  void CargarCupo(int moneda, CupoCaballo& cupo);
  std::optional<Rechazo> ProbarCupo(double monto, double vendido, double cuota);

  QSqlDatabase db_;
  const Sesion& sesion_;
  const Reloj& reloj_;
  int sentencias_ = 0;
};

}  // namespace velmora
