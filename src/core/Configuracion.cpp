/*
 * Reads the one-row configuracion table into a Configuracion and keeps the central connection open
 * across a list of servers. Three tables pair each typed field with its column, so that the full
 * read in LeerConfiguracion and the one-column overlay in AsignarColumna convert values the same
 * way. ConexionCentral parses its server list again on each call. Reabrir tries each server in
 * turn, starting after the one in use, and keeps the error of every one that failed. Conectar adds
 * the clerk's message on top of Reabrir. CargarConfiguracion reads on the open connection and,
 * when the read fails or finds no row, reconnects once and reads again.
 */
#include "core/Tls.h"
#include "core/Configuracion.h"

#include <QSqlRecord>

#include "core/Diario.h"
#include "core/Prompter.h"
#include "core/Sql.h"

namespace velmora {

// An invalid date (no row, or a NULL fecha) gives an empty string.
QString Configuracion::FechaTexto() const { return fecha.toString(QStringLiteral("yyyy-MM-dd")); }

namespace {

// Each typed field and the column it comes from, so that the whole row and the few columns a
// sale reads again are converted alike: numbers through their text, as the server sends
// DECIMAL columns.
template <typename T>
struct Campo {
  QLatin1StringView columna;
  // A pointer to member: `k.*c.campo` writes that field of whichever Configuracion is passed.
  T Configuracion::*campo;
};
const Campo<int> kEnteros[] = {
    {QLatin1StringView("carrera"), &Configuracion::carrera},
    {QLatin1StringView("modificar"), &Configuracion::modificar},
    {QLatin1StringView("cab_max"), &Configuracion::cab_max},
    {QLatin1StringView("cupo_td_opcion"), &Configuracion::cupo_td_opcion},
    {QLatin1StringView("cupo_tf_opcion"), &Configuracion::cupo_tf_opcion},
    {QLatin1StringView("cupo_pt"), &Configuracion::cupo_pt},
    {QLatin1StringView("opcioncupopt"), &Configuracion::opcioncupopt},
    {QLatin1StringView("venta_pt"), &Configuracion::venta_pt},
    {QLatin1StringView("dias"), &Configuracion::dias},
    {QLatin1StringView("cobroespecial"), &Configuracion::cobroespecial},
    {QLatin1StringView("impresion_datos"), &Configuracion::impresion_datos},
    {QLatin1StringView("multimoneda"), &Configuracion::multimoneda},
    {QLatin1StringView("dolar_activado"), &Configuracion::dolar_activado},
    {QLatin1StringView("vmt"), &Configuracion::vmt},
    {QLatin1StringView("vmp"), &Configuracion::vmp},
    {QLatin1StringView("vmg"), &Configuracion::vmg},
    {QLatin1StringView("version"), &Configuracion::version},
    {QLatin1StringView("mora"), &Configuracion::mora},
};
const Campo<double> kReales[] = {
    {QLatin1StringView("apuesta_max_td"), &Configuracion::apuesta_max_td},
    {QLatin1StringView("apuesta_max_tf"), &Configuracion::apuesta_max_tf},
    {QLatin1StringView("min_vbs"), &Configuracion::min_vbs},
    {QLatin1StringView("max_vdls"), &Configuracion::max_vdls},
};
const Campo<QString> kTextos[] = {
    {QLatin1StringView("mensajetf"), &Configuracion::mensajetf},
    {QLatin1StringView("empresa"), &Configuracion::empresa},
    {QLatin1StringView("rif"), &Configuracion::rif},
    {QLatin1StringView("nu_administrador"), &Configuracion::nu_administrador},
    {QLatin1StringView("nu_tecnico"), &Configuracion::nu_tecnico},
    {QLatin1StringView("juego"), &Configuracion::juego},
    {QLatin1StringView("mcobro"), &Configuracion::mcobro},
    {QLatin1StringView("web"), &Configuracion::web},
    {QLatin1StringView("mensaje"), &Configuracion::mensaje},
};

void Asignar(Configuracion& k, const Campo<int>& c, const QVariant& v) {
  // The value goes through double so that DECIMAL text such as "12.00" becomes 12, where toInt
  // would give 0. The cast truncates, so "2.9" gives 2; a NULL or missing column gives 0.
  k.*c.campo = static_cast<int>(v.toString().toDouble());
}
void Asignar(Configuracion& k, const Campo<double>& c, const QVariant& v) { k.*c.campo = v.toString().toDouble(); }
void Asignar(Configuracion& k, const Campo<QString>& c, const QVariant& v) { k.*c.campo = v.toString(); }

}  // namespace

Configuracion LeerConfiguracion(const QSqlDatabase& db) {
  Consulta c(db, QStringLiteral("SELECT * FROM configuracion LIMIT 1"));
  c.Ejecutar();
  Configuracion k;
  // With no row, the default snapshot comes back with vacia still true and every field at zero.
  if (!c.Siguiente()) return k;
  k.vacia = false;
  const QSqlRecord r = c.Query().record();
  // Every column is kept by name before the typed fields are filled, so Valor can reach columns
  // that have no field.
  for (int i = 0; i < r.count(); ++i) k.fila.insert(r.fieldName(i), c.Query().value(i));
  k.fecha = k.fila.value(QStringLiteral("fecha")).toDate();
  // A column absent from the row reads as an invalid QVariant, which leaves the field at 0 or an
  // empty string.
  for (const auto& f : kEnteros) Asignar(k, f, k.fila.value(f.columna));
  for (const auto& f : kReales) Asignar(k, f, k.fila.value(f.columna));
  for (const auto& f : kTextos) Asignar(k, f, k.fila.value(f.columna));
  return k;
}

const QStringList& ColumnasDeVenta() {
  static const QStringList columnas{
      QStringLiteral("fecha"),          QStringLiteral("carrera"),        QStringLiteral("modificar"),
      QStringLiteral("cab_max"),        QStringLiteral("apuesta_max_td"), QStringLiteral("apuesta_max_tf"),
      QStringLiteral("cupo_td_opcion"), QStringLiteral("cupo_tf_opcion"), QStringLiteral("cupo_pt"),
      QStringLiteral("opcioncupopt"),   QStringLiteral("venta_pt"),       QStringLiteral("min_vbs"),
      QStringLiteral("max_vdls"),       QStringLiteral("multimoneda"),    QStringLiteral("dolar_activado")};
  return columnas;
}

void AsignarColumna(Configuracion& k, const QString& columna, const QVariant& valor) {
  k.fila.insert(columna, valor);
  // fecha is in none of the three tables, so it is handled here. Any other column found in no
  // table lands only in fila.
  if (columna == QLatin1StringView("fecha")) k.fecha = valor.toDate();
  for (const auto& f : kEnteros)
    if (f.columna == columna) return Asignar(k, f, valor);
  for (const auto& f : kReales)
    if (f.columna == columna) return Asignar(k, f, valor);
  for (const auto& f : kTextos)
    if (f.columna == columna) return Asignar(k, f, valor);
}

ConexionCentral::ConexionCentral(DatosServidor datos, Prompter& prompter, QString nombre)
    : datos_(std::move(datos)), prompter_(prompter), nombre_(std::move(nombre)) {}

QList<QPair<QString, int>> ServidoresDe(const DatosServidor& datos) {
  QList<QPair<QString, int>> lista;
  // The installation reader has refused what cannot be read; anything else is left out here.
  for (const QString& parte : datos.host.split(u',', Qt::SkipEmptyParts))
    if (const auto d = LeerDireccion(parte, datos.port, nullptr)) lista.append({d->host, d->port});
  return lista;
}

bool ConexionCentral::Reabrir() {
  const QList<QPair<QString, int>> servidores = ServidoresDe(datos_);
  const int n = int(servidores.size());
  QStringList errores;
  for (int i = 1; i <= n; ++i) {
    // After a loss the next server is tried first: the one in use may be the one that died.
    const int j = (actual_ + i + n) % n;
    QString error;
    const std::optional<AjustesTls> tls = TlsPara(datos_, servidores[j].first);
    if (AbrirConexion(nombre_, servidores[j].first, servidores[j].second, datos_.database, datos_.user, datos_.password,
                      &error, tls ? &*tls : nullptr)) {
      // The log line is written only when switching away from an earlier server, not on the first
      // connection.
      if (j != actual_ && actual_ >= 0)
        qCWarning(lcDiario).noquote() << QStringLiteral("la conexión central pasó a %1:%2")
                                             .arg(servidores[j].first).arg(servidores[j].second);
      actual_ = j;
      ultimoError_.clear();
      return true;
    }
    errores << QStringLiteral("%1:%2: %3").arg(servidores[j].first).arg(servidores[j].second).arg(error);
    qCWarning(lcDiario).noquote() << QStringLiteral("sin conexión con el servidor central %1:%2: %3")
                                         .arg(servidores[j].first).arg(servidores[j].second).arg(error);
  }
  ultimoError_ = errores.join(u'\n');
  return false;
}

QString ConexionCentral::ServidorActual() const {
  const QList<QPair<QString, int>> servidores = ServidoresDe(datos_);
  // actual_ indexes the list parsed just now; an index out of range gives an empty result.
  if (actual_ < 0 || actual_ >= servidores.size()) return QString();
  return servidores[actual_].first + u':' + QString::number(servidores[actual_].second);
}

bool ConexionCentral::Conectar() {
  if (Reabrir()) return true;
  // A refused encryption is not a network fault: the clerk must name it to the technician.
  if (ultimoError_.contains(QStringLiteral("conexión cifrada rechazada"))) {
    prompter_.Mostrar(QStringLiteral("NO SE PUDO CONECTAR DE FORMA SEGURA CON EL SERVIDOR CENTRAL. LLAME AL TÉCNICO.\n\n%1")
                          .arg(ultimoError_),
                      QStringLiteral("CONEXION CON EL SERVIDOR"), Icono::Error, Botones::Aceptar);
    return false;
  }
  prompter_.Mostrar(QStringLiteral(" HA OCURRIDO UN ERROR CON LA CONEXIÓN, REVISE LA CONEXION DE INTERNET "),
                    QStringLiteral("CONEXION CON EL SERVIDOR"), Icono::Error, Botones::AceptarCancelar);
  return false;
}

QSqlDatabase ConexionCentral::Db() const {
  // No connection registered under the name gives an invalid handle. The false argument keeps
  // database() from trying to open one.
  if (!QSqlDatabase::contains(nombre_)) return QSqlDatabase();
  return QSqlDatabase::database(nombre_, false);
}

Configuracion ConexionCentral::CargarConfiguracion() {
  if (Db().isOpen()) {
    try {
      Configuracion k = LeerConfiguracion(Db());
      // An empty table is treated like a failed read and falls through to the reconnection.
      if (!k.vacia) return k;
    } catch (const ErrorBD&) {
      // falls through to the reconnection below
    }
  }
  // The second read runs whatever Conectar returned, and an ErrorBD it throws reaches the caller.
  Conectar();
  return LeerConfiguracion(Db());
}

}  // namespace velmora
