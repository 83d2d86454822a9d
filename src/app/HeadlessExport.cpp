/*
 * Runs a report from the command line without windows. EjecutarExportacion prints help or parses
 * the arguments into a PedidoExportacion, loads the installation and reads the password from the
 * console before calling Exportar. Ejecutar connects to the first central server that answers,
 * authenticates the user at the level the report type requires, and prepares the report as its
 * window would; most types fill a local report table and render it through the viewer's template.
 * Every output of a run is gathered in one EscrituraConjunta and committed together. Failures end
 * as ErrorExportacion codes: 2 for a malformed command, 1 for a rejection or failure.
 */
#include "app/HeadlessExport.h"

#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include "cash/DaySheet.h"
#include "cash/DayTotals.h"
#include "core/ArchivoSeguro.h"
#include "core/ClaveConsola.h"
#include "core/Codes.h"
#include "core/Configuracion.h"
#include "core/Formats.h"
#include "core/InstallSettings.h"
#include "core/LocalDb.h"
#include "core/Reloj.h"
#include "core/Sql.h"
#include "core/Tablas.h"
#include "core/Tls.h"
#include "management/CashBalance.h"
#include "management/TicketSearch.h"
#include "printing/PageSurface.h"
#include "printing/PrintError.h"
#include "printing/PrintSettings.h"
#include "reports/CsvExport.h"
#include "reports/ReportDocument.h"
#include "reports/ReportInputs.h"
#include "reports/ReportPreparation.h"
#include "reports/ReportTemplate.h"
#include "reports/ResultsReports.h"
#include "reports/SalesSummary.h"
#include "reports/VoidedTickets.h"
#include "reports/XlsxExport.h"
#include "session/Cifrado.h"
#include "session/Login.h"
#include "session/Sesion.h"

namespace velmora {
namespace {

// A connection of its own: an export run inside the program never touches the windows' one.
const QString kConexionExportacion = QStringLiteral("exportacion");

// One report type: its command word, its enum value and the options it accepts.
struct Tipo {
  const char* nombre;
  TipoExportacion tipo;
  QStringList entradas;  // the options of its inputs, without "--"
};

const QList<Tipo>& Tipos() {
  // This table decides which options each type accepts; LeerPedidoExportacion and NombreTipo both
  // read it.
  static const QList<Tipo> tipos{
      {"ventas", TipoExportacion::Ventas, {"desde", "hasta", "juego", "moneda"}},
      {"taquillas", TipoExportacion::Taquillas, {"fecha", "juego", "moneda"}},
      {"carreras", TipoExportacion::Carreras, {"fecha", "juego", "moneda"}},
      {"eliminados", TipoExportacion::Eliminados, {"desde", "hasta"}},
      {"boletos",
       TipoExportacion::Boletos,
       {"fecha", "juego", "moneda", "taquilla", "carrera-desde", "carrera-hasta", "tipo", "caballo"}},
      {"cuadre", TipoExportacion::Cuadre, {"fecha", "juego", "moneda", "carrera"}},
      {"balance", TipoExportacion::Balance, {"fecha", "juego", "moneda", "carrera-desde", "carrera-hasta"}},
  };
  return tipos;
}

QString NombreTipo(TipoExportacion t) {
  for (const Tipo& k : Tipos())
    if (k.tipo == t) return QString::fromLatin1(k.nombre);
  // Returns empty when the type is not in the table.
  return QString();
}

[[noreturn]] void Uso(const QString& texto) {
  // Every usage error leaves with code 2 and a hint to --help appended.
  throw ErrorExportacion(2, texto + QStringLiteral("\n(velmora report --help muestra el uso)"));
}

QDate LeerFecha(const QString& opcion, const QString& texto) {
  // Both checks must pass: "2024-02-30" matches the pattern but fails isValid, and a date without
  // its leading zeros fails the pattern.
  static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  const QDate d = QDate::fromString(texto, QStringLiteral("yyyy-MM-dd"));
  if (!iso.match(texto).hasMatch() || !d.isValid())
    Uso(QStringLiteral("--%1: \"%2\" no es una fecha AAAA-MM-DD").arg(opcion, texto));
  return d;
}

// A race or horse box: its "all" word or a number of up to three digits.
QString LeerNumeroOTodo(const QString& opcion, const QString& texto, const QString& todo) {
  // "7" and "012" pass, "1234" and "-1" do not; the text is returned unchanged, and Uso never
  // returns.
  static const QRegularExpression numero(QStringLiteral("^\\d{1,3}$"));
  if (texto == todo || numero.match(texto).hasMatch()) return texto;
  Uso(QStringLiteral("--%1: \"%2\" no es un número ni %3").arg(opcion, texto, todo));
}

// ---- the user ----

Sesion Autenticar(const QSqlDatabase& db, const Configuracion& k, const QString& usuario, const QString& clave,
                  const QString& nivelPedido, TipoExportacion tipo) {
  // Checks run in order: account found, exact name and password, suspension, minimum version,
  // level, group. Each failure ends with code 1.
  const std::optional<FilaUsuario> fila = BuscarUsuario(db, usuario);
  if (!fila) throw ErrorExportacion(1, kUsuarioNoValido);
  // As at login: the stored name exactly, and the password as the cipher gives it back.
  if (fila->usuario != usuario || Descifrar(fila->clave, kClaveContrasenas) != clave)
    throw ErrorExportacion(1, kClaveNoValida);
  if (fila->estatus == kCuentaBaja)
    throw ErrorExportacion(1, QStringLiteral("La cuenta %1 está suspendida. %2").arg(usuario, k.mcobro).trimmed());
  if (VersionMinima(k, fila->nivel) > kVersionPrograma)
    throw ErrorExportacion(
        1, QStringLiteral("La version es muy vieja, debe actualizar el sistema para poder ingresar"));
  // The level must match exactly, so a Supervisor cannot export cuadre and a Taquilla user cannot
  // export the other types.
  if (fila->nivel != nivelPedido)
    throw ErrorExportacion(1, QStringLiteral("El reporte %1 lo exporta un usuario de nivel %2; %3 es de nivel %4.")
                                  .arg(NombreTipo(tipo), nivelPedido, usuario, fila->nivel));
  const std::optional<FilaGrupo> grupo = BuscarGrupo(db, fila->grupo);
  if (!grupo)
    throw ErrorExportacion(
        1, QStringLiteral("El grupo \"%1\" del usuario no existe en el servidor central.").arg(fila->grupo));
  // The session takes its values from the stored row, not from the argument; ch comes from the
  // user's group.
  Sesion s;
  s.usuario = fila->usuario;
  s.nivel = fila->nivel;
  s.nombre = fila->nombre;
  s.grupo = fila->grupo;
  s.ch = grupo->ch;
  return s;
}

// The game text the window's box would hold: a game of the table by its exact name, or "TODOS"
// where the report allows every game.
QString Juego(const PedidoExportacion& p, const JuegosConsola& juegos, bool todosPermitido) {
  // The names are only used to list the choices in error messages.
  QStringList nombres;
  for (const auto& j : juegos) nombres << j.second;
  if (todosPermitido) nombres << kTodos;
  const QString lista = nombres.join(QStringLiteral(", "));
  if (p.juego.isEmpty() || p.juego == kTodos) {
    if (todosPermitido) return kTodos;
    throw ErrorExportacion(2, QStringLiteral("El reporte %1 pide un juego (--juego): %2.").arg(NombreTipo(p.tipo), lista));
  }
  if (!IdJuego(juegos, p.juego))
    throw ErrorExportacion(2, QStringLiteral("El juego \"%1\" no existe; los juegos son: %2.").arg(p.juego, lista));
  return p.juego;
}

// ---- the files ----

// Every output of one export is written, or none is: a mail job must never send half a set.
void Escribir(EscrituraConjunta& salidas) {
  try {
    // Confirmar writes the whole set; a file error ends with code 1 and its text.
    salidas.Confirmar();
  } catch (const ErrorArchivo& e) {
    throw ErrorExportacion(1, e.Texto());
  }
}

// The PDF and XLSX of a report's document among the export's outputs, naming its currency
// (empty: each amount's own) and who printed it when.
void AgregarDocumento(EscrituraConjunta& salidas, const PedidoExportacion& p, DocumentoReporte doc,
                      const QString& moneda, const QDateTime& cuando) {
  // The document is signed before it is rendered, so both the PDF and the XLSX carry the
  // signature.
  FirmarDocumento(doc, moneda, cuando, p.usuario);
  if (!p.pdf.isEmpty()) {
    // nullopt means the report could not be drawn.
    const std::optional<QByteArray> pdf = PdfDeReporte(doc);
    if (!pdf) throw ErrorExportacion(1, QStringLiteral("No se pudo escribir %1: no se pudo dibujar el reporte").arg(p.pdf));
    salidas.Agregar(p.pdf, *pdf);
  }
  if (!p.xlsx.isEmpty()) {
    try {
      salidas.Agregar(p.xlsx, XlsxDeReporte(doc, p.xlsx));
    } catch (const ErrorArchivo& e) {
      throw ErrorExportacion(1, e.Texto());
    }
  }
}

// The files of a report prepared in its local table, the PDF and XLSX through the template the
// viewer uses.
void EscribirReporte(const Instalacion& inst, const PedidoExportacion& p, int tipo, const QString& tabla,
                     const QString& casa, const QString& moneda, const QDateTime& cuando) {
  EscrituraConjunta salidas;
  // The CSV comes straight from the local table; the template document is built only when a PDF or
  // XLSX is requested.
  if (!p.csv.isEmpty()) salidas.Agregar(p.csv, CsvTablaLocal(DbLocal(), tabla));
  if (!p.pdf.isEmpty() || !p.xlsx.isEmpty()) {
    DocumentoReporte doc;
    try {
      doc = DocumentoDeReporte(inst.carpetaPlantillas, tipo, tabla, DbLocal(), casa);
    } catch (const ErrorPlantilla& e) {
      // A missing template gets a message naming the templates folder; any other template error
      // keeps its own text.
      throw ErrorExportacion(
          1, e.NoEncontrada() ? QStringLiteral("El archivo de reporte no se encuentra, restáurelo de los discos de "
                                               "instalación (%1)")
                                    .arg(inst.carpetaPlantillas)
                              : e.Texto());
    }
    AgregarDocumento(salidas, p, std::move(doc), moneda, cuando);
  }
  // Nothing reaches disk before this call, so an exception earlier in the function leaves no file
  // behind.
  Escribir(salidas);
}

// The outputs are checked before the report runs: a name that can never be written stops the
// run before it touches the local tables.
void ComprobarSalidas(const PedidoExportacion& p) {
  try {
    // Paths are checked in the order csv, pdf, xlsx, and the first one that fails stops the run
    // with code 1.
    for (const QString& ruta : {p.csv, p.pdf, p.xlsx})
      if (!ruta.isEmpty()) ComprobarDestino(ruta);
  } catch (const ErrorArchivo& e) {
    throw ErrorExportacion(1, e.Texto());
  }
}

void ConectarReportes(const Instalacion& inst) {
  try {
    // The local reports database opens only after the server query, and its failure message points
    // to --crear-bd-local.
    ConectarLocal(inst.local);
  } catch (const ErrorBD& e) {
    throw ErrorExportacion(1, QStringLiteral("No se pudo abrir la base de datos local de reportes %1 (velmora "
                                             "--crear-bd-local la crea): %2")
                                  .arg(inst.local.database, e.Texto()));
  }
}

// The day summary of the clerk's own tickets, and its day sheet.
bool Cuadre(const Instalacion& inst, const PedidoExportacion& p, const QSqlDatabase& db, const Configuracion& k,
            const Sesion& s, const JuegosConsola& juegos, const Reloj& reloj) {
  const int juego = *IdJuego(juegos, Juego(p, juegos, false));
  PedidoCuadre pc;
  // The places game is searched by place; every other game is searched by tables.
  pc.busqueda = juego == kLosPuestos ? BusquedaCuadre::Puestos : BusquedaCuadre::Tablas;
  // A missing --fecha falls back to the business day, and k.fecha is also passed as today.
  pc.fecha = p.fecha.value_or(k.fecha);
  pc.carrera = p.carrera;
  pc.juego = juego;
  pc.usuario = s.usuario;
  pc.moneda = p.moneda;
  const ResultadoCuadre r = BuscarCuadre(db, pc, k.fecha);
  // A rejection from the search ends with code 1 and its text.
  if (r.rechazo) throw ErrorExportacion(1, r.rechazo->texto);
  const CifrasDia& c = r.cifras;
  EscrituraConjunta salidas;
  // One CSV row, with values in the same order as the header.
  if (!p.csv.isEmpty())
    salidas.Agregar(p.csv, Csv({QStringLiteral("venta"), QStringLiteral("premios_pagados"),
                                QStringLiteral("por_pagar"), QStringLiteral("saldo"),
                                QStringLiteral("monto_en_caja"), QStringLiteral("boletos_vendidos"),
                                QStringLiteral("boletos_pagados"), QStringLiteral("boletos_por_pagar"),
                                QStringLiteral("boletos_anulados"), QStringLiteral("pagado_hoy"),
                                QStringLiteral("caja")},
                               {{c.venta, c.pagado, c.porPagar, c.Saldo(), c.MontoEnCaja(), c.vendidos, c.pagados,
                                 c.boletosPorPagar, c.anulados, c.pagadoHoy, c.Caja()}}));
  if (!p.pdf.isEmpty()) {
    HojaDia h;
    h.juego = juego;
    h.ch = s.ch;
    h.nombre = s.nombre;
    h.fecha = pc.fecha;
    h.hora = reloj.Ahora().time();
    h.carrera = TextoCarreraHoja(p.carrera, r.ultimaCarrera);
    // Currency 1 reads entry 0 of the list; value() gives an empty name when the entry is missing.
    h.moneda = LeerMonedas(db).value(p.moneda - 1);
    h.cajas = TextosCuadre(c, h.moneda);
    h.tamletra = ConfImpresionDeInicio(inst.archivoImpresion).tamletra;
    try {
      // The day sheet is drawn into an in-memory PDF; a drawing error ends with code 1.
      auto hoja = SuperficieImpresora::PdfEnMemoria();
      PaginaHojaDia(*hoja, h);
      salidas.Agregar(p.pdf, hoja->PdfHecho());
    } catch (const ErrorImpresion& e) {
      throw ErrorExportacion(1, QStringLiteral("No se pudo escribir %1: %2").arg(p.pdf, e.Texto()));
    }
  }
  Escribir(salidas);
  // A day summary always has its figures, zeros included.
  return true;
}

// Runs the report; false when it found nothing.
bool Ejecutar(const Instalacion& inst, const PedidoExportacion& p, const QString& clave, const Reloj& reloj) {
  // The first server of the installation's list that answers, as the windows connect.
  QStringList errores;
  // Servers are tried in the installation's order, with TLS settings for a host when there are
  // any. The first that opens ends the loop, and each failure is kept for the final message.
  for (const auto& [host, puerto] : ServidoresDe(inst.central)) {
    QString e;
    const std::optional<AjustesTls> tls = TlsPara(inst.central, host);
    if (AbrirConexion(kConexionExportacion, host, puerto, inst.central.database, inst.central.user,
                      inst.central.password, &e, tls ? &*tls : nullptr))
      break;
    errores << QStringLiteral("%1:%2: %3").arg(host).arg(puerto).arg(e);
  }
  // The handle is fetched without opening it; it is open only if one of the tries above succeeded.
  const QSqlDatabase db = QSqlDatabase::database(kConexionExportacion, false);
  if (!db.isOpen())
    throw ErrorExportacion(1, QStringLiteral("No se pudo conectar con el servidor central (base %1). %2")
                                  .arg(inst.central.database, errores.join(QStringLiteral("; "))));
  const Configuracion k = LeerConfiguracion(db);
  // Without a configuration row there is no business day or version rule to apply.
  if (k.vacia)
    throw ErrorExportacion(1, QStringLiteral("La tabla configuracion del servidor central no tiene ninguna fila."));
  const bool cuadre = p.tipo == TipoExportacion::Cuadre;
  // Cuadre needs a Taquilla user and every other type needs a Supervisor.
  const Sesion s = Autenticar(db, k, p.usuario, clave, cuadre ? nivel::Taquilla : nivel::Supervisor, p.tipo);
  const JuegosConsola juegos = LeerJuegos(db);
  if (cuadre) return Cuadre(inst, p, db, k, s, juegos, reloj);

  // Dates left out are the business day, not the PC's date: a nightly job that runs after
  // midnight still reports the day it closes.
  const QDate dia = k.fecha;
  const QDateTime cuando = reloj.Ahora();
  // Currency 1 reads entry 0; this name signs the document.
  const QString moneda = LeerMonedas(db).value(p.moneda - 1);
  switch (p.tipo) {
    case TipoExportacion::Ventas: {
      // Order for local-table types: query the server, open the local database, take the cerrojo,
      // replace the rows, then write. The cerrojo lives until the case's scope ends, after the
      // files are written.
      const PedidoResumen pr{p.desde.value_or(dia), p.hasta.value_or(dia), Juego(p, juegos, true), p.moneda};
      const ResultadoResumen r = ResumirVentas(db, pr, juegos, s.grupo, k.fecha);
      ConectarReportes(inst);
      const CerrojoReporte cerrojo(DbLocal(), QStringLiteral("rpt_diario"));
      ReemplazarFilas(DbLocal(), FilasRptDiario(r, pr, s.ch));
      EscribirReporte(inst, p, kReporteDiario, QStringLiteral("rpt_diario"), s.ch, moneda, cuando);
      // false makes Exportar print the no-records message, but the files are still written.
      return !r.filas.isEmpty();
    }
    case TipoExportacion::Taquillas:
    case TipoExportacion::Carreras: {
      const bool taq = p.tipo == TipoExportacion::Taquillas;
      const PedidoResultados pr{taq ? Desglose::PorTaquilla : Desglose::PorCarrera, p.fecha.value_or(dia),
                                Juego(p, juegos, true), p.moneda};
      const ResultadoResultados r = BuscarResultados(db, pr, juegos, s.grupo, k.fecha);
      // trimmed removes surrounding whitespace from the rejection text.
      if (r.rechazo) throw ErrorExportacion(1, r.rechazo->texto.trimmed());
      const QString tabla = taq ? QStringLiteral("rpt_resultadostaqs") : QStringLiteral("rpt_resultadoscarreras");
      ConectarReportes(inst);
      const CerrojoReporte cerrojo(DbLocal(), tabla);
      ReemplazarFilas(DbLocal(), FilasResultados(r, pr, s.ch));
      EscribirReporte(inst, p, taq ? kReporteResultadosTaq : kReporteResultadosCarreras, tabla, s.ch, moneda, cuando);
      return !r.filas.isEmpty();
    }
    case TipoExportacion::Eliminados: {
      const QDate desde = p.desde.value_or(dia), hasta = p.hasta.value_or(dia);
      const QList<EntradaBitacora> e = LeerBitacora(db, desde, hasta, s.grupo);
      ConectarReportes(inst);
      const CerrojoReporte cerrojo(DbLocal(), QStringLiteral("rpt_bitacora"));
      // Voided tickets use the whole currency list, and the document's currency stays empty so
      // that each amount shows its own.
      ReemplazarFilas(DbLocal(), FilasRptBitacora(e, desde, hasta, LeerMonedas(db)));
      EscribirReporte(inst, p, kReporteBitacoraTickets, QStringLiteral("rpt_bitacora"), s.ch, QString(), cuando);
      return !e.isEmpty();
    }
    case TipoExportacion::Boletos: {
      CriteriosBusqueda c;
      c.fecha = p.fecha.value_or(k.fecha);
      c.juego = Juego(p, juegos, false);
      // Any box left out takes its "all" word, as the window opens.
      c.tipo = p.tipoTicket.isEmpty() ? kTodos : p.tipoTicket;
      c.carreraInicial = p.carreraDesde.isEmpty() ? kTodas : p.carreraDesde;
      c.carreraFinal = p.carreraHasta.isEmpty() ? kTodas : p.carreraHasta;
      c.taquilla = p.taquilla.isEmpty() ? kTodos : p.taquilla;
      c.caballo = p.caballo.isEmpty() ? kTodos : p.caballo;
      const ResultadoBusqueda r = BuscarBoletos(db, c, juegos, p.moneda, s.grupo, k.fecha);
      if (r.rechazo) throw ErrorExportacion(1, r.rechazo->texto);
      ConectarReportes(inst);
      const CerrojoReporte cerrojo(DbLocal(), QStringLiteral("rpt_jugadas"));
      ReemplazarFilas(DbLocal(), FilasRptJugadas(r, c));
      EscribirReporte(inst, p, kReporteBitacoraTickets, QStringLiteral("rpt_jugadas"), s.ch, moneda, cuando);
      return !r.boletos.isEmpty();
    }
    case TipoExportacion::Balance: {
      // The console's cash balance, as its page computes it, for any day.
      PedidoCuadreCaja pc;
      pc.fecha = p.fecha.value_or(k.fecha);
      pc.hoy = k.fecha;
      pc.grupo = s.grupo;
      pc.carreraInicial = p.carreraDesde.isEmpty() ? kTodas : p.carreraDesde;
      pc.carreraFinal = p.carreraHasta.isEmpty() ? kTodas : p.carreraHasta;
      const QString juego = Juego(p, juegos, true);
      pc.todosLosJuegos = juego == kTodos;
      if (!pc.todosLosJuegos) pc.juego = IdJuego(juegos, juego);
      pc.moneda = p.moneda;
      const CuadreCaja c = CalcularCuadreCaja(db, pc);
      EscrituraConjunta salidas;
      if (!p.csv.isEmpty()) salidas.Agregar(p.csv, Csv(ColumnasCsvCuadreCaja(), FilasCsvCuadreCaja(c)));
      if (!p.pdf.isEmpty() || !p.xlsx.isEmpty()) {
        DocumentoReporte doc;
        try {
          // The balance document is built from rows directly, with no local table or cerrojo.
          doc = DocumentoDeFilas(inst.carpetaPlantillas, kReporteCuadreCaja,
                                 FilasReporteCuadreCaja(c, pc, juego, moneda), s.ch);
        } catch (const ErrorPlantilla& e) {
          throw ErrorExportacion(1, e.Texto());
        }
        AgregarDocumento(salidas, p, std::move(doc), moneda, cuando);
      }
      Escribir(salidas);
      return !c.filas.isEmpty();
    }
    // Cuadre already returned above, so this case only completes the switch.
    case TipoExportacion::Cuadre:
      break;
  }
  return true;
}

}  // namespace

QString UsoExportacion() {
  return QStringLiteral(
      "uso: velmora [--config ARCHIVO] report TIPO --usuario USUARIO [entradas]\n"
      "                 (--pdf ARCHIVO | --xlsx ARCHIVO | --csv ARCHIVO) ...\n"
      "\n"
      "Prepara un reporte como su ventana y lo escribe en uno o más archivos. La clave del\n"
      "usuario se lee de la entrada estándar (una línea), nunca de la línea de órdenes.\n"
      "\n"
      "Tipos y sus entradas:\n"
      "  ventas      --desde AAAA-MM-DD --hasta AAAA-MM-DD --juego JUEGO|TODOS --moneda 1|2\n"
      "  taquillas   --fecha AAAA-MM-DD --juego JUEGO|TODOS --moneda 1|2\n"
      "  carreras    --fecha AAAA-MM-DD --juego JUEGO|TODOS --moneda 1|2\n"
      "  eliminados  --desde AAAA-MM-DD --hasta AAAA-MM-DD\n"
      "  boletos     --fecha AAAA-MM-DD --juego JUEGO --moneda 1|2 --taquilla USUARIO|TODOS\n"
      "              --carrera-desde N|TODAS --carrera-hasta N|TODAS --caballo N|TODOS\n"
      "              --tipo TODOS|COBRADOS|POR PAGAR|RET PAGADO|RET POR PAGAR|EMPATE POR PAGAR\n"
      "  cuadre      --fecha AAAA-MM-DD --juego JUEGO --moneda 1|2 --carrera N|TODAS\n"
      "  balance     --fecha AAAA-MM-DD --juego JUEGO|TODOS --moneda 1|2\n"
      "              --carrera-desde N|TODAS --carrera-hasta N|TODAS\n"
      "\n"
      "cuadre es el resumen del día de un usuario de nivel Taquilla sobre sus propios boletos\n"
      "(--pdf: la hoja del día; --csv: una fila con venta, premios_pagados, por_pagar, saldo,\n"
      "monto_en_caja, boletos_vendidos, boletos_pagados, boletos_por_pagar, boletos_anulados,\n"
      "pagado_hoy: los premios pagados ese día, de boletos de cualquier día, y caja: la venta\n"
      "menos lo pagado ese día, lo que debe haber en la gaveta).\n"
      "balance es el cuadre de caja de la consola: una fila por taquilla (taquilla, venta,\n"
      "pagado, saldo, por_pagar, pagado_hoy, caja) y una fila TOTAL.\n"
      "Los demás tipos piden un usuario de nivel Supervisor y cubren su grupo.\n"
      "\n"
      "Una entrada omitida toma el valor con que abre su ventana, salvo las fechas, que son\n"
      "siempre el día de trabajo (configuracion.fecha), también pasada la medianoche; --juego,\n"
      "TODOS (boletos y cuadre piden un juego); --moneda, 1; las demás, todas.\n"
      "\n"
      "Salida: 0 hecho (sin registros: \"No se encontro Ningun registro\", un CSV con solo la\n"
      "cabecera o un reporte vacío); 1 ingreso rechazado o falla; 2 orden mal escrita.\n");
}

PedidoExportacion LeerPedidoExportacion(const QStringList& argumentos) {
  // The first argument names the type; everything after it must be --options.
  if (argumentos.isEmpty()) Uso(QStringLiteral("falta el tipo de reporte"));
  PedidoExportacion p;
  const Tipo* tipo = nullptr;
  for (const Tipo& t : Tipos())
    if (argumentos[0] == QLatin1String(t.nombre)) tipo = &t;
  if (!tipo) Uso(QStringLiteral("tipo de reporte desconocido: \"%1\"").arg(argumentos[0]));
  p.tipo = tipo->tipo;

  // Options every type accepts besides its own inputs.
  static const QStringList comunes{QStringLiteral("usuario"), QStringLiteral("pdf"), QStringLiteral("xlsx"),
                                   QStringLiteral("csv")};
  QMap<QString, QString> valores;
  for (int i = 1; i < argumentos.size(); ++i) {
    const QString a = argumentos[i];
    if (!a.startsWith(QStringLiteral("--"))) Uso(QStringLiteral("argumento inesperado: \"%1\"").arg(a));
    // Both "--moneda=2" and "--moneda 2" are accepted; with '=', the value is everything after the
    // first '='.
    QString nombre = a.mid(2), valor;
    const int igual = nombre.indexOf(u'=');
    if (igual >= 0) {
      valor = nombre.mid(igual + 1);
      nombre = nombre.left(igual);
    } else {
      if (i + 1 >= argumentos.size()) Uso(QStringLiteral("--%1 necesita un valor").arg(nombre));
      valor = argumentos[++i];
    }
    // A NUL would cut a file path short behind the caller's back.
    if (valor.contains(QChar(u'\0'))) Uso(QStringLiteral("--%1 contiene un carácter nulo").arg(nombre));
    // For an option this type does not accept, the message says whether another type takes it;
    // clave and password get their own hint.
    if (!comunes.contains(nombre) && !tipo->entradas.contains(nombre)) {
      bool deOtro = false;
      for (const Tipo& t : Tipos()) deOtro = deOtro || t.entradas.contains(nombre);
      if (nombre == QStringLiteral("clave") || nombre == QStringLiteral("password"))
        Uso(QStringLiteral("la clave se lee de la entrada estándar, no de la línea de órdenes"));
      Uso(deOtro ? QStringLiteral("--%1 no es una entrada del reporte %2").arg(nombre, argumentos[0])
                 : QStringLiteral("opción desconocida: --%1").arg(nombre));
    }
    // A repeated option, or an empty value such as "--pdf=", ends with code 2.
    if (valores.contains(nombre)) Uso(QStringLiteral("--%1 aparece dos veces").arg(nombre));
    if (valor.isEmpty()) Uso(QStringLiteral("--%1 necesita un valor").arg(nombre));
    valores.insert(nombre, valor);
  }

  p.usuario = valores.value(QStringLiteral("usuario"));
  if (p.usuario.isEmpty()) Uso(QStringLiteral("falta --usuario"));
  p.pdf = valores.value(QStringLiteral("pdf"));
  p.xlsx = valores.value(QStringLiteral("xlsx"));
  p.csv = valores.value(QStringLiteral("csv"));
  if (p.pdf.isEmpty() && p.xlsx.isEmpty() && p.csv.isEmpty()) Uso(QStringLiteral("falta --pdf, --xlsx o --csv"));
  {
    QStringList reales;
    for (const QString& ruta : {p.csv, p.pdf, p.xlsx}) {
      if (ruta.isEmpty()) continue;
      // Paths are compared after RutaReal, so two spellings of the same file are refused as two
      // outputs.
      if (reales.contains(RutaReal(ruta))) Uso(QStringLiteral("\"%1\" está pedido para dos salidas").arg(ruta));
      reales << RutaReal(ruta);
    }
  }
  // Cuadre has no XLSX form.
  if (p.tipo == TipoExportacion::Cuadre && !p.xlsx.isEmpty())
    Uso(QStringLiteral("el cuadre se escribe con --pdf (la hoja del día) o --csv"));

  for (const char* f : {"desde", "hasta", "fecha"}) {
    const QString n = QLatin1String(f);
    if (!valores.contains(n)) continue;
    const QDate d = LeerFecha(n, valores[n]);
    (n == QStringLiteral("desde") ? p.desde : n == QStringLiteral("hasta") ? p.hasta : p.fecha) = d;
  }
  p.juego = valores.value(QStringLiteral("juego"));
  if (valores.contains(QStringLiteral("moneda"))) {
    const QString m = valores[QStringLiteral("moneda")];
    // Only 1 or 2 is accepted; leaving --moneda out keeps p.moneda as the struct sets it.
    if (m != QStringLiteral("1") && m != QStringLiteral("2"))
      Uso(QStringLiteral("--moneda: \"%1\" no es 1 ni 2").arg(m));
    p.moneda = m.toInt();
  }
  p.taquilla = valores.value(QStringLiteral("taquilla"));
  if (valores.contains(QStringLiteral("tipo"))) {
    p.tipoTicket = valores[QStringLiteral("tipo")];
    // --tipo must be one of the list given by TiposTicket(true).
    if (!TiposTicket(true).contains(p.tipoTicket))
      Uso(QStringLiteral("--tipo: \"%1\" no es uno de %2")
              .arg(p.tipoTicket, TiposTicket(true).join(QStringLiteral(", "))));
  }
  // Race and horse boxes keep their text: a number of up to three digits or the "all" word.
  if (valores.contains(QStringLiteral("carrera-desde")))
    p.carreraDesde = LeerNumeroOTodo(QStringLiteral("carrera-desde"), valores[QStringLiteral("carrera-desde")], kTodas);
  if (valores.contains(QStringLiteral("carrera-hasta")))
    p.carreraHasta = LeerNumeroOTodo(QStringLiteral("carrera-hasta"), valores[QStringLiteral("carrera-hasta")], kTodas);
  if (valores.contains(QStringLiteral("carrera")))
    p.carrera = LeerNumeroOTodo(QStringLiteral("carrera"), valores[QStringLiteral("carrera")], kTodas);
  if (valores.contains(QStringLiteral("caballo")))
    p.caballo = LeerNumeroOTodo(QStringLiteral("caballo"), valores[QStringLiteral("caballo")], kTodos);
  return p;
}

int Exportar(const Instalacion& inst, const PedidoExportacion& p, const QString& clave, const Reloj& reloj,
             QTextStream& salida, QTextStream& errores) {
  // The destructor closes the export connection on every way out, exceptions included.
  struct Cierre {
    ~Cierre() { CerrarConexion(kConexionExportacion); }
  } cierre;
  // The locale is set before anything is formatted.
  FijarRegional(inst.locale);
  try {
    ComprobarSalidas(p);
    // Finding no records still exits with 0, and the message goes to stdout.
    if (!Ejecutar(inst, p, clave, reloj)) salida << MensajeSinRegistros().texto << Qt::endl;
    return 0;
  } catch (const ErrorExportacion& e) {
    errores << e.Texto() << Qt::endl;
    return e.Codigo();
  } catch (const ErrorBD& e) {
    // Database and template errors not turned into ErrorExportacion fall through to code 1.
    errores << QStringLiteral("No se pudo preparar el reporte: ") << e.Texto() << Qt::endl;
  } catch (const ErrorPlantilla& e) {
    errores << e.Texto() << Qt::endl;
  }
  return 1;
}

int EjecutarExportacion(const QStringList& argumentos, const QString& rutaConfig) {
  QTextStream salida(stdout), errores(stderr);
  // --help or -h anywhere in the arguments wins before any parsing.
  if (argumentos.contains(QStringLiteral("--help")) || argumentos.contains(QStringLiteral("-h"))) {
    salida << UsoExportacion();
    return 0;
  }
  PedidoExportacion p;
  Instalacion inst;
  try {
    p = LeerPedidoExportacion(argumentos);
    // The command is parsed before the installation is loaded, so a malformed command reports code
    // 2 without reading the configuration.
    inst = CargarInstalacion(RutaInstalacion(rutaConfig));
  } catch (const ErrorExportacion& e) {
    errores << e.Texto() << Qt::endl;
    return e.Codigo();
  } catch (const ErrorInstalacion& e) {
    errores << e.what() << Qt::endl;
    return 1;
  }
  // The password is read from the console only after the command and the installation have both
  // loaded.
  const QString clave = LeerClaveConsola(p.usuario);
  const Reloj reloj;
  return Exportar(inst, p, clave, reloj, salida, errores);
}

}  // namespace velmora
