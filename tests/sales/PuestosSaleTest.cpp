/*
 * Tests the Los Puestos sale. Revisar checks a play against the configuration, the carreras rows
 * and what is already sold, and returns a Rechazo or a PropuestaPuestos. Confirmar turns that
 * proposal into a VentaHecha, a Rechazo or a VentaIncierta. The fixture opens Los Puestos for sale
 * with a wide per-player cap and no quota table, and each test then changes configuracion or
 * carreras through SQL. Vender follows the window's order: review, a hook standing for the time
 * the clerk is asked, then confirmation on a fresh VentaPuestos. This lets tests show that
 * confirmation reads the database again.
 */
#include <QSqlDatabase>
#include <functional>

#include "SalesFixture.h"
#include "core/Configuracion.h"
#include "core/Sql.h"
#include "sales/PuestosSale.h"
#include "session/Cifrado.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Sale-day fixture with helpers that drive VentaPuestos the way the sale window does.
class VentaPuestosTest : public DiaDeVenta {
 public:
  void SetUp() override {
    DiaDeVenta::SetUp();
    // A fatal failure in the base SetUp leaves no usable database, so the extra configuration is
    // skipped.
    if (HasFatalFailure()) return;
    // opcioncupopt = 0 selects the per-horse limit rather than the quota table, and cupo_pt =
    // 10000 keeps the per-player cap out of the way. Cases that need other values override them
    // after SetUp.
    Sql(QStringLiteral("UPDATE configuracion SET venta_pt = 1, cupo_pt = 10000, opcioncupopt = 0"));
  }

  std::variant<Rechazo, PropuestaPuestos> Revisar(const QString& caballo, const QString& monto, int moneda = 1,
                                                  const QString& carrera = QStringLiteral("1"), int juego = 3) {
    // The configuration is read again on every review, so SQL a case runs after SetUp is always
    // seen.
    VentaPuestos v(Db(), sesion, reloj);
    const auto r = v.Revisar({carrera, caballo, monto, juego, moneda, moneda == 1 ? QStringLiteral("BS") : QStringLiteral("$")},
                             LeerConfiguracion(Db()), cupo);
    // Taken before the reviewer goes out of scope, so a test can count how many statements a
    // review ran.
    sentencias = v.Sentencias();
    return r;
  }

  // The whole sale as the window runs it, answering Yes at the confirmation.
  std::variant<Rechazo, VentaHecha, VentaIncierta> Vender(const QString& caballo, const QString& monto, int moneda = 1,
                                                          const std::function<void()>& duranteLaPregunta = {}) {
    // The review uses the default race 1 and game 3, the same race and game that VendidoPuestos
    // writes its rows with.
    auto r = Revisar(caballo, monto, moneda);
    if (auto* rechazo = std::get_if<Rechazo>(&r)) return *rechazo;
    // Runs between review and confirmation, so a case can change the data the proposal was built
    // on.
    if (duranteLaPregunta) duranteLaPregunta();
    // A separate instance confirms, so nothing from the review object carries over except the
    // proposal and cupo.
    VentaPuestos v(Db(), sesion, reloj);
    return v.Confirmar(std::get<PropuestaPuestos>(r), cupo);
  }

  // Money already sold on a horse of race 1 in Los Puestos.
  void VendidoPuestos(int caballo, double monto, int moneda = 1) {
    // Written straight into ma_principal as a sale by window 'otra' of group G1 on kDia, so it
    // counts toward limits without going through a sale.
    Insertar(Db(), QStringLiteral("ma_principal"),
             {{"carrera", 1}, {"caballo", caballo}, {"monto", monto}, {"tablas", 0}, {"taquilla", "otra"},
              {"grupo", "G1"}, {"hora", "10:00:00"}, {"fecha", kDia}, {"id_juego", 3}, {"id_moneda", moneda}});
  }

  // Passed by reference to both Revisar and Confirmar, so whatever the review records, the
  // confirmation sees.
  CupoCaballo cupo{};
  // Statement count of the last Revisar call.
  int sentencias = 0;
};

// One refusal: an optional setup step, the fields of the play, and the exact text, title and focus
// expected.
struct CasoRechazo {
  const char* nombre;
  std::function<void(VentaPuestosTest&)> preparar;
  const char* caballo;
  const char* monto;
  int moneda;
  const char* carrera;
  int juego;
  const char* texto;
  const char* titulo;
  // The field the window should send the clerk back to; Ninguno when the refusal is not about one
  // field.
  Foco foco;
};

}  // namespace

TEST_F(VentaPuestosTest, RefusalsInTheirOrderWithMessageTitleAndFocus) {
  // Turns one SQL statement into a setup step, so the simple cases need no lambda of their own.
  auto sql = [](const char* s) { return [s](VentaPuestosTest& t) { t.Sql(QString::fromUtf8(s)); }; };
  const char* V = "VERIFIQUE E INTENTE DE NUEVO";
  // Each case sets up only its own fault on top of the fixture, and the name's claim is that the
  // refusals come in this order.
  const CasoRechazo casos[] = {
      {"no game", {}, "1", "100", 1, "1", 0, "Debe seleccionar un juego para poder hacer la venta", "Verificación de datos", Foco::Ninguno},
      {"group may not sell Los Puestos", [](VentaPuestosTest& t) { t.sesion.mostrar_pt = 0; }, "3", "100", 1, "1", 3,
       " No tiene permiso para este juego", "Llamar administracion si desea activarlo", Foco::Ninguno},
      {"dollars switched off", sql("UPDATE configuracion SET dolar_activado = 0"), "3", "100", 2, "1", 3,
       "LA VENTA EN $ NO ESTA ACTIVADA", V, Foco::Ninguno},
      {"horse above cab_max", {}, "15", "100", 1, "1", 3, "EL NUMERO DE CABALLO NO ES VALIDO", V, Foco::Caballo},
      {"race not on sale", {}, "1", "100", 1, "2", 3, "EL NUMERO DE CARRERA NO ESTA PERMITIDO PARA LA VENTA", V, Foco::Carrera},
      {"withdrawn in this game and currency", sql("UPDATE carreras SET retirado_pt = 1 WHERE nu_caballo = 3"), "3", "100", 1,
       "1", 3, "EL CABALLO ESTA RETIRADO", V, Foco::Caballo},
      {"no such horse", {}, "9", "100", 1, "1", 3, "EL NUMERO DEL CABALLO NO EXISTE PARA ESTA CARRERA", V, Foco::Caballo},
      {"horse full", sql("UPDATE carreras SET estado_pt2 = 1 WHERE nu_caballo = 3"), "3", "10", 2, "1", 3,
       "SE HA LLENADO EL CUPO DE VENTA A ESTE CABALLO", V, Foco::Caballo},
      {"below the bolivar minimum", sql("UPDATE configuracion SET min_vbs = 50"), "3", "10", 1, "1", 3,
       "EL MONTO ES MENOR AL PERMITIDO EN BS", V, Foco::Monto},
      {"above the dollar maximum", sql("UPDATE configuracion SET max_vdls = 100"), "3", "200", 2, "1", 3,
       "EL MONTO ES MAYOR AL PERMITIDO EN  $", V, Foco::Monto},
      {"above the cap per play with room left", sql("UPDATE configuracion SET cupo_pt = 100"), "3", "150", 1, "1", 3,
       "EL MONTO ES MAYOR AL CUPO POR JUGADOR", V, Foco::Monto},
      {"limit 500, 450 sold, 100 asked",
       [](VentaPuestosTest& t) {
         // Horse limit 500 with 450 sold leaves 500 − 450 = 50, so asking 100 is refused and the
         // message shows 50.
         t.Sql(QStringLiteral("UPDATE carreras SET apuesta_max_pt = 500 WHERE nu_caballo = 3"));
         t.VendidoPuestos(3, 450);
       },
       "3", "100", 1, "1", 3, "EL MONTO ES MAYOR AL PERMITIDO, DISPONIBLE: 50", V, Foco::Monto},
      {"a single unit sold counts",
       [](VentaPuestosTest& t) {
         // 100 − 1 = 99 available: even a single unit sold reduces what is left.
         t.Sql(QStringLiteral("UPDATE carreras SET apuesta_max_pt = 100 WHERE nu_caballo = 3"));
         t.VendidoPuestos(3, 1);
       },
       "3", "100", 1, "1", 3, "EL MONTO ES MAYOR AL PERMITIDO, DISPONIBLE: 99", V, Foco::Monto},
      {"quota table: above the horse limit before any quota",
       [](VentaPuestosTest& t) {
         // With the quota table on and a horse limit of 100 below the 200 asked, the refusal
         // points at the horse before any quota is looked at.
         t.Sql(QStringLiteral("UPDATE configuracion SET opcioncupopt = 1, cupo_pt = 150"));
         t.Sql(QStringLiteral("UPDATE carreras SET apuesta_max_pt = 100"));
       },
       "3", "200", 1, "1", 3, "LA JUGADA ES MAYOR A LA PERMITIDA", V, Foco::Caballo},
      {"quota table: the group's row per currency",
       [](VentaPuestosTest& t) {
         t.Sql(QStringLiteral("UPDATE configuracion SET opcioncupopt = 1"));
         // Only G1's dollar row applies: 300 − 250 sold in dollars = 50. The bolivar row's 9000
         // would have allowed the play, which shows the row is chosen by currency.
         Insertar(t.Db(), QStringLiteral("venta_cupo_pt"), {{"ch", "G1"}, {"id_moneda", 2}, {"cab3", 300}});
         Insertar(t.Db(), QStringLiteral("venta_cupo_pt"), {{"ch", "G1"}, {"id_moneda", 1}, {"cab3", 9000}});
         t.VendidoPuestos(3, 250, 2);
       },
       "3", "100", 2, "1", 3, "EL MONTO ES MAYOR AL PERMITIDO, DISPONIBLE: 50", V, Foco::Monto},
      {"Los Puestos not on sale", sql("UPDATE configuracion SET venta_pt = 0"), "3", "100", 1, "1", 3,
       "LA CARRERA SE ENCUENTRA CERRADA", "VERIFIQUE LA INFORMACION", Foco::Ninguno},
      {"no amount (dollars: no minimum before it)", {}, "3", "", 2, "1", 3, "DEBE INGRESAR UN MONTO", V, Foco::Monto},
  };
  for (const CasoRechazo& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Every case starts from a fresh fixture, so one case's setup cannot reach the next.
    TearDown();
    SetUp();
    if (c.preparar) c.preparar(*this);
    const auto r = Revisar(QString::fromLatin1(c.caballo), QString::fromLatin1(c.monto), c.moneda,
                           QString::fromLatin1(c.carrera), c.juego);
    // ASSERT ends the whole test at the first case that is not refused, before std::get could
    // throw.
    ASSERT_TRUE(std::holds_alternative<Rechazo>(r));
    const Rechazo& x = std::get<Rechazo>(r);
    EXPECT_EQ(x.mensaje.texto, QString::fromUtf8(c.texto));
    EXPECT_EQ(x.mensaje.titulo, QString::fromUtf8(c.titulo));
    // Every refusal carries the error icon.
    EXPECT_EQ(x.mensaje.icono, Icono::Error);
    EXPECT_EQ(x.foco, c.foco);
  }
  // The horse limit is tested before the quota table or what was sold is read.
  TearDown();
  // Horse limit 100, with 200 asked, under the quota table.
  SetUp();
  Sql(QStringLiteral("UPDATE configuracion SET opcioncupopt = 1"));
  Sql(QStringLiteral("UPDATE carreras SET apuesta_max_pt = 100"));
  Revisar(QStringLiteral("3"), QStringLiteral("200"));
  // A single statement means the review stopped at the horse limit without reading the quota table
  // or ma_principal.
  EXPECT_EQ(sentencias, 1);
}

TEST_F(VentaPuestosTest, SalesInTheOtherCurrencyDoNotCountAgainstThisOne) {
  // Both currency columns get the same limit, 500, so only the sales already made differ between
  // the currencies.
  Sql(QStringLiteral("UPDATE carreras SET apuesta_max_pt = 500, apuesta_max_pt2 = 500 WHERE nu_caballo = 3"));
  // 450 sold in dollars: a 100 bolivar play still has all 500 available, while a 100 dollar play
  // has only 50.
  VendidoPuestos(3, 450, 2);
  EXPECT_TRUE(std::holds_alternative<PropuestaPuestos>(Revisar(QStringLiteral("3"), QStringLiteral("100"), 1)));
  EXPECT_TRUE(std::holds_alternative<Rechazo>(Revisar(QStringLiteral("3"), QStringLiteral("100"), 2)));
}

TEST_F(VentaPuestosTest, TheConfirmationNamesTheKindOfPlay) {
  // Horse 3 gets a code in each currency column. Horse 4 gets a code that the expected text shows
  // has no description.
  Sql(QStringLiteral("UPDATE carreras SET puesto = '0,25', puesto2 = '-3' WHERE nu_caballo = 3"));
  Sql(QStringLiteral("UPDATE carreras SET puesto = '77' WHERE nu_caballo = 4"));
  const struct {
    const char* caballo;
    int moneda;
    const char* pregunta;
  } casos[] = {
      {"3", 1, "    10a2,5  10 A  2   AL CAB: 3    POR: 100  BS"},
      {"3", 2, "    3  NINI  AL CAB: 3    POR: 100  $"},
      // A code without description sells with empty texts; the clerk is told why.
      {"4", 1, "EL CODIGO DE PUESTOS DEL CABALLO (77) NO TIENE DESCRIPCION.\r\r        AL CAB: 4    POR: 100  BS"},
  };
  for (const auto& c : casos) {
    const auto r = Revisar(QString::fromLatin1(c.caballo), QStringLiteral("100"), c.moneda);
    ASSERT_TRUE(std::holds_alternative<PropuestaPuestos>(r));
    // The question the clerk must answer before the ticket is written, built from the code's
    // texts, the horse, the amount and the currency label.
    EXPECT_EQ(std::get<PropuestaPuestos>(r).pregunta, QString::fromUtf8(c.pregunta));
    EXPECT_EQ(std::get<PropuestaPuestos>(r).titulo, QStringLiteral("¿Los datos están Correctos?"));
  }
}

TEST_F(VentaPuestosTest, ACodeThatIsNoNumberSellsWithEmptyTextsAndStoresNoKind) {
  // The office may write a code as text: the play is confirmed and sold without a description,
  // and the ticket's numeric column keeps 0, no known kind.
  Sql(QStringLiteral("UPDATE carreras SET puesto = '1P 2N' WHERE nu_caballo = 3"));
  // The review must accept a code that is not a number rather than refuse it.
  const auto p = Revisar(QStringLiteral("3"), QStringLiteral("100"));
  ASSERT_TRUE(std::holds_alternative<PropuestaPuestos>(p)) << std::get<Rechazo>(p).mensaje.texto.toStdString();
  EXPECT_EQ(std::get<PropuestaPuestos>(p).pregunta,
            QStringLiteral("EL CODIGO DE PUESTOS DEL CABALLO (1P 2N) NO TIENE DESCRIPCION.\r\r        AL CAB: 3    POR: 100  BS"));
  // Two sales of the same play: one with nothing changed, one where only the horse's name changes
  // during the question. Both must still sell.
  for (const bool cambiaAntes : {false, true}) {
    SCOPED_TRACE(cambiaAntes ? "checked again after a change" : "written as checked");
    const auto r = Vender(QStringLiteral("3"), QStringLiteral("100"), 1, [&] {
      if (cambiaAntes) Sql(QStringLiteral("UPDATE carreras SET caballo = 'RAYO' WHERE nu_caballo = 3"));
    });
    ASSERT_TRUE(std::holds_alternative<VentaHecha>(r)) << std::get<Rechazo>(r).mensaje.texto.toStdString();
    // No description, so the short text printed for the kind of play is empty.
    EXPECT_EQ(std::get<VentaHecha>(r).puestoCorto, QString());
    // The ticket's numeric puesto column keeps 0 for a code that is not a number.
    EXPECT_DOUBLE_EQ(ValorUnico(Db(), QStringLiteral("SELECT puesto FROM ma_principal WHERE numero = ?"),
                                {std::get<VentaHecha>(r).boleto.numero})
                         .toDouble(),
                     0);
  }
  // Its text changed to another one during the question: the play is made again.
  const auto r = Vender(QStringLiteral("3"), QStringLiteral("100"), 1,
                        [&] { Sql(QStringLiteral("UPDATE carreras SET puesto = '2P 2N' WHERE nu_caballo = 3")); });
  // A different code text at confirmation refuses the sale, even though neither text is a number.
  ASSERT_TRUE(std::holds_alternative<Rechazo>(r));
  EXPECT_EQ(std::get<Rechazo>(r).mensaje.texto,
            QStringLiteral("El codigo de Los Puestos del caballo cambio, debe hacer la jugada de nuevo"));
}

TEST_F(VentaPuestosTest, EachCurrencyStoresOneCompleteKeyedRow) {
  Sql(QStringLiteral("UPDATE carreras SET puesto = '0,25', puesto2 = '-3' WHERE nu_caballo = 3"));
  const struct {
    int moneda;
    const char* monto;
    double puesto;
    const char* corto;
  } casos[] = {{1, "250", 0.25, "10a2,5"}, {2, "15", -3, "3N"}};
  for (const auto& c : casos) {
    const auto r = Vender(QStringLiteral("3"), QString::fromLatin1(c.monto), c.moneda);
    ASSERT_TRUE(std::holds_alternative<VentaHecha>(r));
    const VentaHecha& v = std::get<VentaHecha>(r);
    EXPECT_EQ(v.puestoCorto, QString::fromUtf8(c.corto));
    const auto f = Filas(Db(), QStringLiteral("SELECT * FROM ma_principal WHERE numero = ?"), {v.boleto.numero});
    // Exactly one row per sale.
    ASSERT_EQ(f.size(), 1);
    const QString codigo = f[0]["nu_boleto"].toString();
    // nu_boleto is a fixed prefix followed by the row's numero.
    EXPECT_EQ(codigo, QStringLiteral("30107") + f[0]["numero"].toString());
    EXPECT_DOUBLE_EQ(f[0]["puesto"].toDouble(), c.puesto);
    EXPECT_DOUBLE_EQ(f[0]["monto"].toDouble(), QString::fromLatin1(c.monto).toDouble());
    EXPECT_EQ(f[0]["tablas"].toInt(), 0);
    EXPECT_EQ(f[0]["id_juego"].toInt(), 3);
    EXPECT_EQ(f[0]["id_moneda"].toInt(), c.moneda);
    EXPECT_EQ(f[0]["estatus"].toInt(), 0);
    EXPECT_EQ(f[0]["taquilla"].toString(), QStringLiteral("taq1"));
    // The keys come back from the stored row alone, as the ticket check recomputes them.
    const QString montoTexto = QString::number(f[0]["monto"].toDouble());
    // Each key encrypts, with the ticket code, a value made of one field, the group G1 and the
    // code itself.
    EXPECT_EQ(f[0]["llave1"].toString(), Cifrar(codigo, QStringLiteral("3G1") + codigo));
    EXPECT_EQ(f[0]["llave2"].toString(), Cifrar(codigo, montoTexto + QStringLiteral("G1") + codigo));
    EXPECT_EQ(f[0]["llave3"].toString(), Cifrar(codigo, QStringLiteral("1G1") + codigo));
  }
}

// In every case another window sells 100 on horse 3 and the office makes one change, both during
// the question.
TEST_F(VentaPuestosTest, ChangesDuringTheQuestionAreCheckedAgainBeforeTheTicket) {
  const struct {
    const char* nombre;
    const char* cambio;
    const char* texto;
  } casos[] = {
      {"sale switched off", "UPDATE configuracion SET venta_pt = 0", "LA CARRERA SE ENCUENTRA CERRADA"},
      {"another race on sale", "UPDATE configuracion SET carrera = 2", "LA CARRERA SE ENCUENTRA CERRADA"},
      {"next day", "UPDATE configuracion SET fecha = '2027-01-08'", "LA CARRERA SE ENCUENTRA CERRADA"},
      {"horse withdrawn", "UPDATE carreras SET retirado_pt = 1 WHERE nu_caballo = 3", "EL CABALLO ESTA RETIRADO"},
      {"code changed", "UPDATE carreras SET puesto = '12' WHERE nu_caballo = 3",
       "El codigo de Los Puestos del caballo cambio, debe hacer la jugada de nuevo"},
      {"quota filled by another window", "UPDATE carreras SET apuesta_max_pt = 120 WHERE nu_caballo = 3",
       "EL MONTO ES MAYOR AL PERMITIDO, DISPONIBLE: 20"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    // The proposal is built on code '2', so only the "code changed" case alters what the play was
    // confirmed on.
    Sql(QStringLiteral("UPDATE carreras SET puesto = '2' WHERE nu_caballo = 3"));
    const auto r = Vender(QStringLiteral("3"), QStringLiteral("100"), 1, [&] {
      Sql(QString::fromUtf8(c.cambio));
      // The 100 sold elsewhere is what makes the quota case fail: a limit of 120 − 100 sold leaves
      // 20.
      VendidoPuestos(3, 100);
    });
    ASSERT_TRUE(std::holds_alternative<Rechazo>(r));
    EXPECT_EQ(std::get<Rechazo>(r).mensaje.texto, QString::fromUtf8(c.texto));
    // The only row is the one VendidoPuestos wrote, so no ticket was written for the refused sale.
    EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT COUNT(*) FROM ma_principal")).toInt(), 1);
  }
}

TEST_F(VentaPuestosTest, ConcurrentWindowsNeverPassAMoneyQuota) {
  // A limit of 1000 at 100 per play allows exactly 10 sales in bolivars on horse 1.
  Sql(QStringLiteral("UPDATE carreras SET apuesta_max_pt = 1000 WHERE nu_caballo = 1"));
  constexpr int kVentanas = 6;
  // Six windows each try six times, 36 attempts in all, so 36 − 10 = 26 must be refused.
  const Cuenta c = VenderEnParalelo(kVentanas, 6, [&](const QSqlDatabase& db, const Sesion& s, CupoCaballo& cupo) {
    VentaPuestos venta(db, s, reloj);
    auto r = venta.Revisar({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100"), 3, 1, QStringLiteral("BS")},
                           LeerConfiguracion(db), cupo);
    if (std::holds_alternative<Rechazo>(r)) return Jugada::Rechazada;
    auto v = venta.Confirmar(std::get<PropuestaPuestos>(r), cupo);
    // An uncertain outcome counts as failed, and the test requires none.
    if (std::holds_alternative<VentaIncierta>(v)) return Jugada::Fallida;
    return std::holds_alternative<VentaHecha>(v) ? Jugada::Vendida : Jugada::Rechazada;
  });
  EXPECT_EQ(c.fallidas, 0);
  EXPECT_EQ(c.vendidas, 10);
  EXPECT_EQ(c.rechazadas, kVentanas * 6 - 10);
  // The sum reaching exactly 1000 shows no race between windows let the limit be passed.
  EXPECT_DOUBLE_EQ(ValorUnico(Db(), QStringLiteral("SELECT SUM(monto) FROM ma_principal WHERE caballo = 1")).toDouble(), 1000);
  // Ten distinct ticket codes show no two windows got the same code.
  EXPECT_EQ(ValorUnico(Db(), QStringLiteral("SELECT COUNT(DISTINCT nu_boleto) FROM ma_principal")).toInt(), 10);
}
