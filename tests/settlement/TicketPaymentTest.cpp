// Paying a checked ticket: its paid state and day, the archive's day totals on their own row,
// a ticket that changed between the check and the press, and two windows paying one ticket
// at the same moment.
#include <QLoggingCategory>
#include <barrier>
#include <thread>

#include "CobroFixture.h"
#include "core/Codes.h"
#include "core/Sql.h"
#include "settlement/TicketPayment.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Collects the text of each message logged under the velmora.cobro category while Capturar is
// installed. It is a global because qInstallMessageHandler takes a plain function with no user
// data.
QStringList gRegistro;
void Capturar(QtMsgType, const QMessageLogContext& ctx, const QString& texto) {
  if (QString::fromLatin1(ctx.category) == QStringLiteral("velmora.cobro")) gRegistro << texto;
}

class Pago : public DiaDeCobro {
 public:
  // The check the clerk ran, then the press of its pay button with what it left.
  ResultadoPago VerificarYPagar(ClaseCobro clase, const QString& texto, int juego = kTablaDinamica,
                                const std::function<void()>& entretanto = {}) {
    // A fresh window for each call, so the press carries only what its own check left in it.
    VentanaCobro ventana;
    const Verificacion v = RevisionBoleto(Db(), sesion).Verificar(clase, texto, K(), ventana);
    // Runs between the check and the press, to change the ticket or the business day after the
    // clerk saw the verdict.
    if (entretanto) entretanto();
    // The press gets the box, the typed text, the window state and the amount from the check, plus
    // the game selected on screen, which can differ from the ticket's game.
    return PagoBoleto(Db(), sesion).Pagar({clase, texto, ventana, v.cobrado, juego}, K());
  }
  // Reads one totals row by id. If no row has that id, value(0) gives an empty map and every field
  // reads as 0.
  QVariantMap LeerTotales(int id) {
    return Filas(Db(), QStringLiteral("SELECT premios, saldo, monto_porpagar FROM ventas_general WHERE id = ?"), {id})
        .value(0);
  }
  // The id is streamed into each failure so a wrong row can be told apart from the others.
  void EsperarTotales(int id, double premios, double saldo, double porPagar) {
    const QVariantMap t = LeerTotales(id);
    EXPECT_DOUBLE_EQ(t["premios"].toDouble(), premios) << id;
    EXPECT_DOUBLE_EQ(t["saldo"].toDouble(), saldo) << id;
    EXPECT_DOUBLE_EQ(t["monto_porpagar"].toDouble(), porPagar) << id;
  }
};

constexpr ClaseCobro T = ClaseCobro::Tablas;
constexpr ClaseCobro P = ClaseCobro::Puestos;

}  // namespace

TEST_F(Pago, EachPayableTicketMovesToItsPaidStateOnTheBusinessDay) {
  const QDate ayer = kDia.addDays(-1);
  const struct {
    const char* nombre;
    ClaseCobro clase;
    Nuevo boleto;
    int estatus;
  } casos[] = {
      {"table winner of today", T, {.estatus = 1, .cobrado = 50}, 2},
      {"table refund of today", T, {.estatus = 4, .cobrado = 20}, 3},
      // Shown as 1.234,50 where the regional form has a decimal comma; the totals take 1234.5.
      {"archived table winner", T, {.archivado = true, .fecha = ayer, .estatus = 1, .cobrado = 1234.5}, 2},
      {"puestos winner of today", P, Puestos({.estatus = 1, .cobrado = 40}), 2},
      {"puestos tie of today", P, Puestos({.estatus = 5, .cobrado = 30}), 2},
      {"archived puestos refund", P, Puestos({.archivado = true, .fecha = ayer, .estatus = 4, .cobrado = 20}), 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const int juego = c.boleto.juego;
    // Creates the totals row of the ticket's sale day, group G1, its game and currency 1. The
    // later checks show it starting at premios 100, saldo 900 and monto_porpagar 500.
    const int totales = Totales(c.boleto.fecha, QStringLiteral("G1"), juego, 1);
    const QString codigo = Boleto(c.boleto);
    const ResultadoPago r = VerificarYPagar(c.clase, codigo, juego);
    const auto* p = std::get_if<PagoHecho>(&r);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->nuBoleto, codigo);
    EXPECT_EQ(p->monto, MontoCobro(c.boleto.cobrado, 1));
    // Archived tickets live in ventas and tickets of the day in ma_principal, and the paid state
    // is written where the row is.
    const QVariantMap f = Fila(c.boleto.archivado ? QStringLiteral("ventas") : QStringLiteral("ma_principal"), codigo);
    // Winners and Los Puestos ties become 2 and refunds become 3, whatever table they are in.
    EXPECT_EQ(f["estatus"].toInt(), c.estatus);
    // The pay day is the fixture's business day, 7 January 2027, not today's date.
    EXPECT_EQ(f["fecha_cobro"].toString(), QStringLiteral("2027-01-07"));
    // Only an archived ticket moves the totals of its sale day.
    if (c.boleto.archivado)
      EsperarTotales(totales, 100 + c.boleto.cobrado, 900 - c.boleto.cobrado, 500 - c.boleto.cobrado);
    else
      EsperarTotales(totales, 100, 900, 500);
  }
}

TEST_F(Pago, AnArchivedTieOfTheSecondCurrencyMovesItsAmountOnItsOwnTotalsRowOnly) {
  const QDate dia(2027, 1, 5);
  // Rows that "the first of that day and group" would have picked, listed before the right one.
  const int bolivares = Totales(dia, QStringLiteral("G1"), 3, 1);
  const int tablaDolares = Totales(dia, QStringLiteral("G1"), 1, 2);
  const int otroGrupo = Totales(dia, QStringLiteral("G2"), 3, 2);
  const int otroDia = Totales(dia.addDays(-1), QStringLiteral("G1"), 3, 2);
  const int propia = Totales(dia, QStringLiteral("G1"), 3, 2);
  const QString codigo =
      Boleto(Puestos({.archivado = true, .moneda = 2, .monto = 15, .fecha = dia, .estatus = 5, .cobrado = 22.5}));

  // The game selected here is Los Puestos. The totals row is found from the ticket's own day,
  // group, game and currency, not from this selection.
  const ResultadoPago r = VerificarYPagar(P, codigo, kLosPuestos);
  const auto* p = std::get_if<PagoHecho>(&r);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->monto, QStringLiteral("$22.50"));
  EXPECT_TRUE(p->totalesAjustados);
  EXPECT_EQ(Fila(QStringLiteral("ventas"), codigo)["estatus"].toInt(), 2);
  // Only the matching row moves by 22.5: premios 100 + 22.5 = 122.5, saldo 900 − 22.5 = 877.5,
  // monto_porpagar 500 − 22.5 = 477.5.
  EsperarTotales(propia, 122.5, 877.5, 477.5);
  for (int id : {bolivares, tablaDolares, otroGrupo, otroDia}) EsperarTotales(id, 100, 900, 500);
}

TEST_F(Pago, AnArchivedTicketWithoutItsTotalsRowIsPaidAndTheOfficeAndTheClerkAreTold) {
  // A totals row of the right day and group but game 1 in currency 2, so the ticket in currency 1
  // has no row of its own.
  const int otraMoneda = Totales(QDate(2027, 1, 5), QStringLiteral("G1"), 1, 2);
  const QString codigo = Boleto({.archivado = true, .fecha = QDate(2027, 1, 5), .estatus = 1, .cobrado = 75});
  gRegistro.clear();
  // The handler is installed only around the payment and restored at once, so only that payment's
  // log lines are caught.
  const QtMessageHandler anterior = qInstallMessageHandler(Capturar);
  const ResultadoPago r = VerificarYPagar(T, codigo);
  qInstallMessageHandler(anterior);

  const auto* p = std::get_if<PagoHecho>(&r);
  ASSERT_NE(p, nullptr);
  // The ticket is still paid; the result only records that no totals were adjusted.
  EXPECT_FALSE(p->totalesAjustados);
  EXPECT_EQ(Fila(QStringLiteral("ventas"), codigo)["estatus"].toInt(), 2);
  EsperarTotales(otraMoneda, 100, 900, 500);
  ASSERT_EQ(gRegistro.size(), 1);
  // The log line names the missing row by day, group, game and currency, and gives the ticket and
  // the amount.
  EXPECT_EQ(gRegistro[0], QStringLiteral("ventas_general no tiene la fila del 2027-01-05, grupo G1, juego 1, moneda 1: el "
                                         "boleto %1 se pagó (75) sin ajustar esos totales")
                              .arg(codigo));
  // The office sees it in the terminal's own table, written with the payment.
  EXPECT_TRUE(p->incidencia);
  const auto incidencias = Filas(Db(), QStringLiteral("SELECT * FROM incidencia_terminal"));
  ASSERT_EQ(incidencias.size(), 1);
  const QVariantMap i = incidencias[0];
  EXPECT_EQ(i["tipo"].toString(), QStringLiteral("PAGO_SIN_TOTALES"));
  EXPECT_EQ(i["nu_boleto"].toString(), codigo);
  // fecha is the business day of the payment, and fecha_boleto is the ticket's sale day that had
  // no totals row.
  EXPECT_EQ(i["fecha"].toDate(), kDia);
  EXPECT_EQ(i["fecha_boleto"].toDate(), QDate(2027, 1, 5));
  EXPECT_EQ(i["taquilla"].toString(), QStringLiteral("taq1"));
  EXPECT_EQ(i["grupo"].toString(), QStringLiteral("G1"));
  EXPECT_EQ(i["id_juego"].toInt(), 1);
  EXPECT_EQ(i["id_moneda"].toInt(), 1);
  EXPECT_DOUBLE_EQ(i["monto"].toDouble(), 75);
  // A new incidence starts with atendida 0.
  EXPECT_EQ(i["atendida"].toInt(), 0);
  // The clerk is told to report it, with the code.
  const std::optional<Mensaje> aviso = AvisoTotalesFaltantes(*p);
  ASSERT_TRUE(aviso);
  EXPECT_TRUE(aviso->texto.contains(QStringLiteral("INFORME A LA OFICINA EL BOLETO %1").arg(codigo)))
      << aviso->texto.toStdString();

  // A payment that adjusts its totals row writes none.
  Totales(QDate(2027, 1, 5), QStringLiteral("G1"), 1, 1);
  // Now the currency 1 row exists, so this second archived ticket of the same day adjusts it.
  const ResultadoPago otro = VerificarYPagar(T, Boleto({.archivado = true, .fecha = QDate(2027, 1, 5), .estatus = 1, .cobrado = 5}));
  ASSERT_TRUE(std::holds_alternative<PagoHecho>(otro));
  EXPECT_FALSE(AvisoTotalesFaltantes(std::get<PagoHecho>(otro)));
  // The count stays at 1, the first payment's incidence, so an adjusted payment adds no row.
  EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT COUNT(*) FROM incidencia_terminal")).toInt(), 1);
}

TEST_F(Pago, ATicketThatChangedSinceTheCheckIsNotPaidAndTheClerkIsToldWhy) {
  const struct {
    const char* nombre;
    ClaseCobro clase;
    Nuevo boleto;
    // The SQL gets a WHERE clause on the ticket's number added, so only that row changes.
    QString entretanto;  // what happens between the check and the press ("" = nothing in SQL)
    // The business day set just before the press.
    QDate diaAlPagar;
    const char* aviso;  // %1 = the code
    const char* ahora;  // the verdict shown again
    int estatus;        // the row afterwards
  } casos[] = {
      {"paid meanwhile", T, {.estatus = 1, .cobrado = 50}, QStringLiteral("UPDATE ma_principal SET estatus = 2"), kDia,
       "EL BOLETO %1 NO FUE PAGADO: BOLETO YA PAGADO", "BOLETO YA PAGADO", 2},
      {"puestos paid meanwhile", P, Puestos({.estatus = 5, .cobrado = 30}),
       QStringLiteral("UPDATE ma_principal SET estatus = 2"), kDia, "EL BOLETO %1 NO FUE PAGADO: BOLETO YA COBRADO",
       "BOLETO YA COBRADO", 2},
      {"result withdrawn by the office", T, {.estatus = 1, .cobrado = 50},
       QStringLiteral("UPDATE ma_principal SET estatus = 0, cobrado = 0"), kDia,
       "EL BOLETO %1 NO FUE PAGADO: BOLETO NO GANADOR", "BOLETO NO GANADOR", 0},
      {"the business day moved past its days", T, {.fecha = QDate(2027, 1, 4), .estatus = 1, .cobrado = 50}, QString(),
       QDate(2027, 1, 8), "EL BOLETO %1 NO FUE PAGADO: BOLETO CADUCADO", "BOLETO CADUCADO", 1},
      {"a tie turned into a state the table games do not pay", T, {.estatus = 1, .cobrado = 50},
       QStringLiteral("UPDATE ma_principal SET estatus = 5"), kDia, "EL BOLETO %1 NO FUE PAGADO: YA NO SE PUEDE COBRAR", "", 5},
      {"the prize was corrected", T, {.estatus = 1, .cobrado = 50},
       QStringLiteral("UPDATE ma_principal SET cobrado = 60"), kDia,
       "EL BOLETO %1 NO FUE PAGADO: CAMBIO DESDE QUE SE VERIFICO. AHORA ES CABALLO GANADOR POR $60.00. VERIFIQUE Y "
       "COBRE DE NUEVO.",
       "CABALLO GANADOR", 1},
      {"a prize turned into a refund", T, {.estatus = 1, .cobrado = 50},
       QStringLiteral("UPDATE ma_principal SET estatus = 4"), kDia,
       "EL BOLETO %1 NO FUE PAGADO: CAMBIO DESDE QUE SE VERIFICO. AHORA ES CABALLO RETIRADO POR $50.00. VERIFIQUE Y "
       "COBRE DE NUEVO.",
       "CABALLO RETIRADO", 4},
      {"the office took the prize back to be posted later", T, {.estatus = 1, .cobrado = 50},
       QStringLiteral("UPDATE ma_principal SET cobrado = 0"), kDia,
       "EL BOLETO %1 NO FUE PAGADO: CABALLO GANADOR - PREMIO AUN NO PUBLICADO, COBRE MAS TARDE",
       "CABALLO GANADOR - PREMIO AUN NO PUBLICADO, COBRE MAS TARDE", 1},
      // An archive that copied the day and has not yet deleted it: neither copy is paid.
      {"copied to the archive meanwhile", P, Puestos({.estatus = 1, .cobrado = 40}),
       QStringLiteral("INSERT INTO ventas (carrera, caballo, monto, tablas, taquilla, grupo, fecha, estatus, nu_boleto, "
                      "cobrado, id_juego, id_moneda) SELECT carrera, caballo, monto, tablas, taquilla, grupo, fecha, "
                      "estatus, nu_boleto, cobrado, id_juego, id_moneda FROM ma_principal"),
       kDia,
       "EL BOLETO %1 NO FUE PAGADO: ESTA A LA VEZ EN LAS VENTAS DEL DIA Y EN EL ARCHIVO. NO ENTREGUE EL DINERO Y LLAME "
       "A LA OFICINA.",
       "NO PAGAR: BOLETO A LA VEZ EN EL DIA Y EN EL ARCHIVO. LLAME A LA OFICINA", 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Resets the business day, since an earlier case may have moved it.
    Dia(kDia);
    // Dollar amounts read the same whatever the regional setting.
    Nuevo n = c.boleto;
    n.moneda = 2;
    const QString codigo = Boleto(n);
    const ResultadoPago r = VerificarYPagar(c.clase, codigo, n.juego, [&] {
      if (!c.entretanto.isEmpty()) Sql(c.entretanto + QStringLiteral(" WHERE nu_boleto = ?"), {codigo});
      Dia(c.diaAlPagar);
    });
    const auto* rechazo = std::get_if<PagoRechazado>(&r);
    ASSERT_NE(rechazo, nullptr);
    // Every refusal here shares the title COBRO DE BOLETO and a warning icon. Only the text after
    // the code changes, and it says why.
    EXPECT_EQ(rechazo->aviso, (Mensaje{QString::fromUtf8(c.aviso).arg(codigo), QStringLiteral("COBRO DE BOLETO"),
                                       Icono::Advertencia}));
    // The verdict is re-run on the row as it stands at the press. It is empty when a table-game
    // ticket reaches a state its box has no verdict for.
    EXPECT_EQ(rechazo->ahora.mensaje, QString::fromUtf8(c.ahora));
    // The window returned with the refusal shows the new state, so the screen can show the new
    // state as well.
    EXPECT_EQ(rechazo->ventana.estatus_boleto, c.estatus);
    const QVariantMap f = Fila(QStringLiteral("ma_principal"), codigo);
    EXPECT_EQ(f["estatus"].toInt(), c.estatus);
    // fecha_cobro stays empty, so no refused case wrote a payment.
    EXPECT_EQ(f["fecha_cobro"].toString(), QString());
  }
}

TEST_F(Pago, KeysAlteredAfterTheCheckStopThePayment) {
  Sql(QStringLiteral("UPDATE configuracion SET cobroespecial = 1"));
  const QString codigo = Boleto({.estatus = 1, .cobrado = 50});
  // The selected game is a table game, so only the key check can stop this press.
  const ResultadoPago r = VerificarYPagar(T, codigo, kTablaFija, [&] {
    Sql(QStringLiteral("UPDATE ma_principal SET carrera = 9 WHERE nu_boleto = ?"), {codigo});
  });
  const auto* rechazo = std::get_if<PagoRechazado>(&r);
  ASSERT_NE(rechazo, nullptr);
  EXPECT_EQ(rechazo->aviso.titulo, QStringLiteral("Seguridad del Sistema"));
  EXPECT_TRUE(rechazo->ahora.alteracion);
  // The row keeps estatus 1, so nothing was paid.
  EXPECT_EQ(Fila(QStringLiteral("ma_principal"), codigo)["estatus"].toInt(), 1);
}

TEST_F(Pago, TheTableGameButtonPaysOnlyOnATableGameAndTheLosPuestosOneOnAny) {
  const QString tabla = Boleto({.estatus = 1, .cobrado = 50});
  // Neither no game nor Los Puestos is a table game, so a table ticket must be refused with
  // OtroJuego.
  for (int juego : {kJuegoNinguno, kLosPuestos}) {
    // Not silently: the clerk is told which game to select.
    const ResultadoPago r = VerificarYPagar(T, tabla, juego);
    const auto* otro = std::get_if<OtroJuego>(&r);
    ASSERT_NE(otro, nullptr) << juego;
    EXPECT_EQ(otro->aviso.texto, QStringLiteral("EL BOLETO %1 NO FUE PAGADO: PARA COBRAR UN BOLETO DE TABLAS SELECCIONE "
                                                "EL JUEGO TABLA DINAMICA O TABLA FIJA Y PRESIONE COBRAR DE NUEVO.")
                                     .arg(tabla));
    // A refusal for the game leaves the ticket unpaid, so it can be paid once the right game is
    // selected.
    EXPECT_EQ(Fila(QStringLiteral("ma_principal"), tabla)["estatus"].toInt(), 1);
  }
  EXPECT_TRUE(std::holds_alternative<PagoHecho>(VerificarYPagar(T, tabla, kTablaFija)));
  const QString puestos = Boleto(Puestos({.estatus = 1, .cobrado = 40}));
  // A Los Puestos ticket is paid from the Los Puestos box even with a table game selected.
  EXPECT_TRUE(std::holds_alternative<PagoHecho>(VerificarYPagar(P, puestos, kTablaDinamica)));
  // Nothing payable was checked: the press does nothing.
  const QString perdedor = Boleto({});
  // A losing ticket leaves nothing payable in the window, so the result is SinPago, not a refusal.
  EXPECT_TRUE(std::holds_alternative<SinPago>(VerificarYPagar(T, perdedor)));
}

TEST_F(Pago, TwoWindowsPressingPayOnOneTicketAtTheSameMomentPayItOnce) {
  // Half of the tickets of today, half archived with their totals rows; each round both
  // windows check the same ticket, wait for each other and press at once.
  constexpr int kRondas = 40;
  struct Ronda {
    QString codigo;
    bool archivado = false;
    double cobrado = 0;
  };
  std::vector<Ronda> rondas;
  const QDate ayer = kDia.addDays(-1);
  // One totals row for yesterday, group G1, game 1, currency 1, with monto_porpagar starting at
  // 10000 so the archived prizes can't run it below zero.
  const int totales = Totales(ayer, QStringLiteral("G1"), 1, 1, 10000);
  double archivadoTotal = 0;
  for (int i = 0; i < kRondas; ++i) {
    // Odd rounds are archived and rounds divisible by 3 are refunds. The archived prizes, 11 + 13
    // + … + 49, add up to 600.
    const bool archivado = i % 2 == 1;
    const double cobrado = 10 + i;
    rondas.push_back({Boleto({.archivado = archivado, .fecha = archivado ? ayer : kDia, .estatus = i % 3 == 0 ? 4 : 1,
                              .cobrado = cobrado}),
                      archivado, cobrado});
    if (archivado) archivadoTotal += cobrado;
  }

  struct Cuenta {
    int pagados = 0, yaPagados = 0, otros = 0;
    QString primerOtro;
  };
  Cuenta cuentas[2];
  // A barrier of two, passed once per round: both windows finish their check before either
  // presses.
  std::barrier sincronia(2);
  const Configuracion k = K();
  auto ventana = [&](int indice) {
    const QString nombre = QStringLiteral("ventana_%1").arg(indice);
    QString error;
    // Each thread opens its own named connection, since a Qt SQL connection is used only from the
    // thread that made it.
    if (!AbrirConexion(nombre, Central().host, Central().port, Central().database, Central().user,
                       Central().password, &error)) {
      ++cuentas[indice].otros;
      cuentas[indice].primerOtro = error;
      // On a failed connection the thread still reaches the barrier once per round, so the other
      // thread does not wait forever.
      for (int i = 0; i < kRondas; ++i) sincronia.arrive_and_wait();
      return;
    }
    {
      // Kept inside this block so the handle is gone before CerrarConexion is called with its
      // name.
      const QSqlDatabase db = QSqlDatabase::database(nombre, false);
      Cuenta& c = cuentas[indice];
      for (const Ronda& r : rondas) {
        try {
          VentanaCobro v;
          const Verificacion ver = RevisionBoleto(db, sesion).Verificar(T, r.codigo, k, v);
          sincronia.arrive_and_wait();
          const ResultadoPago res = PagoBoleto(db, sesion).Pagar({T, r.codigo, v, ver.cobrado, kTablaDinamica}, k);
          // Each press is counted as paid, refused as already paid, or other. Anything else, a
          // refusal for another reason included, is counted as other.
          if (std::holds_alternative<PagoHecho>(res))
            ++c.pagados;
          else if (const auto* rz = std::get_if<PagoRechazado>(&res);
                   rz && rz->aviso.texto == QStringLiteral("EL BOLETO %1 NO FUE PAGADO: BOLETO YA PAGADO").arg(r.codigo))
            ++c.yaPagados;
          else
            ++c.otros;
        } catch (const ErrorBD& e) {
          // A database error counts as other and keeps its text, and the loop goes on, so the
          // thread keeps reaching the barrier.
          ++c.otros;
          if (c.primerOtro.isEmpty()) c.primerOtro = e.Texto();
        }
      }
    }
    CerrarConexion(nombre);
  };
  std::thread a(ventana, 0), b(ventana, 1);
  a.join();
  b.join();

  EXPECT_EQ(cuentas[0].otros + cuentas[1].otros, 0) << cuentas[0].primerOtro.toStdString()
                                                   << cuentas[1].primerOtro.toStdString();
  // Each ticket is paid once and refused once as already paid: 40 rounds give 40 of each in all.
  EXPECT_EQ(cuentas[0].pagados + cuentas[1].pagados, kRondas);
  EXPECT_EQ(cuentas[0].yaPagados + cuentas[1].yaPagados, kRondas);
  for (const Ronda& r : rondas) {
    const QVariantMap f = Fila(r.archivado ? QStringLiteral("ventas") : QStringLiteral("ma_principal"), r.codigo);
    // The end state is paid, 2 for prizes and 3 for refunds, whichever window won.
    EXPECT_TRUE(f["estatus"].toInt() == 2 || f["estatus"].toInt() == 3) << r.codigo.toStdString();
  }
  // The archived total of 600 is applied once: premios 700, saldo 300, monto_porpagar 9400.
  EsperarTotales(totales, 100 + archivadoTotal, 900 - archivadoTotal, 10000 - archivadoTotal);
}
