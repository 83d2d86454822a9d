// The ticket check against the central database: both verdict tables in their order, where
// the row is taken from, expiry by the business day, and the check keys.
#include "CobroFixture.h"
#include "core/Formats.h"
#include "core/Sql.h"
#include "settlement/TicketCheck.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Builds a fresh RevisionBoleto on the fixture's database and session for every check, so a change
// to sesion between checks takes effect. The same ventana is kept across checks, so a test can
// read what each check left in it.
class Revision : public DiaDeCobro {
 public:
  Verificacion Verificar(ClaseCobro clase, const QString& texto) {
    RevisionBoleto r(Db(), sesion);
    return r.Verificar(clase, texto, K(), ventana);
  }
  // Outlives single checks: fecha_boleto, estatus_boleto and boleto_en_ventas show what the last
  // check wrote or left untouched.
  VentanaCobro ventana;
};

constexpr ClaseCobro T = ClaseCobro::Tablas;
constexpr ClaseCobro P = ClaseCobro::Puestos;

}  // namespace

TEST_F(Revision, VerdictOfEachTicketInTheOrderOfItsTable) {
  // Business day 7 January, 3 payable days: sold on the 4th is the last payable age.
  const QDate d4(2027, 1, 4), d3(2027, 1, 3), d1(2026, 12, 1);
  // Each row is one ticket written on its own, then checked in the box of its clase. d3 is four
  // days before the business day and so one past the payable days. d1 is over a month old and
  // shows that a Los Puestos refund has no age limit.
  const struct {
    const char* nombre;
    ClaseCobro clase;
    std::optional<Nuevo> boleto;  // nothing: a number no table holds
    const char* mensaje;          // "" = the verdict stays blank
    bool pagable;
    // Expected ventana.boleto_en_ventas: 1 for archived tickets and also for numbers that match
    // nothing, 0 for tickets of the day.
    int enVentas;
  } casos[] = {
      {"table: unknown number", T, std::nullopt, "VERIFIQUE EL NUMERO DEL BOLETO", false, 1},
      {"table: another window", T, Nuevo{.taquilla = "taq2", .estatus = 1, .cobrado = 50}, "EL BOLETO NO PERTENECE A ESTA TAQUILLA", false, 0},
      {"table: no prize", T, Nuevo{}, "BOLETO NO GANADOR", false, 0},
      {"table: winner on its last day", T, Nuevo{.fecha = d4, .estatus = 1, .cobrado = 50}, "CABALLO GANADOR", true, 0},
      {"table: winner a day too old", T, Nuevo{.fecha = d3, .estatus = 1, .cobrado = 50}, "BOLETO CADUCADO", false, 0},
      {"table: refund on its last day", T, Nuevo{.fecha = d4, .estatus = 4, .cobrado = 20}, "CABALLO RETIRADO", true, 0},
      {"table: refund expires like a prize", T, Nuevo{.fecha = d3, .estatus = 4, .cobrado = 20}, "BOLETO CADUCADO", false, 0},
      {"table: prize paid", T, Nuevo{.estatus = 2, .cobrado = 50}, "BOLETO YA PAGADO", false, 0},
      {"table: refund paid", T, Nuevo{.estatus = 3, .cobrado = 20}, "BOLETO YA PAGADO", false, 0},
      {"table: a tie is no table-game state", T, Nuevo{.estatus = 5, .cobrado = 50}, "", false, 0},
      {"table: archived winner", T, Nuevo{.archivado = true, .fecha = d4, .estatus = 1, .cobrado = 50}, "CABALLO GANADOR", true, 1},
      {"puestos: unknown number", P, std::nullopt, "BOLETO NO GANADOR", false, 1},
      {"puestos: another window", P, DiaDeCobro::Puestos({.taquilla = "taq2", .estatus = 1, .cobrado = 40}), "El BOLETO ES DE OTRA TAQUILLA", false, 0},
      {"puestos: no prize", P, DiaDeCobro::Puestos({}), "BOLETO NO GANADOR", false, 0},
      {"puestos: winner on its last day", P, DiaDeCobro::Puestos({.fecha = d4, .estatus = 1, .cobrado = 40}), "BOLETO GANADOR", true, 0},
      {"puestos: winner a day too old", P, DiaDeCobro::Puestos({.fecha = d3, .estatus = 1, .cobrado = 40}), "BOLETO CADUCADO", false, 0},
      {"puestos: tie on its last day", P, DiaDeCobro::Puestos({.fecha = d4, .estatus = 5, .cobrado = 30}), "BOLETO EMPATE", true, 0},
      {"puestos: tie a day too old", P, DiaDeCobro::Puestos({.fecha = d3, .estatus = 5, .cobrado = 30}), "BOLETO CADUCADO", false, 0},
      {"puestos: a refund is payable at any age", P, DiaDeCobro::Puestos({.archivado = true, .fecha = d1, .estatus = 4, .cobrado = 20}), "CABALLO RETIRADO", true, 1},
      {"puestos: paid", P, DiaDeCobro::Puestos({.estatus = 2, .cobrado = 40}), "BOLETO YA COBRADO", false, 0},
      {"puestos: refund paid", P, DiaDeCobro::Puestos({.estatus = 3, .cobrado = 20}), "BOLETO YA COBRADO", false, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A fixed number that no case writes stands for a ticket no table holds.
    const QString codigo = c.boleto ? Boleto(*c.boleto) : QStringLiteral("4010799999");
    // Reset before every case to a day no case uses, so a check that finds nothing can be seen
    // leaving it alone.
    ventana.fecha_boleto = QDate(2000, 1, 1);
    const Verificacion v = Verificar(c.clase, codigo);
    EXPECT_FALSE(v.alteracion);
    EXPECT_EQ(v.mensaje, QString::fromUtf8(c.mensaje));
    EXPECT_EQ(v.pagable, c.pagable);
    EXPECT_EQ(ventana.boleto_en_ventas, c.enVentas);
    // A number that finds nothing must leave estatus_boleto at 0, not at the previous case's
    // state.
    EXPECT_EQ(ventana.estatus_boleto, c.boleto ? c.boleto->estatus : 0);
    // A number that finds nothing leaves the last ticket's day as it was.
    EXPECT_EQ(ventana.fecha_boleto, c.boleto ? c.boleto->fecha : QDate(2000, 1, 1));
    // Only a payable verdict carries an amount. It is the row's cobrado formatted for currency 1,
    // so a winner with cobrado 50 shows MontoCobro(50, 1).
    if (c.pagable) EXPECT_EQ(v.monto, MontoCobro(c.boleto->cobrado, 1));
  }
}

// One winner sold on 1 January is checked under four business days set through the fixture. The
// 4th is three days later and still pays, while the 5th, four days later, and a day a month on
// both say BOLETO CADUCADO.
TEST_F(Revision, ExpiryFollowsTheBusinessDayNotTheClock) {
  const QString codigo = Boleto({.fecha = QDate(2027, 1, 1), .estatus = 1, .cobrado = 50});
  const struct {
    QDate dia;
    const char* mensaje;
  } casos[] = {{{2027, 1, 1}, "CABALLO GANADOR"},
               {{2027, 1, 4}, "CABALLO GANADOR"},
               {{2027, 1, 5}, "BOLETO CADUCADO"},
               {{2027, 2, 1}, "BOLETO CADUCADO"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dia.toString().toStdString());
    // The day comes from the fixture's business day, so the result doesn't depend on when the test
    // runs.
    Dia(c.dia, 3);
    EXPECT_EQ(Verificar(T, codigo).mensaje, QString::fromUtf8(c.mensaje));
  }
}

TEST_F(Revision, WhichRowIsClassifiedAndWhatTheNumberMustLookLike) {
  const QString puestos = Boleto(Puestos({.estatus = 1, .cobrado = 40}));
  // Blanks around a Los Puestos number are ignored, around a table-game number they are not.
  EXPECT_EQ(Verificar(P, QStringLiteral("  ") + puestos + QStringLiteral(" ")).mensaje, QStringLiteral("BOLETO GANADOR"));
  const QString tabla = Boleto({.estatus = 1, .cobrado = 50});
  EXPECT_EQ(Verificar(T, tabla).mensaje, QStringLiteral("CABALLO GANADOR"));
  // The table box compares the text as typed, so one blank on either side turns a known number
  // into an unknown one.
  EXPECT_EQ(Verificar(T, QStringLiteral(" ") + tabla).mensaje, QStringLiteral("VERIFIQUE EL NUMERO DEL BOLETO"));
  EXPECT_EQ(Verificar(T, tabla + QStringLiteral(" ")).mensaje, QStringLiteral("VERIFIQUE EL NUMERO DEL BOLETO"));

  // An empty box never matches a row whose code was never written.
  Insertar(Db(), QStringLiteral("ventas"),
           {{"nu_boleto", ""}, {"taquilla", "taq1"}, {"grupo", "G1"}, {"fecha", kDia}, {"estatus", 1}, {"cobrado", 99}, {"tablas", 1}});
  // The inserted row has an empty nu_boleto and a payable prize. An empty table box must still say
  // the number is unknown, and blanks in the Los Puestos box trim to nothing and give BOLETO NO
  // GANADOR instead of that row.
  EXPECT_EQ(Verificar(T, QString()).mensaje, QStringLiteral("VERIFIQUE EL NUMERO DEL BOLETO"));
  EXPECT_EQ(Verificar(P, QStringLiteral("   ")).mensaje, QStringLiteral("BOLETO NO GANADOR"));
}

// Each case is a ticket of one game family checked in the other family's box, except where a
// message names the box's own verdict.
TEST_F(Revision, EachBoxJudgesOnlyItsOwnGamesAndNamesTheBoxThatPaysTheOther) {
  const QString aPuestos = QStringLiteral("BOLETO DE LOS PUESTOS: SELECCIONE LOS PUESTOS Y COBRELO EN SU CASILLA");
  const QString aTablas = QStringLiteral("BOLETO DE TABLAS: COBRELO EN LA CASILLA DE TABLA DINAMICA Y TABLA FIJA");
  const QDate haceDiez = kDia.addDays(-10);
  const struct {
    const char* nombre;
    ClaseCobro clase;
    Nuevo boleto;
    const char* mensaje;
    bool pagable;
  } casos[] = {
      // The table box would call it expired; the Los Puestos rules would pay it as a refund.
      {"expired table refund in the Los Puestos box", P, {.archivado = true, .fecha = haceDiez, .estatus = 4, .cobrado = 20}, "", false},
      {"expired table refund in its own box", T, {.archivado = true, .fecha = haceDiez, .estatus = 4, .cobrado = 20}, "BOLETO CADUCADO", false},
      {"Tabla Fija winner of today in the Los Puestos box", P, {.juego = 2, .estatus = 1, .cobrado = 50}, "", false},
      {"Los Puestos winner in the table box", T, Puestos({.estatus = 1, .cobrado = 40}), "", false},
      {"archived Los Puestos tie in the table box", T, Puestos({.archivado = true, .fecha = kDia.addDays(-1), .estatus = 5, .cobrado = 30}), "", false},
      {"old Los Puestos refund in its own box", P, Puestos({.archivado = true, .fecha = haceDiez, .estatus = 4, .cobrado = 20}), "CABALLO RETIRADO", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString codigo = Boleto(c.boleto);
    const Verificacion v = Verificar(c.clase, codigo);
    // An empty message in the table means the ticket is sent to the other box. The Los Puestos box
    // names the table box with aTablas, and the table box names the Los Puestos box with aPuestos.
    const bool otraCaja = QString::fromUtf8(c.mensaje).isEmpty();
    EXPECT_EQ(v.mensaje, otraCaja ? (c.clase == P ? aTablas : aPuestos) : QString::fromUtf8(c.mensaje));
    EXPECT_EQ(v.pagable, c.pagable);
  }
  // Another window's ticket is still only "not this window's", whatever its game.
  const QString ajeno = Boleto({.taquilla = "taq2", .estatus = 1, .cobrado = 50});
  // The window check comes before the game check. A table ticket of taq2 in the Los Puestos box
  // gets that box's other-window verdict, not the redirect.
  EXPECT_EQ(Verificar(P, ajeno).mensaje, QStringLiteral("El BOLETO ES DE OTRA TAQUILLA"));
}

// A prize of zero or less is no posted prize. The verdict is still named, the suffix tells the
// clerk to come back, and nothing is payable.
TEST_F(Revision, APrizeNotYetPostedIsShownButNotPayable) {
  const QString sinPremio = QStringLiteral(" - PREMIO AUN NO PUBLICADO, COBRE MAS TARDE");
  const struct {
    const char* nombre;
    ClaseCobro clase;
    Nuevo boleto;
    const char* verdicto;
  } casos[] = {
      {"table winner", T, {.estatus = 1, .cobrado = 0}, "CABALLO GANADOR"},
      {"table refund", T, {.estatus = 4, .cobrado = 0}, "CABALLO RETIRADO"},
      {"archived Los Puestos winner", P, Puestos({.archivado = true, .fecha = kDia.addDays(-1), .estatus = 1}), "BOLETO GANADOR"},
      {"Los Puestos tie", P, Puestos({.estatus = 5, .cobrado = 0}), "BOLETO EMPATE"},
      {"a negative amount is no prize either", P, Puestos({.estatus = 1, .cobrado = -5}), "BOLETO GANADOR"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each case writes a new ticket, so no case sees another's row.
    const Verificacion v = Verificar(c.clase, Boleto(c.boleto));
    EXPECT_EQ(v.mensaje, QString::fromUtf8(c.verdicto) + sinPremio);
    EXPECT_FALSE(v.pagable);
  }
  // Expiry is told before the missing prize.
  EXPECT_EQ(Verificar(T, Boleto({.fecha = kDia.addDays(-4), .estatus = 1})).mensaje, QStringLiteral("BOLETO CADUCADO"));
}

TEST_F(Revision, ATicketInTheDayAndInTheArchiveAtOnceIsNeverPayable) {
  // Both boxes must refuse, since a day row of either family can have an archive copy.
  for (const ClaseCobro clase : {T, P}) {
    SCOPED_TRACE(clase == T ? "table" : "puestos");
    const Nuevo n = clase == T ? Nuevo{.estatus = 1, .cobrado = 50} : Puestos({.estatus = 1, .cobrado = 40});
    const QString codigo = Boleto(n);
    // The archive's copy of that row, written before the day's row is deleted.
    Sql(QStringLiteral("INSERT INTO ventas (carrera, caballo, monto, tablas, taquilla, grupo, fecha, estatus, nu_boleto, "
                       "cobrado, id_juego, id_moneda, llave1, llave2, llave3, llave4) SELECT carrera, caballo, monto, "
                       "tablas, taquilla, grupo, fecha, estatus, nu_boleto, cobrado, id_juego, id_moneda, llave1, "
                       "llave2, llave3, llave4 FROM ma_principal WHERE nu_boleto = ?"),
        {codigo});
    // The number now matches a row in ma_principal, the day, and its copy in ventas, the archive.
    // The check must refuse it instead of picking one of them.
    const Verificacion v = Verificar(clase, codigo);
    EXPECT_EQ(v.mensaje, QStringLiteral("NO PAGAR: BOLETO A LA VEZ EN EL DIA Y EN EL ARCHIVO. LLAME A LA OFICINA"));
    EXPECT_FALSE(v.pagable);
    // The state is reset to 0 so nothing read from the window afterwards looks payable.
    EXPECT_EQ(ventana.estatus_boleto, 0);
  }
}

// Each case alters one column or key after the sale wrote the keys. caballo and llave1 give the
// first text, monto and llave2 the second, carrera and llave3 the third.
TEST_F(Revision, AlteredKeysAreCaughtOneByOneOnlyWhenTheSettingAsks) {
  const QString alterada1 = QStringLiteral("Este boleto presenta una alteración, verificar bien los datos del boleto");
  const QString alterada2 = QStringLiteral(
      "Este boleto presenta una alteración en el monto de carrera, verificar bien los datos del boleto");
  const QString alterada3 = QStringLiteral(
      "Este boleto presenta una alteración en el numero de carrera, verificar bien los datos del boleto");
  const struct {
    const char* nombre;
    QString cambio;  // SQL SET clause applied after the sale wrote the keys
    QString mensaje;
  } casos[] = {
      {"horse changed", QStringLiteral("caballo = 4"), alterada1},
      {"amount changed", QStringLiteral("monto = 200"), alterada2},
      {"race changed", QStringLiteral("carrera = 2"), alterada3},
      {"llave1 rewritten", QStringLiteral("llave1 = 'x'"), alterada1},
      {"llave2 rewritten", QStringLiteral("llave2 = 'x'"), alterada2},
      {"llave3 rewritten", QStringLiteral("llave3 = 'x'"), alterada3},
      {"all three: the first one is told", QStringLiteral("llave1 = 'x', llave2 = 'x', llave3 = 'x'"), alterada1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A new ticket per case starts from intact keys. The alteration comes next, and only then is
    // cobroespecial switched on.
    const QString codigo = Boleto({.monto = 12.5, .estatus = 1, .cobrado = 50});
    Sql(QStringLiteral("UPDATE ma_principal SET %1 WHERE nu_boleto = ?").arg(c.cambio), {codigo});
    Sql(QStringLiteral("UPDATE configuracion SET cobroespecial = 1"));
    Verificacion v = Verificar(T, codigo);
    ASSERT_TRUE(v.alteracion);
    // An alteration comes back as a separate message titled Seguridad del Sistema with an error
    // icon, not as the verdict text.
    EXPECT_EQ(*v.alteracion, (Mensaje{c.mensaje, QStringLiteral("Seguridad del Sistema"), Icono::Error}));
    EXPECT_TRUE(v.mensaje.isEmpty());
    EXPECT_FALSE(v.pagable);
    // An altered ticket leaves no state in the window, so the pay step has nothing to act on.
    EXPECT_EQ(ventana.estatus_boleto, 0);
    // Without the setting the same ticket is judged as it stands.
    Sql(QStringLiteral("UPDATE configuracion SET cobroespecial = 0"));
    // The ticket is unchanged between the two checks; only cobroespecial differs.
    v = Verificar(T, codigo);
    EXPECT_FALSE(v.alteracion);
    EXPECT_EQ(v.mensaje, QStringLiteral("CABALLO GANADOR"));
  }
}

TEST_F(Revision, KeysVerifyOnlyForTheSellingGroupAndNeverInTheArchive) {
  Sql(QStringLiteral("UPDATE configuracion SET cobroespecial = 1"));
  const QString sano = Boleto({.monto = 12.5, .estatus = 1, .cobrado = 50});
  const QString puestos = Boleto(Puestos({.monto = 250, .estatus = 5, .cobrado = 300}));
  // With the check on and the keys intact, a table winner and a Los Puestos tie pass through to
  // their normal verdicts.
  EXPECT_EQ(Verificar(T, sano).mensaje, QStringLiteral("CABALLO GANADOR"));
  EXPECT_EQ(Verificar(P, puestos).mensaje, QStringLiteral("BOLETO EMPATE"));

  // The clerk's group enters every key: taq1 moved to G2 cannot verify a G1 ticket.
  sesion.grupo = QStringLiteral("G2");
  // The same untouched ticket now fails because the session's group differs from the seller's. The
  // keys depend on the group, so it is reported as the first alteration.
  const Verificacion v = Verificar(T, sano);
  ASSERT_TRUE(v.alteracion);
  EXPECT_EQ(v.alteracion->texto,
            QStringLiteral("Este boleto presenta una alteración, verificar bien los datos del boleto"));

  // Archived rows are never key-checked.
  sesion.grupo = QStringLiteral("G1");
  const QString archivado = Boleto({.archivado = true, .estatus = 1, .cobrado = 50});
  // This rewrites the keys of every archived row, and the archived winner is still judged
  // normally.
  Sql(QStringLiteral("UPDATE ventas SET llave1 = 'x', llave2 = 'x', llave3 = 'x'"));
  EXPECT_EQ(Verificar(T, archivado).mensaje, QStringLiteral("CABALLO GANADOR"));
}

TEST_F(Revision, TheAmountIsShownInTheTicketsOwnCurrency) {
  const QString bs = Boleto({.estatus = 1, .cobrado = 1234.5});
  const QString dolares = Boleto({.moneda = 2, .estatus = 1, .cobrado = 1234.5});
  // With no moneda set, the amount goes through FormatoMoneda with BS. With moneda 2 it is shown
  // with a dollar sign, thousands comma and two decimals.
  EXPECT_EQ(Verificar(T, bs).monto, FormatoMoneda(1234.5, QStringLiteral("BS")));
  EXPECT_EQ(Verificar(T, dolares).monto, QStringLiteral("$1,234.50"));
}
