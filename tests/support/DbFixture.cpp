/*
 * Creates throwaway databases on the test server and fills them with rows. Admin opens one
 * connection per process under kAdmin and reuses it for every DROP and CREATE. CrearCentral loads
 * db/central.sql into a freshly recreated database, and can also run the schema upgrade.
 * CentralTest::SetUp makes a database with a unique name and opens kConexionCentral on it, and
 * TearDown closes and drops it again. The row builders merge their default columns with `extra`
 * and pass the result to Insertar.
 */
#include "DbFixture.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/Configuracion.h"
#include "core/Esquema.h"
#include "core/Sql.h"
#include "session/Cifrado.h"

namespace velmora::test {
namespace {

// An empty variable counts as unset, so VELMORA_TEST_DB_HOST= with no value still gives 127.0.0.1.
QString Entorno(const char* nombre, const char* porDefecto) {
  const QString v = qEnvironmentVariable(nombre);
  return v.isEmpty() ? QString::fromLatin1(porDefecto) : v;
}

const QString kAdmin = QStringLiteral("velmora_test_admin");

// The connection is opened with no database selected, and only on the first call. A failure throws
// ErrorBD instead of failing an assertion, so callers outside a test body stop too.
QSqlDatabase Admin() {
  if (!QSqlDatabase::contains(kAdmin)) {
    const DatosServidor s = ServidorPrueba();
    QString error;
    if (!AbrirConexion(kAdmin, s.host, s.port, QString(), s.user, s.password, &error))
      throw ErrorBD(QStringLiteral("no se pudo conectar con el servidor de pruebas (%1:%2): %3 "
                                   "-- run the tests through scripts/test")
                        .arg(s.host).arg(s.port).arg(error));
  }
  return QSqlDatabase::database(kAdmin);
}

}  // namespace

DatosServidor ServidorPrueba(const QString& database) {
  DatosServidor d;
  d.host = Entorno("VELMORA_TEST_DB_HOST", "127.0.0.1");
  // A port that is not a number turns into 0 through toInt.
  d.port = Entorno("VELMORA_TEST_DB_PORT", "3306").toInt();
  d.user = Entorno("VELMORA_TEST_DB_USER", "velmora");
  d.password = Entorno("VELMORA_TEST_DB_PASSWORD", "velmora");
  d.database = database;
  return d;
}

QString NombreUnico(const QString& prefijo) {
  static QAtomicInt contador;
  // Gives "vt_4321_0", then "vt_4321_1", and so on. The process id keeps parallel test runs apart,
  // and the atomic counter keeps calls within one process apart.
  return QStringLiteral("%1_%2_%3").arg(prefijo).arg(QCoreApplication::applicationPid()).arg(contador.fetchAndAddRelaxed(1));
}

DatosServidor CrearCentral(const QString& nombre, bool actualizar) {
  QSqlDatabase admin = Admin();
  // Dropping first means a database left over under the same name cannot make the CREATE fail.
  EjecutarSql(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(nombre));
  EjecutarSql(admin, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(nombre));
  QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/db/central.sql"));
  if (!f.open(QIODevice::ReadOnly)) throw ErrorBD(QStringLiteral("no se encuentra db/central.sql"));
  // USE changes the shared admin connection, so the script and ActualizarEsquema run in the new
  // database. The connection stays on it afterwards.
  EjecutarSql(admin, QStringLiteral("USE `%1`").arg(nombre));
  EjecutarScript(admin, QString::fromUtf8(f.readAll()));
  if (actualizar) ActualizarEsquema(admin);
  return ServidorPrueba(nombre);
}

void BorrarBase(const QString& nombre) {
  try {
    // Errors are swallowed, including a failed connection, so a teardown never throws.
    EjecutarSql(Admin(), QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(nombre));
  } catch (const ErrorBD&) {
  }
}

QVariant Insertar(const QSqlDatabase& db, const QString& tabla, const QVariantMap& valores) {
  QStringList columnas, marcas;
  QVariantList datos;
  // Columns, placeholders and values are built in one pass, so they stay in the same key order. An
  // empty map gives "INSERT INTO `t` () VALUES ()".
  for (auto it = valores.begin(); it != valores.end(); ++it) {
    columnas << u'`' + it.key() + u'`';
    marcas << QStringLiteral("?");
    datos << it.value();
  }
  Consulta c(db, QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)").arg(tabla, columnas.join(u','), marcas.join(u',')));
  c.Con(datos).Ejecutar();
  return c.UltimoId();
}

QList<QVariantMap> Filas(const QSqlDatabase& db, const QString& sql, const QVariantList& valores) {
  Consulta c(db, sql);
  c.Con(valores).Ejecutar();
  QList<QVariantMap> out;
  while (c.Siguiente()) {
    QVariantMap m;
    const QSqlRecord r = c.Query().record();
    // When two result columns share a name, the map keeps only the later one's value.
    for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i), c.Query().value(i));
    out << m;
  }
  return out;
}

void CentralTest::SetUp() {
  const QString nombre = NombreUnico(QStringLiteral("vt"));
  central_ = CrearCentral(nombre, actualizarEsquema_);
  QString error;
  ASSERT_TRUE(AbrirConexion(kConexionCentral, central_.host, central_.port, central_.database, central_.user,
                            central_.password, &error))
      << error.toStdString();
}

void CentralTest::TearDown() {
  OlvidarSentencias(kConexionCentral);
  // The contains check covers a SetUp that failed before opening the connection. Passing false
  // closes it without opening it again.
  if (QSqlDatabase::contains(kConexionCentral)) QSqlDatabase::database(kConexionCentral, false).close();
  // If SetUp never created a database, this drops the empty name and any error is ignored.
  BorrarBase(central_.database);
}

QSqlDatabase CentralTest::Db() const { return QSqlDatabase::database(kConexionCentral, false); }

// `base` is a copy, and a key that is also in `extra` takes the value from `extra`.
static QVariantMap Unir(QVariantMap base, const QVariantMap& extra) {
  for (auto it = extra.begin(); it != extra.end(); ++it) base.insert(it.key(), it.value());
  return base;
}

void CentralTest::ConfiguracionDia(const QDate& fecha, int carrera, const QVariantMap& extra) {
  Insertar(Db(), QStringLiteral("configuracion"),
           Unir({{"fecha", fecha}, {"carrera", carrera}, {"modificar", 1}, {"cab_max", 14},
                 {"apuesta_max_td", 50}, {"apuesta_max_tf", 50}, {"min_vbs", 1}, {"max_vdls", 100000},
                 {"multimoneda", 1}, {"dolar_activado", 1}, {"dias", 5}, {"empresa", "HIPICA VELMORA C.A."},
                 {"rif", "J-12345678-9"}, {"impresion_datos", 1}, {"version", 28006},
                 {"nu_administrador", "0414-0000001"}, {"nu_tecnico", "0414-0000002"}},
                extra));
}

void CentralTest::Grupo(const QString& grupo, const QVariantMap& extra) {
  Insertar(Db(), QStringLiteral("grupos"),
           Unir({{"grupo", grupo}, {"ch", "CENTRO " + grupo}, {"ticket_cobro", 1}, {"cupoviptf", 0},
                 {"name_empresa", "EMPRESA " + grupo}, {"rif_empresa", "J-0000"}, {"direccion_empresa", "CALLE 1"},
                 {"tlf_empresa", "0212-0000000"}, {"mostrar_tf", 1}, {"mostrar_pt", 1}, {"Mostrar_td", 1}},
                extra));
}

void CentralTest::Usuario(const QString& usuario, const QString& clave, const QString& nivel,
                          const QString& grupo, const QVariantMap& extra) {
  Insertar(Db(), QStringLiteral("usuarios"),
           Unir({{"usuario", usuario}, {"clave", Cifrar(clave, kClaveContrasenas)}, {"nivel", nivel},
                 {"grupo", grupo}, {"nombre", "NOMBRE " + usuario}, {"estatus", "Activo"}},
                extra));
}

void CentralTest::Carrera(const QDate& fecha, int carrera, int caballos, const QVariantMap& extra) {
  // A count of 0 or less inserts no rows. Horse 3 gets valor_td 30, valor_td2 3, valor_tf 60 and
  // valor_tf2 6.
  for (int n = 1; n <= caballos; ++n) {
    Insertar(Db(), QStringLiteral("carreras"),
             Unir({{"fecha", fecha}, {"carrera", carrera}, {"nu_caballo", n}, {"caballo", QStringLiteral("CABALLO %1").arg(n)},
                   {"valor_td", 10 * n}, {"valor_td2", n}, {"valor_tf", 20 * n}, {"valor_tf2", 2 * n},
                   {"apuesta_max_td", 100}, {"apuesta_max_td2", 100}, {"apuesta_max_tf", 100}, {"apuesta_max_tf2", 100},
                   {"apuesta_max_pt", 1000}, {"apuesta_max_pt2", 1000}},
                  extra));
  }
}

void CentralTest::Monedas(const QStringList& nombres) {
  // Ids start at 1 and follow the list order, so the defaults give BS = 1 and $ = 2.
  for (int i = 0; i < nombres.size(); ++i)
    Insertar(Db(), QStringLiteral("monedas"), {{"id_moneda", i + 1}, {"moneda", nombres[i]}});
}

}  // namespace velmora::test
