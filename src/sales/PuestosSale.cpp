#include "sales/PuestosSale.h"

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/Reloj.h"
#include "core/Sql.h"
#include "session/Sesion.h"

namespace velmora {
namespace {

const QString kMsgCupoJugador = QStringLiteral("EL MONTO ES MAYOR AL CUPO POR JUGADOR");
const QString kMsgDisponible = QStringLiteral("EL MONTO ES MAYOR AL PERMITIDO, DISPONIBLE: ");
const QString kMsgMayorPermitida = QStringLiteral("LA JUGADA ES MAYOR A LA PERMITIDA");

// The horse's code as a number; an empty code is 0. A code that is no number cannot be
// stored in the ticket and ends the sale as a failure.
double Codigo(const QString& texto) {
  if (texto.trimmed().isEmpty()) return 0;
  const std::optional<double> c = CodigoPuesto(texto);
  if (!c) throw ErrorBD(QStringLiteral("el código de Los Puestos del caballo no es un número: ") + texto);
  return *c;
}

}  // namespace

Rechazo RechazoErrorPuestos() {
  return {{QStringLiteral("HUBO UN ERROR INTENTE NUEVAMENTE "), QStringLiteral("VERIFIQUE LA INFORMACION"), Icono::Error},
          Foco::Ninguno};
}

VentaPuestos::VentaPuestos(QSqlDatabase db, const Sesion& sesion, const Reloj& reloj)
    : db_(std::move(db)), sesion_(sesion), reloj_(reloj) {}

VentaPuestos::Caballo VentaPuestos::LeerCaballo(const QString& condicion, const QVariantList& valores, int moneda) {
  const bool dos = moneda == kMonedaSegunda;
  // Column names come from this fixed choice by currency, never from input.
  const QString sql = dos ? QStringLiteral("SELECT id_carrera, caballo, apuesta_max_pt2 AS limite, estado_pt2 AS estado, "
                                           "puesto2 AS codigo, retirado_pt2 AS retirado FROM carreras WHERE ")
                          : QStringLiteral("SELECT id_carrera, caballo, apuesta_max_pt AS limite, estado_pt AS estado, "
                                           "puesto AS codigo, retirado_pt AS retirado FROM carreras WHERE ");
  Consulta q(db_, sql + condicion);
  ++sentencias_;
  q.Con(valores).Ejecutar();
  Caballo h;
  if (!q.Siguiente()) return h;
  h.id = q.Valor(QStringLiteral("id_carrera")).toULongLong();
  h.nombre = q.Texto(QStringLiteral("caballo"));
  h.limite = q.Real(QStringLiteral("limite"));
  h.estado = q.Entero(QStringLiteral("estado"));
  h.codigo = q.Texto(QStringLiteral("codigo"));
  h.retirado = q.Entero(QStringLiteral("retirado"));
  return h;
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
  const double carrera = ValorInicial(e.carrera);
  const double caballo = ValorInicial(e.caballo);
  const double monto = ValorInicial(e.monto);
  if (caballo > k.cab_max) return RechazoVerifique(QStringLiteral("EL NUMERO DE CABALLO NO ES VALIDO"), Foco::Caballo);
  if (carrera != k.carrera)
    return RechazoVerifique(QStringLiteral("EL NUMERO DE CARRERA NO ESTA PERMITIDO PARA LA VENTA"), Foco::Carrera);

  // The horse is the row at its number's position among the race's rows, in the order the
  // values panel and the displays show them.
  const int nCaballo = static_cast<int>(caballo);
  const Caballo h = nCaballo < 1 ? Caballo{}
                                 : LeerCaballo(QStringLiteral("carrera = ? AND fecha = ? ORDER BY id_carrera LIMIT 1 OFFSET ?"),
                                               {k.carrera, k.fecha, nCaballo - 1}, e.moneda);
  if (auto r = RechazoPorCaballo(h.retirado, h.nombre, h.estado)) return *r;

  const int opcion = k.opcioncupopt;
  if (opcion == 0) {
    if (e.moneda == kMonedaLocal && monto < k.min_vbs)
      return RechazoVerifique(QStringLiteral("EL MONTO ES MENOR AL PERMITIDO EN ") + e.etiquetaMoneda, Foco::Ninguno);
    if (e.moneda == kMonedaSegunda && monto > k.max_vdls)
      return RechazoVerifique(QStringLiteral("EL MONTO ES MAYOR AL PERMITIDO EN  ") + e.etiquetaMoneda, Foco::Ninguno);
    if (monto > k.cupo_pt) return RechazoVerifique(kMsgCupoJugador, Foco::Monto);
    const double vendido = Vendido(nCaballo, k.carrera, k.fecha, e.moneda);
    if (auto r = ProbarCupo(monto, vendido, h.limite)) return *r;
  } else {
    // No currency minimum or maximum on this path: the quota table rules.
    if (h.limite < monto) return RechazoVerifique(kMsgMayorPermitida, Foco::Caballo);
    if (monto > k.cupo_pt) return RechazoVerifique(kMsgCupoJugador, Foco::Monto);
    const double vendido = Vendido(nCaballo, k.carrera, k.fecha, e.moneda);
    CargarCupo(e.moneda, cupo);
    if (nCaballo > 20) throw ErrorBD(QStringLiteral("número de caballo fuera de la tabla de cupos"));
    if (auto r = ProbarCupo(monto, vendido, cupo[nCaballo])) return *r;
  }
  if (k.venta_pt != 1) return RechazoCarreraCerrada();
  if (monto == 0) return RechazoVerifique(QStringLiteral("DEBE INGRESAR UN MONTO"), Foco::Monto);

  PropuestaPuestos p;
  p.codigo = Codigo(h.codigo);
  p.textos = TextosVenta(p.codigo).value_or(TextosVentaPuesto{});
  p.pregunta = QStringLiteral("    ") + p.textos.largo + QStringLiteral("  ") + p.textos.subtexto +
               QStringLiteral("  AL CAB: ") + QString::number(nCaballo) + QStringLiteral("    POR: ") +
               TextoNumero(monto) + QStringLiteral("  ") + e.etiquetaMoneda;
  // The play sells with empty texts, as it always has; the clerk is at least told why the
  // confirmation does not say what kind of play it is.
  if (!TextosVenta(p.codigo))
    p.pregunta = QStringLiteral("EL CODIGO DE PUESTOS DEL CABALLO (%1) NO TIENE DESCRIPCION.\r\r")
                     .arg(CodigoComoTexto(p.codigo)) +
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
  return p;
}

std::variant<Rechazo, VentaHecha, VentaIncierta> VentaPuestos::Confirmar(const PropuestaPuestos& p, CupoCaballo& cupo) {
  std::variant<Rechazo, VentaHecha, VentaIncierta> resultado;
  ConReintento([&] { resultado = IntentoConfirmar(p, cupo); });
  return resultado;
}

std::variant<Rechazo, VentaHecha, VentaIncierta> VentaPuestos::IntentoConfirmar(const PropuestaPuestos& p,
                                                                                CupoCaballo& cupo) {
  ++sentencias_;
  Transaccion t(db_);
  ++sentencias_;
  const Configuracion k = LeerConfiguracion(db_);
  if (k.vacia || k.venta_pt != 1 || k.carrera != p.carrera) return RechazoCarreraCerrada();
  const int opcion = k.opcioncupopt;
  if (opcion != 0 && p.opcionCupo == 0) CargarCupo(p.moneda, cupo);

  // A second window selling on the same quota waits here until this ticket is committed, and
  // then sees it in what was sold.
  ++sentencias_;
  TomarTurnoDeCupo(db_, k.fecha, p.idCarrera, p.grupo, kLosPuestos, p.moneda);
  const Caballo h = LeerCaballo(QStringLiteral("id_carrera = ?"), {p.idCarrera}, p.moneda);
  if (auto r = RechazoPorCaballo(h.retirado, h.nombre, h.estado)) return *r;
  // The ticket must carry the kind of play the clerk confirmed to the customer.
  const double codigo = Codigo(h.codigo);
  if (qRound64(codigo * 100) != qRound64(p.codigo * 100))
    return Rechazo{{QStringLiteral("El codigo de Los Puestos del caballo cambio, debe hacer la jugada de nuevo"),
                    QStringLiteral("Verificación de la Jugada"), Icono::Error},
                   Foco::Monto};
  if (p.monto > k.cupo_pt) return RechazoVerifique(kMsgCupoJugador, Foco::Monto);
  if (opcion != 0 && h.limite < p.monto) return RechazoVerifique(kMsgMayorPermitida, Foco::Caballo);
  if (opcion != 0 && (p.caballo < 0 || p.caballo > 20))
    throw ErrorBD(QStringLiteral("número de caballo fuera de la tabla de cupos"));
  const double cuota = opcion == 0 ? h.limite : cupo[p.caballo];

  VentaHecha v;
  v.jugada.carrera = k.carrera;
  v.jugada.caballo = p.caballo;
  v.jugada.monto = p.monto;
  v.jugada.tablas = 0;
  v.jugada.puesto = codigo;
  v.jugada.taquilla = sesion_.usuario;
  v.jugada.grupo = p.grupo;
  v.jugada.hora = reloj_.Ahora().time();
  v.jugada.fecha = k.fecha;
  v.jugada.juego = kLosPuestos;
  v.jugada.moneda = p.moneda;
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
  v.puestoCorto = p.textos.corto;
  v.carreraTecleada = p.carreraTecleada;
  v.configuracion = k;
  ++sentencias_;
  return ConfirmarVenta(t, std::move(v));
}

}  // namespace velmora
