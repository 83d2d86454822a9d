#include "cash/ValuesPanel.h"

#include "core/Codes.h"
#include "core/Formats.h"
#include "core/PuestosTextos.h"
#include "core/Sql.h"
#include "core/TextosBoleto.h"
#include "domain/HorseColumns.h"

namespace velmora {
namespace {

double Numero(const Configuracion& k, const QString& columna) { return k.Valor(columna).toString().toDouble(); }

// The horses of the race on sale with the withdrawn flag and the value of one game and
// currency. The panel has no room for more horses than its rows: the rest are not read.
void LeerCarrera(Consulta& c, const Configuracion& k) { c.Con(k.carrera).Con(k.fecha).Ejecutar(); }

QString SqlCarrera(const QString& retirado, const QString& valor) {
  return QStringLiteral("SELECT id_carrera, caballo, %1 AS retirado_juego, %2 AS valor_juego FROM carreras "
                        "WHERE carrera = ? AND fecha = ? ORDER BY id_carrera LIMIT %3")
      .arg(retirado, valor)
      .arg(kFilasPanel);
}

bool Retirado(const Consulta& c) { return c.Entero(QStringLiteral("retirado_juego")) == kCaballoRetirado; }

QString NombreEnPanel(const Consulta& c, bool retirado) {
  return retirado ? kTextoRetiradoPanel : c.Texto(QStringLiteral("caballo"));
}

QString TextoCodigo(double codigo) { return TextoPanelValores(codigo).value_or(CodigoComoTexto(codigo)); }

}  // namespace

QString TextoCarreraPanel(const Configuracion& k) { return QStringLiteral("C:  ") + QString::number(k.carrera); }

PanelValores ValoresTabla(const QSqlDatabase& db, const Configuracion& k, int juego, int moneda) {
  const bool dinamica = juego == kTablaDinamica;
  const bool segunda = moneda == kMonedaSegunda;
  // The withdrawn flag is that of the game and currency on sale: a horse withdrawn from
  // Tabla Fija may still run in Tabla Dinámica.
  const ColumnasCaballo col = ColumnasDe(dinamica ? kTablaDinamica : kTablaFija, moneda);

  PanelValores p;
  p.carrera = TextoCarreraPanel(k);
  Consulta c(db, SqlCarrera(col.retirado, col.valor));
  LeerCarrera(c, k);
  double suma = 0;
  while (c.Siguiente()) {
    const double valor = c.Real(QStringLiteral("valor_juego"));
    suma += valor;
    p.filas << FilaPanel{NombreEnPanel(c, Retirado(c)), TextoNumero(valor)};
  }

  const QString pantalla = dinamica ? QStringLiteral("pantalla_td") : QStringLiteral("pantalla_tf");
  const QString porcentaje = dinamica ? QStringLiteral("por_td") : QStringLiteral("por_tablafija");
  const QString fijo = dinamica ? (segunda ? QStringLiteral("valor_tabladinamica2") : QStringLiteral("valor_tabladinamica"))
                                : (segunda ? QStringLiteral("valortablafija2") : QStringLiteral("valortablafija"));
  const double total =
      static_cast<int>(Numero(k, pantalla)) == 1 ? suma - (Numero(k, porcentaje) * suma) / 100 : Numero(k, fijo);
  p.total = FormatoMoneda(total, EtiquetaDe(moneda));
  return p;
}

PanelValores ValoresPuestos(const QSqlDatabase& db, const Configuracion& k, int moneda) {
  const bool segunda = moneda == kMonedaSegunda;
  PanelValores p;
  p.carrera = TextoCarreraPanel(k);
  Consulta c(db, SqlCarrera(segunda ? QStringLiteral("retirado_pt2") : QStringLiteral("retirado_pt"),
                            segunda ? QStringLiteral("puesto2") : QStringLiteral("puesto")));
  LeerCarrera(c, k);
  while (c.Siguiente()) {
    const bool retirado = Retirado(c);
    QString valor;
    if (retirado) {
      valor = TextoCodigo(0);
    } else {
      const QString guardado = c.Texto(QStringLiteral("valor_juego"));
      // A code that is not a number is shown as it is stored.
      const std::optional<double> codigo = CodigoPuesto(guardado);
      valor = codigo ? TextoCodigo(*codigo) : guardado;
    }
    p.filas << FilaPanel{NombreEnPanel(c, retirado), valor};
  }
  return p;
}

}  // namespace velmora
