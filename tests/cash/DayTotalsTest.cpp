/*
 * Tests of the day's cash figures: BuscarCuadre against the DiaDeCaja database, TextosCuadre
 * turning figures into printed boxes, and the race list from CarrerasCuadre. The fixture loads the
 * standard ticket set many times, and each window, game, currency, day and table gets its own
 * scale. A filter that lets in a wrong row therefore shows up as an extra power of ten in the
 * figures.
 */
#include <gtest/gtest.h>

#include "CashFixture.h"
#include "QtPrinters.h"
#include "cash/DayTotals.h"
#include "core/Formats.h"

namespace velmora {
// Lets gtest print a CifrasDia when a comparison fails; it sits in namespace velmora so
// argument-dependent lookup finds it.
void PrintTo(const CifrasDia& c, std::ostream* os) {
  *os << (c.archivo ? "archivo" : "actual") << " venta " << c.venta << " pagado " << c.pagado << " porPagar "
      << c.porPagar << " | " << c.vendidos << ' ' << c.pagados << ' ' << c.boletosPorPagar << ' ' << c.anulados;
}
}  // namespace velmora

using namespace velmora;
using namespace velmora::test;

namespace {

CifrasDia Cd(bool archivo, double venta, double pagado, double porPagar, qint64 vendidos, qint64 pagados,
             qint64 boletosPorPagar, qint64 anulados) {
  CifrasDia c;
  c.archivo = archivo;
  c.venta = venta;
  c.pagado = pagado;
  c.porPagar = porPagar;
  c.vendidos = vendidos;
  c.pagados = pagados;
  c.boletosPorPagar = boletosPorPagar;
  c.anulados = anulados;
  return c;
}

// Every state, both currencies, two windows, three games, the archive and the current table.
class CifrasDelDia : public DiaDeCaja {
 public:
  void SetUp() override {
    DiaDeCaja::SetUp();
    if (HasFatalFailure()) return;
    const QString ma = QStringLiteral("ma_principal"), ve = QStringLiteral("ventas");
    // The scales 1, 1000, 100, 10 and 100 keep today's combinations apart; only the scale-1 set
    // matches window taq1, game 1, currency 1 today.
    Juego(ma, kHoy, "taq1", 1, 1, 1);              // the window's Tabla Dinámica in bolívares
    Juego(ma, kHoy, "taq1", 1, 2, 1000);           // ... in dollars
    Juego(ma, kHoy, "taq2", 1, 1, 100);            // another window
    Juego(ma, kHoy, "taq1", 2, 1, 10);             // Tabla Fija
    Juego(ma, kHoy, "taq1", 3, 2, 1);              // Los Puestos in dollars
    Juego(ma, kHoy, "taq1", 3, 1, 100);            // ... in bolívares
    // Yesterday's archive uses scale 3; the ×10000 leftover in the current table must not leak
    // into yesterday's figures.
    Juego(ve, kAyer, "taq1", 1, 1, 3);             // the day before, archived
    Juego(ma, kAyer, "taq1", 1, 1, 10000, false);  // a leftover of that day in the current table
    // Today's rows in the archive, at ×100000, must not leak into today's figures, which come from
    // the current table.
    Juego(ve, kHoy, "taq1", 1, 1, 100000, false);  // business-day rows already in the archive
    Juego(ma, kHoy.addDays(1), "taq1", 1, 1, 7);   // a later day
  }

  // Every request is for window taq1, so the taq2 rows must never count.
  PedidoCuadre Pedido(BusquedaCuadre b, const QDate& fecha, const QString& carrera, int juego, int moneda) {
    return {b, fecha, carrera, juego, QStringLiteral("taq1"), moneda};
  }
};

}  // namespace

TEST_F(CifrasDelDia, FiguresOfTheWindowGameCurrencyDayAndRace) {
  const auto T = BusquedaCuadre::Tablas;
  const auto P = BusquedaCuadre::Puestos;
  const struct {
    const char* caso;
    BusquedaCuadre busqueda;
    QDate fecha;
    const char* carrera;
    int juego, moneda;
    CifrasDia cifras;
    int ultimaCarrera;
  } casos[] = {
      // The table games owe their dead heats too, as Los Puestos does: one definition of "to pay".
      {"business day, all races", T, kHoy, "", 1, 1, Cd(false, 1155, 320, 470, 7, 2, 3, 2), 3},
      {"race 01 restricts the voids too", T, kHoy, "01", 1, 1, Cd(false, 1080, 300, 400, 3, 1, 1, 1), 3},
      {"dollars only", T, kHoy, "TODAS", 1, 2, Cd(false, 1155000, 320000, 470000, 7, 2, 3, 2), 3},
      {"Tabla Fija", T, kHoy, "TODAS", 2, 1, Cd(false, 11550, 3200, 4700, 7, 2, 3, 2), 3},
      {"Los Puestos owes dead heats", P, kHoy, "", 3, 2, Cd(false, 1155, 320, 470, 7, 2, 3, 2), 3},
      {"Los Puestos race 02", P, kHoy, "02", 3, 2, Cd(false, 70, 20, 70, 3, 1, 2, 0), 3},
      {"earlier day reads the archive", T, kAyer, "", 1, 1, Cd(true, 3465, 960, 1410, 7, 2, 3, 2), 2},
      {"archive, race 02", T, kAyer, "02", 1, 1, Cd(true, 210, 60, 210, 3, 1, 2, 0), 2},
      {"later day reads the current table", T, kHoy.addDays(1), "", 1, 1, Cd(false, 8085, 2240, 3290, 7, 2, 3, 2), 0},
      {"day without sales", T, kHoy.addDays(5), "", 1, 1, Cd(false, 0, 0, 0, 0, 0, 0, 0), 0},
      {"race without sales", T, kHoy, "201", 1, 1, Cd(false, 0, 0, 0, 0, 0, 0, 0), 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // kHoy is the business day. A date before it reads the archive `ventas` (archivo true); that
    // day and any later day read `ma_principal`.
    const ResultadoCuadre r =
        BuscarCuadre(Db(), Pedido(c.busqueda, c.fecha, QString::fromLatin1(c.carrera), c.juego, c.moneda), kHoy);
    EXPECT_FALSE(r.rechazo);
    EXPECT_EQ(r.cifras, c.cifras);
    EXPECT_EQ(r.ultimaCarrera, c.ultimaCarrera);
  }
}

TEST_F(CifrasDelDia, EachSearchNeedsAGameItCanSearch) {
  const Mensaje venta = MensajeSinJuegoVenta();
  EXPECT_EQ(venta,
            (Mensaje{"Debe seleccionar un juego para poder hacer la venta", "Verificación de datos", Icono::Error}));
  const struct {
    BusquedaCuadre busqueda;
    int juego;
    Mensaje mensaje;
  } casos[] = {
      {BusquedaCuadre::Tablas, 0, venta},
      {BusquedaCuadre::Tablas, 3, venta},
      {BusquedaCuadre::Puestos,
       0,
       {"Debe seleccionar un juego para poder ver las ventas", "Verificación de datos", Icono::Error}},
  };
  for (const auto& c : casos) {
    const ResultadoCuadre r = BuscarCuadre(Db(), Pedido(c.busqueda, kHoy, "", c.juego, 1), kHoy);
    ASSERT_TRUE(r.rechazo) << c.juego;
    EXPECT_EQ(*r.rechazo, c.mensaje);
    // A rejected search leaves the figures empty, but it has already found the last race, 3.
    EXPECT_EQ(r.cifras, CifrasDia{});
    // The last race is found before the game is checked; the day sheet prints it.
    EXPECT_EQ(r.ultimaCarrera, 3);
  }
}

TEST(TextosCuadre, AmountsInTheCurrencysFormatCountsAsIntegers) {
  const QString antes = Regional();
  // The locale is switched for the amounts and restored at the end. EXPECT failures do not stop
  // the test, so the restore still runs.
  FijarRegional(QStringLiteral("es_VE"));
  CifrasDia c;
  c.venta = 1234.5;
  c.pagado = 2000;
  c.porPagar = 0.25;
  c.vendidos = 12;
  c.pagados = 3;
  c.boletosPorPagar = 1;
  c.anulados = 0;
  // SALDO and MONTO EN CAJA may be negative: more was paid than sold.
  EXPECT_EQ(TextosCuadre(c, QStringLiteral("$")),
            (CajasCuadre{"$1,234.50", "$2,000.00", "$0.25", "-$765.75", "-$765.50", "12", "3", "1", "0", "$0.00",
                         "$1,234.50"}));
  const CajasCuadre bs = TextosCuadre(c, QStringLiteral("BS"));
  // BS amounts take the Bs.S prefix with comma decimals, while $ keeps dot decimals.
  EXPECT_EQ(bs[0], QStringLiteral("Bs.S1.234,50"));
  EXPECT_EQ(bs[2], QStringLiteral("Bs.S0,25"));
  EXPECT_EQ(bs[5], QStringLiteral("12"));
  EXPECT_EQ(TextosCuadre(CifrasDia{}, QStringLiteral("$")),
            (CajasCuadre{"$0.00", "$0.00", "$0.00", "$0.00", "$0.00", "0", "0", "0", "0", "$0.00", "$0.00"}));
  FijarRegional(antes);
}

TEST(CarrerasCuadre, AllThenBothRacetracks) {
  const QStringList l = CarrerasCuadre();
  // The 33 entries are TODAS, then races 01 to 16, then 201 to 216.
  ASSERT_EQ(l.size(), 33);
  EXPECT_EQ(l.mid(0, 3), QStringList({"TODAS", "01", "02"}));
  EXPECT_EQ(l.mid(15, 3), QStringList({"15", "16", "201"}));
  EXPECT_EQ(l.last(), QStringLiteral("216"));
}
