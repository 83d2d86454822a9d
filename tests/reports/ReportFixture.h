/*
 * Gives each test its own uniquely named local report database, a shared AppState over it, a fixed
 * clock, a scripted prompter that records message boxes, and a temporary directory for exported
 * files. SetUp must finish, creating and then connecting the database, before any helper runs. The
 * helpers read and write that database through DbLocal(). TearDown undoes SetUp's work in reverse
 * order.
 */
#pragma once
// A local report database of its own and the shared state the viewer reads: the repository's
// templates, the house name, scripted boxes. No central database is needed.
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <memory>

#include "DbFixture.h"
#include "ScriptedPrompter.h"
#include "core/LocalDb.h"
#include "core/Sql.h"
#include "reports/RPT_Jugadas.h"
#include "reports/ReportPreparation.h"
#include "session/AppState.h"

namespace velmora::test {

class LocalReportTest : public ::testing::Test {
 public:
  // The central server is given a name and is never created or connected. The AppState exists
  // before the database does and takes the house name afterwards. If creating or connecting
  // throws, the ASSERT ends the test here.
  void SetUp() override {
    Instalacion inst;
    inst.central = ServidorPrueba(QStringLiteral("sin_central"));
    inst.local = ServidorPrueba(NombreUnico(QStringLiteral("bdl")));
    inst.carpetaPlantillas = QStringLiteral(VELMORA_SOURCE_DIR "/Reportes");
    estado = std::make_unique<AppState>(inst, prompter, reloj);
    estado->sesion.ch = QStringLiteral("HIPODROMO LA RINCONADA");
    ASSERT_NO_THROW(CrearBDLocal(inst.local, 1, QString()));
    ASSERT_NO_THROW(ConectarLocal(inst.local));
  }
  // Any viewer still open is deleted before the connection closes. The database is dropped only
  // after that, by the name kept in the installation.
  void TearDown() override {
    delete RPT_Jugadas::Abierto();
    CerrarConexion(kConexionLocal);
    BorrarBase(estado->instalacion.local.database);
  }

  // Llenar replaces the whole table in one call: the old rows go, the given rows come in.
  // ReportPreparationTest shows that on failure it throws ErrorBD and leaves the previous rows as
  // they were.
  void Llenar(const QString& tabla, const QStringList& columnas, const QList<QVariantList>& filas) {
    ReemplazarFilas(DbLocal(), {tabla, columnas, filas});
  }
  int Cuantas(const QString& tabla) {
    return ValorUnico(DbLocal(), QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(tabla)).toInt();
  }
  QString Archivo(const QString& nombre) const { return dir.filePath(nombre); }

  // Records each message box instead of showing it, so tests can compare the text, title and icon.
  ScriptedPrompter prompter;
  // A fixed time keeps the "IMPRESO" stamp and the default dates the same on every run.
  RelojFijo reloj{QDateTime(QDate(2026, 3, 14), QTime(18, 0))};
  std::unique_ptr<AppState> estado;
  // Exports are written here; QTemporaryDir removes the folder when the fixture is destroyed.
  QTemporaryDir dir;
};

}  // namespace velmora::test
