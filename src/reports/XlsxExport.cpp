/*
 * Turns a report document into a one-sheet Excel workbook and writes it to a destination path.
 * XlsxDeReporte lays out the page header texts, a caption row that repeats on each printed page,
 * and then every report line. Formatos hands out cell styles so that each distinct style is
 * created only once per workbook. The library writes to a temporary file, whose bytes are read
 * back and returned. ExportarXlsx checks the destination, writes those bytes through
 * EscribirArchivoEntero, and turns any ErrorArchivo into its reason.
 */
#include "reports/XlsxExport.h"

#include <xlsxwriter.h>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>

#include "core/ArchivoSeguro.h"
#include "reports/ReportDocument.h"

namespace velmora {
namespace {

// Izquierda breaks out of the switch, so left alignment is both its answer and the fallback for
// any other value.
uint8_t AlineacionXlsx(Alineacion a) {
  switch (a) {
    case Alineacion::Centro:
      return LXW_ALIGN_CENTER;
    case Alineacion::Derecha:
      return LXW_ALIGN_RIGHT;
    case Alineacion::Izquierda:
      break;
  }
  return LXW_ALIGN_LEFT;
}

// The formats of a workbook, made once per kind of cell: libxlsxwriter keeps every format
// until the workbook closes.
class Formatos {
 public:
  explicit Formatos(lxw_workbook* libro) : libro_(libro) {}

  // The key joins number format, alignment, line kind and whether the cell is a number. A
  // right-aligned detail number and that column's total therefore get two formats, while repeated
  // cells share one. Subtotals get bold text with a thin top border, and totals get a double one.
  lxw_format* De(const ColumnaReporte& c, TipoLinea tipo, bool numero) {
    const QString clave =
        QStringLiteral("%1|%2|%3|%4").arg(c.formato).arg(int(c.alineacion)).arg(int(tipo)).arg(numero);
    auto it = hechos_.find(clave);
    if (it != hechos_.end()) return *it;
    lxw_format* f = workbook_add_format(libro_);
    format_set_align(f, AlineacionXlsx(c.alineacion));
    if (numero) format_set_num_format(f, c.formato.toUtf8().constData());
    if (tipo == TipoLinea::Subtotal || tipo == TipoLinea::Total) {
      format_set_bold(f);
      format_set_top(f, tipo == TipoLinea::Total ? LXW_BORDER_DOUBLE : LXW_BORDER_THIN);
    }
    hechos_.insert(clave, f);
    return f;
  }

  // Lookup is by the caller's key alone: a later call with the same key returns the first format
  // and ignores its other arguments. That is why each caption key carries its alignment. A fondo
  // of 0 sets no background.
  lxw_format* Simple(const QString& clave, bool negrita, double puntos = 0, uint8_t alineacion = LXW_ALIGN_LEFT,
                     lxw_color_t fondo = 0) {
    auto it = hechos_.find(clave);
    if (it != hechos_.end()) return *it;
    lxw_format* f = workbook_add_format(libro_);
    if (negrita) format_set_bold(f);
    if (puntos > 0) format_set_font_size(f, puntos);
    format_set_align(f, alineacion);
    if (fondo) format_set_bg_color(f, fondo);
    hechos_.insert(clave, f);
    return f;
  }

 private:
  lxw_workbook* libro_;
  QMap<QString, lxw_format*> hechos_;
};

}  // namespace

QByteArray XlsxDeReporte(const DocumentoReporte& doc, const QString& ruta) {
  // The library writes only to a named file: it is made in a private folder and read back, so
  // that the destination is written in one piece like every other file.
  const QTemporaryDir carpeta;
  if (!carpeta.isValid()) throw ErrorArchivo(ruta, QStringLiteral("no se pudo crear una carpeta temporal"));
  const QString temporal = carpeta.filePath(QStringLiteral("libro.xlsx"));
  const QByteArray archivo = QFile::encodeName(temporal);
  lxw_workbook* libro = workbook_new(archivo.constData());
  if (!libro) throw ErrorArchivo(ruta, QStringLiteral("no se pudo crear el libro"));
  lxw_worksheet* hoja = workbook_add_worksheet(libro, "Reporte");
  Formatos formatos(libro);
  auto texto = [&](lxw_row_t fila, lxw_col_t col, const QString& t, lxw_format* f) {
    worksheet_write_string(hoja, fila, col, t.toUtf8().constData(), f);
  };

  const int columnas = doc.columnas.size();
  lxw_row_t fila = 0;
  // House and title are always written; subtitle, period, currency and print line only when
  // non-empty. One blank row then precedes the captions.
  texto(fila++, 0, doc.casa, formatos.Simple(QStringLiteral("casa"), true, 12));
  texto(fila++, 0, doc.titulo, formatos.Simple(QStringLiteral("titulo"), true, 14));
  if (!doc.subtitulo.isEmpty()) texto(fila++, 0, doc.subtitulo, formatos.Simple(QStringLiteral("normal"), false));
  for (const QString* t : {&doc.periodo, &doc.moneda, &doc.impreso})
    if (!t->isEmpty()) texto(fila++, 0, *t, formatos.Simple(QStringLiteral("normal"), false));
  ++fila;
  const lxw_row_t cabecera = fila;
  // Widths are shares of the summed template widths. For widths 1, 2 and 1 the sum is 4, giving
  // 27.5, 55 and 27.5 characters; no column goes below 6.
  double pesos = 0;
  for (const ColumnaReporte& k : doc.columnas) pesos += k.ancho;
  for (int c = 0; c < columnas; ++c) {
    const ColumnaReporte& col = doc.columnas[c];
    const uint8_t a = AlineacionXlsx(col.alineacion);
    texto(fila, c, col.titulo, formatos.Simple(QStringLiteral("cabecera%1").arg(a), true, 0, a, 0xDDE4EE));
    // The template's share of the line, as characters of a sheet about 110 characters wide.
    worksheet_set_column(hoja, c, c, std::max(6.0, 110.0 * col.ancho / pesos), nullptr);
  }
  ++fila;
  worksheet_repeat_rows(hoja, cabecera, cabecera);
  if (doc.horizontal) worksheet_set_landscape(hoja);

  for (const LineaReporte& l : doc.lineas) {
    switch (l.tipo) {
      case TipoLinea::Grupo:
        texto(fila, 0, l.rotulo, formatos.Simple(QStringLiteral("grupo"), true, 0, LXW_ALIGN_LEFT, 0xDDE4EE));
        break;
      case TipoLinea::SinRegistros:
        texto(fila, 0, l.rotulo, formatos.Simple(QStringLiteral("normal"), false));
        break;
      case TipoLinea::Detalle:
      case TipoLinea::Subtotal:
      case TipoLinea::Total: {
        int primera = 0;
        if (l.tipo != TipoLinea::Detalle) {
          while (primera < l.celdas.size() && l.celdas[primera].texto.isEmpty()) ++primera;
          texto(fila, 0, l.rotulo, formatos.Simple(QStringLiteral("rotulo"), true));
          if (primera == 0) primera = 1;  // the caption keeps its cell
        }
        // Cells beyond the column count are dropped. Empty text on a detail line is skipped, but
        // on subtotal and total lines it is written so that the cell still shows the bold top
        // border.
        for (int c = primera; c < l.celdas.size() && c < columnas; ++c) {
          const CeldaReporte& celda = l.celdas[c];
          lxw_format* f = formatos.De(doc.columnas[c], l.tipo, celda.numero.has_value());
          if (celda.numero)
            worksheet_write_number(hoja, fila, c, *celda.numero, f);
          else if (!celda.texto.isEmpty() || l.tipo != TipoLinea::Detalle)
            texto(fila, c, celda.texto, f);
        }
        break;
      }
    }
    ++fila;
  }
  // Closing writes the file. A read back shorter than the file's size counts as a failure rather
  // than returning a partial workbook.
  const lxw_error e = workbook_close(libro);
  if (e != LXW_NO_ERROR) throw ErrorArchivo(ruta, QString::fromUtf8(lxw_strerror(e)));
  QFile hecho(temporal);
  if (!hecho.open(QIODevice::ReadOnly)) throw ErrorArchivo(ruta, hecho.errorString());
  const QByteArray bytes = hecho.readAll();
  if (bytes.size() != hecho.size()) throw ErrorArchivo(ruta, QStringLiteral("no se pudo leer el libro hecho"));
  return bytes;
}

std::optional<QString> ExportarXlsx(const DocumentoReporte& doc, const QString& ruta) {
  try {
    // The destination is checked before any workbook is built, so a bad path fails without the
    // temporary work.
    ComprobarDestino(ruta);
    EscribirArchivoEntero(ruta, XlsxDeReporte(doc, ruta));
  } catch (const ErrorArchivo& e) {
    return e.Causa();
  }
  return std::nullopt;
}

}  // namespace velmora
