// Sales on a Galera cluster (the three nodes scripts/test starts with scripts/cluster when the
// galera-4 provider is installed): row locks hold on one node only, so what keeps two windows
// on two nodes from both taking the last tables of a quota is the quota row every sale
// writes, which the cluster certifies.
#include <QSqlDatabase>
#include <QStringList>
#include <variant>

#include "SalesFixture.h"
#include "core/Configuracion.h"
#include "core/Sql.h"
#include "sales/PuestosSale.h"
#include "sales/TableSale.h"
#include "sales/TicketIssue.h"
#include "settlement/TicketCheck.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class VentaEnCluster : public DiaDeVenta {
 public:
  void SetUp() override {
    const QString hosts = qEnvironmentVariable("VELMORA_TEST_CLUSTER_HOSTS");
    if (hosts.isEmpty()) GTEST_SKIP() << "no cluster: scripts/test starts one when galera-4 is installed";
    nodos = hosts.split(u',', Qt::SkipEmptyParts);
    ASSERT_GE(nodos.size(), 2);
    // The day is made through the first node; the cluster gives it to the others.
    qputenv("VELMORA_TEST_DB_HOST", nodos[0].section(u':', 0, 0).toLatin1());
    qputenv("VELMORA_TEST_DB_PORT", nodos[0].section(u':', 1, 1).toLatin1());
    DiaDeVenta::SetUp();
    if (HasFatalFailure()) return;
    Sql(QStringLiteral("UPDATE configuracion SET venta_pt = 1, cupo_pt = 10000, opcioncupopt = 0"));
  }

  void TearDown() override {
    if (nodos.isEmpty()) return;  // skipped: nothing was made
    for (int n = 0; n < nodos.size(); ++n) CerrarConexion(QStringLiteral("nodo_%1").arg(n));
    DiaDeVenta::TearDown();
  }

  // A connection of its own to node n, once the node has applied everything written so far
  // (the day the test just made), so that only the terminal's own reads are under test.
  QSqlDatabase Nodo(int n) {
    const QString nombre = QStringLiteral("nodo_%1").arg(n);
    QString error;
    if (!AbrirConexion(nombre, nodos[n].section(u':', 0, 0), nodos[n].section(u':', 1, 1).toInt(), Central().database,
                       Central().user, Central().password, &error))
      throw ErrorBD(error);
    QSqlDatabase db = QSqlDatabase::database(nombre, false);
    EjecutarSql(db, QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    ValorUnico(db, QStringLiteral("SELECT COUNT(*) FROM configuracion"));
    EjecutarSql(db, QStringLiteral("SET SESSION wsrep_sync_wait = 0"));
    return db;
  }
  void Sincronizar() {
    for (int n = 0; n < nodos.size(); ++n) Nodo(n);
  }
};

}  // namespace

TEST_F(VentaEnCluster, WindowsOnThreeNodesNeverPassAQuotaNorShareACode) {
  // One horse's quota, the last units of it fought over by six windows, two on each node.
  struct Caso {
    const char* nombre;
    int juego;
    const char* cupo;
    const char* unidades;  // what one play asks for
    const char* suma;      // what the quota counts
    double limite;
  } casos[] = {
      {"Tabla Dinámica, 10 tables", kTablaDinamica, "UPDATE carreras SET apuesta_max_td = 10 WHERE nu_caballo = 1", "1",
       "tablas", 10},
      {"Los Puestos, 1000 in money", kLosPuestos, "UPDATE carreras SET apuesta_max_pt = 1000 WHERE nu_caballo = 1", "100",
       "monto", 1000},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Sql(QStringLiteral("DELETE FROM ma_principal"));
    Sql(QString::fromLatin1(c.cupo));
    Sincronizar();
    constexpr int kVentanas = 6, kIntentos = 6;
    const Cuenta n = VenderEnParalelo(kVentanas, kIntentos, [&](const QSqlDatabase& db, const Sesion& s, CupoCaballo& cupo) {
      std::variant<Rechazo, VentaHecha, VentaIncierta> v;
      const Configuracion k = LeerConfiguracion(db);
      if (c.juego == kLosPuestos) {
        VentaPuestos venta(db, s, reloj);
        auto r = venta.Revisar({QStringLiteral("1"), QStringLiteral("1"), QString::fromLatin1(c.unidades), kLosPuestos, 1,
                                QStringLiteral("BS")},
                               k, cupo);
        if (std::holds_alternative<Rechazo>(r)) return Jugada::Rechazada;
        v = venta.Confirmar(std::get<PropuestaPuestos>(r), cupo);
      } else {
        VentaTabla venta(db, s, reloj);
        auto r = venta.Revisar({QStringLiteral("1"), QStringLiteral("1"), QString::fromLatin1(c.unidades), c.juego, 1,
                                QStringLiteral("BS")},
                               k, cupo);
        if (std::holds_alternative<Rechazo>(r)) return Jugada::Rechazada;
        v = venta.Confirmar(std::get<PropuestaTabla>(r), cupo);
      }
      if (std::holds_alternative<VentaIncierta>(v)) return Jugada::Fallida;
      return std::holds_alternative<VentaHecha>(v) ? Jugada::Vendida : Jugada::Rechazada;
    });
    // Read through another node than the one that made the day, after every write reached it.
    QSqlDatabase otro = Nodo(1);
    EXPECT_EQ(n.fallidas, 0);
    EXPECT_EQ(n.vendidas, 10);
    EXPECT_DOUBLE_EQ(
        ValorUnico(otro, QStringLiteral("SELECT SUM(%1) FROM ma_principal WHERE caballo = 1").arg(QString::fromLatin1(c.suma)))
            .toDouble(),
        c.limite);
    EXPECT_EQ(ValorUnico(otro, QStringLiteral("SELECT COUNT(DISTINCT nu_boleto) FROM ma_principal")).toInt(), 10);
    EXPECT_EQ(ValorUnico(otro, QStringLiteral("SELECT COUNT(*) FROM ma_principal WHERE nu_boleto = '' OR llave1 = '0'")).toInt(),
              0);
  }
}

TEST_F(VentaEnCluster, ATicketSoldOnOneNodeIsFoundAtOnceOnAnother) {
  // The check right after a sale, and the lost-answer check, may be answered by another node
  // after a failover: they must see the window's own last write.
  QSqlDatabase venta = Nodo(1), revision = Nodo(2);
  CupoCaballo cupo{};
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    VentaTabla v(venta, sesion, reloj);
    auto r = v.Revisar({QStringLiteral("1"), QString::number(1 + i % 8), QStringLiteral("1"), kTablaDinamica, 1,
                        QStringLiteral("BS")},
                       LeerConfiguracion(venta), cupo);
    ASSERT_TRUE(std::holds_alternative<PropuestaTabla>(r));
    const auto hecha = v.Confirmar(std::get<PropuestaTabla>(r), cupo);
    ASSERT_TRUE(std::holds_alternative<VentaHecha>(hecha));
    const VentaHecha& h = std::get<VentaHecha>(hecha);
    EXPECT_TRUE(BoletoQuedoGuardado(revision, h.jugada, h.boleto));
    VentanaCobro ventana;
    const Verificacion ver = RevisionBoleto(revision, sesion).Verificar(ClaseCobro::Tablas, h.boleto.nuBoleto,
                                                                        LeerConfiguracion(revision), ventana);
    ASSERT_TRUE(ver.fila.has_value());
    EXPECT_EQ(ver.fila->nuBoleto, h.boleto.nuBoleto);
  }
}

TEST_F(VentaEnCluster, TheOfficeOnAnotherNodeNeverMissesATicketOfTheRaceItCloses) {
  // Locks do not cross nodes: the office's transaction on one node cannot make a sale on
  // another wait. What orders them is a row both write: the office's first statement writes the
  // quota rows of every horse it changes, so a sale that commits meanwhile on another node
  // conflicts with it, and the office's transaction runs again, seeing the ticket.
  const QString cupos = QStringLiteral(
      "INSERT INTO cupo_venta (fecha, id_carrera, grupo, id_juego, id_moneda, oficina) SELECT h.fecha, h.id_carrera, "
      "g.grupo, j.seq, m.seq, 1 FROM carreras h JOIN grupos g JOIN seq_1_to_3 j JOIN seq_1_to_2 m WHERE h.fecha = ? AND "
      "h.carrera = 1 ON DUPLICATE KEY UPDATE oficina = oficina + 1");
  auto cerrarYResultar = [&](const QSqlDatabase& db, Transaccion& t) {
    EjecutarSql(db, cupos, {kDia});
    EjecutarSql(db, QStringLiteral("UPDATE configuracion SET modificar = 0, venta_pt = 0"));
    EjecutarSql(db, QStringLiteral("UPDATE ma_principal SET estatus = 1, cobrado = 100 WHERE carrera = 1 AND caballo = 3 "
                                   "AND estatus = 0"));
    t.Confirmar();
  };
  QSqlDatabase ventana = Nodo(0), oficina = Nodo(1);
  // The database was made on the first node a moment ago: the office's node reads once
  // causally, so that it has applied the schema (its triggers included) before the office
  // starts.
  EjecutarSql(oficina, QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
  EjecutarSql(oficina, QStringLiteral("SELECT COUNT(*) FROM ma_principal"));
  EjecutarSql(oficina, QStringLiteral("SET SESSION wsrep_sync_wait = 0"));
  CupoCaballo cupo{};
  VentaTabla v(ventana, sesion, reloj);
  auto p = v.Revisar({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2"), kTablaDinamica, 1,
                      QStringLiteral("BS")},
                     LeerConfiguracion(ventana), cupo);
  ASSERT_TRUE(std::holds_alternative<PropuestaTabla>(p));
  bool conflicto = false;
  {
    // The office has closed the race and marked its winners, and not yet committed, when the
    // sale commits on the other node.
    Transaccion t(oficina);
    EjecutarSql(oficina, cupos, {kDia});
    EjecutarSql(oficina, QStringLiteral("UPDATE configuracion SET modificar = 0, venta_pt = 0"));
    const auto r = v.Confirmar(std::get<PropuestaTabla>(p), cupo);
    ASSERT_TRUE(std::holds_alternative<VentaHecha>(r));
    try {
      EjecutarSql(oficina, QStringLiteral("UPDATE ma_principal SET estatus = 1, cobrado = 100 WHERE carrera = 1 AND "
                                          "caballo = 3 AND estatus = 0"));
      t.Confirmar();
    } catch (const ErrorBD& e) {
      conflicto = EsReintentable(e);
      EXPECT_TRUE(conflicto) << e.Texto().toStdString();
    }
  }
  EXPECT_TRUE(conflicto) << "the office committed without seeing the ticket sold meanwhile";
  // Run again, as the office runs a refused transaction, it marks the ticket.
  ConReintento([&] {
    Transaccion t(oficina);
    cerrarYResultar(oficina, t);
  });
  EXPECT_EQ(ValorUnico(Nodo(2), QStringLiteral("SELECT COUNT(*) FROM ma_principal WHERE caballo = 3 AND estatus = 0")).toInt(),
            0);
}
