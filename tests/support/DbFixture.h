#pragma once
// A fresh central database for each test on the private server that scripts/test starts,
// plus small builders for the rows tests need.
#include <QSqlDatabase>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "core/InstallSettings.h"

namespace velmora::test {

// The private test server (from the VELMORA_TEST_DB_* variables), with a database name.
DatosServidor ServidorPrueba(const QString& database = QString());

// A database name unique to this process and call.
QString NombreUnico(const QString& prefijo);

// Creates a database from db/central.sql (the administration system's tables) and brings it
// up to the terminal's schema as `velmora db upgrade` does, unless `actualizar` is false.
DatosServidor CrearCentral(const QString& nombre, bool actualizar = true);
void BorrarBase(const QString& nombre);

// Inserts one row with bound values; returns the new auto-increment id if any.
QVariant Insertar(const QSqlDatabase& db, const QString& tabla, const QVariantMap& valores);
// Reads the rows of a statement as maps.
QList<QVariantMap> Filas(const QSqlDatabase& db, const QString& sql, const QVariantList& valores = {});

class CentralTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  QSqlDatabase Db() const;
  const DatosServidor& Central() const { return central_; }

  // Row builders with sensible defaults; `extra` overrides or adds columns.
  void ConfiguracionDia(const QDate& fecha, int carrera, const QVariantMap& extra = {});
  void Grupo(const QString& grupo, const QVariantMap& extra = {});
  // The password is stored enciphered, as the administration system does.
  void Usuario(const QString& usuario, const QString& clave, const QString& nivel, const QString& grupo,
               const QVariantMap& extra = {});
  // Horses 1..n of a race, named "CABALLO n", with values in both currencies.
  void Carrera(const QDate& fecha, int carrera, int caballos, const QVariantMap& extra = {});
  void Monedas(const QStringList& nombres = {QStringLiteral("BS"), QStringLiteral("$")});

  DatosServidor central_;
  QString conexion_;
  // False: the database is left as a house's administration system has it, before the
  // terminal's upgrade.
  bool actualizarEsquema_ = true;
};

}  // namespace velmora::test
