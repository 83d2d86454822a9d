#pragma once
// The table-game sale (Tabla Dinámica, Tabla Fija) in two calls: Revisar checks the play in
// its fixed order and builds the confirmation question; after the clerk's Yes, Confirmar
// re-checks the horse and the race and writes the ticket, all in one transaction that holds
// the quota's turn, so that windows selling at the same moment never overrun a quota.
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <variant>

#include "core/Configuracion.h"
#include "domain/HorseColumns.h"
#include "sales/SaleTypes.h"
#include "sales/TicketIssue.h"

namespace velmora {

struct Sesion;
class Consulta;
class Reloj;

struct EntradaTabla {
  QString carrera;  // Text_datos_V1(0)
  QString caballo;  // Text_datos_V1(1)
  QString tablas;   // Text_Monto
  int juego = 0;    // juego_activo
  int moneda = 1;   // moneda_activa
  QString etiquetaMoneda;
};

// A play that passed every check, waiting for the clerk's answer.
struct PropuestaTabla {
  QString pregunta;  // the confirmation text
  QString titulo;    // "¿Los datos están Correctos?"
  int carrera = 0, caballo = 0, tablas = 0, juego = 0, moneda = 1;
  double valor = 0, monto = 0;
  QString nombreCaballo;
  QString grupo;
  qulonglong idCarrera = 0;  // the horse row the clerk confirmed
  int opcionCupo = 0;
  QString etiquetaMoneda;       // the currency's caption, for the limits' messages
  Configuracion configuracion;  // the window's snapshot the play was checked on
};

class VentaTabla {
 public:
  VentaTabla(QSqlDatabase db, const Sesion& sesion, const Reloj& reloj);

  // Statements run by this object so far (for the benchmark).
  int Sentencias() const { return sentencias_; }

  // The checks up to the confirmation, on the settings snapshot the window holds.
  // cupo is the window's cupo_caballo; it keeps what a quota row loads into it.
  // Throws ErrorBD on a database failure.
  std::variant<Rechazo, PropuestaTabla> Revisar(const EntradaTabla& e, const Configuracion& k, CupoCaballo& cupo);

  // The final re-check and the ticket, in one transaction. Throws ErrorBD for a failure
  // before the COMMIT (nothing was stored); a failed COMMIT gives VentaIncierta.
  std::variant<Rechazo, VentaHecha, VentaIncierta> Confirmar(const PropuestaTabla& p, CupoCaballo& cupo);

 private:
  struct Caballo {
    bool existe = false;
    qulonglong id = 0;
    QString nombre;
    int retirado = 0, estado = 0;
    double limite = 0, valor = 0;

    // From a row holding id_carrera, caballo, retirado, limite, estado and valor.
    static Caballo De(const Consulta& q);
  };
  // What the check reads in one statement: the horse, what the group sold of it, and the
  // group's quota row when the quota option is on.
  struct Lectura {
    Caballo caballo;
    double vendido = 0;
    std::optional<FilaCupo> cupo;  // the quota row, when the option is on and the group has one
  };
  std::variant<Rechazo, VentaHecha, VentaIncierta> IntentoConfirmar(const PropuestaTabla& p, CupoCaballo& cupo);
  // The ticket j in one statement, when nothing the play was checked on has changed; nothing
  // otherwise, or when the snapshot cannot vouch for the sale.
  std::optional<BoletoGuardado> GuardarSinCambios(const PropuestaTabla& p, const ColumnasCaballo& col,
                                                  const CupoCaballo& cupo, const Jugada& j);
  Lectura LeerJugada(const Configuracion& k, int caballo, int juego, int moneda, int opcion);
  double Vendido(int caballo, int carrera, const QDate& fecha, int juego, int moneda);
  // Loads the group's quota row into cupo when the quota option is on.
  void CargarCupo(int opcion, int juego, int moneda, CupoCaballo& cupo);
  static double Cuota(int caballo, double limiteCaballo, int opcion, const CupoCaballo& cupo);
  std::optional<Rechazo> ProbarCupo(int caballo, int tablas, double vendido, double limiteCaballo, int opcion,
                                    const CupoCaballo& cupo);

  QSqlDatabase db_;
  const Sesion& sesion_;
  const Reloj& reloj_;
  int sentencias_ = 0;
};

}  // namespace velmora
