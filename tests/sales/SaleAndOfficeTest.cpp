// A sale confirmed while the office's transaction, on a connection of its own, has already
// changed what the sale decides on and not yet committed: the sale must wait for it and then
// be refused, never write its ticket on what it read before (a closed or resulted race, a
// withdrawn horse, a turned day, limits or switches the office changed).
#include <QSqlDatabase>
#include <chrono>
#include <functional>
#include <latch>
#include <thread>

#include "SalesFixture.h"
#include "core/Configuracion.h"
#include "core/Sql.h"
#include "sales/PuestosSale.h"
#include "sales/TableSale.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// One transaction of the office: `primero` runs, and the transaction then holds its locks for a
// while before `despues` runs and it commits.
struct Oficina {
  const char* nombre;
  QStringList primero, despues;
  int moneda;               // the currency of the play the sale makes meanwhile
  const char* rechazoTabla;  // what the table sale is told (nullptr: no such case)
  const char* rechazoPuestos;
};

class VentaYOficinaTest : public DiaDeVenta {
 public:
  void SetUp() override {
    DiaDeVenta::SetUp();
    if (HasFatalFailure()) return;
    Sql(QStringLiteral("UPDATE configuracion SET venta_pt = 1, cupo_pt = 10000, opcioncupopt = 0"));
  }

  // Runs the office's transaction on its own thread and connection; confirmar runs once the
  // office has made its first changes, while it still holds them.
  void MientrasLaOficina(const Oficina& o, const std::function<void()>& confirmar) {
    std::latch cambiado(2);
    QString error;
    std::thread oficina([&] {
      const QString nombre = QStringLiteral("oficina");
      try {
        QString e;
        const DatosServidor& c = Central();
        if (!AbrirConexion(nombre, c.host, c.port, c.database, c.user, c.password, &e))
          throw ErrorBD(e);
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        {
          Transaccion t(db);
          for (const QString& sql : o.primero) EjecutarSql(db, sql);
          cambiado.arrive_and_wait();
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          for (const QString& sql : o.despues) EjecutarSql(db, sql);
          t.Confirmar();
        }
      } catch (const ErrorBD& e) {
        error = e.Texto();
        cambiado.count_down();
      }
      CerrarConexion(nombre);
    });
    cambiado.arrive_and_wait();
    confirmar();
    oficina.join();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  }

  int BoletosDeLaVentana() {
    return ValorUnico(Db(), QStringLiteral("SELECT (SELECT COUNT(*) FROM ma_principal WHERE taquilla = 'taq1') + "
                                           "(SELECT COUNT(*) FROM ventas WHERE taquilla = 'taq1')"))
        .toInt();
  }

  CupoCaballo cupo{};
};

QString Etiqueta(int moneda) { return moneda == 1 ? QStringLiteral("BS") : QStringLiteral("$"); }

}  // namespace

TEST_F(VentaYOficinaTest, TheSaleWaitsForTheOfficeAndIsRefusedOnWhatItCommitted) {
  const QString dia = kDia.toString(Qt::ISODate);
  const Oficina oficinas[] = {
      {"race closed and resulted in one transaction",
       {QStringLiteral("UPDATE configuracion SET modificar = 0, venta_pt = 0")},
       {QStringLiteral("UPDATE ma_principal SET estatus = 1, cobrado = 100 WHERE carrera = 1 AND caballo = 3 AND "
                       "estatus = 0"),
        QStringLiteral("UPDATE carreras SET win = 3, win_ganadores = 1 WHERE carrera = 1")},
       1, "LA CARRERA SE ENCUENTRA CERRADA", "LA CARRERA SE ENCUENTRA CERRADA"},
      {"horse withdrawn with its refunds",
       {QStringLiteral("UPDATE carreras SET retirado = 1, retirado2 = 1, retirado_tf = 1, retirado_tf2 = 1, "
                       "retirado_pt = 1, retirado_pt2 = 1 WHERE nu_caballo = 3")},
       {QStringLiteral("UPDATE ma_principal SET estatus = 4, cobrado = monto WHERE caballo = 3 AND estatus = 0")},
       1, "EL CABALLO ESTA RETIRADO", "EL CABALLO ESTA RETIRADO"},
      {"day archived and turned",
       {QStringLiteral("UPDATE configuracion SET fecha = '2027-01-08'")},
       {QStringLiteral("INSERT INTO ventas (carrera, caballo, monto, tablas, taquilla, grupo, hora, fecha, estatus, "
                       "nu_boleto, id_juego, id_moneda) SELECT carrera, caballo, monto, tablas, taquilla, grupo, hora, "
                       "fecha, estatus, nu_boleto, id_juego, id_moneda FROM ma_principal WHERE fecha = '%1'")
            .arg(dia),
        QStringLiteral("DELETE FROM ma_principal WHERE fecha = '%1'").arg(dia)},
       1, "LA CARRERA SE ENCUENTRA CERRADA", "LA CARRERA SE ENCUENTRA CERRADA"},
      {"minimum raised", {QStringLiteral("UPDATE configuracion SET min_vbs = 500")}, {}, 1,
       "EL MONTO ES MENOR AL PERMITIDO EN BS", "EL MONTO ES MENOR AL PERMITIDO EN BS"},
      {"dollars switched off", {QStringLiteral("UPDATE configuracion SET dolar_activado = 0")}, {}, 2,
       "LA VENTA EN $ NO ESTA ACTIVADA", "LA VENTA EN $ NO ESTA ACTIVADA"},
      {"value moved", {QStringLiteral("UPDATE carreras SET valor_td = 40 WHERE nu_caballo = 3")}, {}, 1,
       "El valor del caballo cambio, debe hacer la jugada de nuevo, Cambio de 30  a :40", nullptr},
  };
  // Each path of the sale: the guarded insert, and the full re-check, where a snapshot that
  // cannot vouch for the sale (as a window's empty one) sends it at once.
  for (const bool tabla : {true, false}) {
    for (const bool reRevision : {false, true}) {
      for (const Oficina& o : oficinas) {
        const char* esperado = tabla ? o.rechazoTabla : o.rechazoPuestos;
        if (!esperado) continue;
        SCOPED_TRACE(QStringLiteral("%1, %2: %3")
                         .arg(tabla ? "table sale" : "Los Puestos", reRevision ? "full re-check" : "guarded insert",
                              QString::fromUtf8(o.nombre))
                         .toStdString());
        TearDown();
        SetUp();
        cupo = {};
        const Configuracion k = LeerConfiguracion(Db());
        std::variant<Rechazo, VentaHecha, VentaIncierta> r;
        if (tabla) {
          VentaTabla v(Db(), sesion, reloj);
          auto p = v.Revisar({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2"), kTablaDinamica, o.moneda,
                              Etiqueta(o.moneda)},
                             k, cupo);
          ASSERT_TRUE(std::holds_alternative<PropuestaTabla>(p)) << std::get<Rechazo>(p).mensaje.texto.toStdString();
          if (reRevision) std::get<PropuestaTabla>(p).configuracion.vacia = true;
          MientrasLaOficina(o, [&] { r = v.Confirmar(std::get<PropuestaTabla>(p), cupo); });
        } else {
          VentaPuestos v(Db(), sesion, reloj);
          auto p = v.Revisar({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("100"), kLosPuestos, o.moneda,
                              Etiqueta(o.moneda)},
                             k, cupo);
          ASSERT_TRUE(std::holds_alternative<PropuestaPuestos>(p)) << std::get<Rechazo>(p).mensaje.texto.toStdString();
          if (reRevision) std::get<PropuestaPuestos>(p).configuracion.vacia = true;
          MientrasLaOficina(o, [&] { r = v.Confirmar(std::get<PropuestaPuestos>(p), cupo); });
        }
        ASSERT_TRUE(std::holds_alternative<Rechazo>(r)) << "a ticket was written behind the office's back";
        EXPECT_EQ(std::get<Rechazo>(r).mensaje.texto, QString::fromUtf8(esperado));
        EXPECT_EQ(BoletosDeLaVentana(), 0);
      }
    }
  }
}
