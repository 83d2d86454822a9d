#pragma once
// The report templates: one small JSON file per report kind in the installation's templates
// folder, saying which local report table a report reads and how it is laid out (titles, the
// columns with caption, width, alignment and number format, an optional grouping with
// subtotals, grand totals, and named parameters). Reportes/LEEME.md describes the format.
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace velmora {

// tipo_reporte: the kind a preparing window sets before it shows the viewer.
enum TipoReporte : int {
  kReporteBitacoraTickets = 2,     // ticket search (rpt_jugadas) and voided tickets (rpt_bitacora)
  kReporteResultadosTaq = 3,       // rpt_resultadostaqs
  kReporteResultadosCarreras = 4,  // rpt_resultadoscarreras
  kReporteDiario = 5,              // rpt_diario
  kReporteCuadreCaja = 6,          // the console's cash balance, made from its rows (rpt_cuadrecaja)
};

// The template file of a kind ("bitacora_tickets.json"); empty for a kind without one.
QString ArchivoPlantilla(int tipo);

class ErrorPlantilla : public std::runtime_error {
 public:
  explicit ErrorPlantilla(const QString& texto, bool noEncontrada = false)
      : std::runtime_error(texto.toStdString()), texto_(texto), noEncontrada_(noEncontrada) {}
  const QString& Texto() const { return texto_; }
  // The file is not there (as opposed to unreadable or malformed).
  bool NoEncontrada() const { return noEncontrada_; }

 private:
  QString texto_;
  bool noEncontrada_;
};

enum class Alineacion { Izquierda, Centro, Derecha };
enum class TotalColumna { Ninguno, Suma, Cuenta };

struct ColumnaReporte {
  QString campo;      // column of the local table
  QString titulo;     // caption
  double ancho = 10;  // share of the line: the columns always fill the page width together
  Alineacion alineacion = Alineacion::Izquierda;
  // "texto", "fecha" (shown DD-MM-YYYY), or a number pattern: "0", "#,##0", "#,##0.00" ...
  QString formato = QStringLiteral("texto");
  QMap<QString, QString> valores;  // a stored value -> the text shown for it
  TotalColumna total = TotalColumna::Ninguno;
  // The text is shown whole, on as many lines as it needs, rather than cut at the column's edge.
  bool completo = false;

  bool EsNumero() const;
};

struct OrdenReporte {
  QString campo;
  bool descendente = false;
};

struct GrupoReporte {
  QString campo;
  QString titulo;  // "{valor}" stands for the group's value
  bool subtotales = true;
};

// Where the header's day or date range comes from: columns of the table's first row.
struct PeriodoReporte {
  QString dia, desde, hasta;
};

struct DisenoReporte {
  QString tabla;              // the local report table it reads
  QString titulo, subtitulo;  // "{name}" stands for a parameter or a column of the first row
  bool horizontal = false;
  PeriodoReporte periodo;
  QList<OrdenReporte> orden;
  std::optional<GrupoReporte> grupo;
  QList<ColumnaReporte> columnas;
  bool totales = true;
  // The noun that counts the rows in the subtotal and total captions ("tickets"); empty: no count.
  QString registros;
};

struct ParametroReporte {
  QString nombre;
  QVariant valor;
};

struct PlantillaReporte {
  QString ruta;
  QList<DisenoReporte> disenos;
  QList<ParametroReporte> parametros;

  // The layout of a table; the first layout when tabla is empty; nullptr when there is none.
  const DisenoReporte* Para(const QString& tabla) const;
};

// Reads and checks a template file. Throws ErrorPlantilla (NoEncontrada() for a missing file).
PlantillaReporte LeerPlantilla(const QString& ruta);
PlantillaReporte LeerPlantillaDeTexto(const QByteArray& json, const QString& ruta);

// What the viewer gives every report: "Parametro1" the empty text, "Parametro2" the integer 0.
// Parameters of other names keep the template's values; undeclared ones are not added.
void FijarParametrosVisor(PlantillaReporte& p);

// A plain SQL name (letters, digits, '_'); templates name tables and columns only through it.
bool NombreSqlValido(const QString& nombre);

}  // namespace velmora
