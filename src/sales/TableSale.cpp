#include "sales/TableSale.h"

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/Reloj.h"
#include "core/Sql.h"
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

}  // namespace

ColumnasCaballo ColumnasDe(int juego, int moneda) {
  const bool dos = moneda == kMonedaSegunda;
  if (juego == kTablaFija) {
    if (dos)
      return {QStringLiteral("retirado_tf2"), QStringLiteral("apuesta_max_tf2"), QStringLiteral("estado_tf2"),
              QStringLiteral("estado2_tf"), QStringLiteral("valor_tf2")};
    return {QStringLiteral("retirado_tf"), QStringLiteral("apuesta_max_tf"), QStringLiteral("estado_tf"),
            QStringLiteral("estado_tf"), QStringLiteral("valor_tf")};
  }
  if (dos)
    return {QStringLiteral("retirado2"), QStringLiteral("apuesta_max_td2"), QStringLiteral("estado_td2"),
            QStringLiteral("estado_td2"), QStringLiteral("valor_td2")};
  return {QStringLiteral("retirado"), QStringLiteral("apuesta_max_td"), QStringLiteral("estado"), QStringLiteral("estado"),
          QStringLiteral("valor_td")};
}

VentaTabla::VentaTabla(QSqlDatabase db, const Sesion& sesion, const Reloj& reloj)
    : db_(std::move(db)), sesion_(sesion), reloj_(reloj) {}

VentaTabla::Caballo VentaTabla::LeerCaballo(int carrera, const QDate& fecha, int caballo, const ColumnasCaballo& c) {
  if (caballo < 1) return {};
  // The horse is the row at its number's position among the race's rows, taken in the
  // order the values panel and the displays show them.
  return Caballo::Leer(db_, QStringLiteral("carrera = ? AND fecha = ? ORDER BY id_carrera LIMIT 1 OFFSET ?"),
                       {carrera, fecha, caballo - 1}, c.retirado, c.limite, c.estado, c.valor, sentencias_);
}

VentaTabla::Caballo VentaTabla::LeerCaballoPorId(qulonglong id, const ColumnasCaballo& c) {
  return Caballo::Leer(db_, QStringLiteral("id_carrera = ?"), {id}, c.retirado, c.limite, c.estadoRecheck,
                       c.valor, sentencias_);
}

VentaTabla::Caballo VentaTabla::Caballo::Leer(const QSqlDatabase& db, const QString& condicion, const QVariantList& valores,
                                              const QString& retirado, const QString& limite, const QString& estado,
                                              const QString& valor, int& sentencias) {
  Caballo h;
  // Column names come from the fixed table of game and currency columns, never from input.
  Consulta q(db, QStringLiteral("SELECT id_carrera, caballo, %1, %2, %3, %4 FROM carreras WHERE ")
                     .arg(retirado, limite, estado, valor) +
                     condicion);
  ++sentencias;
  q.Con(valores).Ejecutar();
  if (!q.Siguiente()) return h;
  h.existe = true;
  h.id = q.Valor(QStringLiteral("id_carrera")).toULongLong();
  h.nombre = q.Texto(QStringLiteral("caballo"));
  h.retirado = q.Entero(retirado);
  h.limite = q.Real(limite);
  h.estado = q.Entero(estado);
  h.valor = q.Real(valor);
  return h;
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
  const double carrera = ValorInicial(e.carrera);
  const double caballo = ValorInicial(e.caballo);
  const double tablas = ValorInicial(e.tablas);
  if (tablas < 0) return RechazoVerifique(QStringLiteral("EL NUMERO DE TABLAS NO ES VALIDO"), Foco::Monto);
  if (caballo > k.cab_max) return RechazoVerifique(QStringLiteral("EL NUMERO DE CABALLO NO ES VALIDO"), Foco::Caballo);
  if (carrera != k.carrera)
    return RechazoVerifique(QStringLiteral("EL NUMERO DE CARRERA NO ESTA PERMITIDO PARA LA VENTA"), Foco::Caballo);

  const ColumnasCaballo col = ColumnasDe(e.juego, e.moneda);
  const int nCaballo = static_cast<int>(caballo);
  const Caballo h = LeerCaballo(k.carrera, k.fecha, nCaballo, col);
  if (auto r = RechazoPorCaballo(h.retirado, h.nombre, h.estado)) return *r;

  const double vendido = Vendido(nCaballo, k.carrera, k.fecha, e.juego, e.moneda);
  const int opcion = OpcionCupo(k, e.juego);
  // Tables above any sane count are refused by the limits below before they become a number.
  const int nTablas = tablas > 1e9 ? 1000000000 : static_cast<int>(tablas);
  CargarCupo(opcion, e.juego, e.moneda, cupo);
  if (auto r = ProbarCupo(nCaballo, nTablas, vendido, h.limite, opcion, cupo)) return *r;
  const double maximo = MaximoPorBoleto(sesion_, k, e.juego);
  if (tablas > maximo) return RechazoVerifique(kMayorPermitido + TextoNumero(maximo), Foco::Monto);
  if (k.modificar != kCarreraAbierta)
    return Rechazo{{QStringLiteral("LA CARRERA ESTA CERRADA, NO SE PUEDEN HACER CAMBIOS"),
                    QStringLiteral("Validación del Sistema"), Icono::Error},
                   Foco::Ninguno};
  if (nTablas == 0) return RechazoVerifique(QStringLiteral("DEBE INGRESAR UN Nº DE TABLAS"), Foco::Monto);

  const double monto = h.valor * nTablas;
  if (e.moneda == kMonedaLocal && monto < k.min_vbs)
    return RechazoVerifique(QStringLiteral("EL MONTO ES MENOR AL PERMITIDO EN ") + e.etiquetaMoneda, Foco::Ninguno);
  if (e.moneda == kMonedaSegunda && monto > k.max_vdls)
    return RechazoVerifique(QStringLiteral("EL MONTO ES MAYOR AL PERMITIDO EN ") + e.etiquetaMoneda, Foco::Ninguno);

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
  return p;
}

std::variant<Rechazo, VentaHecha, VentaIncierta> VentaTabla::Confirmar(const PropuestaTabla& p, CupoCaballo& cupo) {
  std::variant<Rechazo, VentaHecha, VentaIncierta> resultado;
  ConReintento([&] { resultado = IntentoConfirmar(p, cupo); });
  return resultado;
}

std::variant<Rechazo, VentaHecha, VentaIncierta> VentaTabla::IntentoConfirmar(const PropuestaTabla& p, CupoCaballo& cupo) {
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

  // What needs no turn is read first, so that the quota's turn is held only for the few
  // statements that decide and write the ticket. The group's quotas are those the check
  // loaded into the window a moment ago.
  ++sentencias_;
  const Configuracion k = LeerConfiguracion(db_);
  const int opcion = OpcionCupo(k, p.juego);
  if (opcion != 0 && p.opcionCupo == 0) CargarCupo(opcion, p.juego, p.moneda, cupo);

  const ColumnasCaballo col = ColumnasDe(p.juego, p.moneda);
  // A second window selling on the same quota waits here until this ticket is committed, and
  // then sees it in what was sold.
  ++sentencias_;
  TomarTurnoDeCupo(db_, k.fecha, p.idCarrera, p.grupo, p.juego, p.moneda);
  const Caballo h = LeerCaballoPorId(p.idCarrera, col);
  if (auto r = RechazoPorCaballo(h.retirado, h.nombre, h.estado)) return *r;
  if (h.valor != p.valor)
    return Rechazo{{QStringLiteral("El valor del caballo cambio, debe hacer la jugada de nuevo, Cambio de ") +
                        TextoNumero(p.valor) + QStringLiteral("  a :") + TextoNumero(h.valor),
                    QStringLiteral("Verificación de la Jugada"), Icono::Error},
                   Foco::Monto};

  // A race that closed, or that is no longer the one on sale, sells nothing: the ticket must
  // never carry another race's number than the horse it was checked on.
  if (k.vacia || k.modificar == 0 || k.carrera != p.carrera) return RechazoCarreraCerrada();

  const double maximo = MaximoPorBoleto(sesion_, k, p.juego);
  if (p.tablas > maximo) return RechazoVerifique(kMayorPermitido + TextoNumero(maximo), Foco::Monto);

  VentaHecha v;
  v.jugada.carrera = k.carrera;
  v.jugada.caballo = p.caballo;
  v.jugada.monto = p.monto;
  v.jugada.tablas = p.tablas;
  v.jugada.taquilla = sesion_.usuario;
  v.jugada.grupo = p.grupo;
  v.jugada.hora = reloj_.Ahora().time();
  v.jugada.fecha = k.fecha;
  v.jugada.juego = p.juego;
  v.jugada.moneda = p.moneda;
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
  v.valor = p.valor;
  v.configuracion = k;
  ++sentencias_;
  reversion.confirmada = true;
  return ConfirmarVenta(t, std::move(v));
}

}  // namespace velmora
