#include "sales/PuestosSale.h"

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/Reloj.h"
#include "core/Sql.h"
#include "sales/SalesWindowRules.h"
#include "session/Sesion.h"

namespace velmora {
namespace {

const QString kMsgCupoJugador = QStringLiteral("EL MONTO ES MAYOR AL CUPO POR JUGADOR");
const QString kMsgDisponible = QStringLiteral("EL MONTO ES MAYOR AL PERMITIDO, DISPONIBLE: ");
const QString kMsgMayorPermitida = QStringLiteral("LA JUGADA ES MAYOR A LA PERMITIDA");

// The horse's code as the ticket stores it. The ticket's column holds numbers only: a code the
// office wrote as text ("1P 2N") has no number and no description, so the play sells with
// empty texts and the ticket keeps 0, "no known kind", rather than a number the text does not
// mean. An empty code is 0 too.
double Codigo(const QString& texto) { return CodigoPuesto(texto).value_or(0); }

// The code the clerk confirmed is still the horse's: the same number, or the same text for a
// code that is no number.
bool MismoCodigo(const QString& antes, const QString& ahora) {
  const std::optional<double> a = CodigoPuesto(antes), b = CodigoPuesto(ahora);
  if (a && b) return qRound64(*a * 100) == qRound64(*b * 100);
  if (antes.trimmed().isEmpty() && ahora.trimmed().isEmpty()) return true;
  return !a && !b && antes == ahora;
}

// The amount limits of the currency; only the quota option 0 has them.
std::optional<Rechazo> LimitesDeMonto(const Configuracion& k, int moneda, double monto, const QString& etiqueta) {
  return RechazoPorMonto(k.min_vbs, k.max_vdls, moneda, monto,
                         QStringLiteral("EL MONTO ES MAYOR AL PERMITIDO EN  "), etiqueta);
}

}  // namespace

Rechazo RechazoErrorPuestos() {
  return {{QStringLiteral("HUBO UN ERROR INTENTE NUEVAMENTE "), QStringLiteral("VERIFIQUE LA INFORMACION"), Icono::Error},
          Foco::Ninguno};
}

VentaPuestos::VentaPuestos(QSqlDatabase db, const Sesion& sesion, const Reloj& reloj)
    : db_(std::move(db)), sesion_(sesion), reloj_(reloj) {}

namespace {

// The horse columns of Los Puestos in one currency; names from this fixed choice, never from input.
struct Columnas {
  QString retirado, limite, estado, codigo;
};
Columnas ColumnasPuestos(int moneda) {
  if (moneda == kMonedaSegunda)
    return {QStringLiteral("retirado_pt2"), QStringLiteral("apuesta_max_pt2"), QStringLiteral("estado_pt2"),
            QStringLiteral("puesto2")};
  return {QStringLiteral("retirado_pt"), QStringLiteral("apuesta_max_pt"), QStringLiteral("estado_pt"),
          QStringLiteral("puesto")};
}

QString ColumnasCaballo(int moneda) {
  const Columnas c = ColumnasPuestos(moneda);
  return QStringLiteral("h.id_carrera, h.caballo, h.%1 AS limite, h.%2 AS estado, h.%3 AS codigo, h.%4 AS retirado")
      .arg(c.limite, c.estado, c.codigo, c.retirado);
}

}  // namespace

VentaPuestos::Caballo VentaPuestos::Caballo::De(const Consulta& q) {
  Caballo h;
  const QVariant id = q.Valor(QStringLiteral("id_carrera"));
  if (id.isNull()) return h;
  h.id = id.toULongLong();
  h.nombre = q.Texto(QStringLiteral("caballo"));
  h.limite = q.Real(QStringLiteral("limite"));
  h.estado = q.Entero(QStringLiteral("estado"));
  h.codigo = q.Texto(QStringLiteral("codigo"));
  h.retirado = q.Entero(QStringLiteral("retirado"));
  return h;
}

VentaPuestos::Lectura VentaPuestos::LeerJugada(const Configuracion& k, int caballo, int moneda, int opcion) {
  Lectura l;
  if (caballo < 1) return l;
  // What was sold is money of one currency only: bolívares and dollars never add up against
  // one quota.
  ++sentencias_;
  const auto r = velmora::LeerJugada(db_, k, caballo, ColumnasCaballo(moneda), MedidaCupo::Monto, kLosPuestos, moneda,
                                     sesion_.grupo, opcion == 0 ? QString() : QStringLiteral("venta_cupo_pt"),
                                     [&](const Consulta& q) { l.caballo = Caballo::De(q); });
  if (r) {
    l.vendido = r->vendido;
    l.cupo = r->cupo;
  }
  return l;
}

double VentaPuestos::Vendido(int caballo, int carrera, const QDate& fecha, int moneda) {
  ++sentencias_;
  // Money of one currency only: bolívares and dollars never add up against one quota.
  const QVariant v = ValorUnico(db_,
                                QStringLiteral("SELECT SUM(monto) AS venta_ch FROM ma_principal WHERE caballo = ? AND "
                                               "carrera = ? AND fecha = ? AND grupo = ? AND id_juego = 3 AND id_moneda = ?"),
                                {caballo, carrera, fecha, sesion_.grupo, moneda});
  const double vendido = v.isNull() ? 0 : v.toString().toDouble();
  // Nothing sold, or a sum not above 0, counts as 0; an amount of exactly 1 sold counts.
  return vendido > 0 ? vendido : 0;
}

void VentaPuestos::CargarCupo(int moneda, CupoCaballo& cupo) {
  Consulta q(db_, QStringLiteral("SELECT * FROM venta_cupo_pt WHERE ch = ? AND id_moneda = ? LIMIT 1"));
  ++sentencias_;
  q.Con({sesion_.grupo, moneda}).Ejecutar();
  // Without a row for the group the window keeps what it had.
  if (q.Siguiente())
    for (int i = 1; i <= 18; ++i) cupo[i] = q.Real(QStringLiteral("cab%1").arg(i));
}

std::optional<Rechazo> VentaPuestos::ProbarCupo(double monto, double vendido, double cuota) {
  if (monto + vendido > cuota) return RechazoVerifique(kMsgDisponible + TextoNumero(qMax(0.0, cuota - vendido)), Foco::Monto);
  return std::nullopt;
}

std::variant<Rechazo, PropuestaPuestos> VentaPuestos::Revisar(const EntradaPuestos& e, const Configuracion& k,
                                                              CupoCaballo& cupo) {
  if (e.juego == kJuegoNinguno)
    return Rechazo{{QStringLiteral("Debe seleccionar un juego para poder hacer la venta"),
                    QStringLiteral("Verificación de datos"), Icono::Error},
                   Foco::Ninguno};
  if (auto m = PermisoVenta(sesion_, kLosPuestos)) return Rechazo{*m, Foco::Ninguno};
  if (auto r = RechazoPorMoneda(k.multimoneda, k.dolar_activado, e.moneda, e.etiquetaMoneda)) return *r;
  const double carrera = ValorInicial(e.carrera);
  const double caballo = ValorInicial(e.caballo);
  const double monto = ValorInicial(e.monto);
  if (caballo > k.cab_max) return RechazoVerifique(QStringLiteral("EL NUMERO DE CABALLO NO ES VALIDO"), Foco::Caballo);
  if (carrera != k.carrera)
    return RechazoVerifique(QStringLiteral("EL NUMERO DE CARRERA NO ESTA PERMITIDO PARA LA VENTA"), Foco::Carrera);

  const int nCaballo = static_cast<int>(caballo);
  const int opcion = k.opcioncupopt;
  const Lectura l = LeerJugada(k, nCaballo, e.moneda, opcion);
  const Caballo& h = l.caballo;
  if (auto r = RechazoPorCaballo(h.retirado, h.nombre, h.estado)) return *r;

  if (opcion == 0) {
    if (auto r = LimitesDeMonto(k, e.moneda, monto, e.etiquetaMoneda)) return *r;
    if (monto > k.cupo_pt) return RechazoVerifique(kMsgCupoJugador, Foco::Monto);
    if (auto r = ProbarCupo(monto, l.vendido, h.limite)) return *r;
  } else {
    // No currency minimum or maximum on this path: the quota table rules.
    if (h.limite < monto) return RechazoVerifique(kMsgMayorPermitida, Foco::Caballo);
    if (monto > k.cupo_pt) return RechazoVerifique(kMsgCupoJugador, Foco::Monto);
    // Without a row for the group the window keeps what it had.
    if (l.cupo) CargarFilaDeCupo(*l.cupo, cupo);
    if (nCaballo > 20) throw ErrorBD(QStringLiteral("número de caballo fuera de la tabla de cupos"));
    if (auto r = ProbarCupo(monto, l.vendido, cupo[nCaballo])) return *r;
  }
  if (k.venta_pt != 1) return RechazoCarreraCerrada();
  if (monto == 0) return RechazoVerifique(QStringLiteral("DEBE INGRESAR UN MONTO"), Foco::Monto);

  PropuestaPuestos p;
  p.codigo = Codigo(h.codigo);
  p.codigoTexto = h.codigo;
  p.textos = TextosVenta(p.codigo).value_or(TextosVentaPuesto{});
  p.pregunta = QStringLiteral("    ") + p.textos.largo + QStringLiteral("  ") + p.textos.subtexto +
               QStringLiteral("  AL CAB: ") + QString::number(nCaballo) + QStringLiteral("    POR: ") +
               TextoNumero(monto) + QStringLiteral("  ") + e.etiquetaMoneda;
  // The play sells with empty texts, as it always has; the clerk is at least told why the
  // confirmation does not say what kind of play it is.
  if (!TextosVenta(p.codigo) || !CodigoPuesto(h.codigo))
    p.pregunta = QStringLiteral("EL CODIGO DE PUESTOS DEL CABALLO (%1) NO TIENE DESCRIPCION.\r\r")
                     .arg(CodigoPuesto(h.codigo) ? CodigoComoTexto(p.codigo) : h.codigo.trimmed()) +
                 p.pregunta;
  p.titulo = QStringLiteral("¿Los datos están Correctos?");
  p.carrera = k.carrera;
  p.carreraTecleada = e.carrera.trimmed();
  p.caballo = nCaballo;
  p.moneda = e.moneda;
  p.monto = monto;
  p.nombreCaballo = h.nombre;
  p.grupo = sesion_.grupo;
  p.idCarrera = h.id;
  p.opcionCupo = opcion;
  p.etiquetaMoneda = e.etiquetaMoneda;
  p.configuracion = k;
  return p;
}

std::optional<BoletoGuardado> VentaPuestos::GuardarSinCambios(const PropuestaPuestos& p, const CupoCaballo& cupo,
                                                              const Jugada& j) {
  // Only a snapshot that passes every check of the settings can vouch for the sale; with
  // one that does not, the checks below tell the clerk why, in their order.
  const Configuracion& k = p.configuracion;
  const int opcion = k.opcioncupopt;
  if (k.vacia || k.venta_pt != 1 || k.carrera != p.carrera || p.monto > k.cupo_pt || opcion != p.opcionCupo ||
      (opcion != 0 && (p.caballo < 0 || p.caballo > 20)) ||
      RechazoPorMoneda(k.multimoneda, k.dolar_activado, p.moneda, p.etiquetaMoneda) ||
      (opcion == 0 && LimitesDeMonto(k, p.moneda, p.monto, p.etiquetaMoneda)))
    return std::nullopt;
  // The horse as the check passed it: not withdrawn, still there under the same name, its
  // quota not closed, with the same code, and under the quota table its own limit not below
  // the amount.
  const Columnas c = ColumnasPuestos(p.moneda);
  QString caballo = QStringLiteral("h.%1 <> %4 AND CAST(h.caballo AS BINARY) = CAST(? AS BINARY) AND h.%2 <> %5 AND "
                                   "CAST(h.%3 AS BINARY) = CAST(? AS BINARY)")
                        .arg(c.retirado, c.estado, c.codigo)
                        .arg(kCaballoRetirado)
                        .arg(kCupoLleno);
  QVariantList valores{p.nombreCaballo, p.codigoTexto};
  if (opcion != 0) {
    caballo += QStringLiteral(" AND h.%1 >= ?").arg(c.limite);
    valores << p.monto;
  }
  sentencias_ += 1;
  return GuardarBoletoSiNadaCambio(db_, j, k, p.idCarrera, caballo, valores,
                                   opcion == 0 ? QStringLiteral("h.") + c.limite : QStringLiteral("?"),
                                   opcion == 0 ? QVariantList{} : QVariantList{cupo[p.caballo]}, MedidaCupo::Monto);
}

std::variant<Rechazo, VentaHecha, VentaIncierta> VentaPuestos::Confirmar(const PropuestaPuestos& p, CupoCaballo& cupo) {
  std::variant<Rechazo, VentaHecha, VentaIncierta> resultado;
  ConReintento([&] { resultado = IntentoConfirmar(p, cupo); });
  return resultado;
}

std::variant<Rechazo, VentaHecha, VentaIncierta> VentaPuestos::IntentoConfirmar(const PropuestaPuestos& p,
                                                                                CupoCaballo& cupo) {
  if (auto m = PermisoVenta(sesion_, kLosPuestos)) return Rechazo{*m, Foco::Ninguno};
  ++sentencias_;
  Transaccion t(db_);
  // A second window selling on the same quota waits here until this ticket is committed, and
  // then sees it in what was sold. The turn is keyed by the day the horse was checked on.
  ++sentencias_;
  TomarTurnoDeCupo(db_, p.configuracion.fecha, p.idCarrera, p.grupo, kLosPuestos, p.moneda);
  VentaHecha v;
  v.jugada.carrera = p.carrera;
  v.jugada.caballo = p.caballo;
  v.jugada.monto = p.monto;
  v.jugada.tablas = 0;
  v.jugada.puesto = p.codigo;
  v.jugada.taquilla = sesion_.usuario;
  v.jugada.grupo = p.grupo;
  v.jugada.hora = reloj_.Ahora().time();
  v.jugada.fecha = p.configuracion.fecha;
  v.jugada.juego = kLosPuestos;
  v.jugada.moneda = p.moneda;
  v.nombreCaballo = p.nombreCaballo;
  v.puestoCorto = p.textos.corto;
  v.carreraTecleada = p.carreraTecleada;
  v.configuracion = p.configuracion;
  if (auto boleto = GuardarSinCambios(p, cupo, v.jugada)) {
    sentencias_ += 1;  // its code and keys
    v.boleto = *boleto;
    ++sentencias_;
    return ConfirmarVenta(t, std::move(v));
  }

  // Something changed since the check, or the quota was taken meanwhile: every check again on
  // what the server holds now, in the order the clerk is told about it.
  Configuracion k = p.configuracion;
  Caballo h;
  ++sentencias_;
  LeerParaDecidir(db_, ColumnasCaballo(p.moneda), p.idCarrera, k, [&](const Consulta& q) { h = Caballo::De(q); });
  if (k.vacia || k.venta_pt != 1 || k.carrera != p.carrera || k.fecha != p.configuracion.fecha)
    return RechazoCarreraCerrada();
  const int opcion = k.opcioncupopt;
  if (opcion != 0 && p.opcionCupo == 0) CargarCupo(p.moneda, cupo);

  if (auto r = RechazoPorCaballo(h.retirado, h.nombre, h.estado)) return *r;
  // The ticket must carry the kind of play the clerk confirmed to the customer.
  const double codigo = Codigo(h.codigo);
  if (!MismoCodigo(p.codigoTexto, h.codigo))
    return Rechazo{{QStringLiteral("El codigo de Los Puestos del caballo cambio, debe hacer la jugada de nuevo"),
                    QStringLiteral("Verificación de la Jugada"), Icono::Error},
                   Foco::Monto};
  // The switches and limits as the office has them now, not as the window loaded them.
  if (auto r = RechazoPorMoneda(k.multimoneda, k.dolar_activado, p.moneda, p.etiquetaMoneda)) return *r;
  if (opcion == 0)
    if (auto r = LimitesDeMonto(k, p.moneda, p.monto, p.etiquetaMoneda)) return *r;
  if (p.monto > k.cupo_pt) return RechazoVerifique(kMsgCupoJugador, Foco::Monto);
  if (opcion != 0 && h.limite < p.monto) return RechazoVerifique(kMsgMayorPermitida, Foco::Caballo);
  if (opcion != 0 && (p.caballo < 0 || p.caballo > 20))
    throw ErrorBD(QStringLiteral("número de caballo fuera de la tabla de cupos"));
  const double cuota = opcion == 0 ? h.limite : cupo[p.caballo];

  v.jugada.puesto = codigo;
  sentencias_ += 1;
  auto boleto = GuardarBoletoDentroDelCupo(db_, v.jugada, cuota, MedidaCupo::Monto);
  if (!boleto) {
    // Others sold the rest meanwhile: tell the clerk what is left.
    const double vendido = Vendido(p.caballo, k.carrera, k.fecha, p.moneda);
    if (auto r = ProbarCupo(p.monto, vendido, cuota)) return *r;
    throw ErrorBD(QStringLiteral("el boleto no se pudo guardar dentro del cupo"));
  }
  sentencias_ += 1;
  v.boleto = *boleto;
  v.nombreCaballo = h.nombre;
  v.configuracion = k;
  ++sentencias_;
  return ConfirmarVenta(t, std::move(v));
}

}  // namespace velmora
