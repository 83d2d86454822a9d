#pragma once
// The terminal's side of the day, each on its own connection and thread: the ticket windows
// (a sale, then the check and payment of a ticket a customer hands back), the supervisors'
// consoles and the customer display, with what each clerk was told and what each saw.
#include <QMap>
#include <QString>

#include <atomic>
#include <latch>
#include <optional>
#include <vector>

#include "core/Prompter.h"
#include "core/Sql.h"
#include "day/DaySetup.h"
#include "support/WindowThreads.h"

namespace velmora::bench {

struct Comun {
  DatosServidor terminal;  // where the terminal's windows connect (the proxies under chaos)
  Dia dia;
  qint64 archivo = 0;
  double pensarMs = 0;
  Tiempo::time_point inicio;
  std::atomic<bool> fin{false};
  std::atomic<bool> soloVenta{false};  // the office turns the day: the windows only sell
  std::atomic<bool> abandonar{false};  // the server did not come back: stop waiting for it

  double Segundos() const { return std::chrono::duration<double>(Tiempo::now() - inicio).count(); }

  // A cluster's servers as the terminal's host list, starting at node n mod N: the windows
  // spread over the nodes and each moves on to the next when its own dies.
  DatosServidor TerminalPara(int n) const {
    DatosServidor d = terminal;
    QStringList lista = terminal.host.split(u',', Qt::SkipEmptyParts);
    if (lista.size() > 1) {
      std::rotate(lista.begin(), lista.begin() + n % lista.size(), lista.end());
      d.host = lista.join(u',');
    }
    return d;
  }
};

// The clerk's answers: every box acknowledged, every "verify again?" answered yes.
class Mostrador : public Prompter {
 public:
  Respuesta Mostrar(const QString&, const QString&, Icono, Botones botones) override {
    ++avisos;
    return botones == Botones::SiNo ? Respuesta::Si : Respuesta::Aceptar;
  }
  std::optional<QString> Pedir(const QString&, const QString&) override { return std::nullopt; }
  int avisos = 0;
};

// What a clerk was told.
struct Asiento {
  enum Tipo { Vendido, NoVendido, Pagado, NoPagado } tipo;
  QString codigo;  // empty for a play refused or failed before its ticket had a code
  int juego = 0, moneda = 1;
  double monto = 0;  // the ticket's amount, or the amount paid
  bool archivado = false;
};

struct ResultadoTaquilla {
  std::vector<Asiento> diario;
  std::vector<double> msVenta, msRevision, msPago;
  std::vector<double> exitos;  // seconds into the day of each operation that worked
  QMap<QString, int> rechazos, pagosRechazados;
  int fallasVenta = 0, fallasRevision = 0, fallasPago = 0;
  int inciertas = 0, inciertasGuardadas = 0, pagosInciertos = 0, pagosInciertosHechos = 0;
  int sinResolver = 0;
  int alteraciones = 0;  // a check found its own ticket's keys altered
  int reclamosPagados = 0;  // paid tickets handed back again, refused as paid
  int sinPago = 0;
  QString primeraFalla;
};

struct ResultadoConsola {
  std::vector<double> msMonitor, msCuadre, msPantalla;
  int fallas = 0;
};

// One ticket window of the day, until the day ends.
void CorrerTaquilla(Comun& c, int indice, std::latch& salida, ResultadoTaquilla& out);
// A supervisor's console: the race monitor and the cash balance of the group, refreshed in turn.
void CorrerSupervisor(Comun& c, int indice, std::latch& salida, ResultadoConsola& out);
// The customer display of group G1, alternating its currency.
void CorrerPantalla(Comun& c, std::latch& salida, ResultadoConsola& out);

}  // namespace velmora::bench
