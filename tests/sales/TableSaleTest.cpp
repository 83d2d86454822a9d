/*
 * Tests the table sale against a fixture database seeded as one race day. Revisar checks a typed
 * play and returns either a Rechazo, carrying message, title, icon and the field to focus, or a
 * PropuestaTabla holding the confirmation question. Confirmar then checks the play again and
 * either refuses or writes the ticket row in ma_principal and returns VentaHecha. The fixture
 * helpers build a new VentaTabla for each call from the shared database, session and clock, and
 * pass the fixture's cupo to both calls. Table-driven tests reset the fixture with TearDown and
 * SetUp before each case, so every case starts from the seeded day.
 */
#include <QSqlDatabase>
#include <QSet>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "SalesFixture.h"
#include "core/Configuracion.h"
#include "core/Sql.h"
#include "sales/TableSale.h"
#include "session/Cifrado.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Fixture adding sale helpers over the seeded day; cupo lives as long as the fixture, so loops
// that reuse the fixture clear it by hand.
class VentaTablaTest : public DiaDeVenta {
 protected:
  // Configuration is read again on every call, so an UPDATE made by a case's preparation is what
  // the next review sees.
  Configuracion Config() { return LeerConfiguracion(Db()); }

  // Builds the play from race, horse text, tables text, game and currency; currency 1 gets the
  // label "BS" and any other currency gets "$". Defaults are game 1, currency 1, race "1".
  std::variant<Rechazo, PropuestaTabla> Revisar(const QString& caballo, const QString& tablas, int juego = 1,
                                                int moneda = 1, const QString& carrera = QStringLiteral("1")) {
    VentaTabla v(Db(), sesion, reloj);
    return v.Revisar({carrera, caballo, tablas, juego, moneda, moneda == 1 ? QStringLiteral("BS") : QStringLiteral("$")},
                     Config(), cupo);
  }

  // The whole sale as the window runs it, answering Yes at the confirmation.
  std::variant<Rechazo, VentaHecha, VentaIncierta> Vender(const QString& caballo, const QString& tablas, int juego = 1, int moneda = 1,
                                           const std::function<void()>& duranteLaPregunta = {}) {
    // Review and confirmation run on the same VentaTabla object, the way the sale window keeps one
    // for both steps; the race is always "1" here.
    VentaTabla v(Db(), sesion, reloj);
    auto r = v.Revisar({QStringLiteral("1"), caballo, tablas, juego, moneda, moneda == 1 ? QStringLiteral("BS") : QStringLiteral("$")},
                       Config(), cupo);
    // A refusal at review is returned as it is, so the callback never runs and Confirmar is never
    // reached.
    if (auto* rechazo = std::get_if<Rechazo>(&r)) return *rechazo;
    // The callback runs after a successful review and before Confirmar, at the point where the
    // clerk would be reading the question; any database change it makes is what Confirmar has to
    // catch.
    if (duranteLaPregunta) duranteLaPregunta();
    // Confirmar receives the proposal unchanged and the same cupo that the review used.
    return v.Confirmar(std::get<PropuestaTabla>(r), cupo);
  }

  // Value-initialised per-horse quota state shared by both helpers; the refusal loop sets it back
  // to {} for each case so quota read in one case does not reach the next.
  CupoCaballo cupo{};
};

// One row of the refusal table: a trace name, a preparation run on the freshly reset fixture, the
// typed horse, tables, game, currency and race, and the expected message text, title and focus.
struct CasoRechazo {
  const char* nombre;
  // Takes the fixture so it can run SQL, record earlier sales with Vendido, or change the
  // session's group switches.
  std::function<void(VentaTablaTest&)> preparar;
  const char* caballo;
  const char* tablas;
  int juego, moneda;
  const char* carrera;
  QString texto;
  QString titulo;
  Foco foco;
};

// Title shared by most refusals in the table below.
QString Verif() { return QStringLiteral("VERIFIQUE E INTENTE DE NUEVO"); }

}  // namespace

// Each row breaks one rule of an otherwise valid play (horse 3, two tables, game 1, currency 1,
// race 1), so the review reaches the check the row is named after.
TEST_F(VentaTablaTest, RefusalsInTheirOrderWithMessageTitleAndFocus) {
  // The number appended to this prefix is the count of tables still available; the cases below
  // work it out.
  const QString disp = QStringLiteral("EL Nº DE TABLAS ES MAYOR AL PERMITIDO, DISPONIBLE: ");
  const QString perm = QStringLiteral("EL Nº DE TABLAS ES MAYOR AL PERMITIDO, PERMITIDO: ");
  // Preparation for cases whose refusal comes from the typed values alone.
  auto nada = [](VentaTablaTest&) {};
  // Typed-value cases: horse 15 is above cab_max; race "2" and an empty race box are both refused
  // as a race not open for sale; horse 9 gets the "does not exist" refusal because the race has
  // only 8 rows; "abc" gets the same refusal. Quota cases: with a maximum of 10 and 9 already
  // sold, asking 2 leaves "1"; with 12 sold the result is "0", not a negative count; with 1 sold,
  // asking 10 leaves "9".
  const CasoRechazo casos[] = {
      {"no game", nada, "3", "2", 0, 1, "1", QStringLiteral("Debe seleccionar un juego para poder hacer la venta"),
       QStringLiteral("Verificación de datos"), Foco::Ninguno},
      // What the group may sell and the currency switches are the sale's own checks, whatever
      // the window shows.
      {"group may not sell Tabla Fija", [](VentaTablaTest& t) { t.sesion.mostrar_tf = 0; }, "3", "2", 2, 1, "1",
       QStringLiteral(" No tiene permiso para este juego"), QStringLiteral("Llamar administracion si desea activarlo"),
       Foco::Ninguno},
      {"group may not sell Tabla Dinámica", [](VentaTablaTest& t) { t.sesion.mostrar_td = 0; }, "3", "2", 1, 1, "1",
       QStringLiteral(" No tiene permiso para este juego"), QStringLiteral("Llamar administracion si desea activarlo"),
       Foco::Ninguno},
      {"dollars switched off", [](VentaTablaTest& t) { t.Sql("UPDATE configuracion SET dolar_activado = 0"); }, "3", "2",
       1, 2, "1", QStringLiteral("LA VENTA EN $ NO ESTA ACTIVADA"), Verif(), Foco::Ninguno},
      {"second currency switched off", [](VentaTablaTest& t) { t.Sql("UPDATE configuracion SET multimoneda = 0"); }, "3",
       "2", 2, 2, "1", QStringLiteral("LA VENTA EN $ NO ESTA ACTIVADA"), Verif(), Foco::Ninguno},
      {"horse above cab_max", nada, "15", "2", 1, 1, "1", QStringLiteral("EL NUMERO DE CABALLO NO ES VALIDO"), Verif(), Foco::Caballo},
      {"other race", nada, "3", "2", 1, 1, "2", QStringLiteral("EL NUMERO DE CARRERA NO ESTA PERMITIDO PARA LA VENTA"), Verif(), Foco::Caballo},
      {"closed race empties the race box", nada, "3", "2", 1, 1, "", QStringLiteral("EL NUMERO DE CARRERA NO ESTA PERMITIDO PARA LA VENTA"), Verif(), Foco::Caballo},
      {"horse 9 of 8", nada, "9", "2", 1, 1, "1", QStringLiteral("EL NUMERO DEL CABALLO NO EXISTE PARA ESTA CARRERA"), Verif(), Foco::Caballo},
      {"horse typed as letters", nada, "abc", "2", 1, 1, "1", QStringLiteral("EL NUMERO DEL CABALLO NO EXISTE PARA ESTA CARRERA"), Verif(), Foco::Caballo},
      {"withdrawn TD", [](VentaTablaTest& t) { t.Sql("UPDATE carreras SET retirado = 1 WHERE nu_caballo = 3"); },
       "3", "2", 1, 1, "1", QStringLiteral("EL CABALLO ESTA RETIRADO"), Verif(), Foco::Caballo},
      {"withdrawn TF currency 2", [](VentaTablaTest& t) { t.Sql("UPDATE carreras SET retirado_tf2 = 1 WHERE nu_caballo = 3"); },
       "3", "2", 2, 2, "1", QStringLiteral("EL CABALLO ESTA RETIRADO"), Verif(), Foco::Caballo},
      {"quota full TF currency 2", [](VentaTablaTest& t) { t.Sql("UPDATE carreras SET estado_tf2 = 1 WHERE nu_caballo = 3"); },
       "3", "2", 2, 2, "1", QStringLiteral("SE HA LLENADO EL CUPO DE VENTA A ESTE CABALLO"), Verif(), Foco::Caballo},
      {"horse not valued yet", [](VentaTablaTest& t) { t.Sql("UPDATE carreras SET valor_td = 0 WHERE nu_caballo = 3"); },
       "3", "2", 1, 1, "1", QStringLiteral("EL CABALLO NO TIENE VALOR PARA ESTE JUEGO, NO SE PUEDE VENDER"), Verif(),
       Foco::Caballo},
      {"horse valued below 0", [](VentaTablaTest& t) { t.Sql("UPDATE carreras SET valor_tf2 = -4 WHERE nu_caballo = 3"); },
       "3", "2", 2, 2, "1", QStringLiteral("EL CABALLO NO TIENE VALOR PARA ESTE JUEGO, NO SE PUEDE VENDER"), Verif(),
       Foco::Caballo},
      {"9 of 10 sold, 2 asked", [](VentaTablaTest& t) { t.Sql("UPDATE carreras SET apuesta_max_td = 10"); t.Vendido(3, 9); },
       "3", "2", 1, 1, "1", disp + "1", Verif(), Foco::Monto},
      {"12 of 10 sold", [](VentaTablaTest& t) { t.Sql("UPDATE carreras SET apuesta_max_td = 10"); t.Vendido(3, 12); },
       "3", "2", 1, 1, "1", disp + "0", Verif(), Foco::Monto},
      {"a single table sold counts", [](VentaTablaTest& t) { t.Sql("UPDATE carreras SET apuesta_max_td = 10"); t.Vendido(3, 1); },
       "3", "10", 1, 1, "1", disp + "9", Verif(), Foco::Monto},
      {"sales of other groups, games and currencies do not count against it",
       [](VentaTablaTest& t) {
         // No WHERE clause, so every horse row gets a maximum of 10 Tabla Dinámica tables.
         t.Sql("UPDATE carreras SET apuesta_max_td = 10");
         // Nine tables sold by group G2, which does not count against G1's quota.
         t.Vendido(3, 9, 1, 1, QStringLiteral("G2"));
         // Nine tables sold in game 2, which do not count against game 1.
         t.Vendido(3, 9, 2, 1);
         // Nine tables sold in currency 2, which do not count against currency 1.
         t.Vendido(3, 9, 1, 2);
         // Eight tables of this group, game and currency: 10 - 8 = 2 available, so asking 3 is
         // refused with "DISPONIBLE: 2".
         t.Vendido(3, 8);
       },
       "3", "3", 1, 1, "1", disp + "2", Verif(), Foco::Monto},
      {"quota option on, no row for the group", [](VentaTablaTest& t) { t.Sql("UPDATE configuracion SET cupo_td_opcion = 1"); },
       "3", "2", 1, 1, "1", disp + "0", Verif(), Foco::Monto},
      {"quota row of the group and currency",
       [](VentaTablaTest& t) {
         // With the option on, the quota comes from the group's venta_cupo_tf row for the play's
         // currency instead of the horse row. The row before this one shows that a missing row
         // leaves 0 tables available.
         t.Sql("UPDATE configuracion SET cupo_tf_opcion = 1");
         // Currency 2 row with 5 tables for horse 3, so asking 6 in currency 2 is refused with
         // "DISPONIBLE: 5".
         Insertar(t.Db(), "venta_cupo_tf", {{"ch", "G1"}, {"id_moneda", 2}, {"cab3", 5}});
         // Currency 1 row with 50 tables; if this row were read, the play of 6 would pass.
         Insertar(t.Db(), "venta_cupo_tf", {{"ch", "G1"}, {"id_moneda", 1}, {"cab3", 50}});
       },
       "3", "6", 2, 2, "1", disp + "5", Verif(), Foco::Monto},
      {"per-ticket maximum of the settings", [](VentaTablaTest& t) { t.Sql("UPDATE configuracion SET apuesta_max_td = 5"); },
       "3", "6", 1, 1, "1", perm + "5", Verif(), Foco::Monto},
      {"group maximum replaces it", [](VentaTablaTest& t) { t.Sql("UPDATE configuracion SET apuesta_max_td = 5"); t.sesion.cupoviptf = 20; },
       "3", "25", 1, 1, "1", perm + "20", Verif(), Foco::Monto},
      {"race closed", [](VentaTablaTest& t) { t.Sql("UPDATE configuracion SET modificar = 0"); },
       "3", "2", 1, 1, "1", QStringLiteral("LA CARRERA ESTA CERRADA, NO SE PUEDEN HACER CAMBIOS"),
       QStringLiteral("Validación del Sistema"), Foco::Ninguno},
      {"no tables, after the quota checks", nada, "3", "", 1, 1, "1", QStringLiteral("DEBE INGRESAR UN Nº DE TABLAS"), Verif(), Foco::Monto},
      {"amount below the minimum", [](VentaTablaTest& t) { t.Sql("UPDATE configuracion SET min_vbs = 61"); },
       "3", "2", 1, 1, "1", QStringLiteral("EL MONTO ES MENOR AL PERMITIDO EN BS"), Verif(), Foco::Monto},
      {"amount above the second-currency maximum", [](VentaTablaTest& t) { t.Sql("UPDATE configuracion SET max_vdls = 5"); },
       "3", "1", 2, 2, "1", QStringLiteral("EL MONTO ES MAYOR AL PERMITIDO EN $"), Verif(), Foco::Monto},
  };
  // Per-case fixture reset: TearDown and then SetUp rebuild the seeded day and drop the previous
  // case's changes, and cupo is cleared because it is a fixture member that the reset does not
  // touch.
  for (const CasoRechazo& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    cupo = {};
    // The preparation runs after the reset, so it changes only the fresh day.
    c.preparar(*this);
    // The case's strings are UTF-8 source literals, hence the fromUtf8 conversion.
    const auto r = Revisar(QString::fromUtf8(c.caballo), QString::fromUtf8(c.tablas), c.juego, c.moneda,
                           QString::fromUtf8(c.carrera));
    // An ASSERT returns from the whole test body, so a play that is not refused also stops the
    // remaining cases.
    ASSERT_TRUE(std::holds_alternative<Rechazo>(r));
    const Rechazo& rechazo = std::get<Rechazo>(r);
    EXPECT_EQ(rechazo.mensaje.texto, c.texto);
    EXPECT_EQ(rechazo.mensaje.titulo, c.titulo);
    // Every refusal in the table uses the error icon, whatever its title.
    EXPECT_EQ(rechazo.mensaje.icono, Icono::Error);
    EXPECT_EQ(rechazo.foco, c.foco);
  }
}

// The settings allow 5 tables and the group allows 20, so 8 tables goes past the settings maximum
// and is still proposed.
TEST_F(VentaTablaTest, GroupMaximumLetsPastTheSettingsMaximum) {
  Sql(QStringLiteral("UPDATE configuracion SET apuesta_max_td = 5"));
  sesion.cupoviptf = 20;
  EXPECT_TRUE(std::holds_alternative<PropuestaTabla>(Revisar(QStringLiteral("3"), QStringLiteral("8"))));
}

TEST_F(VentaTablaTest, HorseRowIsTakenByPositionInDisplayOrder) {
  // The third row of the race, in id order, is horse 3; with two rows there is no third.
  const auto r = Revisar(QStringLiteral("3"), QStringLiteral("2"));
  ASSERT_TRUE(std::holds_alternative<PropuestaTabla>(r));
  EXPECT_EQ(std::get<PropuestaTabla>(r).nombreCaballo, QStringLiteral("CABALLO 3"));
  // Leaves two rows in the race, so there is no row at position 3.
  Sql(QStringLiteral("DELETE FROM carreras WHERE nu_caballo > 2"));
  const auto r2 = Revisar(QStringLiteral("3"), QStringLiteral("2"));
  ASSERT_TRUE(std::holds_alternative<Rechazo>(r2));
  EXPECT_EQ(std::get<Rechazo>(r2).mensaje.texto, QStringLiteral("EL NUMERO DEL CABALLO NO EXISTE PARA ESTA CARRERA"));
}

// Horse 3 is valued at 30, so 2 tables cost 60 BS; the carriage returns and padding are the line
// layout of the question box.
TEST_F(VentaTablaTest, ConfirmationQuestionAsTheClerkReadsIt) {
  const auto r = Revisar(QStringLiteral("3"), QStringLiteral("2"));
  ASSERT_TRUE(std::holds_alternative<PropuestaTabla>(r));
  const PropuestaTabla& p = std::get<PropuestaTabla>(r);
  EXPECT_EQ(p.titulo, QStringLiteral("¿Los datos están Correctos?"));
  EXPECT_EQ(p.pregunta, QStringLiteral(".\r\r\rEL VALOR DEL CABALLO ACTUAL ES DE : 30     \r\r\r    2  TABLAS  AL CAB: 3    POR: 60 BS\r\r."));
}

// Each game and currency pair sells once; ticket numbers come from the ma_principal auto-increment
// and run on across all four sales.
TEST_F(VentaTablaTest, EachGameAndCurrencyStoresOneCompleteKeyedRow) {
  // Horse 7's value for Tabla Fija in currency 2, used by the fourth case.
  Sql(QStringLiteral("UPDATE carreras SET valor_tf2 = 12.5 WHERE nu_caballo = 7"));
  // Makes the first ticket number 55, so the expected codes and the numero counter are known in
  // advance.
  Sql(QStringLiteral("ALTER TABLE ma_principal AUTO_INCREMENT = 55"));
  const struct {
    int juego, moneda;
    const char* caballo;
    int tablas;
    double monto;
    const char* digito;
  } casos[] = {{1, 1, "3", 2, 60, "4"}, {1, 2, "3", 2, 6, "4"}, {2, 1, "4", 3, 240, "2"}, {2, 2, "7", 1, 12.5, "2"}};
  qulonglong numero = 55;
  for (const auto& c : casos) {
    // Traces as 11, 12, 21 and 22 (game then currency).
    SCOPED_TRACE(c.juego * 10 + c.moneda);
    const auto r = Vender(QString::fromLatin1(c.caballo), QString::number(c.tablas), c.juego, c.moneda);
    ASSERT_TRUE(std::holds_alternative<VentaHecha>(r)) << std::get<Rechazo>(r).mensaje.texto.toStdString();
    const VentaHecha& v = std::get<VentaHecha>(r);
    EXPECT_EQ(v.boleto.numero, numero);
    // Code = game digit + "0107" (month and day of the sale day) + serial; the first case gives
    // "4" + "0107" + "55" = "4010755".
    EXPECT_EQ(v.boleto.nuBoleto, QString::fromLatin1(c.digito) + QStringLiteral("0107") + QString::number(numero));
    // FilaVendida is given the ticket number and the row's expected horse, amount, tables, game
    // and currency, and returns the stored row.
    const QVariantMap f = FilaVendida(numero, QString::fromLatin1(c.caballo).toInt(), c.monto, c.tablas, c.juego, c.moneda);
    EXPECT_EQ(f["nu_boleto"].toString(), v.boleto.nuBoleto);
    ++numero;
  }
  // Ticket 58 is the fourth sale, game 2, so its code is "2010758"; llave2 is that code used as
  // the key over the amount, the group "G1" and the code.
  EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT llave2 FROM ma_principal WHERE numero = 58")).toString(),
            Cifrar(QStringLiteral("2010758"), QStringLiteral("12.5G12010758")));
}

// The horse is valued 2 at review and 3 by the time of confirmation; the play is refused with both
// values in the message, and no ticket row exists afterwards.
TEST_F(VentaTablaTest, ValueChangedDuringTheQuestionCancelsThePlay) {
  Sql(QStringLiteral("UPDATE carreras SET valor_td = 2 WHERE nu_caballo = 3"));
  const auto r = Vender(QStringLiteral("3"), QStringLiteral("2"), 1, 1,
                        [this] { Sql(QStringLiteral("UPDATE carreras SET valor_td = 3 WHERE nu_caballo = 3")); });
  ASSERT_TRUE(std::holds_alternative<Rechazo>(r));
  EXPECT_EQ(std::get<Rechazo>(r).mensaje.texto,
            QStringLiteral("El valor del caballo cambio, debe hacer la jugada de nuevo, Cambio de 2  a :3"));
  EXPECT_EQ(std::get<Rechazo>(r).mensaje.titulo, QStringLiteral("Verificación de la Jugada"));
  EXPECT_EQ(std::get<Rechazo>(r).foco, Foco::Monto);
  EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT COUNT(*) FROM ma_principal")).toInt(), 0);
}

// Each case changes one thing while the question is open, after an earlier sale of 2 tables. In
// the quota case the horse's maximum becomes 3 with 2 already sold, which leaves "DISPONIBLE: 1"
// for the 2 tables asked.
TEST_F(VentaTablaTest, ChangesDuringTheQuestionAreCheckedAgainBeforeTheTicket) {
  const struct {
    const char* nombre;
    const char* cambio;
    int juego, moneda;
    QString texto;
  } casos[] = {
      {"race closed", "UPDATE configuracion SET modificar = 0", 1, 1, QStringLiteral("LA CARRERA SE ENCUENTRA CERRADA")},
      {"next race opened", "UPDATE configuracion SET carrera = 2", 1, 1, QStringLiteral("LA CARRERA SE ENCUENTRA CERRADA")},
      // The horse row belongs to the day it was checked on.
      {"next day", "UPDATE configuracion SET fecha = '2027-01-08'", 1, 1, QStringLiteral("LA CARRERA SE ENCUENTRA CERRADA")},
      {"withdrawn", "UPDATE carreras SET retirado = 1 WHERE nu_caballo = 3", 1, 1, QStringLiteral("EL CABALLO ESTA RETIRADO")},
      {"row removed", "DELETE FROM carreras WHERE nu_caballo = 3", 1, 1,
       QStringLiteral("EL NUMERO DEL CABALLO NO EXISTE PARA ESTA CARRERA")},
      // The second-currency Tabla Fija state is read under its other name at this point.
      {"TF2 full", "UPDATE carreras SET estado2_tf = 1 WHERE nu_caballo = 3", 2, 2,
       QStringLiteral("SE HA LLENADO EL CUPO DE VENTA A ESTE CABALLO")},
      {"quota taken meanwhile", "UPDATE carreras SET apuesta_max_td = 3 WHERE nu_caballo = 3", 1, 1,
       QStringLiteral("EL Nº DE TABLAS ES MAYOR AL PERMITIDO, DISPONIBLE: 1")},
  };
  // Each case starts from a freshly reset day.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    Vendido(3, 2);  // sold earlier by another window of the group
    const auto r = Vender(QStringLiteral("3"), QStringLiteral("2"), c.juego, c.moneda,
                          [&] { Sql(QString::fromLatin1(c.cambio)); });
    ASSERT_TRUE(std::holds_alternative<Rechazo>(r)) << c.nombre;
    EXPECT_EQ(std::get<Rechazo>(r).mensaje.texto, c.texto);
    // Counts only rows of this window's taquilla, so the earlier sale recorded by Vendido is not
    // counted.
    EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT COUNT(*) FROM ma_principal WHERE taquilla = 'taq1'")).toInt(), 0);
  }
  // And with nothing changed, the same play is sold.
  TearDown();
  SetUp();
  Vendido(3, 2);
  EXPECT_TRUE(std::holds_alternative<VentaHecha>(Vender(QStringLiteral("3"), QStringLiteral("2"))));
}

TEST_F(VentaTablaTest, ChangesThatRefuseNothingSellOnWhatTheServerHoldsNow) {
  // The window's snapshot no longer vouches for the play: the ticket is decided on a fresh read,
  // carries the horse's new name, and hands the window the limits now in force.
  const auto r = Vender(QStringLiteral("3"), QStringLiteral("2"), 1, 1, [this] {
    // Renames horse 3 during the question; this rule refuses nothing.
    Sql(QStringLiteral("UPDATE carreras SET caballo = 'RAYO' WHERE nu_caballo = 3"));
    // Raises the per-ticket maximum during the question; the VentaHecha must report 40.
    Sql(QStringLiteral("UPDATE configuracion SET apuesta_max_td = 40"));
  });
  ASSERT_TRUE(std::holds_alternative<VentaHecha>(r)) << std::get<Rechazo>(r).mensaje.texto.toStdString();
  const VentaHecha& v = std::get<VentaHecha>(r);
  EXPECT_EQ(v.nombreCaballo, QStringLiteral("RAYO"));
  // Both the typed field and the lookup by column name of the returned configuration show the new
  // maximum.
  EXPECT_DOUBLE_EQ(v.configuracion.apuesta_max_td, 40);
  EXPECT_DOUBLE_EQ(v.configuracion.Valor(QStringLiteral("apuesta_max_td")).toDouble(), 40);
  // The stored row is still 2 tables at 30 each in game 1, currency 1.
  FilaVendida(v.boleto.numero, 3, 60, 2, 1, 1);
}

// Two ways of capping horse 1 at 10 tables; in each, parallel windows try one-table plays until
// the cap is reached.
TEST_F(VentaTablaTest, ConcurrentWindowsNeverOverrunAQuotaNorShareACode) {
  const struct {
    const char* nombre;
    std::vector<const char*> cupo;
  } casos[] = {
      {"the horse row's quota", {"UPDATE carreras SET apuesta_max_td = 10 WHERE nu_caballo = 1"}},
      {"the group's quota table",
       {"UPDATE configuracion SET cupo_td_opcion = 1", "INSERT INTO venta_cupo_td (ch, id_moneda, cab1) VALUES ('G1', 1, 10)"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TearDown();
    SetUp();
    // The case's statements put the cap of 10 on horse 1, either in its race row or in the group's
    // quota row for currency 1.
    for (const char* sql : caso.cupo) Sql(QString::fromLatin1(sql));
    constexpr int kVentanas = 6;
    // 6 windows times 6 attempts gives 36 plays. The lambda receives each window's own database
    // handle, session and quota state, and it reviews and confirms just as Vender does.
    const Cuenta c = VenderEnParalelo(kVentanas, 6, [&](const QSqlDatabase& db, const Sesion& s, CupoCaballo& cupo) {
      VentaTabla venta(db, s, reloj);
      // One table of horse 1 in race 1, game 1, BS.
      auto r = venta.Revisar({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), 1, 1, QStringLiteral("BS")},
                             LeerConfiguracion(db), cupo);
      if (std::holds_alternative<Rechazo>(r)) return Jugada::Rechazada;
      auto v = venta.Confirmar(std::get<PropuestaTabla>(r), cupo);
      return std::holds_alternative<VentaHecha>(v) ? Jugada::Vendida : Jugada::Rechazada;
    });
    EXPECT_EQ(c.fallidas, 0);
    // With a cap of 10 and one table per play, exactly 10 plays sell.
    EXPECT_EQ(c.vendidas, 10);
    // The other 36 - 10 = 26 plays are refused, and none fails.
    EXPECT_EQ(c.rechazadas, kVentanas * 6 - 10);
    EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT SUM(tablas) FROM ma_principal WHERE caballo = 1")).toInt(), 10);
    // Ten rows with ten different codes: no two windows got the same ticket code.
    EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT COUNT(DISTINCT nu_boleto) FROM ma_principal")).toInt(), 10);
    EXPECT_EQ(
        ValorUnico(Db(), QStringLiteral("SELECT COUNT(*) FROM ma_principal WHERE nu_boleto = '' OR llave1 = '0'")).toInt(),
        0);
  }
}

// The quota option is on and cab_max allows up to 30 horses.
TEST_F(VentaTablaTest, HorseBeyondTheQuotaTableIsADatabaseError) {
  Sql(QStringLiteral("UPDATE configuracion SET cupo_td_opcion = 1, cab_max = 30"));
  Carrera(kDia, 1, 14);  // 22 rows in all
  // Horse 21 exists in the race but lies beyond the quota table, so reading its quota throws
  // ErrorBD rather than returning a refusal.
  EXPECT_THROW(Revisar(QStringLiteral("21"), QStringLiteral("1")), ErrorBD);
}
