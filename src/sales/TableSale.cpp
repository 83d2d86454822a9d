#include "sales/TableSale.h"

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/Reloj.h"
#include "core/Sql.h"
#include "sales/SalesWindowRules.h"
#include "session/Sesion.h"

namespace velmora {
namespace {

const QString kMayorDisponible = QStringLiteral("EL Nº DE TABLAS ES MAYOR AL PERMITIDO, DISPONIBLE: ");
const QString kMayorPermitido = QStringLiteral("EL Nº DE TABLAS ES MAYOR AL PERMITIDO, PERMITIDO: ");

double MaximoPorBoleto(const Sesion& s, const Configuracion& k, int juego) {
  if (s.cupoviptf >= 1) return s.cupoviptf;
  return juego == kTablaDinamica ? k.apuesta_max_td : k.apuesta_max_tf;
}

int OpcionCupo(const Configuracion& k, int juego) {
  return juego == kTablaDinamica ? k.cupo_td_opcion : k.cupo_tf_opcion;
}

// The amount limits of the currency.
std::optional<Rechazo> LimitesDeMonto(const Configuracion& k, int moneda, double monto, const QString& etiqueta) {
  return RechazoPorMonto(k.min_vbs, k.max_vdls, moneda, monto,
                         QStringLiteral("EL MONTO ES MAYOR AL PERMITIDO EN "), etiqueta);
}

}  // namespace

VentaTabla::VentaTabla(QSqlDatabase db, const Sesion& sesion, const Reloj& reloj)
    : db_(std::move(db)), sesion_(sesion), reloj_(reloj) {}

VentaTabla::Caballo VentaTabla::Caballo::De(const Consulta& q) {
  Caballo h;
  const QVariant id = q.Valor(QStringLiteral("id_carrera"));
  if (id.isNull()) return h;
  h.existe = true;
  h.id = id.toULongLong();
  h.nombre = q.Texto(QStringLiteral("caballo"));
  h.retirado = q.Entero(QStringLiteral("retirado"));
  h.limite = q.Real(QStringLiteral("limite"));
  h.estado = q.Entero(QStringLiteral("estado"));
  h.valor = q.Real(QStringLiteral("valor"));
  return h;
}

VentaTabla::Lectura VentaTabla::LeerJugada(const Configuracion& k, int caballo, int juego, int moneda, int opcion) {
  Lectura l;
  if (caballo < 1) return l;
  const ColumnasCaballo c = ColumnasDe(juego, moneda);
  // Column and table names come from the fixed tables of game and currency columns, never
  // from input.
  ++sentencias_;
  const auto r = velmora::LeerJugada(
      db_, k, caballo,
      QStringLiteral("h.id_carrera, h.caballo, h.%1 AS retirado, h.%2 AS limite, h.%3 AS estado, h.%4 AS valor")
          .arg(c.retirado, c.limite, c.estado, c.valor),
      MedidaCupo::Tablas, juego, moneda, sesion_.grupo,
      opcion == 0 ? QString()
                  : juego == kTablaDinamica ? QStringLiteral("venta_cupo_td") : QStringLiteral("venta_cupo_tf"),
      [&](const Consulta& q) { l.caballo = Caballo::De(q); });
  if (r) {
    l.vendido = r->vendido;
    l.cupo = r->cupo;
  }
  return l;
}

double VentaTabla::Vendido(int caballo, int carrera, const QDate& fecha, int juego, int moneda) {
  ++sentencias_;
  const QVariant v = ValorUnico(db_,
                                QStringLiteral("SELECT SUM(tablas) AS venta_ch FROM ma_principal WHERE caballo = ? AND "
                                               "carrera = ? AND fecha = ? AND grupo = ? AND id_juego = ? AND id_moneda = ?"),
                                {caballo, carrera, fecha, sesion_.grupo, juego, moneda});
  const double vendido = v.isNull() ? 0 : v.toString().toDouble();
  // Nothing sold, or a sum that is not above 0, counts as 0; a single table sold counts.
  return vendido > 0 ? vendido : 0;
}

void VentaTabla::CargarCupo(int opcion, int juego, int moneda, CupoCaballo& cupo) {
  if (opcion == 0) return;
  const QString tabla = juego == kTablaDinamica ? QStringLiteral("venta_cupo_td") : QStringLiteral("venta_cupo_tf");
  Consulta q(db_, QStringLiteral("SELECT * FROM %1 WHERE ch = ? AND id_moneda = ? LIMIT 1").arg(tabla));
  ++sentencias_;
  q.Con({sesion_.grupo, moneda}).Ejecutar();
  // Without a row for the group the window keeps what it had.
  if (q.Siguiente())
    for (int i = 1; i <= 18; ++i) cupo[i] = q.Real(QStringLiteral("cab%1").arg(i));
}

double VentaTabla::Cuota(int caballo, double limiteCaballo, int opcion, const CupoCaballo& cupo) {
  if (opcion == 0) return limiteCaballo;
  if (caballo < 0 || caballo > 20) throw ErrorBD(QStringLiteral("número de caballo fuera de la tabla de cupos"));
  return cupo[caballo];
}

std::optional<Rechazo> VentaTabla::ProbarCupo(int caballo, int tablas, double vendido, double limiteCaballo, int opcion,
                                              const CupoCaballo& cupo) {
  const double cuota = Cuota(caballo, limiteCaballo, opcion, cupo);
  if (vendido + tablas > cuota) {
    const double disponible = qMax(0.0, cuota - vendido);
    return RechazoVerifique(kMayorDisponible + TextoNumero(disponible), Foco::Monto);
  }
  return std::nullopt;
}

std::variant<Rechazo, PropuestaTabla> VentaTabla::Revisar(const EntradaTabla& e, const Configuracion& k,
                                                          CupoCaballo& cupo) {
  if (e.juego != kTablaDinamica && e.juego != kTablaFija)
    return Rechazo{{QStringLiteral("Debe seleccionar un juego para poder hacer la venta"),
                    QStringLiteral("Verificación de datos"), Icono::Error},
                   Foco::Ninguno};
  if (auto m = PermisoVenta(sesion_, e.juego)) return Rechazo{*m, Foco::Ninguno};
  if (auto r = RechazoPorMoneda(k.multimoneda, k.dolar_activado, e.moneda, e.etiquetaMoneda)) return *r;
  const double carrera = ValorInicial(e.carrera);
  const double caballo = ValorInicial(e.caballo);
  const double tablas = ValorInicial(e.tablas);
  if (tablas < 0) return RechazoVerifique(QStringLiteral("EL NUMERO DE TABLAS NO ES VALIDO"), Foco::Monto);
  if (caballo > k.cab_max) return RechazoVerifique(QStringLiteral("EL NUMERO DE CABALLO NO ES VALIDO"), Foco::Caballo);
  if (carrera != k.carrera)
    return RechazoVerifique(QStringLiteral("EL NUMERO DE CARRERA NO ESTA PERMITIDO PARA LA VENTA"), Foco::Caballo);

  const int nCaballo = static_cast<int>(caballo);
  const int opcion = OpcionCupo(k, e.juego);
  const Lectura l = LeerJugada(k, nCaballo, e.juego, e.moneda, opcion);
  const Caballo& h = l.caballo;
  if (auto r = RechazoPorCaballo(h.retirado, h.nombre, h.estado)) return *r;
  // A horse the office has not valued yet would sell tickets that cost nothing.
  if (h.valor <= 0)
    return RechazoVerifique(QStringLiteral("EL CABALLO NO TIENE VALOR PARA ESTE JUEGO, NO SE PUEDE VENDER"), Foco::Caballo);

  // Tables above any sane count are refused by the limits below before they become a number.
  const int nTablas = tablas > 1e9 ? 1000000000 : static_cast<int>(tablas);
  // Without a quota row for the group the window keeps what it had.
  if (l.cupo) CargarFilaDeCupo(*l.cupo, cupo);
  if (auto r = ProbarCupo(nCaballo, nTablas, l.vendido, h.limite, opcion, cupo)) return *r;
  const double maximo = MaximoPorBoleto(sesion_, k, e.juego);
  if (tablas > maximo) return RechazoVerifique(kMayorPermitido + TextoNumero(maximo), Foco::Monto);
  if (k.modificar != kCarreraAbierta)
    return Rechazo{{QStringLiteral("LA CARRERA ESTA CERRADA, NO SE PUEDEN HACER CAMBIOS"),
                    QStringLiteral("Validación del Sistema"), Icono::Error},
                   Foco::Ninguno};
  if (nTablas == 0) return RechazoVerifique(QStringLiteral("DEBE INGRESAR UN Nº DE TABLAS"), Foco::Monto);

  const double monto = h.valor * nTablas;
  if (auto r = LimitesDeMonto(k, e.moneda, monto, e.etiquetaMoneda)) return *r;

  PropuestaTabla p;
  const QString cr = QStringLiteral("\r");
  p.pregunta = QStringLiteral(".") + cr + cr + cr + QStringLiteral("EL VALOR DEL CABALLO ACTUAL ES DE : ") +
               TextoNumero(h.valor) + QStringLiteral("     ") + cr + cr + cr + QStringLiteral("    ") +
               QString::number(nTablas) + QStringLiteral("  TABLAS  AL CAB: ") + QString::number(nCaballo) +
               QStringLiteral("    POR: ") + TextoNumero(monto) + QStringLiteral(" ") + e.etiquetaMoneda + cr + cr +
               QStringLiteral(".");
  p.titulo = QStringLiteral("¿Los datos están Correctos?");
  p.carrera = k.carrera;
  p.caballo = nCaballo;
  p.tablas = nTablas;
  p.juego = e.juego;
  p.moneda = e.moneda;
  p.valor = h.valor;
  p.monto = monto;
  p.nombreCaballo = h.nombre;
  p.grupo = sesion_.grupo;
  p.idCarrera = h.id;
  p.opcionCupo = opcion;
  p.etiquetaMoneda = e.etiquetaMoneda;
  p.configuracion = k;
  return p;
}

std::optional<BoletoGuardado> VentaTabla::GuardarSinCambios(const PropuestaTabla& p, const ColumnasCaballo& col,
                                                            const CupoCaballo& cupo, const Jugada& j) {
  // Only a snapshot that passes every check of the settings can vouch for the sale; with
  // one that does not, the checks below tell the clerk why, in their order.
  const Configuracion& k = p.configuracion;
  const int opcion = OpcionCupo(k, p.juego);
  if (k.vacia || k.modificar == 0 || k.carrera != p.carrera || p.tablas > MaximoPorBoleto(sesion_, k, p.juego) ||
      opcion != p.opcionCupo || (opcion != 0 && (p.caballo < 0 || p.caballo > 20)) || p.valor <= 0 ||
      RechazoPorMoneda(k.multimoneda, k.dolar_activado, p.moneda, p.etiquetaMoneda) ||
      LimitesDeMonto(k, p.moneda, p.monto, p.etiquetaMoneda))
    return std::nullopt;
  // The horse as the check passed it: not withdrawn, still there under the same name, its
  // quota not closed, at the same value.
  const QString caballo =
      QStringLiteral("h.%1 <> %4 AND CAST(h.caballo AS BINARY) = CAST(? AS BINARY) AND h.%2 <> %5 AND h.%3 = ?")
          .arg(col.retirado, col.estadoRecheck, col.valor)
          .arg(kCaballoRetirado)
          .arg(kCupoLleno);
  sentencias_ += 1;
  return GuardarBoletoSiNadaCambio(db_, j, k, p.idCarrera, caballo, {p.nombreCaballo, p.valor},
                                   opcion == 0 ? QStringLiteral("h.") + col.limite : QStringLiteral("?"),
                                   opcion == 0 ? QVariantList{} : QVariantList{cupo[p.caballo]}, MedidaCupo::Tablas);
}

std::variant<Rechazo, VentaHecha, VentaIncierta> VentaTabla::Confirmar(const PropuestaTabla& p, CupoCaballo& cupo) {
  std::variant<Rechazo, VentaHecha, VentaIncierta> resultado;
  ConReintento([&] { resultado = IntentoConfirmar(p, cupo); });
  return resultado;
}

std::variant<Rechazo, VentaHecha, VentaIncierta> VentaTabla::IntentoConfirmar(const PropuestaTabla& p, CupoCaballo& cupo) {
  if (auto m = PermisoVenta(sesion_, p.juego)) return Rechazo{*m, Foco::Ninguno};
  ++sentencias_;
  Transaccion t(db_);
  // Whatever is refused from here on ends with the transaction's rollback.
  struct Reversion {
    int& sentencias;
    bool confirmada = false;
    ~Reversion() {
      if (!confirmada) ++sentencias;
    }
  } reversion{sentencias_};

  // A second window selling on the same quota waits here until this ticket is committed, and
  // then sees it in what was sold. The turn is keyed by the day the horse was checked on.
  ++sentencias_;
  TomarTurnoDeCupo(db_, p.configuracion.fecha, p.idCarrera, p.grupo, p.juego, p.moneda);

  VentaHecha v;
  v.jugada.carrera = p.carrera;
  v.jugada.caballo = p.caballo;
  v.jugada.monto = p.monto;
  v.jugada.tablas = p.tablas;
  v.jugada.taquilla = sesion_.usuario;
  v.jugada.grupo = p.grupo;
  v.jugada.hora = reloj_.Ahora().time();
  v.jugada.fecha = p.configuracion.fecha;
  v.jugada.juego = p.juego;
  v.jugada.moneda = p.moneda;
  v.nombreCaballo = p.nombreCaballo;
  v.valor = p.valor;
  v.configuracion = p.configuracion;
  const ColumnasCaballo col = ColumnasDe(p.juego, p.moneda);
  if (auto boleto = GuardarSinCambios(p, col, cupo, v.jugada)) {
    sentencias_ += 1;  // its code and keys
    v.boleto = *boleto;
    ++sentencias_;
    reversion.confirmada = true;
    return ConfirmarVenta(t, std::move(v));
  }

  // Something changed since the check, or the quota was taken meanwhile: every check again on
  // what the server holds now, in the order the clerk is told about it.
  Configuracion k = p.configuracion;
  Caballo h;
  ++sentencias_;
  LeerParaDecidir(db_,
                  QStringLiteral("h.id_carrera, h.caballo, h.%1 AS retirado, h.%2 AS limite, h.%3 AS estado, h.%4 AS valor")
                      .arg(col.retirado, col.limite, col.estadoRecheck, col.valor),
                  p.idCarrera, k, [&](const Consulta& q) { h = Caballo::De(q); });
  const int opcion = OpcionCupo(k, p.juego);
  // The group's quotas are those the check loaded into the window a moment ago, unless the
  // option was switched on since.
  if (opcion != 0 && p.opcionCupo == 0) CargarCupo(opcion, p.juego, p.moneda, cupo);

  if (auto r = RechazoPorCaballo(h.retirado, h.nombre, h.estado)) return *r;
  if (h.valor != p.valor)
    return Rechazo{{QStringLiteral("El valor del caballo cambio, debe hacer la jugada de nuevo, Cambio de ") +
                        TextoNumero(p.valor) + QStringLiteral("  a :") + TextoNumero(h.valor),
                    QStringLiteral("Verificación de la Jugada"), Icono::Error},
                   Foco::Monto};

  // A race that closed, or that is no longer the one on sale (nor of the day the horse was
  // checked on), sells nothing: the ticket must never carry another race's number than the
  // horse it was checked on.
  if (k.vacia || k.modificar == 0 || k.carrera != p.carrera || k.fecha != p.configuracion.fecha)
    return RechazoCarreraCerrada();

  // The switches and limits as the office has them now, not as the window loaded them.
  if (auto r = RechazoPorMoneda(k.multimoneda, k.dolar_activado, p.moneda, p.etiquetaMoneda)) return *r;
  const double maximo = MaximoPorBoleto(sesion_, k, p.juego);
  if (p.tablas > maximo) return RechazoVerifique(kMayorPermitido + TextoNumero(maximo), Foco::Monto);
  if (auto r = LimitesDeMonto(k, p.moneda, p.monto, p.etiquetaMoneda)) return *r;

  sentencias_ += 1;
  auto boleto = GuardarBoletoDentroDelCupo(db_, v.jugada, Cuota(p.caballo, h.limite, opcion, cupo));
  if (!boleto) {
    // Others sold the rest meanwhile: tell the clerk what is left.
    const double vendido = Vendido(p.caballo, k.carrera, k.fecha, p.juego, p.moneda);
    if (auto r = ProbarCupo(p.caballo, p.tablas, vendido, h.limite, opcion, cupo)) return *r;
    throw ErrorBD(QStringLiteral("el boleto no se pudo guardar dentro del cupo"));
  }
  sentencias_ += 1;
  v.boleto = *boleto;
  v.nombreCaballo = h.nombre;
  v.configuracion = k;
  ++sentencias_;
  reversion.confirmada = true;
  return ConfirmarVenta(t, std::move(v));
}

}  // namespace velmora
