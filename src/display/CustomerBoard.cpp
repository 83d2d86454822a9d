/*
 * Builds what the customer display board shows and how it is coloured. The configuration is read
 * from the central connection, which is reopened once if needed. The race's horses are read with
 * the selected currency's value and place columns, and a pool total is derived from them. Small
 * helpers pick the currency name and colour, the rotating banner, and random text/background pairs
 * from a 16-colour palette, keeping only pairs whose contrast reaches a minimum.
 */
#include "display/CustomerBoard.h"

#include <algorithm>
#include <cmath>

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/PuestosTextos.h"
#include "core/Sql.h"
#include "display/FuenteAzar.h"
#include "session/Sesion.h"

namespace velmora {
namespace {

// The value is read as text and then converted, so a text that is not a number gives 0; Entero
// truncates that toward zero.
double Numero(const Configuracion& k, const QString& columna) { return k.Valor(columna).toString().toDouble(); }

int Entero(const Configuracion& k, const QString& columna) { return static_cast<int>(Numero(k, columna)); }

// A code that is not a number (the administration system wrote a text) is shown as it is
// stored instead of ending the refresh.
QString TextoPuesto(const QString& guardado) {
  const std::optional<double> codigo = CodigoPuesto(guardado);
  if (!codigo) return guardado;
  return TextoPantallaCliente(*codigo).value_or(CodigoComoTexto(*codigo));
}

// A notice is shown only while modificar is 0. The general customer message wins over the group's
// own message, and when both are empty there is no notice.
std::optional<QString> AvisoClientes(const Configuracion& k, const QString& mensajeGrupo) {
  if (k.modificar != 0) return std::nullopt;
  const QString general = k.Valor(QStringLiteral("mensajeclientes")).toString();
  if (!general.isEmpty()) return general;
  if (!mensajeGrupo.isEmpty()) return mensajeGrupo;
  return std::nullopt;
}

}  // namespace

// An open connection is tried first. An empty configuration or a database error there falls
// through to one reopen, whose errors reach the caller. A failed reopen, or a table still without
// a row, throws ErrorBD.
Configuracion ConfiguracionSinAvisos(ConexionCentral& central) {
  if (central.Db().isOpen()) {
    try {
      Configuracion k = LeerConfiguracion(central.Db());
      if (!k.vacia) return k;
    } catch (const ErrorBD&) {
      // reopened below
    }
  }
  if (!central.Reabrir()) throw ErrorBD(QStringLiteral("sin conexión con el servidor central"));
  Configuracion k = LeerConfiguracion(central.Db());
  if (k.vacia) throw ErrorBD(QStringLiteral("la tabla configuracion no tiene fila"));
  return k;
}

TableroPantalla LeerTablero(const QSqlDatabase& db, const Configuracion& k, const Sesion& s, int moneda) {
  const bool segunda = moneda == kMonedaSegunda;
  // Each column is shown only when both the configuration and the session set its flag to 1.
  const bool conTablaFija = Entero(k, QStringLiteral("mostrartf")) == 1 && s.mostrar_tf == 1;
  const bool conPuestos = Entero(k, QStringLiteral("mostrar_pt")) == 1 && s.mostrar_pt == 1;

  TableroPantalla t;
  t.carrera = QStringLiteral("C:  ") + QString::number(k.carrera);
  t.abierta = k.modificar == kCarreraAbierta;
  // A group without a row has no notice of its own.
  const QString mensajeGrupo =
      ValorUnico(db, QStringLiteral("SELECT mensajech FROM grupos WHERE grupo = ?"), {s.grupo}).toString();
  t.aviso = AvisoClientes(k, mensajeGrupo);

  // The board has no room for more horses than its rows: the rest are not read.
  Consulta c(db, QStringLiteral("SELECT id_carrera, caballo, retirado, %1 AS valor_tf_moneda, %2 AS puesto_moneda "
                                "FROM carreras WHERE carrera = ? AND fecha = ? ORDER BY id_carrera LIMIT %3")
                     .arg(segunda ? QStringLiteral("valor_tf2") : QStringLiteral("valor_tf"),
                          segunda ? QStringLiteral("puesto2") : QStringLiteral("puesto"))
                     .arg(kFilasPantalla));
  // The values are bound in placeholder order: race number, then date.
  c.Con(k.carrera).Con(k.fecha).Ejecutar();
  double suma = 0;  // of the values shown, taken as numbers, never re-read from their texts
  while (c.Siguiente()) {
    FilaPantalla f;
    f.idCaballo = c.Texto(QStringLiteral("id_carrera"));
    f.caballo = c.Texto(QStringLiteral("caballo"));
    f.retirado = c.Texto(QStringLiteral("retirado"));
    // When the fixed table is hidden, tf stays empty and the row adds nothing to the sum.
    if (conTablaFija) {
      const double valor = c.Real(QStringLiteral("valor_tf_moneda"));
      f.tf = TextoNumero(valor);
      suma += valor;
    }
    if (conPuestos) f.pt = TextoPuesto(c.Texto(QStringLiteral("puesto_moneda")));
    t.filas << f;
  }

  // The configured pool is the same column whatever the currency.
  if (Entero(k, QStringLiteral("pantalla_tf")) == 1)
    t.total = TextoNumero(suma - suma * Numero(k, QStringLiteral("por_tablafija")) / 100);
  else
    t.total = TextoNumero(Numero(k, QStringLiteral("valortablafija")));
  return t;
}

QString NombreMoneda(const QStringList& monedas, int moneda) {
  // Only the second currency maps to entry 1; any other code uses entry 0, and a list too short
  // for the entry gives an empty name.
  const int i = moneda == kMonedaSegunda ? 1 : 0;
  return i < monedas.size() ? monedas[i] : QString();
}

QColor ColorMoneda(int moneda) { return moneda == kMonedaSegunda ? QColor(0x00, 0xFF, 0x00) : QColor(0x00, 0x80, 0x00); }

QColor ColorPaleta(int numero) {
  static const QRgb paleta[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
                                  0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  // Out-of-range numbers are clamped, so -3 gives entry 0 and 20 gives entry 15.
  return QColor(paleta[qBound(0, numero, 15)]);
}

// A Rnd value in [0,1] rounds to 0, 1 or 2: for example, 0.3 doubles to 0.6 and rounds to 1.
int RotacionAzar(FuenteAzar& azar) { return static_cast<int>(std::lround(azar.Rnd() * 2)); }

std::optional<QString> TextoRotacion(int rotacion, const Sesion& s) {
  // A rotation gets a banner only when the session shows that game; any other rotation gets none.
  if (rotacion == kRotaTablaFija && s.mostrar_tf == 1) return kBannerTablaFija;
  if (rotacion == kRotaLosPuestos && s.mostrar_pt == 1) return kBannerLosPuestos;
  return std::nullopt;
}

ColoresRotulo RotuloFijo(int rotacion) {
  const QColor plata(0xC0, 0xC0, 0xC0);
  switch (rotacion) {
    case kRotaTablaFija: return {QColor(0x00, 0x40, 0x40), plata};
    case kRotaLosPuestos: return {QColor(0x11, 0x3D, 0x73), plata};
    // Dark red: bright red on silver is too faint to read across the room.
    default: return {QColor(0x80, 0x00, 0x00), plata};
  }
}

namespace {

double Luminancia(const QColor& c) {
  // Each channel is linearised from sRGB, then the channels are weighted to give a relative
  // luminance between 0 and 1.
  const auto canal = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

template <typename T>
const T& Elegir(const QList<T>& lista, FuenteAzar& azar) {
  // The list must not be empty. The random value is scaled to the last index, rounded and clamped:
  // with 5 entries, Rnd 0.6 gives 2.4, so entry 2.
  return lista[qBound(0, static_cast<int>(std::lround(azar.Rnd() * (lista.size() - 1))), int(lista.size()) - 1)];
}

}  // namespace

double ContrasteWcag(const QColor& a, const QColor& b) {
  const double la = Luminancia(a), lb = Luminancia(b);
  // The lighter luminance always goes on top, so argument order does not matter. The ratio runs
  // from 1 (same colour) to 21 (black against white).
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const QList<ColoresRotulo>& ParesLegibles() {
  // The pairs are built once, on the first call, from every ordered text/background combination of
  // the palette.
  static const QList<ColoresRotulo> pares = [] {
    QList<ColoresRotulo> l;
    for (int t = 0; t < 16; ++t)
      for (int f = 0; f < 16; ++f)
        if (ContrasteWcag(ColorPaleta(t), ColorPaleta(f)) >= kContrasteMinimo) l.append({ColorPaleta(t), ColorPaleta(f)});
    return l;
  }();
  return pares;
}

ColoresRotulo ParAzar(FuenteAzar& azar) { return Elegir(ParesLegibles(), azar); }

QColor ColorAzarSobre(FuenteAzar& azar, const QColor& fondo) {
  QList<QColor> legibles;
  for (int i = 0; i < 16; ++i)
    if (ContrasteWcag(ColorPaleta(i), fondo) >= kContrasteMinimo) legibles << ColorPaleta(i);
  // A background no palette colour reads on gets black or white, whichever reads better.
  if (legibles.isEmpty())
    return ContrasteWcag(Qt::black, fondo) >= ContrasteWcag(Qt::white, fondo) ? QColor(Qt::black) : QColor(Qt::white);
  return Elegir(legibles, azar);
}

}  // namespace velmora
