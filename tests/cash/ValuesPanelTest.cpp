/*
 * Tests the functions behind the values panel. ValoresTabla builds the race label, a name and
 * value per horse, and a total for the two table games; ValoresPuestos builds the same rows with
 * place codes and no total for Los Puestos. Each call takes the database, a Configuracion read
 * fresh by K(), the game and the currency, so a test changes the races or configuration tables and
 * calls again. Cases cover the column read per game and currency, a summed or fixed total,
 * withdrawn horses, the sixteen-row limit, a race without horses and a failed read.
 */
#include "PanelFixture.h"
#include "cash/ValuesPanel.h"
#include "core/Codes.h"
#include "core/Formats.h"
#include "core/TextosBoleto.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class PanelValoresTest : public DiaDePanel {
 public:
  // Read on every call, so an UPDATE to configuracion inside a test reaches the next panel built.
  Configuracion K() { return LeerConfiguracion(Db()); }
  // Flattens the rows into their horse texts for a single comparison.
  static QStringList Nombres(const PanelValores& p) {
    QStringList t;
    for (const FilaPanel& f : p.filas) t << f.caballo;
    return t;
  }
  static QStringList Valores(const PanelValores& p) {
    QStringList t;
    for (const FilaPanel& f : p.filas) t << f.valor;
    return t;
  }
};

// The text a withdrawn horse shows in place of its name.
const QString R = kTextoRetiradoPanel;

}  // namespace

TEST_F(PanelValoresTest, TablaDinamicaShowsTheRaceOnSaleAndTheTableLessItsPercentage) {
  PorCaballo(QStringLiteral("valor_td"), {100, 200, 300});
  const PanelValores p = ValoresTabla(Db(), K(), kTablaDinamica, kMonedaLocal);
  EXPECT_EQ(p.carrera, QStringLiteral("C:  1"));
  EXPECT_EQ(Nombres(p), QStringList({"CABALLO 1", "CABALLO 2", "CABALLO 3"}));
  EXPECT_EQ(Valores(p), QStringList({"100", "200", "300"}));
  // 540 = (100 + 200 + 300) less the 10 per cent por_td.
  EXPECT_EQ(p.total, FormatoMoneda(540, QStringLiteral("BS")));
}

TEST_F(PanelValoresTest, ValueColumnAndTotalFollowTheGameCurrencyAndScreenSetting) {
  const struct {
    int juego, moneda, pantallaTd, pantallaTf;
    QStringList valores;
    const char* total;
  } casos[] = {
      // Summed: S less por_td (10) or por_tablafija (20) per cent.
      {kTablaDinamica, 1, 1, 0, {"10", "20", "30"}, "54"},
      {kTablaDinamica, 2, 1, 0, {"1", "2", "3"}, "5.4"},
      {kTablaFija, 1, 0, 1, {"20", "40", "60"}, "96"},
      {kTablaFija, 2, 0, 1, {"2", "4", "6"}, "9.6"},
      // Fixed: the configured value of the game and currency, whatever the horses' values.
      {kTablaDinamica, 1, 0, 1, {"10", "20", "30"}, "1000"},
      {kTablaDinamica, 2, 0, 1, {"1", "2", "3"}, "50"},
      {kTablaFija, 1, 1, 0, {"20", "40", "60"}, "2000"},
      {kTablaFija, 2, 1, 0, {"2", "4", "6"}, "70"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "juego " << c.juego << " moneda " << c.moneda << " pantalla_td "
                                    << c.pantallaTd << " pantalla_tf " << c.pantallaTf);
    // Each case sets both screen flags, so no case depends on the one before; the total is summed
    // when the game's own flag is 1 and fixed when it is 0.
    Sql(QStringLiteral("UPDATE configuracion SET pantalla_td = ?, pantalla_tf = ?"), {c.pantallaTd, c.pantallaTf});
    const PanelValores p = ValoresTabla(Db(), K(), c.juego, c.moneda);
    EXPECT_EQ(Valores(p), c.valores);
    // The total is parsed from text so that 5.4 and 9.6 keep their decimals, then formatted with
    // the currency's label.
    EXPECT_EQ(p.total, FormatoMoneda(QByteArray(c.total).toDouble(), EtiquetaDe(c.moneda)));
  }
}

TEST_F(PanelValoresTest, WithdrawnFlagAndPlaceCodeAreThoseOfTheGameAndCurrencyOnSale) {
  // Six horses, so each of the six withdrawn flags marks a horse of its own.
  Caballos(6);
  // Horse n is withdrawn from one game and currency only.
  const char* banderas[] = {"retirado", "retirado2", "retirado_tf", "retirado_tf2", "retirado_pt", "retirado_pt2"};
  for (int n = 1; n <= 6; ++n)
    Sql(QStringLiteral("UPDATE carreras SET `%1` = 1 WHERE fecha = ? AND carrera = 1 AND nu_caballo = ?")
            .arg(QLatin1String(banderas[n - 1])),
        {kDia, n});
  // No WHERE clause: every horse of every race gets the same codes, so within a race only the
  // withdrawn horse's value differs.
  Sql(QStringLiteral("UPDATE carreras SET puesto = '0,5', puesto2 = '12'"));

  const struct {
    int juego, moneda, retirado;
    QStringList valores;
    std::optional<QString> total;
  } casos[] = {
      // A withdrawn horse keeps its value and counts in the total.
      {kTablaDinamica, 1, 1, {"10", "20", "30", "40", "50", "60"}, "189"},
      {kTablaDinamica, 2, 2, {"1", "2", "3", "4", "5", "6"}, "18.9"},
      {kTablaFija, 1, 3, {"20", "40", "60", "80", "100", "120"}, "336"},
      {kTablaFija, 2, 4, {"2", "4", "6", "8", "10", "12"}, "33.6"},
      // In Los Puestos its code is 0.
      {kLosPuestos, 1, 5, {"10a5", "10a5", "10a5", "10a5", "0", "10a5"}, std::nullopt},
      {kLosPuestos, 2, 6, {"1P 2N", "1P 2N", "1P 2N", "1P 2N", "1P 2N", "0"}, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "juego " << c.juego << " moneda " << c.moneda);
    // 189 = (10 + … + 60 = 210) less 10 per cent; 336 = (20 + … + 120 = 420) less 20 per cent.
    const PanelValores p = c.juego == kLosPuestos ? ValoresPuestos(Db(), K(), c.moneda)
                                                  : ValoresTabla(Db(), K(), c.juego, c.moneda);
    QStringList nombres;
    // Only the horse withdrawn in the game and currency under test shows the withdrawn text; the
    // other games' flags leave names alone.
    for (int n = 1; n <= 6; ++n) nombres << (n == c.retirado ? R : QStringLiteral("CABALLO %1").arg(n));
    EXPECT_EQ(Nombres(p), nombres);
    EXPECT_EQ(Valores(p), c.valores);
    EXPECT_EQ(p.total, c.total ? std::optional(FormatoMoneda(c.total->toDouble(), EtiquetaDe(c.moneda))) : std::nullopt);
  }
}

TEST_F(PanelValoresTest, PlaceCodesAreReadAsNumbersWhateverTheirDecimalSeparator) {
  Caballos(8);
  // Eight horses cover both separators, negative, multi-digit and empty codes; both "0,25" and
  // "0.5" are read as numbers.
  PorCaballo(QStringLiteral("puesto"), {"0,25", "-3", "7", "0.5", "1120", "0,15", "3923", ""});
  PorCaballo(QStringLiteral("puesto2"), {"12", "-1", "0,1", "", "", "", "", ""});
  const PanelValores uno = ValoresPuestos(Db(), K(), kMonedaLocal);
  EXPECT_EQ(uno.carrera, QStringLiteral("C:  1"));
  // A code without an entry shows as a number in the regional form; a text that is no
  // number shows as it is stored.
  EXPECT_EQ(Valores(uno), QStringList({"10a2,5", "3N", "7", "10a5", "1P 1Y2N", "0,15", "3P Y 2Y3", ""}));
  // Los Puestos never carries a total.
  EXPECT_FALSE(uno.total.has_value());
  const PanelValores dos = ValoresPuestos(Db(), K(), kMonedaSegunda);
  EXPECT_EQ(Valores(dos), QStringList({"1P 2N", "1N", "10a1", "", "", "", "", ""}));
}

TEST_F(PanelValoresTest, ARaceLongerThanThePanelShowsItsFirstSixteenAndItsTotal) {
  // Putting race 3 on sale switches the panel to a race of 18 horses.
  Sql(QStringLiteral("UPDATE configuracion SET carrera = 3"));
  Carrera(kDia, 3, 18);
  const PanelValores p = ValoresTabla(Db(), K(), kTablaDinamica, kMonedaLocal);
  EXPECT_EQ(p.carrera, QStringLiteral("C:  3"));
  // Rows stop at kFilasPanel, sixteen; row 15 is horse 16.
  ASSERT_EQ(p.filas.size(), kFilasPanel);
  EXPECT_EQ(p.filas[15], (FilaPanel{QStringLiteral("CABALLO 16"), QStringLiteral("160")}));
  // 10 × (1 + … + 16) = 1360, less 10 per cent.
  EXPECT_EQ(p.total, FormatoMoneda(1224, QStringLiteral("BS")));
  // Los Puestos is cut at the same count.
  EXPECT_EQ(ValoresPuestos(Db(), K(), kMonedaLocal).filas.size(), kFilasPanel);
}

TEST_F(PanelValoresTest, ARaceWithoutHorsesShowsNoRowsButStillItsTotal) {
  // Race 9 has no horses.
  Sql(QStringLiteral("UPDATE configuracion SET carrera = 9"));
  PanelValores p = ValoresTabla(Db(), K(), kTablaDinamica, kMonedaLocal);
  EXPECT_TRUE(p.filas.isEmpty());
  EXPECT_EQ(p.total, FormatoMoneda(0, QStringLiteral("BS")));
  p = ValoresTabla(Db(), K(), kTablaFija, kMonedaSegunda);
  EXPECT_EQ(p.total, FormatoMoneda(0, QStringLiteral("$")));
  Sql(QStringLiteral("UPDATE configuracion SET pantalla_tf = 0"));
  // In fixed mode the configured 70 shows even with no horses.
  EXPECT_EQ(ValoresTabla(Db(), K(), kTablaFija, kMonedaSegunda).total, FormatoMoneda(70, QStringLiteral("$")));
}

TEST_F(PanelValoresTest, AFailedReadIsAnError) {
  // The configuration is read before the drop, so the throws below come from the panel functions.
  const Configuracion k = K();
  Sql(QStringLiteral("DROP TABLE carreras"));
  // A failed read surfaces as ErrorBD rather than as an empty panel.
  EXPECT_THROW(ValoresTabla(Db(), k, kTablaDinamica, kMonedaLocal), ErrorBD);
  EXPECT_THROW(ValoresPuestos(Db(), k, kMonedaLocal), ErrorBD);
}
