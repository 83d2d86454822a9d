// The ticket check and the payment against a real server, with an archive of N tickets in
// ventas (filled by the server's sequence engine) and a day of tickets in ma_principal. Two
// lines on stdout:
//
//   check archive=N p50_ms=X p99_ms=Y statements=S
//   pay windows=W payments=K p50_ms=X p99_ms=Y double_paid=0
//   original-pay windows=W payments=K p50_ms=X p99_ms=Y double_paid=D
//
// check: one window checks archived tickets chosen at random over the whole archive, each
// from the settings reload to the verdict (the day's table first, then the archive).
// pay: W windows of one clerk, each on its own connection and thread, check and pay the same
// K payable tickets (half of today, half archived); windows go in pairs that walk the tickets
// in the same order, so two windows press pay on one ticket at the same moment all the time.
// Timed from the press (settings reload included) to the commit of each ticket paid.
// double_paid counts payments beyond the first of a ticket. original-pay puts the same tickets
// back as they were and runs the same windows with the payment statements of the counter
// program this terminal replaces (no transaction, no re-read, an update by number alone), kept
// here only to show what the mended payment prevents: its double payments are expected and do
// not fail the run. Details on stderr; the exit
// status is 1 when a ticket was paid twice or not at all, a check missed its ticket, a
// day-totals row moved by anything but the archived tickets paid from it, a window met a
// database error, or the statements the operations counted disagree with the server's.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QDate>
#include <QFile>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <latch>
#include <random>
#include <vector>

#include "core/Codes.h"
#include "core/Configuracion.h"
#include "core/Esquema.h"
#include "core/Formats.h"
#include "core/Sql.h"
#include "sales/TicketIssue.h"
#include "session/Sesion.h"
#include "settlement/TicketCheck.h"
#include "settlement/TicketPayment.h"
#include "support/Archive.h"
#include "support/ServerOptions.h"
#include "support/WindowThreads.h"

using namespace velmora;
using namespace velmora::bench;

namespace {

struct Servidor {
  QString host, user, password, base;
  int port = 3306;
  QStringList nodos;  // a cluster's servers ("host:port"); windows are spread over them
};

// The server a window of this name talks to: on a cluster, window n goes to node n mod N.
QPair<QString, int> NodoDe(const Servidor& s, const QString& nombre) {
  if (s.nodos.isEmpty()) return {s.host, s.port};
  static const QRegularExpression numero(QStringLiteral("(\\d+)$"));
  const auto m = numero.match(nombre);
  const int i = m.hasMatch() ? m.captured(1).toInt() : 0;
  const QString nodo = s.nodos[i % s.nodos.size()];
  return {nodo.section(u':', 0, 0), nodo.section(u':', 1, 1).toInt()};
}

constexpr int kBoletosDelDia = 20000;
const QString kClerk = QStringLiteral("taq01");
const QString kGrupo = QStringLiteral("G1");



// What the server ran for this session: executions of prepared statements, BEGIN and COMMIT.
long long SentenciasServidor(const QSqlDatabase& db) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('Com_stmt_execute', 'Com_begin', "
                             "'Com_commit')")))
    throw ErrorBD(QStringLiteral("SHOW STATUS failed"));
  long long n = 0;
  while (q.next()) n += q.value(1).toLongLong();
  return n;
}



struct Dia {
  QDate hoy;
  qint64 archivo = 0;
  std::vector<QString> pagables;  // the K tickets the pay scenario fights over
  QMap<qulonglong, double> premiosAntes;  // ventas_general id -> premios before the payments
};

Dia CrearDia(const QSqlDatabase& admin, const QString& base, const QString& esquema, qint64 archivo, int pagos) {
  Dia d;
  d.hoy = QDate::currentDate();
  d.archivo = archivo;
  CrearBase(admin, base, esquema);
  ActualizarEsquema(admin);
  // Tickets stay payable over the whole archive; the keys of today's tickets are verified.
  EjecutarSql(admin, QStringLiteral("INSERT INTO configuracion (fecha, carrera, modificar, cab_max, dias, cobroespecial, "
                                    "multimoneda, dolar_activado, version) VALUES (?, 1, 1, 14, ?, 1, 1, 1, ?)"),
              {d.hoy, kDiasArchivo + 5, kVersionPrograma});
  EjecutarSql(admin, QStringLiteral("INSERT INTO monedas (id_moneda, moneda) VALUES (1, 'BS'), (2, '$')"));
  for (int g = 1; g <= 9; ++g)
    EjecutarSql(admin, QStringLiteral("INSERT INTO grupos (grupo, ch, ticket_cobro) VALUES (?, ?, 1)"),
                {QStringLiteral("G%1").arg(g), QStringLiteral("CENTRO G%1").arg(g)});

  const auto t0 = Tiempo::now();
  const QString estados = QStringLiteral("ELT(1 + seq % 10, 0, 0, 0, 0, 0, 0, 1, 2, 4, 3)");
  // 40 other windows of 9 groups, states of a processed day (no prize, winners, refunds, paid).
  LlenarArchivo(admin, 1, archivo, d.hoy, QStringLiteral("CONCAT('taq', LPAD(2 + seq % 40, 2, '0'))"),
                QStringLiteral("CONCAT('G', 1 + seq % 9)"), estados);
  const auto t1 = Tiempo::now();
  std::fprintf(stderr, "  archive: %lld tickets in ventas filled in %.1f s\n", static_cast<long long>(archivo),
               Ms(t0, t1) / 1000);

  // Other windows' tickets of today, so the day's table is not empty when looked up first.
  EjecutarSql(admin,
              QStringLiteral("INSERT INTO ma_principal (carrera, caballo, monto, tablas, taquilla, grupo, hora, fecha, "
                             "nu_boleto, id_juego, id_moneda) SELECT 1 + seq % 10, 1 + seq % 14, 10, 1 + seq % 3, "
                             "CONCAT('taq', LPAD(2 + seq % 40, 2, '0')), CONCAT('G', 1 + seq % 9), '10:00:00', ?, "
                             "CONCAT('9', seq), 1 + seq % 2, 1 + (seq DIV 2) % 2 FROM seq_1_to_%1")
                  .arg(kBoletosDelDia),
              {d.hoy});

  // The clerk's payable tickets: half archived (winners, refunds and Los Puestos ties) ...
  const int archivados = pagos / 2;
  if (archivados > 0) {
    LlenarArchivo(admin, archivo + 1, archivo + archivados, d.hoy, QStringLiteral("'%1'").arg(kClerk),
                  QStringLiteral("'%1'").arg(kGrupo),
                  QStringLiteral("IF(seq % 3 = 2, ELT(1 + seq % 4, 1, 4, 5, 5), ELT(1 + seq % 2, 1, 4))"));
    for (qint64 s = archivo + 1; s <= archivo + archivados; ++s) d.pagables.push_back(CodigoArchivado(s, d.hoy));
  }
  // ... and half of today, sold and keyed as the sale does.
  for (int i = 0; i < pagos - archivados; ++i) {
    Jugada j;
    j.carrera = 1;
    j.caballo = 1 + i % 14;
    j.juego = 1 + i % 3;
    j.tablas = j.juego == kLosPuestos ? 0 : 1 + i % 4;
    j.monto = j.juego == kLosPuestos ? 25 : 10.0 * j.tablas;
    j.taquilla = kClerk;
    j.grupo = kGrupo;
    j.hora = QTime(11, 0);
    j.fecha = d.hoy;
    j.moneda = 1 + i % 2;
    const BoletoGuardado b = GuardarBoleto(admin, j);
    EjecutarSql(admin, QStringLiteral("UPDATE ma_principal SET estatus = ?, cobrado = ? WHERE numero = ?"),
                {i % 5 == 0 ? kRetirado : kGanador, 3 * j.monto, b.numero});
    d.pagables.push_back(b.nuBoleto);
  }
  // The day totals the archive payments move: every day, group, game and currency.
  EjecutarSql(admin, QStringLiteral("INSERT INTO ventas_general (fecha, grupo, id_juego, id_moneda, venta, premios, saldo, "
                                    "monto_porpagar) SELECT fecha, grupo, id_juego, id_moneda, SUM(monto), 0, SUM(monto), "
                                    "SUM(IF(estatus IN (1, 4, 5), cobrado, 0)) FROM ventas GROUP BY fecha, grupo, "
                                    "id_juego, id_moneda"));
  // What the original payment run puts back once the mended one has paid them all.
  EjecutarSql(admin, QStringLiteral("CREATE TABLE bench_antes_m ENGINE=InnoDB SELECT numero, estatus FROM ma_principal "
                                    "WHERE taquilla = 'taq01'"));
  EjecutarSql(admin, QStringLiteral("CREATE TABLE bench_antes_v ENGINE=InnoDB SELECT numero, estatus FROM ventas "
                                    "WHERE taquilla = 'taq01'"));
  EjecutarSql(admin, QStringLiteral("CREATE TABLE bench_antes_g ENGINE=InnoDB SELECT * FROM ventas_general"));
  QSqlQuery q(admin);
  q.exec(QStringLiteral("SELECT id, premios FROM ventas_general"));
  while (q.next()) d.premiosAntes[q.value(0).toULongLong()] = q.value(1).toDouble();
  return d;
}

Sesion Clerk() {
  Sesion s;
  s.usuario = kClerk;
  s.grupo = kGrupo;
  s.nombre = QStringLiteral("TAQUILLA 01");
  s.ch = QStringLiteral("CENTRO G1");
  s.ticket_cobro = 1;
  return s;
}

ClaseCobro ClaseDe(const QString& codigo) {
  return codigo.startsWith(u'3') ? ClaseCobro::Puestos : ClaseCobro::Tablas;
}

bool Conectar(const Servidor& s, const QString& nombre) {
  QString error;
  const auto [host, port] = NodoDe(s, nombre);
  if (AbrirConexion(nombre, host, port, s.base, s.user, s.password, &error)) return true;
  std::fprintf(stderr, "  cannot connect %s: %s\n", qPrintable(nombre), qPrintable(error));
  return false;
}

// One window checking `n` archived tickets at random. Returns whether it was sound.
bool Revisar(const Servidor& s, const Dia& d, int n) {
  const QString nombre = QStringLiteral("revision");
  if (!Conectar(s, nombre)) return false;
  bool sano = true;
  {
    QSqlDatabase db = QSqlDatabase::database(nombre, false);
    const Sesion sesion = Clerk();
    RevisionBoleto revision(db, sesion);
    std::mt19937_64 azar(20270107);
    std::uniform_int_distribution<qint64> seq(1, d.archivo);
    std::vector<double> ms;
    int sentencias = 0, propias = 0, perdidos = 0;
    const long long servidorAntes = SentenciasServidor(db);
    try {
      for (int i = 0; i < n; ++i) {
        const QString codigo = CodigoArchivado(seq(azar), d.hoy);
        const int antes = revision.Sentencias();
        const auto t0 = Tiempo::now();
        const Configuracion k = LeerConfiguracion(db);
        VentanaCobro ventana;
        const Verificacion v = revision.Verificar(ClaseDe(codigo), codigo, k, ventana);
        ms.push_back(Ms(t0, Tiempo::now()));
        const int estas = 1 + revision.Sentencias() - antes;
        propias += estas;
        sentencias = std::max(sentencias, estas);
        if (!v.fila || v.fila->nuBoleto != codigo) ++perdidos;
      }
    } catch (const ErrorBD& e) {
      std::fprintf(stderr, "  FAULT: check failed: %s\n", qPrintable(e.Texto()));
      sano = false;
    }
    const long long servidor = SentenciasServidor(db) - servidorAntes;
    std::printf("check archive=%lld p50_ms=%.2f p99_ms=%.2f statements=%d\n", static_cast<long long>(d.archivo),
                Percentil(ms, 0.50), Percentil(ms, 0.99), sentencias);
    std::fflush(stdout);
    std::fprintf(stderr, "  checks=%d max_ms=%.2f\n", static_cast<int>(ms.size()),
                 ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
    if (perdidos) {
      std::fprintf(stderr, "  FAULT: %d checks did not find their archived ticket\n", perdidos);
      sano = false;
    }
    if (propias != servidor) {
      std::fprintf(stderr, "  FAULT: the check counted %d statements, the server ran %lld\n", propias, servidor);
      sano = false;
    }
  }
  CerrarConexion(nombre);
  return sano;
}

struct Ventana {
  std::vector<double> ms;
  int pagados = 0, yaPagados = 0, otros = 0, errores = 0;
  QString primerError, primerOtro;
};

void VentanaDePago(const Servidor& s, const Dia& d, int indice, std::latch& salida,
                   std::vector<std::atomic<int>>& hechos, Ventana& out) {
  const QString nombre = QStringLiteral("pago_%1").arg(indice);
  if (!Conectar(s, nombre)) {
    ++out.errores;
    salida.arrive_and_wait();
    return;
  }
  {
    QSqlDatabase db = QSqlDatabase::database(nombre, false);
    const Sesion sesion = Clerk();
    // Two windows per order: each pair checks and presses on the same ticket together.
    std::vector<size_t> orden(d.pagables.size());
    for (size_t i = 0; i < orden.size(); ++i) orden[i] = i;
    std::mt19937 azar(1000u + static_cast<unsigned>(indice / 2));
    std::shuffle(orden.begin(), orden.end(), azar);
    salida.arrive_and_wait();
    for (size_t i : orden) {
      const QString& codigo = d.pagables[i];
      const ClaseCobro clase = ClaseDe(codigo);
      try {
        VentanaCobro ventana;
        const Verificacion v = RevisionBoleto(db, sesion).Verificar(clase, codigo, LeerConfiguracion(db), ventana);
        if (!v.pagable) continue;  // the clerk sees it paid and does not press
        const auto t0 = Tiempo::now();
        const Configuracion k = LeerConfiguracion(db);
        const ResultadoPago r = PagoBoleto(db, sesion).Pagar({clase, codigo, ventana, v.cobrado, kTablaDinamica}, k);
        const auto t1 = Tiempo::now();
        if (std::holds_alternative<PagoHecho>(r)) {
          ++out.pagados;
          ++hechos[i];
          out.ms.push_back(Ms(t0, t1));
        } else if (const auto* rz = std::get_if<PagoRechazado>(&r);
                   rz && (rz->ahora.mensaje == QStringLiteral("BOLETO YA PAGADO") ||
                          rz->ahora.mensaje == QStringLiteral("BOLETO YA COBRADO"))) {
          ++out.yaPagados;
        } else {
          ++out.otros;
          if (out.primerOtro.isEmpty())
            out.primerOtro = codigo + QStringLiteral(": ") +
                             (std::holds_alternative<PagoRechazado>(r) ? std::get<PagoRechazado>(r).aviso.texto
                                                                       : QStringLiteral("lost COMMIT answer"));
        }
      } catch (const ErrorBD& e) {
        ++out.errores;
        if (out.primerError.isEmpty()) out.primerError = e.Texto();
      }
    }
  }
  CerrarConexion(nombre);
}

bool Pagar(const QSqlDatabase& admin, const Servidor& s, const Dia& d, int ventanas) {
  std::vector<std::atomic<int>> hechos(d.pagables.size());
  std::vector<Ventana> res(static_cast<size_t>(ventanas));
  EnVentanas(ventanas,
             [&](int i, std::latch& salida) { VentanaDePago(s, d, i, salida, hechos, res[size_t(i)]); });

  Ventana total;
  for (const Ventana& v : res) {
    Juntar(total.ms, v.ms);
    total.pagados += v.pagados;
    total.yaPagados += v.yaPagados;
    total.otros += v.otros;
    total.errores += v.errores;
    if (total.primerError.isEmpty()) total.primerError = v.primerError;
    if (total.primerOtro.isEmpty()) total.primerOtro = v.primerOtro;
  }
  int dobles = 0, sinPagar = 0;
  for (const auto& h : hechos) {
    dobles += std::max(0, h.load() - 1);
    sinPagar += h.load() == 0;
  }
  std::printf("pay windows=%d payments=%d p50_ms=%.2f p99_ms=%.2f double_paid=%d\n", ventanas, total.pagados,
              Percentil(total.ms, 0.50), Percentil(total.ms, 0.99), dobles);
  std::fflush(stdout);
  std::fprintf(stderr, "  tickets=%d already_paid_at_press=%d max_ms=%.2f\n", static_cast<int>(d.pagables.size()),
               total.yaPagados, total.ms.empty() ? 0.0 : *std::max_element(total.ms.begin(), total.ms.end()));

  // Every totals row moved by exactly the archived tickets of its key that were paid.
  int filasMal = 0;
  {
    QSqlQuery q(admin);
    q.exec(QStringLiteral(
        "SELECT g.id, g.premios, COALESCE((SELECT SUM(v.cobrado) FROM ventas v WHERE v.taquilla = 'taq01' AND "
        "v.estatus IN (2, 3) AND v.fecha = g.fecha AND v.grupo = g.grupo AND v.id_juego = g.id_juego AND "
        "v.id_moneda = g.id_moneda), 0) AS pagado FROM ventas_general g"));
    while (q.next()) {
      const double antes = d.premiosAntes.value(q.value(0).toULongLong());
      if (std::llround((q.value(1).toDouble() - antes) * 100) != std::llround(q.value(2).toDouble() * 100)) ++filasMal;
    }
  }

  bool sano = true;
  auto falla = [&](const QString& texto) {
    std::fprintf(stderr, "  FAULT: %s\n", qPrintable(texto));
    sano = false;
  };
  if (dobles) falla(QStringLiteral("%1 payments beyond the first of a ticket").arg(dobles));
  if (sinPagar) falla(QStringLiteral("%1 payable tickets were never paid").arg(sinPagar));
  if (filasMal) falla(QStringLiteral("%1 day-totals rows moved by other than their paid tickets").arg(filasMal));
  if (total.errores) falla(QStringLiteral("%1 database errors; first: %2").arg(total.errores).arg(total.primerError));
  if (total.otros) falla(QStringLiteral("%1 presses refused for another reason; first: %2").arg(total.otros).arg(total.primerOtro));
  return sano;
}

// The replaced program's payment of a checked ticket: the statements of its two pay buttons,
// each committing on its own, selecting the row by number alone and never asking whether the
// ticket is still unpaid. Returns whether it told the clerk the ticket was paid.
bool PagoOriginal(const QSqlDatabase& db, const QString& codigo, ClaseCobro clase, const VentanaCobro& v,
                  double cobrado, const Configuracion& k) {
  const int estado = v.estatus_boleto;
  const bool archivo = v.boleto_en_ventas == 1;
  const QString tabla = archivo ? QStringLiteral("ventas") : QStringLiteral("ma_principal");
  int nuevo = 0;
  if (clase == ClaseCobro::Tablas)
    nuevo = estado == kRetirado ? 3 : estado == kGanador ? 2 : 0;
  else
    nuevo = estado == kRetirado ? 3 : (estado == kGanador || estado == kEmpate) ? 2 : 0;
  if (nuevo == 0) return false;
  const bool porDia = clase == ClaseCobro::Puestos && archivo;
  EjecutarSql(db,
              QStringLiteral("UPDATE %1 SET estatus = ?, fecha_cobro = ? WHERE nu_boleto = ?%2")
                  .arg(tabla, porDia ? QStringLiteral(" AND fecha = ? LIMIT 1")
                                     : clase == ClaseCobro::Puestos ? QStringLiteral(" LIMIT 1") : QString()),
              porDia ? QVariantList{nuevo, FechaSql(k.fecha), codigo, v.fecha_boleto}
                     : QVariantList{nuevo, FechaSql(k.fecha), codigo});
  if (archivo)
    EjecutarSql(db,
                QStringLiteral("UPDATE ventas_general SET premios = premios + ?, saldo = saldo - ?, monto_porpagar = "
                               "monto_porpagar - ? WHERE fecha = ? AND grupo = ? LIMIT 1"),
                {cobrado, cobrado, cobrado, v.fecha_boleto, kGrupo});
  return true;
}

// The same windows and tickets as the pay scenario, put back unpaid, paid the replaced way.
void PagarOriginal(const QSqlDatabase& admin, const Servidor& s, const Dia& d, int ventanas) {
  EjecutarSql(admin, QStringLiteral("UPDATE ma_principal m JOIN bench_antes_m a USING (numero) SET m.estatus = a.estatus, "
                                    "m.fecha_cobro = ''"));
  EjecutarSql(admin, QStringLiteral("UPDATE ventas v JOIN bench_antes_v a USING (numero) SET v.estatus = a.estatus, "
                                    "v.fecha_cobro = ''"));
  EjecutarSql(admin, QStringLiteral("UPDATE ventas_general g JOIN bench_antes_g a USING (id) SET g.premios = a.premios, "
                                    "g.saldo = a.saldo, g.monto_porpagar = a.monto_porpagar"));
  std::vector<std::atomic<int>> dichos(d.pagables.size());
  std::vector<std::vector<double>> tiempos(static_cast<size_t>(ventanas));
  std::atomic<int> errores{0};
  EnVentanas(ventanas, [&](int i, std::latch& salida) {
    const QString nombre = QStringLiteral("original_pago_%1").arg(i);
    const bool abierta = Conectar(s, nombre);
    salida.arrive_and_wait();
    if (!abierta) {
      ++errores;
      return;
    }
    {
      QSqlDatabase db = QSqlDatabase::database(nombre, false);
      QSqlQuery(db).exec(QStringLiteral("SET autocommit = 1"));
      const Sesion sesion = Clerk();
      std::vector<size_t> orden(d.pagables.size());
      for (size_t n = 0; n < orden.size(); ++n) orden[n] = n;
      std::mt19937 azar(1000u + static_cast<unsigned>(i / 2));
      std::shuffle(orden.begin(), orden.end(), azar);
      for (size_t n : orden) {
        const QString& codigo = d.pagables[n];
        const ClaseCobro clase = ClaseDe(codigo);
        try {
          VentanaCobro ventana;
          const Verificacion v = RevisionBoleto(db, sesion).Verificar(clase, codigo, LeerConfiguracion(db), ventana);
          if (!v.pagable) continue;
          const auto t0 = Tiempo::now();
          if (PagoOriginal(db, codigo, clase, ventana, v.cobrado, LeerConfiguracion(db))) {
            tiempos[static_cast<size_t>(i)].push_back(Ms(t0, Tiempo::now()));
            ++dichos[n];
          }
        } catch (const ErrorBD&) {
          ++errores;
        }
      }
    }
    CerrarConexion(nombre);
  });
  int dobles = 0, pagados = 0;
  for (const auto& h : dichos) {
    dobles += std::max(0, h.load() - 1);
    pagados += h.load();
  }
  const std::vector<double> todos = Juntos(tiempos);
  std::printf("original-pay windows=%d payments=%d p50_ms=%.2f p99_ms=%.2f double_paid=%d\n", ventanas, pagados,
              Percentil(todos, 0.50), Percentil(todos, 0.99), dobles);
  std::fflush(stdout);
  if (errores) std::fprintf(stderr, "  original-pay: %d presses ended on a database error\n", errores.load());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser opciones;
  opciones.setApplicationDescription(QStringLiteral("Ticket check and payment against a MariaDB server."));
  opciones.addHelpOption();
  const OpcionesServidor servidor(opciones, QStringLiteral("velmora_bench_cobro"),
                                  QStringLiteral("Database to create afresh (dropped first!)."));
  const QCommandLineOption archive(QStringLiteral("archive"), QStringLiteral("Tickets in ventas (e.g. 10000000)."),
                                   QStringLiteral("n"), QStringLiteral("1000000"));
  const QCommandLineOption checks(QStringLiteral("checks"), QStringLiteral("Archived tickets checked."),
                                  QStringLiteral("n"), QStringLiteral("2000"));
  const QCommandLineOption windows(QStringLiteral("pay-windows"), QStringLiteral("Paying windows."),
                                   QStringLiteral("n"), QStringLiteral("16"));
  const QCommandLineOption payments(QStringLiteral("payments"), QStringLiteral("Payable tickets they fight over."),
                                    QStringLiteral("n"), QStringLiteral("800"));
  const QCommandLineOption keep(QStringLiteral("keep-database"),
                               QStringLiteral("Leave the database behind: a server that is thrown away after the run "
                                              "need not spend minutes dropping a large archive."));
  const QCommandLineOption nodos(QStringLiteral("nodes"),
                                 QStringLiteral("A cluster's servers, host:port,...: the windows are spread over them."),
                                 QStringLiteral("list"));
  opciones.addOptions({archive, checks, windows, payments, keep, nodos});
  opciones.process(app);

  Servidor s;
  const DatosServidor datos = servidor.Datos();
  s.host = datos.host;
  s.port = datos.port;
  s.user = datos.user;
  s.password = datos.password;
  s.base = datos.database;
  s.nodos = opciones.value(nodos).split(u',', Qt::SkipEmptyParts);
  const qint64 archivo = opciones.value(archive).toLongLong();
  const int revisiones = opciones.value(checks).toInt();
  const int ventanas = opciones.value(windows).toInt();
  const int pagos = opciones.value(payments).toInt();
  if (archivo < 1 || revisiones < 1 || ventanas < 1 || pagos < 2) {
    std::fprintf(stderr, "archive, checks and pay-windows must be at least 1, payments at least 2\n");
    return 2;
  }

  const std::optional<QString> leido = servidor.Esquema();
  if (!leido) return 2;
  const QString& esquema = *leido;

  bool sano = true;
  {
    // Filling and dropping a large archive takes longer than the terminal's own connections
    // wait for an answer.
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("bench_admin"));
    admin.setHostName(s.host);
    admin.setPort(s.port);
    admin.setUserName(s.user);
    admin.setPassword(s.password);
    admin.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=3600;"
                                           "MYSQL_OPT_WRITE_TIMEOUT=3600"));
    if (!admin.open()) {
      std::fprintf(stderr, "cannot connect to %s:%d: %s\n", qPrintable(s.host), s.port,
                   qPrintable(admin.lastError().text()));
      return 2;
    }
    try {
      const Dia d = CrearDia(admin, s.base, esquema, archivo, pagos);
      sano = Revisar(s, d, revisiones) && sano;
      sano = Pagar(admin, s, d, ventanas) && sano;
      PagarOriginal(admin, s, d, ventanas);
      if (!opciones.isSet(keep)) EjecutarSql(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(s.base));
    } catch (const ErrorBD& err) {
      std::fprintf(stderr, "database error: %s\n", qPrintable(err.Texto()));
      sano = false;
    }
  }
  CerrarConexion(QStringLiteral("bench_admin"));
  return sano ? 0 : 1;
}
