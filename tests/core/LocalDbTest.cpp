/*
 * Exercises the per-PC report database against a live test server: creating it in either of two
 * table variants, the login prompt that offers to create it, the delete command that rebuilds it,
 * and the column added when an older database is opened. Each fixture test works on a database
 * named in SetUp and dropped in TearDown. It checks types, defaults and nullability by reading the
 * server's information_schema through a second connection, "lectura". A scripted prompter feeds
 * answers and typed codes and records every message box, so tests can check order, text, title and
 * icon. ModoGlobal swaps the server-wide sql_mode for one scope.
 */
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "ScriptedPrompter.h"
#include "core/LocalDb.h"
#include "core/Sql.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Each test starts with no report database under its name; CrearBDLocal, ConectarLocal and the
// prompts are all given local_ and their effects are read back from that database.
class LocalDbTest : public ::testing::Test {
 protected:
  // The database name comes from NombreUnico with the prefix "bdl"; TearDown drops it whatever
  // state the test left, so one test's leftovers do not reach the next.
  void SetUp() override { local_ = ServidorPrueba(NombreUnico(QStringLiteral("bdl"))); }
  void TearDown() override { BorrarBase(local_.database); }

  // Opens the named connection straight to the test database; a refusal is recorded as a non-fatal
  // failure and the test carries on.
  QSqlDatabase Abrir() {
    QString error;
    EXPECT_TRUE(AbrirConexion(QStringLiteral("lectura"), local_.host, local_.port, local_.database, local_.user,
                              local_.password, &error));
    return QSqlDatabase::database(QStringLiteral("lectura"));
  }
  // Column name -> "type|default|nullable" of a table, from the server's own description.
  QMap<QString, QString> Columnas(const QString& tabla) {
    // Keys are column names, so a table that does not exist gives an empty map, which the checks
    // for the other report tables rely on. A NULL default becomes an empty middle part, and a
    // string default keeps the server's quotes: puesto reads "varchar(15)|''|NO" in variant 1 and
    // "double|0|NO" in variant 2.
    QMap<QString, QString> out;
    for (const QVariantMap& f : Filas(Abrir(), QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE, COLUMN_DEFAULT, IS_NULLABLE "
                                                              "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ?"),
                                      {local_.database, tabla}))
      out.insert(f["COLUMN_NAME"].toString(), f["COLUMN_TYPE"].toString() + u'|' + f["COLUMN_DEFAULT"].toString() +
                                                  u'|' + f["IS_NULLABLE"].toString());
    return out;
  }

  DatosServidor local_;
  // Replays queued respuestas (yes/no) and entradas (typed text) and records each box shown in
  // cajas; Limpiar empties it between steps, as the box counts that follow show.
  ScriptedPrompter p_;
  QTemporaryDir dir_;
  // Initialized after dir_ because members are built in declaration order; the file lies in the
  // temporary directory, so a refusal remembered in it disappears with the test.
  QString estado_ = dir_.filePath(QStringLiteral("estado.ini"));
};

// The server's default mode for new sessions, changed for one scope. Other test programs may
// connect meanwhile, so the scope is kept as short as the check allows.
class ModoGlobal {
 public:
  // Connects without choosing a database, keeps the current global mode in antes_ and sets the new
  // one; a failed connection throws ErrorBD out of the test. A global mode only reaches sessions
  // opened afterwards, so the code under test must connect inside the scope.
  explicit ModoGlobal(const QString& modo) {
    const DatosServidor s = ServidorPrueba();
    QString error;
    if (!AbrirConexion(kNombre, s.host, s.port, QString(), s.user, s.password, &error)) throw ErrorBD(error);
    antes_ = ValorUnico(Db(), QStringLiteral("SELECT @@GLOBAL.sql_mode")).toString();
    EjecutarSql(Db(), QStringLiteral("SET GLOBAL sql_mode = ?"), {modo});
  }
  // A destructor must not throw, so a failed restore is turned into a test failure; the connection
  // is closed either way.
  ~ModoGlobal() {
    try {
      EjecutarSql(Db(), QStringLiteral("SET GLOBAL sql_mode = ?"), {antes_});
    } catch (const ErrorBD& e) {
      ADD_FAILURE() << "the server's sql_mode was not restored: " << e.Texto().toStdString();
    }
    CerrarConexion(kNombre);
  }

 private:
  // Passing false looks up the named connection without reopening it.
  static QSqlDatabase Db() { return QSqlDatabase::database(kNombre, false); }
  inline static const QString kNombre = QStringLiteral("modo_global");
  QString antes_;
};

}  // namespace

// The first call shows connecting needs the database to exist; the second creation shows that an
// existing database is never silently reused or replaced.
TEST_F(LocalDbTest, CreatingTwiceFailsAndTheRecreationCodeDropsFirst) {
  EXPECT_THROW(ConectarLocal(local_), ErrorBD);  // no report database yet
  CrearBDLocal(local_, 1, QStringLiteral("10.0.0.2"));
  EXPECT_THROW(CrearBDLocal(local_, 1, QStringLiteral("10.0.0.2")), ErrorBD);

  // The creation code on a PC that has the database: the server's error is shown, no crash.
  p_.respuestas << Respuesta::Si;
  // Code 90817 is accepted and leads to a plain creation, which fails because the database exists;
  // the call reports NoCreada and the server's message reaches the clerk in an error box.
  p_.entradas << QStringLiteral("90817");
  EXPECT_EQ(PedirCredencialesLocales(p_, local_, QStringLiteral("10.0.0.2"), estado_), SolicitudBDLocal::NoCreada);
  EXPECT_TRUE(p_.cajas.last().texto.contains(QStringLiteral("exists")));
  EXPECT_EQ(p_.cajas.last().icono, Icono::Error);

  // A fresh prompter, so the box count below covers only the second attempt.
  p_.Limpiar();
  p_.respuestas << Respuesta::Si;
  // Code 61729 drops the existing database before creating it, so this attempt succeeds.
  p_.entradas << QStringLiteral("61729");
  EXPECT_EQ(PedirCredencialesLocales(p_, local_, QStringLiteral("10.0.0.3"), estado_), SolicitudBDLocal::Creada);
  // Exactly three boxes: the question, the code input and the success notice; a fourth would mean
  // an error was shown as well.
  ASSERT_EQ(p_.cajas.size(), 3);
  EXPECT_EQ(p_.cajas[0].texto, QStringLiteral("Este Usuario Requiere crear las credenciales para los reportes desea hacerlo? "));
  EXPECT_EQ(p_.cajas[0].titulo, QStringLiteral("Confirmar Requerimiento"));
  EXPECT_EQ(p_.cajas[1].texto, QStringLiteral("INGRESE LA CLAVE"));
  EXPECT_EQ(p_.cajas[1].titulo, QStringLiteral("CONFIRMACION"));
  EXPECT_EQ(p_.cajas[2].texto, QStringLiteral("La BD ha sido creada con exito"));
  EXPECT_EQ(p_.cajas[2].titulo, QStringLiteral("SISTEMA"));
  EXPECT_EQ(p_.cajas[2].icono, Icono::Informacion);
  // Re-creation uses the second variant and connects.
  EXPECT_EQ(Columnas(QStringLiteral("rpt_jugadas")).value(QStringLiteral("puesto")), QStringLiteral("double|0|NO"));
  // Creation leaves the report connection open for use.
  EXPECT_TRUE(DbLocal().isOpen());
}

TEST_F(LocalDbTest, VariantsDifferOnlyInTheTicketReportPuestoColumn) {
  // DefinicionesLocales(n) gives the CREATE TABLE statements of variant n, one per table, in the
  // same order for both variants.
  const QStringList v1 = DefinicionesLocales(1), v2 = DefinicionesLocales(2);
  // Eight statements; index 1 is the ticket report table holding puesto, the only one allowed to
  // differ between variants.
  ASSERT_EQ(v1.size(), 8);
  for (int i = 0; i < v1.size(); ++i) {
    EXPECT_TRUE(v1[i].endsWith(QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;")));
    if (i != 1) EXPECT_EQ(v1[i], v2[i]);
  }
  EXPECT_TRUE(v1[1].contains(QStringLiteral("`puesto` varchar(15) NOT NULL DEFAULT ''")));
  EXPECT_TRUE(v2[1].contains(QStringLiteral("`puesto` double NOT NULL default '0'")));

  // Variant 1 as built on the server must match its text: puesto is varchar(15) with an
  // empty-string default.
  CrearBDLocal(local_, 1, QString());
  const auto jugadas = Columnas(QStringLiteral("rpt_jugadas"));
  EXPECT_EQ(jugadas.value(QStringLiteral("puesto")), QStringLiteral("varchar(15)|''|NO"));
  // The column count catches a column added to or dropped from the definition.
  EXPECT_EQ(jugadas.keys().size(), 17);
  EXPECT_EQ(Columnas(QStringLiteral("rpt_diario")).value(QStringLiteral("fecha")), QStringLiteral("date|'0000-00-00'|NO"));
  EXPECT_EQ(Columnas(QStringLiteral("rpt_caballos_tf")).size(), 8);
  // An empty map would mean the table was never created.
  for (const char* t : {"rpt_bitacora", "rpt_dividendos", "rpt_resultadoscarreras", "rpt_resultadostaqs"})
    EXPECT_FALSE(Columnas(QString::fromLatin1(t)).isEmpty()) << t;
}

// Stands for a database made before the moneda column: the column is dropped by hand, and
// ConectarLocal must add it back with the same type, default and nullability as a fresh creation.
TEST_F(LocalDbTest, ADatabaseMadeBeforeTheVoidLogKeptEachCurrencyGetsTheColumnWhenOpened) {
  CrearBDLocal(local_, 1, QString());
  EXPECT_EQ(Columnas(QStringLiteral("rpt_bitacora")).value(QStringLiteral("moneda")), QStringLiteral("varchar(20)|''|NO"));
  EjecutarSql(Abrir(), QStringLiteral("ALTER TABLE rpt_bitacora DROP COLUMN moneda"));
  ASSERT_FALSE(Columnas(QStringLiteral("rpt_bitacora")).contains(QStringLiteral("moneda")));
  ConectarLocal(local_);
  EXPECT_EQ(Columnas(QStringLiteral("rpt_bitacora")).value(QStringLiteral("moneda")), QStringLiteral("varchar(20)|''|NO"));
  ConectarLocal(local_);  // and the next opening finds it there
}

// Creation writes a single settings row; only ip_secundaria comes from the caller, and every other
// field is a fixed default checked one by one.
TEST_F(LocalDbTest, DefaultSettingsRowOfThisPc) {
  CrearBDLocal(local_, 1, QStringLiteral("192.0.2.7"));
  const auto filas = Filas(Abrir(), QStringLiteral("SELECT * FROM conf_local"));
  ASSERT_EQ(filas.size(), 1);
  const QVariantMap f = filas[0];
  EXPECT_EQ(f["id"].toInt(), 1);
  EXPECT_EQ(f["impresion"].toInt(), 1);
  EXPECT_EQ(f["puerto"].toString(), QStringLiteral("WINDOWS2:"));
  EXPECT_EQ(f["ip_secundaria"].toString(), QStringLiteral("192.0.2.7"));
  EXPECT_EQ(f["version"].toInt(), 28006);
  EXPECT_EQ(f["tamletra"].toInt(), 8);
  EXPECT_EQ(f["codbarras"].toInt(), 1);
  EXPECT_EQ(f["bdlocal2"].toInt(), 0);
  EXPECT_EQ(f["grupo"].toString(), QString());
}

TEST_F(LocalDbTest, NoIsKeptInThePcStateFileEvenWithoutTheLocalDatabase) {
  // A plain file used as if it were a folder makes any path below it unwritable, which is the case
  // of a state file that cannot be kept.
  QFile archivo(dir_.filePath(QStringLiteral("no_es_carpeta")));
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  archivo.close();
  // Each case repeats the same three logins: a wrong code, a refusal, and a third attempt with
  // nothing queued.
  struct Caso {
    const char* que;
    QString estado;
    bool recordado;
  } casos[] = {
      {"writable state file", estado_, true},
      {"state file below a plain file", archivo.fileName() + QStringLiteral("/estado.ini"), false},
      {"no state file configured", QString(), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // A wrong code is no answer: nothing is created and the next login asks again.
    p_.Limpiar();
    p_.respuestas << Respuesta::Si;
    p_.entradas << QStringLiteral("12345");
    // 12345 is not an accepted code: the call returns NoCreada and nothing is stored as a refusal.
    EXPECT_EQ(PedirCredencialesLocales(p_, local_, QString(), c.estado), SolicitudBDLocal::NoCreada);
    EXPECT_EQ(p_.cajas.size(), 2);  // question and input box, nothing else

    p_.Limpiar();
    p_.respuestas << Respuesta::No;
    // Answering No is the refusal that is remembered in the state file when that file can be
    // written.
    EXPECT_EQ(PedirCredencialesLocales(p_, local_, QString(), c.estado), SolicitudBDLocal::NoCreada);
    EXPECT_EQ(p_.cajas.size(), 1);

    // Where the answer could not be kept the clerk is simply asked again.
    p_.Limpiar();
    // With a remembered refusal the call returns YaRehusada and shows no box; otherwise the
    // question is shown again and, with no answer queued, nothing is created.
    EXPECT_EQ(PedirCredencialesLocales(p_, local_, QString(), c.estado),
              c.recordado ? SolicitudBDLocal::YaRehusada : SolicitudBDLocal::NoCreada);
    EXPECT_EQ(p_.cajas.size(), c.recordado ? 0 : 1);
  }
  // None of the nine logins created the database.
  EXPECT_THROW(ConectarLocal(local_), ErrorBD);  // still no report database
}

TEST_F(LocalDbTest, CreatedUnderStrictOrLaxServerDefaultsAndRefusesWhatDoesNotFit) {
  // A strict set of modes, tried alongside the empty, lax mode.
  const QString mysql8 = QStringLiteral(
      "ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO,"
      "NO_ENGINE_SUBSTITUTION");
  for (const QString& modo : {mysql8, QString()}) {
    SCOPED_TRACE("server default: " + modo.toStdString());
    // Dropped first, since creation refuses an existing database and the previous round left one.
    BorrarBase(local_.database);
    {
      // Creation and the report connection both happen inside the scope, so their sessions start
      // under the chosen global mode. The scope ends before the inserts, so other programs get the
      // usual mode back as soon as possible.
      const ModoGlobal global(modo);
      ASSERT_NO_THROW(CrearBDLocal(local_, 1, QString()));
      ASSERT_NO_THROW(ConectarLocal(local_));
    }
    const QSqlDatabase db = DbLocal();
    // A report row may leave its dates at the tables' zero default.
    EjecutarSql(db, QStringLiteral("INSERT INTO rpt_diario (ch) VALUES (?)"), {QStringLiteral("CENTRO G1")});
    // 45 characters fill the usuario column exactly.
    EjecutarSql(db, QStringLiteral("INSERT INTO rpt_bitacora (usuario) VALUES (?)"), {QString(45, u'u')});
    // One character more than the column holds is an error, not a shortened copy.
    EXPECT_THROW(EjecutarSql(db, QStringLiteral("INSERT INTO rpt_bitacora (usuario) VALUES (?)"), {QString(46, u'u')}),
                 ErrorBD);
    // One row: the rejected insert stored nothing, not even a truncated copy.
    EXPECT_EQ(ValorUnico(db, QStringLiteral("SELECT COUNT(*) FROM rpt_bitacora")).toInt(), 1);
  }
}

// Every local report column filled from a central table must hold the widest value its source can
// give, so copies are never cut short or refused.
TEST_F(LocalDbTest, EveryCopiedColumnIsAtLeastAsWideAsItsCentralSource) {
  // A central database of its own, dropped at the end of the test.
  const DatosServidor central = CrearCentral(NombreUnico(QStringLiteral("vt")));
  CrearBDLocal(local_, 1, QString());
  struct Caso {
    const char *tabla, *columna, *origen, *columnaOrigen;
  } casos[] = {
      {"rpt_jugadas", "boleto", "ma_principal", "nu_boleto"},
      {"rpt_jugadas", "boleto", "ventas", "nu_boleto"},
      {"rpt_jugadas", "ch", "ma_principal", "taquilla"},
      {"rpt_jugadas", "ch", "ventas", "taquilla"},
      {"rpt_jugadas", "grupo", "ventas", "grupo"},
      {"rpt_jugadas", "juego", "juegos", "juego"},
      {"rpt_diario", "ch", "grupos", "ch"},
      {"rpt_diario", "chipico", "grupos", "ch"},
      {"rpt_diario", "juego", "juegos", "juego"},
      {"rpt_bitacora", "taquilla", "bitacora", "taquilla"},
      {"rpt_bitacora", "grupo", "bitacora", "grupo"},
      {"rpt_bitacora", "hora", "bitacora", "hora"},
      {"rpt_bitacora", "nu_boleto", "bitacora", "nu_boleto"},
      {"rpt_bitacora", "motivo", "bitacora", "motivo"},
      {"rpt_bitacora", "usuario", "bitacora", "usuario"},
      {"rpt_bitacora", "usuario", "usuarios", "usuario"},
      {"rpt_bitacora", "tipo_motivo", "bitacora", "tipo_motivo"},
      {"rpt_resultadostaqs", "taquilla", "ma_principal", "taquilla"},
      {"rpt_resultadostaqs", "taquilla", "ventas", "taquilla"},
      {"rpt_resultadostaqs", "ch", "grupos", "ch"},
      {"rpt_resultadostaqs", "juego", "juegos", "juego"},
      {"rpt_resultadoscarreras", "ch", "grupos", "ch"},
      {"rpt_resultadoscarreras", "juego", "juegos", "juego"},
      {"rpt_dividendos", "caballo", "carreras", "caballo"},
      {"rpt_dividendos", "ch", "grupos", "ch"},
      {"rpt_caballos_tf", "caballo", "carreras", "caballo"},
      {"rpt_caballos_tf", "ch", "grupos", "ch"},
  };
  // The most characters a column's value takes as text: its length for text, "-838:59:59"
  // (plus the fraction) for a time.
  auto ancho = [&](const QString& base, const char* tabla, const char* columna) {
    // information_schema is queried by schema name, so the same connection reads the central
    // database's columns as well as the local ones.
    const auto f = Filas(Abrir(),
                         QStringLiteral("SELECT DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, DATETIME_PRECISION "
                                        "FROM information_schema.COLUMNS "
                                        "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
                         {base, QString::fromLatin1(tabla), QString::fromLatin1(columna)});
    // A missing column is a failure, and its width of -1 also fails the comparisons below.
    if (f.size() != 1) {
      ADD_FAILURE() << "no column " << base.toStdString() << "." << tabla << "." << columna;
      return -1;
    }
    const QString tipo = f[0]["DATA_TYPE"].toString();
    // A time takes 10 characters for its extreme value, plus a dot and the fraction digits: with
    // precision 3 that is 10 + 1 + 3 = 14.
    if (tipo == QStringLiteral("time")) {
      const int fraccion = f[0]["DATETIME_PRECISION"].toInt();
      return 10 + (fraccion > 0 ? fraccion + 1 : 0);
    }
    // A type with neither a character length nor time handling gives -1, so as a source it fails
    // the positive check.
    return f[0]["CHARACTER_MAXIMUM_LENGTH"].isNull() ? -1 : f[0]["CHARACTER_MAXIMUM_LENGTH"].toInt();
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tabla) + "." + c.columna + " <- " + c.origen + "." + c.columnaOrigen);
    const int local = ancho(local_.database, c.tabla, c.columna);
    const int origen = ancho(central.database, c.origen, c.columnaOrigen);
    // A source needs a known width for the comparison to mean anything.
    EXPECT_GT(origen, 0);
    EXPECT_GE(local, origen);
  }
  BorrarBase(central.database);
}

TEST_F(LocalDbTest, DeleteCommandRecreatesTheFirstVariantEmpty) {
  // Starts from variant 2 with one row, so both the emptying and the switch back to variant 1 can
  // be seen.
  CrearBDLocal(local_, 2, QString());
  EjecutarSql(Abrir(), QStringLiteral("INSERT INTO rpt_diario (ch, venta) VALUES ('X', 5)"));

  // Answering No leaves the database and its row untouched.
  p_.respuestas << Respuesta::No;
  ComandoBorrarBDLocal(p_, local_, QString());
  EXPECT_EQ(ValorUnico(Abrir(), QStringLiteral("SELECT COUNT(*) FROM rpt_diario")).toInt(), 1);

  p_.Limpiar();
  // Once confirmed, there are exactly two boxes, the question and the success notice, followed by
  // an empty variant-1 database with the connection open.
  p_.respuestas << Respuesta::Si;
  ComandoBorrarBDLocal(p_, local_, QString());
  ASSERT_EQ(p_.cajas.size(), 2);
  EXPECT_EQ(p_.cajas[0].texto, QStringLiteral(" ¿Esta usted seguro de querer borrar la bd local?"));
  EXPECT_EQ(p_.cajas[0].titulo, QStringLiteral("confirmar"));
  EXPECT_EQ(p_.cajas[1].texto, QStringLiteral("Se ha borrado con exito la bd local"));
  EXPECT_EQ(p_.cajas[1].titulo, QStringLiteral("Administración del Sistema"));
  EXPECT_EQ(ValorUnico(Abrir(), QStringLiteral("SELECT COUNT(*) FROM rpt_diario")).toInt(), 0);
  EXPECT_EQ(Columnas(QStringLiteral("rpt_jugadas")).value(QStringLiteral("puesto")), QStringLiteral("varchar(15)|''|NO"));
  EXPECT_TRUE(DbLocal().isOpen());

  // A PC without the database gets it from the same command: nothing to drop is no failure.
  BorrarBase(local_.database);
  QSqlDatabase::database(QStringLiteral("lectura"), false).close();
  p_.Limpiar();
  p_.respuestas << Respuesta::Si;
  ComandoBorrarBDLocal(p_, local_, QString());
  // On failure, the streamed text lists every box so an unexpected error message is visible.
  ASSERT_EQ(p_.cajas.size(), 2) << p_.Textos().join(u'|').toStdString();
  EXPECT_EQ(p_.cajas[1].icono, Icono::Informacion);
  // The rebuilt database has its settings row again.
  EXPECT_EQ(ValorUnico(Abrir(), QStringLiteral("SELECT COUNT(*) FROM conf_local")).toInt(), 1);
  EXPECT_TRUE(DbLocal().isOpen());
}
