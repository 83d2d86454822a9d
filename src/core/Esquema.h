#pragma once
// What the terminal adds to the administration system's central database, as an ordered list
// of versioned steps, and the check of what a database lacks. The administration system's
// own tables (db/central.sql) are never altered but by additions: tables of the terminal's
// own, columns and indexes. Each step applied is recorded in the terminal's own version table.
//
// A later step is appended to the list in Esquema.cpp with the next version number; a step
// already recorded on a database is never run again, but the pieces of every step are checked
// (and made again by the upgrade) wherever they went missing.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

struct PiezaEsquema {
  enum class Tipo {
    Tabla,       // a table: `sql` creates it (CREATE TABLE IF NOT EXISTS ...)
    Columna,     // a column of `tabla`: `sql` is its definition ("TINYINT NOT NULL DEFAULT 1 AFTER x")
    Indice,      // an index of `tabla` led by `columnas`: any index of the house led by them will do
    Disparador,  // a trigger on `tabla`: `sql` creates it
    Rutina,      // a stored procedure or function: `sql` creates it
    Sentencia,   // a statement run once, when its step is applied (fills a new table, ...)
  };
  Tipo tipo = Tipo::Tabla;
  QString tabla;
  QString nombre;
  QStringList columnas;
  // Empty for what the administration system must already have: checked, never made.
  QString sql;
};

struct PasoEsquema {
  int version = 0;
  QString descripcion;
  QList<PiezaEsquema> piezas;
};

// The terminal's table that records the steps applied to a database.
inline const QString kTablaVersion = QStringLiteral("velmora_version");

// Every step, in order of version.
const QList<PasoEsquema>& PasosEsquema();
// The version the terminal needs: the last step's.
int VersionEsquema();

// What the database of `db` lacks, one line each in plain Spanish; empty when it is current.
// Throws ErrorBD when the server cannot be read.
QStringList FaltasEsquema(const QSqlDatabase& db);

// Brings the database of `db` to VersionEsquema(): makes each missing piece, runs the steps
// not yet recorded and records them. Every line of what it does goes to `avance`. A database
// that lacks a table of the administration system is refused untouched. Throws ErrorBD.
void ActualizarEsquema(const QSqlDatabase& db, const std::function<void(const QString&)>& avance = {});

// The text that tells the clerk at login that the central database is not ready.
QString TextoEsquemaIncompleto(const QStringList& faltas);

}  // namespace velmora
