#pragma once
// The ticket check: finds a returned ticket in the day's table or the archive, verifies its
// check keys when the settings ask for it, and decides what it is worth. The payment runs the
// same rules again on the row it locks, so a verdict and a payment never disagree.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/Configuracion.h"
#include "core/Prompter.h"

namespace velmora {

struct Sesion;

// Which of the two checks: the table games (Text_boletoCobro, Boton_Cobrar_Boleto2) or
// Los Puestos (Text_cobro2, Boton_Cobrar_Boleto3). They differ in verdicts and payment.
enum class ClaseCobro { Tablas, Puestos };

// Where a ticket row was found.
enum class Origen { Principal, Ventas };  // ma_principal, the archive ventas

// The ticket window's values that the last check leaves for the payment.
struct VentanaCobro {
  int estatus_boleto = 0;    // estatus of the ticket found; 0 when none
  int boleto_en_ventas = 0;  // 1 when the row came from ventas
  QDate fecha_boleto;        // its sale day; kept when nothing was found
};

// A ticket row as the check and the payment read it.
struct FilaBoleto {
  qulonglong numero = 0;  // the row's key
  int carrera = 0, caballo = 0, tablas = 0;
  double monto = 0, cobrado = 0;
  QString taquilla, grupo, nuBoleto;
  QDate fecha;
  int estatus = 0, juego = 0, moneda = 1;
  QString llave1, llave2, llave3, llave4;
};

// What a row (or no row) is worth to this window on a business day: the text of Label_MCB
// (empty: the verdict stays blank) and whether the ticket can be paid now.
struct Dictamen {
  QString mensaje;
  bool pagable = false;
};
// A ticket of the other kind of game is not judged by this box: its verdict names the box that
// pays it. A prize or refund the office has not written yet (cobrado 0) is not payable.
Dictamen Clasificar(ClaseCobro clase, const FilaBoleto* fila, const QString& usuario, const QDate& dia, int dias);

// The box that judges and pays a ticket: its game, or for a row without one, whether it has tables.
ClaseCobro ClaseDeBoleto(const FilaBoleto& fila);
// The verdict of a ticket typed into the other kind's box.
QString MensajeOtraCaja(ClaseCobro claseDelBoleto);
// With both boxes on screen (Los Puestos selected), what each box takes and which pays what:
// the caption over a box, and one line under the two.
QString RotuloCaja(ClaseCobro clase);
QString LineaCajas();
// Added to a payable verdict whose amount the office has not written yet (cobrado 0).
inline const QString kSinPremio = QStringLiteral(" - PREMIO AUN NO PUBLICADO, COBRE MAS TARDE");
// A code found in the day's table and in the archive at once: never paid from either.
inline const QString kBoletoDuplicado =
    QStringLiteral("NO PAGAR: BOLETO A LA VEZ EN EL DIA Y EN EL ARCHIVO. LLAME A LA OFICINA");

// The first of llave1..llave3 that does not match its recomputation under the user's group,
// as the box the clerk is shown ("Seguridad del Sistema"); nothing when all three match.
std::optional<Mensaje> LlaveAlterada(const FilaBoleto& fila, const QString& grupo);

// The amount as Label_PCB shows it and the receipt prints it: the ticket's own currency.
QString MontoCobro(double cobrado, int moneda);

struct Verificacion {
  std::optional<Mensaje> alteracion;  // a key did not match: this box, and no verdict
  QString mensaje;                    // Label_MCB; empty: hidden
  bool pagable = false;               // Label_PCB and the pay button shown
  double cobrado = 0;
  QString monto;                      // Label_PCB
  std::optional<FilaBoleto> fila;     // the row classified
};

// Reads a ticket row by its code in one table; only a row whose code is exactly the number
// counts. fecha narrows it to a sale day; bloquear takes the row lock (inside a transaction).
// Throws ErrorBD.
std::optional<FilaBoleto> BuscarBoleto(const QSqlDatabase& db, Origen origen, const QString& numero,
                                       const QDate* fecha = nullptr, bool bloquear = false);

class RevisionBoleto {
 public:
  RevisionBoleto(QSqlDatabase db, const Sesion& sesion);

  // The check on Enter, on a settings snapshot read just before. ventana receives the
  // window values. The number is the box's text; the Los Puestos check trims it.
  // Throws ErrorBD (the check then ends with no verdict).
  Verificacion Verificar(ClaseCobro clase, const QString& texto, const Configuracion& k, VentanaCobro& ventana);

  // Statements run so far (for the benchmark).
  int Sentencias() const { return sentencias_; }

 private:
  QSqlDatabase db_;
  const Sesion& sesion_;
  int sentencias_ = 0;
};

// The number a check or a payment works on: the table-game box as typed, the Los Puestos box
// without its surrounding blanks.
QString NumeroDeCaja(ClaseCobro clase, const QString& texto);

}  // namespace velmora
