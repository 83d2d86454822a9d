/*
 * Parses a report template from JSON text into a PlantillaReporte and rejects anything malformed
 * with an ErrorPlantilla whose message names the file. LeerPlantilla reads the file and hands its
 * bytes to LeerPlantillaDeTexto, which checks the format tag, builds each layout through
 * LeerDiseno and each column through LeerColumna, then reads the typed parameters. Every table and
 * column name a template gives must pass NombreSqlValido before it is kept. FijarParametrosVisor
 * runs separately, after loading, to overwrite two named parameters.
 */
#include "reports/ReportTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace velmora {
namespace {

// Only the file name, not the whole path, goes into the message; it never returns, so callers can
// use it as the last statement of a value-returning branch.
[[noreturn]] void Fallo(const QString& ruta, const QString& que) {
  throw ErrorPlantilla(QStringLiteral("Plantilla de reporte %1: %2").arg(QFileInfo(ruta).fileName(), que));
}

// A missing key or a non-string value reads as empty. Empty is let through only when requerido is
// false; otherwise it fails the name check like any malformed name.
QString Nombre(const QJsonObject& o, const char* clave, const QString& ruta, bool requerido = true) {
  const QString v = o.value(QLatin1String(clave)).toString();
  if (v.isEmpty() && !requerido) return v;
  if (!NombreSqlValido(v))
    Fallo(ruta, QStringLiteral("\"%1\" no es un nombre de columna válido: \"%2\"").arg(QLatin1String(clave), v));
  return v;
}

Alineacion LeerAlineacion(const QString& t, const QString& ruta) {
  if (t.isEmpty() || t == QStringLiteral("izquierda")) return Alineacion::Izquierda;
  if (t == QStringLiteral("centro")) return Alineacion::Centro;
  if (t == QStringLiteral("derecha")) return Alineacion::Derecha;
  Fallo(ruta, QStringLiteral("alineación desconocida \"%1\"").arg(t));
}

TotalColumna LeerTotal(const QString& t, const QString& ruta) {
  if (t.isEmpty()) return TotalColumna::Ninguno;
  if (t == QStringLiteral("suma")) return TotalColumna::Suma;
  if (t == QStringLiteral("cuenta")) return TotalColumna::Cuenta;
  Fallo(ruta, QStringLiteral("total desconocido \"%1\"").arg(t));
}

bool FormatoValido(const QString& f) {
  // The pattern must end in a 0, optionally followed by a point and at least one 0: "#,##0.00"
  // matches ("#,##", then "0", then ".00"), while "#,##" and "0." do not.
  static const QRegularExpression numero(QStringLiteral("^[#0,]*0(\\.0+)?$"));
  return f == QStringLiteral("texto") || f == QStringLiteral("fecha") || numero.match(f).hasMatch();
}

ColumnaReporte LeerColumna(const QJsonObject& o, const QString& ruta) {
  ColumnaReporte c;
  c.campo = Nombre(o, "campo", ruta);
  c.titulo = o.value(QStringLiteral("titulo")).toString();
  // A missing or non-numeric "ancho" falls back to 10; zero or a negative value fails the check
  // below.
  c.ancho = o.value(QStringLiteral("ancho")).toDouble(10);
  if (!(c.ancho > 0)) Fallo(ruta, QStringLiteral("la columna %1 necesita un ancho mayor que 0").arg(c.campo));
  c.formato = o.value(QStringLiteral("formato")).toString(QStringLiteral("texto"));
  if (!FormatoValido(c.formato)) Fallo(ruta, QStringLiteral("formato desconocido \"%1\"").arg(c.formato));
  // Numbers read best right-aligned; a column says otherwise when it wants to.
  const QString alineacion = o.value(QStringLiteral("alineacion")).toString();
  // Right alignment is the default only when no alignment is given, the format is numeric and
  // there is no "valores" map. A column with "#,##0.00" and no "alineacion" gets Derecha; the same
  // column with a "valores" map shows text and gets Izquierda.
  c.alineacion = alineacion.isEmpty() && c.EsNumero() && o.value(QStringLiteral("valores")).isUndefined()
                     ? Alineacion::Derecha
                     : LeerAlineacion(alineacion, ruta);
  const QJsonObject valores = o.value(QStringLiteral("valores")).toObject();
  for (auto it = valores.begin(); it != valores.end(); ++it) c.valores.insert(it.key(), it.value().toString());
  c.total = LeerTotal(o.value(QStringLiteral("total")).toString(), ruta);
  c.completo = o.value(QStringLiteral("completo")).toBool(false);
  // Checked after both the format and the total are read: "cuenta" is allowed on any format, but
  // "suma" needs a numeric one.
  if (c.total == TotalColumna::Suma && !c.EsNumero())
    Fallo(ruta, QStringLiteral("la columna %1 suma, pero su formato no es numérico").arg(c.campo));
  return c;
}

DisenoReporte LeerDiseno(const QJsonObject& o, const QString& ruta) {
  DisenoReporte d;
  d.tabla = o.value(QStringLiteral("tabla")).toString();
  // Only the local report tables: a template is a file anyone can edit.
  if (!d.tabla.startsWith(QStringLiteral("rpt_")) || !NombreSqlValido(d.tabla))
    Fallo(ruta, QStringLiteral("\"%1\" no es una tabla de reportes").arg(d.tabla));
  d.titulo = o.value(QStringLiteral("titulo")).toString();
  d.subtitulo = o.value(QStringLiteral("subtitulo")).toString();
  const QString orientacion = o.value(QStringLiteral("orientacion")).toString(QStringLiteral("vertical"));
  if (orientacion != QStringLiteral("vertical") && orientacion != QStringLiteral("horizontal"))
    Fallo(ruta, QStringLiteral("orientación desconocida \"%1\"").arg(orientacion));
  d.horizontal = orientacion == QStringLiteral("horizontal");
  // A missing "periodo" reads as an empty object, so all three names come out empty, which is
  // allowed here.
  const QJsonObject periodo = o.value(QStringLiteral("periodo")).toObject();
  d.periodo.dia = Nombre(periodo, "dia", ruta, false);
  d.periodo.desde = Nombre(periodo, "desde", ruta, false);
  d.periodo.hasta = Nombre(periodo, "hasta", ruta, false);
  for (const QJsonValue& v : o.value(QStringLiteral("orden")).toArray()) {
    const QJsonObject e = v.toObject();
    d.orden << OrdenReporte{Nombre(e, "campo", ruta), e.value(QStringLiteral("descendente")).toBool()};
  }
  // A group exists only when the key is present; its caption defaults to "{valor}" and subtotals
  // default to on.
  if (o.contains(QStringLiteral("grupo"))) {
    const QJsonObject g = o.value(QStringLiteral("grupo")).toObject();
    d.grupo =
        GrupoReporte{Nombre(g, "campo", ruta), g.value(QStringLiteral("titulo")).toString(QStringLiteral("{valor}")),
                     g.value(QStringLiteral("subtotales")).toBool(true)};
  }
  for (const QJsonValue& v : o.value(QStringLiteral("columnas")).toArray())
    d.columnas << LeerColumna(v.toObject(), ruta);
  // Both a missing "columnas" array and an empty one end here.
  if (d.columnas.isEmpty()) Fallo(ruta, QStringLiteral("el diseño de %1 no tiene columnas").arg(d.tabla));
  d.totales = o.value(QStringLiteral("totales")).toBool(true);
  d.registros = o.value(QStringLiteral("registros")).toString();
  return d;
}

}  // namespace

// Any format other than "texto" or "fecha" counts as numeric; this relies on FormatoValido having
// already rejected every other text.
bool ColumnaReporte::EsNumero() const {
  return formato != QStringLiteral("texto") && formato != QStringLiteral("fecha");
}

bool NombreSqlValido(const QString& nombre) {
  // One to 64 characters, starting with a letter or '_': "rpt_diario" passes, while "1tabla" and
  // "a-b" fail.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
  return re.match(nombre).hasMatch();
}

// Any other kind, known or not, yields the empty name.
QString ArchivoPlantilla(int tipo) {
  switch (tipo) {
    case kReporteBitacoraTickets:
      return QStringLiteral("bitacora_tickets.json");
    case kReporteResultadosTaq:
      return QStringLiteral("resultados_taq.json");
    case kReporteResultadosCarreras:
      return QStringLiteral("resultados_carreras.json");
    case kReporteDiario:
      return QStringLiteral("diario.json");
    case kReporteCuadreCaja:
      return QStringLiteral("cuadre_caja.json");
    default:
      return QString();
  }
}

// The pointer refers into disenos and stays valid only while this object lives and that list is
// not changed. When two layouts name the same table, the first one wins.
const DisenoReporte* PlantillaReporte::Para(const QString& tabla) const {
  if (disenos.isEmpty()) return nullptr;
  if (tabla.isEmpty()) return &disenos.first();
  for (const DisenoReporte& d : disenos)
    if (d.tabla == tabla) return &d;
  return nullptr;
}

PlantillaReporte LeerPlantilla(const QString& ruta) {
  QFile f(ruta);
  // A missing file gets the second flag so callers can tell it apart from a broken one; unlike
  // Fallo, this message carries the whole path.
  if (!f.exists()) throw ErrorPlantilla(QStringLiteral("No existe el archivo %1").arg(ruta), true);
  if (!f.open(QIODevice::ReadOnly)) Fallo(ruta, f.errorString());
  return LeerPlantillaDeTexto(f.readAll(), ruta);
}

PlantillaReporte LeerPlantillaDeTexto(const QByteArray& json, const QString& ruta) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError)
    Fallo(ruta, QStringLiteral("%1 (posición %2)").arg(error.errorString()).arg(error.offset));
  // A root that is not an object, such as an array, reads as an empty object and so fails the
  // format check below.
  const QJsonObject raiz = doc.object();
  if (raiz.value(QStringLiteral("formato")).toString() != QStringLiteral("velmora-reporte/1"))
    Fallo(ruta, QStringLiteral("no es una plantilla \"velmora-reporte/1\""));
  PlantillaReporte p;
  p.ruta = ruta;
  for (const QJsonValue& v : raiz.value(QStringLiteral("reportes")).toArray())
    p.disenos << LeerDiseno(v.toObject(), ruta);
  if (p.disenos.isEmpty()) Fallo(ruta, QStringLiteral("no describe ningún reporte"));
  for (const QJsonValue& v : raiz.value(QStringLiteral("parametros")).toArray()) {
    const QJsonObject o = v.toObject();
    const QString nombre = o.value(QStringLiteral("nombre")).toString();
    if (nombre.isEmpty()) Fallo(ruta, QStringLiteral("un parámetro no tiene nombre"));
    // The type defaults to "texto"; for "entero" a missing or non-numeric value becomes 0.
    // Parameters with duplicate names are all kept, in file order.
    const QString tipo = o.value(QStringLiteral("tipo")).toString(QStringLiteral("texto"));
    QVariant valor;
    if (tipo == QStringLiteral("entero"))
      valor = o.value(QStringLiteral("valor")).toInt();
    else if (tipo == QStringLiteral("texto"))
      valor = o.value(QStringLiteral("valor")).toString();
    else
      Fallo(ruta, QStringLiteral("tipo de parámetro desconocido \"%1\"").arg(tipo));
    p.parametros << ParametroReporte{nombre, valor};
  }
  return p;
}

// Both names are checked on every parameter; a parameter the template does not declare is not
// created.
void FijarParametrosVisor(PlantillaReporte& p) {
  for (ParametroReporte& par : p.parametros) {
    if (par.nombre == QStringLiteral("Parametro1")) par.valor = QString();
    if (par.nombre == QStringLiteral("Parametro2")) par.valor = 0;
  }
}

}  // namespace velmora
