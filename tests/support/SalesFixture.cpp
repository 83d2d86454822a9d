/*
 * Test-side helpers of the sale fixture: they insert sold tickets, check one sold row column by
 * column, and run concurrent selling windows, each on a thread with its own named database
 * connection.
 */
#include "SalesFixture.h"

#include <atomic>
#include <thread>

#include "core/Codes.h"
#include "core/Sql.h"
#include "session/Cifrado.h"

namespace velmora::test {

void DiaDeVenta::Sql(const QString& sql, const QVariantList& valores) { EjecutarSql(Db(), sql, valores); }

void DiaDeVenta::Vendido(int caballo, int tablas, int juego, int moneda, const QString& grupo) {
  // monto is tablas × 10, so 3 tables make 30; taquilla "otra" keeps these rows apart from taq1's
  // sales.
  Insertar(Db(), QStringLiteral("ma_principal"),
           {{"carrera", 1}, {"caballo", caballo}, {"monto", tablas * 10}, {"tablas", tablas}, {"taquilla", "otra"},
            {"grupo", grupo}, {"hora", "10:00:00"}, {"fecha", kDia}, {"id_juego", juego}, {"id_moneda", moneda}});
}

QVariantMap DiaDeVenta::FilaVendida(qulonglong numero, int caballo, double monto, int tablas, int juego, int moneda) {
  // numero 0 checks the whole table, which must then hold exactly one row.
  const auto filas = numero == 0 ? Filas(Db(), QStringLiteral("SELECT * FROM ma_principal"))
                                 : Filas(Db(), QStringLiteral("SELECT * FROM ma_principal WHERE numero = ?"), {numero});
  EXPECT_EQ(filas.size(), 1);
  // An empty map lets the caller stop without reading a missing row; the count failure is already
  // recorded.
  if (filas.size() != 1) return {};
  const QVariantMap f = filas[0];
  const QString codigo = f["nu_boleto"].toString();
  EXPECT_EQ(codigo, DigitoJuego(juego) + QStringLiteral("0107") + f["numero"].toString());
  EXPECT_EQ(f["carrera"].toInt(), 1);
  EXPECT_EQ(f["caballo"].toInt(), caballo);
  EXPECT_DOUBLE_EQ(f["monto"].toDouble(), monto);
  EXPECT_EQ(f["tablas"].toInt(), tablas);
  EXPECT_EQ(f["puesto"].toInt(), 0);
  EXPECT_EQ(f["taquilla"].toString(), QStringLiteral("taq1"));
  EXPECT_EQ(f["grupo"].toString(), QStringLiteral("G1"));
  EXPECT_EQ(f["hora"].toTime(), QTime(14, 35, 10));
  EXPECT_EQ(f["fecha"].toDate(), kDia);
  EXPECT_EQ(f["estatus"].toInt(), 0);
  EXPECT_DOUBLE_EQ(f["cobrado"].toDouble(), 0);
  EXPECT_EQ(f["fecha_cobro"].toString(), QString());
  EXPECT_EQ(f["id_juego"].toInt(), juego);
  EXPECT_EQ(f["id_moneda"].toInt(), moneda);
  // QString::number drops a zero fraction, so 20.0 becomes "20", the text used in the second key.
  const QString montoTexto = QString::number(f["monto"].toDouble());
  EXPECT_EQ(f["llave1"].toString(), Cifrar(codigo, f["caballo"].toString() + QStringLiteral("G1") + codigo));
  EXPECT_EQ(f["llave2"].toString(), Cifrar(codigo, montoTexto + QStringLiteral("G1") + codigo));
  EXPECT_EQ(f["llave3"].toString(), Cifrar(codigo, QStringLiteral("1G1") + codigo));
  EXPECT_EQ(f["llave4"].toString(), QStringLiteral("0"));
  return f;
}

DiaDeVenta::Cuenta DiaDeVenta::VenderEnParalelo(
    int ventanas, int intentos, const std::function<Jugada(const QSqlDatabase&, const Sesion&, CupoCaballo&)>& jugar) {
  std::atomic<int> vendidas{0}, rechazadas{0}, fallidas{0};
  std::vector<std::thread> hilos;
  for (int i = 0; i < ventanas; ++i) {
    hilos.emplace_back([&, i] {
      const QString nombre = QStringLiteral("ventana_%1").arg(i);
      {
        QString error;
        // Window i uses node i mod N: with 3 nodes, window 4 uses node 1. With no nodes, every
        // window uses the central server.
        const QString nodo = nodos.isEmpty() ? QString() : nodos[i % nodos.size()];
        const QString host = nodo.isEmpty() ? central_.host : nodo.section(u':', 0, 0);
        const int port = nodo.isEmpty() ? central_.port : nodo.section(u':', 1, 1).toInt();
        // A window that cannot connect counts all its attempts as failed.
        if (!AbrirConexion(nombre, host, port, central_.database, central_.user, central_.password, &error)) {
          fallidas += intentos;
          return;
        }
        const QSqlDatabase db = QSqlDatabase::database(nombre);
        Sesion s = sesion;
        s.usuario = QStringLiteral("taq%1").arg(i);
        CupoCaballo cupo{};
        for (int intento = 0; intento < intentos; ++intento) {
          Jugada j = Jugada::Fallida;
          // A database error leaves the play counted as Fallida.
          try {
            j = jugar(db, s, cupo);
          } catch (const ErrorBD&) {
          }
          (j == Jugada::Vendida ? vendidas : j == Jugada::Rechazada ? rechazadas : fallidas)++;
        }
      }
      // The inner block ends first, so the QSqlDatabase copy is released before the connection is
      // closed by name.
      CerrarConexion(nombre);
    });
  }
  for (auto& h : hilos) h.join();
  return {vendidas.load(), rechazadas.load(), fallidas.load()};
}

}  // namespace velmora::test
