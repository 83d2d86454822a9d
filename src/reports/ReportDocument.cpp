/*
 * Turns a report layout and its rows into a list of lines, then draws that list page by page.
 * LeerFilasReporte reads the local table sorted for the layout, or DocumentoDeFilas takes rows
 * built in memory. ArmarDocumento walks the rows once and emits group headings, detail rows,
 * subtotals and the grand total, while Acumulado sums the columns. PaginadoReporte splits rows
 * whose columns must show whole into continuation lines, fixes each page's first line and draws a
 * page on request. Imprimir drives it over a paged device, and PdfDeReporte and EscribirPdf build
 * on Imprimir to produce a PDF.
 */
#include "reports/ReportDocument.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

#include "core/ArchivoSeguro.h"
#include "core/Codes.h"
#include "core/Formats.h"
#include "core/Sql.h"

namespace velmora {
namespace {

QString Identificador(const QString& nombre) {
  return u'`' + nombre + u'`';
}

// "2026-03-14" and dates read from DATE columns are shown "14-03-2026"; other texts
// (already "DD-MM-YYYY", or anything else) as they are.
QString TextoFecha(const QVariant& v) {
  // Only a text of the exact shape YYYY-MM-DD that is also a real day is turned; a text of that
  // shape naming no real day, such as month 13, fails isValid and comes back unchanged.
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
  const QString t = v.toString();
  static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  if (iso.match(t).hasMatch()) {
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) return d.toString(QStringLiteral("dd-MM-yyyy"));
  }
  return t;
}

bool EsTipoNumerico(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
      return true;
    default:
      return false;
  }
}

// Parses through text so that strings and numbers alike are read: " 12.5 " gives 12.5, while NULL,
// a non-number such as "abc", or an infinite or NaN result give nullopt.
std::optional<double> Numero(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  bool ok = false;
  const double x = v.toString().trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(x)) return std::nullopt;
  return x;
}

// The text a stored value is known by in a column's value list: numbers without a trailing
// ".0", so that an estatus read as 1.0 finds "1".
QString Clave(const QVariant& v) {
  if (EsTipoNumerico(v)) return TextoNumero(v.toDouble());
  return v.toString();
}

// A value in a placeholder: dates as the report shows them, numbers plain.
QString TextoLibre(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return TextoFecha(v);
  if (EsTipoNumerico(v)) return TextoNumero(v.toDouble());
  return v.toString();
}

// The pattern's digits after its point set the decimals: "#,##0.00" has its point at index 5 of 8
// characters, so 8 - 5 - 1 = 2, and a pattern without a point rounds to whole numbers. A comma
// anywhere in the pattern keeps the group separator.
QString ConPatron(double x, const QString& patron) {
  const int punto = patron.indexOf(u'.');
  const int decimales = punto < 0 ? 0 : static_cast<int>(patron.size() - punto - 1);
  const double escala = std::pow(10.0, decimales);
  // With 2 decimals, -0.004 × 100 = -0.4 rounds to 0, so x is set to 0 before formatting.
  if (std::round(x * escala) == 0) x = 0;  // no "-0,00"
  QLocale regional(Regional());
  if (!patron.contains(u',')) regional.setNumberOptions(QLocale::OmitGroupSeparator);
  return regional.toString(x, 'f', decimales);
}

// For each key in the map, in key order, every "{key}" occurrence is replaced; a placeholder with
// no key is left as written.
QString Sustituir(QString texto, const QMap<QString, QString>& valores) {
  for (auto it = valores.begin(); it != valores.end(); ++it) texto.replace(u'{' + it.key() + u'}', it.value());
  return texto;
}

CeldaReporte Celda(const QVariant& v, const ColumnaReporte& c) {
  CeldaReporte celda{FormatoCelda(v, c), std::nullopt};
  // A value translated through the column's value list carries no number, so the spreadsheet gets
  // the shown word rather than the stored code; a value that is no number also leaves numero
  // empty.
  if (c.EsNumero() && !c.valores.contains(Clave(v))) celda.numero = Numero(v);
  return celda;
}

// Running totals for one scope, a group or the whole report: a sum and a count per column and the
// number of rows added.
struct Acumulado {
  QList<double> sumas;
  QList<qint64> cuentas;
  qint64 filas = 0;
  explicit Acumulado(int columnas) : sumas(columnas, 0.0), cuentas(columnas, 0) {}
  void Sumar(const QVariantMap& fila, const QList<ColumnaReporte>& cols) {
    ++filas;
    for (int i = 0; i < cols.size(); ++i) {
      // A NULL or non-numeric value adds 0 to a sum; a count column counts every row, whatever its
      // value.
      if (cols[i].total == TotalColumna::Suma) sumas[i] += Numero(fila.value(cols[i].campo)).value_or(0);
      if (cols[i].total == TotalColumna::Cuenta) ++cuentas[i];
    }
  }
  LineaReporte Linea(TipoLinea tipo, const QString& rotulo, const DisenoReporte& d) const {
    const QList<ColumnaReporte>& cols = d.columnas;
    LineaReporte l{tipo, rotulo, {}};
    // With 3 rows and registros "jugadas", the caption becomes "TOTAL GENERAL (3 jugadas)".
    if (!d.registros.isEmpty()) l.rotulo += QStringLiteral(" (%1 %2)").arg(filas).arg(d.registros);
    for (int i = 0; i < cols.size(); ++i) {
      switch (cols[i].total) {
        case TotalColumna::Suma:
          l.celdas << CeldaReporte{ConPatron(sumas[i], cols[i].formato), sumas[i]};
          break;
        case TotalColumna::Cuenta:
          l.celdas << CeldaReporte{QString::number(cuentas[i]), static_cast<double>(cuentas[i])};
          break;
        case TotalColumna::Ninguno:
          l.celdas << CeldaReporte{};
          break;
      }
    }
    return l;
  }
};

// Page geometry, in points.
constexpr double kMargenMm = 12;
constexpr double kAltoLinea = 12;
constexpr double kRelleno = 2;
constexpr double kYCasa = 0, kYTitulo = 15, kYSubtitulo = 36, kYPeriodo = 50, kYFirma = 63, kYRegla = 78,
                 kYCabecera = 80, kYCuerpo = 97;
const QString kLetra = QStringLiteral("DejaVu Sans");

QFont Letra(double puntos, bool negrita = false, bool cursiva = false) {
  QFont f(kLetra);
  f.setPointSizeF(puntos);
  f.setBold(negrita);
  f.setItalic(cursiva);
  return f;
}

// A text cut into lines no wider than `ancho` points in the detail letter: at blanks where it
// can, inside a word too long for a line.
QStringList PartirEnLineas(const QString& texto, double ancho) {
  // Measured at 72 dots per inch, so that a dot is a point of the page.
  static const QImage medida = [] {
    QImage i(1, 1, QImage::Format_ARGB32);
    i.setDotsPerMeterX(qRound(72 / 0.0254));
    i.setDotsPerMeterY(qRound(72 / 0.0254));
    return i;
  }();
  const QFontMetricsF m(Letra(8.5), &medida);
  // Kept a little short of the edge: printers and screens round the letters' widths differently.
  const double util = ancho * 0.95;
  QStringList lineas;
  QString actual;
  // Greedy filling: each word joins the current line while the joined text fits; otherwise the
  // line is closed and the word starts a new one.
  for (const QString& palabra : texto.split(u' ', Qt::SkipEmptyParts)) {
    const QString junto = actual.isEmpty() ? palabra : actual + u' ' + palabra;
    if (m.horizontalAdvance(junto) <= util) {
      actual = junto;
      continue;
    }
    if (!actual.isEmpty()) lineas << actual;
    actual = palabra;
    // A word still too wide is cut at the longest prefix that fits, keeping at least one character
    // per piece so the loop always advances; a single character wider than the line stays whole.
    while (actual.size() > 1 && m.horizontalAdvance(actual) > util) {
      qsizetype cabe = actual.size() - 1;
      while (cabe > 1 && m.horizontalAdvance(actual.left(cabe)) > util) --cabe;
      lineas << actual.left(cabe);
      actual = actual.mid(cabe);
    }
  }
  // An empty text still yields one empty line, so every cell gives at least one line to its row's
  // height.
  if (!actual.isEmpty() || lineas.isEmpty()) lineas << actual;
  return lineas;
}

Qt::Alignment Alinear(Alineacion a) {
  switch (a) {
    case Alineacion::Centro:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alineacion::Derecha:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Alineacion::Izquierda:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

FilasLocales LeerFilasReporte(const QSqlDatabase& local, const DisenoReporte& d) {
  QStringList orden;
  // The grouping column sorts first so that the rows of one group are adjacent; ArmarDocumento
  // opens a new group whenever the value changes, so unsorted rows would repeat a group.
  if (d.grupo) orden << Identificador(d.grupo->campo);
  for (const OrdenReporte& o : d.orden)
    orden << Identificador(o.campo) + (o.descendente ? QStringLiteral(" DESC") : QString());
  orden << QStringLiteral("1");  // the table's key: rows tied on the rest keep the order they were written in
  Consulta c(local, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(Identificador(d.tabla), orden.join(u',')));
  c.Ejecutar();

  FilasLocales out;
  const QSqlRecord r = c.Query().record();
  for (int i = 0; i < r.count(); ++i) out.columnas << r.fieldName(i);
  QStringList nombrados;
  for (const ColumnaReporte& col : d.columnas) nombrados << col.campo;
  nombrados << d.periodo.dia << d.periodo.desde << d.periodo.hasta;
  // Every column the layout names, the period columns included when set, is checked against the
  // result's fields before any row is read; empty names, such as an unused period field, are
  // skipped.
  for (const QString& n : nombrados)
    if (!n.isEmpty() && !out.columnas.contains(n))
      throw ErrorPlantilla(
          QStringLiteral("La plantilla nombra la columna %1, que la tabla %2 no tiene").arg(n, d.tabla));
  while (c.Siguiente()) {
    QVariantMap fila;
    for (int i = 0; i < out.columnas.size(); ++i) fila.insert(out.columnas[i], c.Query().value(i));
    out.filas << fila;
  }
  return out;
}

QString FormatoCelda(const QVariant& valor, const ColumnaReporte& c) {
  // Precedence: a match in the value list wins, then the "fecha" format, then a numeric pattern (a
  // value that is no number is shown as its text), then the plain text.
  if (!c.valores.isEmpty()) {
    const auto it = c.valores.constFind(Clave(valor));
    if (it != c.valores.constEnd()) return *it;
  }
  if (c.formato == QStringLiteral("fecha")) return TextoFecha(valor);
  if (c.EsNumero()) {
    if (const std::optional<double> x = Numero(valor)) return ConPatron(*x, c.formato);
    return valor.toString();
  }
  return TextoLibre(valor);
}

DocumentoReporte ArmarDocumento(const DisenoReporte& d, const FilasLocales& filas,
                                const QList<ParametroReporte>& parametros, const QString& casa) {
  // Placeholders: the parameters, then the columns of the first row (empty with no rows).
  QMap<QString, QString> valores;
  for (const QString& col : filas.columnas)
    valores.insert(col, filas.filas.isEmpty() ? QString() : TextoLibre(filas.filas.first().value(col)));
  // Parameters are inserted after the columns, so a parameter replaces a column of the same name.
  for (const ParametroReporte& p : parametros) valores.insert(p.nombre, TextoLibre(p.valor));

  DocumentoReporte doc;
  doc.casa = casa;
  doc.titulo = Sustituir(d.titulo, valores);
  doc.subtitulo = Sustituir(d.subtitulo, valores);
  doc.horizontal = d.horizontal;
  doc.columnas = d.columnas;
  // The period comes from the first row only; a day column wins over the from/to pair, and with no
  // rows the period stays empty.
  if (!filas.filas.isEmpty()) {
    const QVariantMap& primera = filas.filas.first();
    if (!d.periodo.dia.isEmpty())
      doc.periodo = QStringLiteral("Día: ") + TextoFecha(primera.value(d.periodo.dia));
    else if (!d.periodo.desde.isEmpty())
      doc.periodo = QStringLiteral("Desde: %1  Hasta: %2")
                        .arg(TextoFecha(primera.value(d.periodo.desde)), TextoFecha(primera.value(d.periodo.hasta)));
  }

  const int n = d.columnas.size();
  Acumulado general(n);
  std::optional<Acumulado> grupo;
  QString rotuloGrupo;
  QVariant valorGrupo;
  auto cerrarGrupo = [&] {
    if (grupo && d.grupo->subtotales)
      doc.lineas << grupo->Linea(TipoLinea::Subtotal, QStringLiteral("Subtotal ") + rotuloGrupo, d);
  };
  for (const QVariantMap& fila : filas.filas) {
    if (d.grupo) {
      const QVariant v = fila.value(d.grupo->campo);
      // A new group starts on the first row and whenever the value differs from the previous
      // row's, compared as QVariant.
      if (!grupo || v != valorGrupo) {
        cerrarGrupo();
        grupo.emplace(n);
        valorGrupo = v;
        QString texto = TextoLibre(v);
        // When the grouping field is also a shown column, the heading uses that column's
        // formatting (value list, date or number pattern) instead of the plain text.
        for (const ColumnaReporte& c : d.columnas)
          if (c.campo == d.grupo->campo) texto = FormatoCelda(v, c);
        QMap<QString, QString> conValor = valores;
        conValor.insert(QStringLiteral("valor"), texto);
        rotuloGrupo = Sustituir(d.grupo->titulo, conValor);
        doc.lineas << LineaReporte{TipoLinea::Grupo, rotuloGrupo, {}};
      }
      grupo->Sumar(fila, d.columnas);
    }
    LineaReporte l{TipoLinea::Detalle, QString(), {}};
    for (const ColumnaReporte& c : d.columnas) l.celdas << Celda(fila.value(c.campo), c);
    doc.lineas << l;
    general.Sumar(fila, d.columnas);
  }
  cerrarGrupo();
  // With no rows a single notice line is shown, and the grand total, when asked for, still follows
  // with zeros.
  if (filas.filas.isEmpty())
    doc.lineas << LineaReporte{TipoLinea::SinRegistros, QStringLiteral("No hay registros en este reporte."), {}};
  if (d.totales) doc.lineas << general.Linea(TipoLinea::Total, QStringLiteral("TOTAL GENERAL"), d);
  return doc;
}

QPageLayout DisposicionPagina(const DocumentoReporte& doc) {
  return QPageLayout(QPageSize(QPageSize::Letter), doc.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(kMargenMm, kMargenMm, kMargenMm, kMargenMm), QPageLayout::Millimeter);
}

void FirmarDocumento(DocumentoReporte& doc, const QString& moneda, const QDateTime& cuando, const QString& usuario) {
  doc.moneda = QStringLiteral("MONEDA: ") + (moneda.isEmpty() ? QStringLiteral("LA DE CADA MONTO") : moneda);
  doc.impreso = QStringLiteral("IMPRESO: %1 POR %2").arg(cuando.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")), usuario);
}

PaginadoReporte::PaginadoReporte(const DocumentoReporte& doc, const QPageLayout& disposicion) : doc_(doc) {
  const QRectF util = disposicion.paintRect(QPageLayout::Point);
  ancho_ = util.width();
  alto_ = util.height();
  double pesos = 0;
  // Column widths are shares of the printable width by weight: with 560 pt and weights 1, 2, 1 the
  // widths are 140, 280 and 140, and the x positions 0, 140 and 420.
  for (const ColumnaReporte& c : doc.columnas) pesos += c.ancho;
  double x = 0;
  for (const ColumnaReporte& c : doc.columnas) {
    x_ << x;
    anchos_ << ancho_ * c.ancho / pesos;
    x += anchos_.last();
  }
  // A row whose columns shown whole do not fit goes on over the lines below it.
  for (const LineaReporte& l : doc.lineas) {
    if (l.tipo != TipoLinea::Detalle) {
      lineas_ << l;
      continue;
    }
    // Columns marked completo are wrapped to their width less padding; the others keep one line
    // and are cut when drawn. The row takes as many lines as its tallest wrapped cell.
    QList<QStringList> partes;
    qsizetype alto = 1;
    for (int c = 0; c < l.celdas.size() && c < doc.columnas.size(); ++c) {
      partes << (doc.columnas[c].completo ? PartirEnLineas(l.celdas[c].texto, anchos_[c] - 2 * kRelleno)
                                          : QStringList{l.celdas[c].texto});
      alto = std::max(alto, partes.last().size());
    }
    for (qsizetype k = 0; k < alto; ++k) {
      LineaReporte parte = l;
      parte.continuacion = k > 0;
      for (int c = 0; c < partes.size(); ++c) {
        const bool partida = doc.columnas[c].completo;
        // A wrapped column takes its k-th piece, or an empty text once it has no more; the other
        // columns show only on the row's first line.
        if (partida) parte.celdas[c].texto = partes[c].value(k);
        else if (k > 0) parte.celdas[c] = CeldaReporte{};
      }
      lineas_ << parte;
    }
  }
  // At least one line per page. On portrait Letter, 792 pt less 2 × 12 mm (about 68 pt) leaves
  // about 724 pt, and (724 - 97) / 12 gives 52 lines.
  lineasPorPagina_ = std::max(1, static_cast<int>((alto_ - kYCuerpo) / kAltoLinea));
  for (int i = 0; i < lineas_.size(); i += lineasPorPagina_) {
    // A group heading never ends a page, nor does a row part way: they move to the next page.
    int inicio = i;
    while (!inicios_.isEmpty() && inicio > inicios_.last() + 1 && lineas_[inicio].continuacion) --inicio;
    i = inicio;
    if (!inicios_.isEmpty() && inicio > inicios_.last() + 1 && lineas_[inicio - 1].tipo == TipoLinea::Grupo) {
      --inicio;
      i = inicio;
    }
    inicios_ << inicio;
  }
  if (inicios_.isEmpty()) inicios_ << 0;
}

void PaginadoReporte::DibujarPagina(QPainter& p, int pagina) const {
  // Device units per point: a 1200 dpi PDF writer gives 1200 / 72 ≈ 16.67, so every measure in
  // points is scaled by f.
  const double f = p.device()->logicalDpiY() / 72.0;
  auto R = [f](double x, double y, double w, double h) { return QRectF(x * f, y * f, w * f, h * f); };
  auto texto = [&](const QRectF& r, const QFont& letra, Qt::Alignment a, const QString& t, bool recortar) {
    p.setFont(letra);
    const QString dibujado = recortar ? QFontMetricsF(letra, p.device()).elidedText(t, Qt::ElideRight, r.width()) : t;
    p.drawText(r, int(a), dibujado);
  };
  auto regla = [&](double y, double x0, double x1, double grosor) {
    p.setPen(QPen(Qt::black, grosor * f));
    p.drawLine(QPointF(x0 * f, y * f), QPointF(x1 * f, y * f));
  };

  p.save();
  p.setPen(Qt::black);
  texto(R(0, kYCasa, ancho_ * 0.7, 14), Letra(10, true), Qt::AlignLeft | Qt::AlignVCenter, doc_.casa, true);
  texto(R(ancho_ * 0.7, kYCasa, ancho_ * 0.3, 14), Letra(8.5), Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("Página %1 de %2").arg(pagina + 1).arg(Paginas()), false);
  texto(R(0, kYTitulo, ancho_, 20), Letra(14, true), Qt::AlignCenter, doc_.titulo, true);
  texto(R(0, kYSubtitulo, ancho_, 14), Letra(10), Qt::AlignCenter, doc_.subtitulo, true);
  texto(R(0, kYPeriodo, ancho_, 13), Letra(9), Qt::AlignCenter, doc_.periodo, true);
  texto(R(0, kYFirma, ancho_ * 0.5, 13), Letra(8.5), Qt::AlignLeft | Qt::AlignVCenter, doc_.moneda, true);
  texto(R(ancho_ * 0.5, kYFirma, ancho_ * 0.5, 13), Letra(8.5), Qt::AlignRight | Qt::AlignVCenter, doc_.impreso,
        true);
  regla(kYRegla, 0, ancho_, 1);
  for (int c = 0; c < doc_.columnas.size(); ++c)
    texto(R(x_[c] + kRelleno, kYCabecera, anchos_[c] - 2 * kRelleno, 14), Letra(8, true),
          Alinear(doc_.columnas[c].alineacion), doc_.columnas[c].titulo, true);
  regla(kYCuerpo - 1.5, 0, ancho_, 0.75);

  // A page's lines run from its start to the next page's start; the last page runs to the end of
  // the list.
  const int desde = inicios_.value(pagina);
  const int hasta = pagina + 1 < inicios_.size() ? inicios_[pagina + 1] : static_cast<int>(lineas_.size());
  double y = kYCuerpo;
  int detalle = 0;
  for (int i = desde; i < hasta; ++i, y += kAltoLinea) {
    const LineaReporte& l = lineas_[i];
    switch (l.tipo) {
      case TipoLinea::Grupo:
        p.fillRect(R(0, y, ancho_, kAltoLinea), QColor(0xDD, 0xE4, 0xEE));
        p.setPen(Qt::black);
        texto(R(kRelleno, y, ancho_ - 2 * kRelleno, kAltoLinea), Letra(8.5, true), Qt::AlignLeft | Qt::AlignVCenter,
              l.rotulo, true);
        detalle = 0;
        continue;
      case TipoLinea::SinRegistros:
        texto(R(0, y, ancho_, kAltoLinea), Letra(8.5, false, true), Qt::AlignCenter, l.rotulo, true);
        continue;
      case TipoLinea::Detalle:
        // A row's continuation lines take the row's shade.
        if (l.continuacion ? detalle % 2 == 0 : detalle++ % 2 == 1) p.fillRect(R(0, y, ancho_, kAltoLinea), QColor(0xF2, 0xF2, 0xF2));
        p.setPen(Qt::black);
        for (int c = 0; c < l.celdas.size() && c < x_.size(); ++c)
          texto(R(x_[c] + kRelleno, y, anchos_[c] - 2 * kRelleno, kAltoLinea), Letra(8.5),
                Alinear(doc_.columnas[c].alineacion), l.celdas[c].texto, !l.celdas[c].numero);
        continue;
      case TipoLinea::Subtotal:
      case TipoLinea::Total: {
        const bool total = l.tipo == TipoLinea::Total;
        // The caption runs over the leading columns that carry no total.
        int primera = 0;
        while (primera < l.celdas.size() && l.celdas[primera].texto.isEmpty()) ++primera;
        // When every cell is empty the caption takes the whole width; when the first column
        // carries a total, finRotulo is 0 and no caption is drawn.
        const double finRotulo = primera < x_.size() ? x_[primera] : ancho_;
        // A subtotal gets a thin rule over its total columns only; the grand total gets a double
        // rule across the page, with its texts lowered 1.5 pt below it.
        regla(y + 0.5, total ? 0 : finRotulo, ancho_, total ? 1 : 0.5);
        if (total) regla(y + 2, 0, ancho_, 0.5);
        p.setPen(Qt::black);
        if (finRotulo > 0)
          texto(R(kRelleno, y + (total ? 1.5 : 0), finRotulo - 2 * kRelleno, kAltoLinea), Letra(8.5, true),
                Qt::AlignLeft | Qt::AlignVCenter, l.rotulo, true);
        for (int c = primera; c < l.celdas.size() && c < x_.size(); ++c)
          texto(R(x_[c] + kRelleno, y + (total ? 1.5 : 0), anchos_[c] - 2 * kRelleno, kAltoLinea), Letra(8.5, true),
                Alinear(doc_.columnas[c].alineacion), l.celdas[c].texto, false);
        continue;
      }
    }
  }
  p.restore();
}

bool Imprimir(const DocumentoReporte& doc, QPagedPaintDevice& dispositivo) {
  const QPageLayout disposicion = DisposicionPagina(doc);
  // The layout is set on the device before paginating, so pages are measured with the same
  // printable area they are drawn on.
  dispositivo.setPageLayout(disposicion);
  const PaginadoReporte paginas(doc, disposicion);
  QPainter p;
  if (!p.begin(&dispositivo)) return false;
  for (int i = 0; i < paginas.Paginas(); ++i) {
    // Every page after the first needs a new device page; a failure stops printing and returns
    // false.
    if (i > 0 && !dispositivo.newPage()) return false;
    paginas.DibujarPagina(p, i);
  }
  return p.end();
}

namespace {

// The kind's template with the viewer's parameters, and its layout of `tabla`.
std::pair<PlantillaReporte, DisenoReporte> PlantillaYDiseno(const QString& carpetaPlantillas, int tipo,
                                                            const QString& tabla) {
  const QString archivo = ArchivoPlantilla(tipo);
  if (archivo.isEmpty()) throw ErrorPlantilla(QStringLiteral("No hay plantilla para el reporte %1").arg(tipo), true);
  PlantillaReporte plantilla = LeerPlantilla(QDir(carpetaPlantillas).filePath(archivo));
  FijarParametrosVisor(plantilla);
  const DisenoReporte* diseno = plantilla.Para(tabla);
  if (!diseno)
    throw ErrorPlantilla(QStringLiteral("La plantilla %1 no tiene diseño para la tabla %2").arg(archivo, tabla));
  // The layout is copied before the template is moved into the result, so the returned layout does
  // not rely on the pointer Para gave.
  const DisenoReporte d = *diseno;
  return {std::move(plantilla), d};
}

}  // namespace

DocumentoReporte DocumentoDeReporte(const QString& carpetaPlantillas, int tipo, const QString& tabla,
                                    const QSqlDatabase& local, const QString& casa, QString* tablaUsada) {
  const auto [plantilla, diseno] = PlantillaYDiseno(carpetaPlantillas, tipo, tabla);
  if (tablaUsada) *tablaUsada = diseno.tabla;
  return ArmarDocumento(diseno, LeerFilasReporte(local, diseno), plantilla.parametros, casa);
}

DocumentoReporte DocumentoDeFilas(const QString& carpetaPlantillas, int tipo, const FilasLocales& filas,
                                  const QString& casa) {
  const auto [plantilla, diseno] = PlantillaYDiseno(carpetaPlantillas, tipo, QString());
  // Only the layout's columns are checked here; the rows are used in the order given, without
  // sorting.
  for (const ColumnaReporte& c : diseno.columnas)
    if (!filas.columnas.contains(c.campo))
      throw ErrorPlantilla(QStringLiteral("La plantilla pide la columna %1, que el reporte no tiene").arg(c.campo));
  return ArmarDocumento(diseno, filas, plantilla.parametros, casa);
}

std::optional<QByteArray> PdfDeReporte(const DocumentoReporte& doc) {
  // Drawn in memory: the file is written in one piece, so a disk that fails is seen.
  QByteArray bytes;
  {
    QBuffer destino(&bytes);
    destino.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&destino);
    // 1200 dots per inch; DibujarPagina scales its points by the device's dpi, so the resolution
    // does not change the layout.
    pdf.setResolution(1200);
    pdf.setTitle(doc.titulo);
    pdf.setCreator(QStringLiteral("Velmora ") + kVersionTexto);
    if (!Imprimir(doc, pdf)) return std::nullopt;
  }
  return bytes;
}

std::optional<QString> EscribirPdf(const DocumentoReporte& doc, const QString& ruta) {
  const std::optional<QByteArray> bytes = PdfDeReporte(doc);
  if (!bytes) return QStringLiteral("no se pudo dibujar el reporte");
  try {
    EscribirArchivoEntero(ruta, *bytes);
  } catch (const ErrorArchivo& e) {
    return e.Causa();
  }
  return std::nullopt;
}

}  // namespace velmora
