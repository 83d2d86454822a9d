#include "core/Configuracion.h"

#include <QSqlRecord>

#include "core/Prompter.h"
#include "core/Sql.h"

namespace velmora {

QString Configuracion::FechaTexto() const { return fecha.toString(QStringLiteral("yyyy-MM-dd")); }

Configuracion LeerConfiguracion(const QSqlDatabase& db) {
  Consulta c(db, QStringLiteral("SELECT * FROM configuracion LIMIT 1"));
  c.Ejecutar();
  Configuracion k;
  if (!c.Siguiente()) return k;
  k.vacia = false;
  const QSqlRecord r = c.Query().record();
  for (int i = 0; i < r.count(); ++i) k.fila.insert(r.fieldName(i), c.Query().value(i));
  auto txt = [&](const char* n) { return k.fila.value(QLatin1String(n)).toString(); };
  auto ent = [&](const char* n) { return static_cast<int>(k.fila.value(QLatin1String(n)).toString().toDouble()); };
  auto real = [&](const char* n) { return k.fila.value(QLatin1String(n)).toString().toDouble(); };
  k.fecha = k.fila.value(QStringLiteral("fecha")).toDate();
  k.carrera = ent("carrera");
  k.modificar = ent("modificar");
  k.cab_max = ent("cab_max");
  k.apuesta_max_td = real("apuesta_max_td");
  k.apuesta_max_tf = real("apuesta_max_tf");
  k.cupo_td_opcion = ent("cupo_td_opcion");
  k.cupo_tf_opcion = ent("cupo_tf_opcion");
  k.cupo_pt = ent("cupo_pt");
  k.opcioncupopt = ent("opcioncupopt");
  k.venta_pt = ent("venta_pt");
  k.mensajetf = txt("mensajetf");
  k.dias = ent("dias");
  k.cobroespecial = ent("cobroespecial");
  k.empresa = txt("empresa");
  k.rif = txt("rif");
  k.impresion_datos = ent("impresion_datos");
  k.min_vbs = real("min_vbs");
  k.max_vdls = real("max_vdls");
  k.multimoneda = ent("multimoneda");
  k.dolar_activado = ent("dolar_activado");
  k.nu_administrador = txt("nu_administrador");
  k.nu_tecnico = txt("nu_tecnico");
  k.juego = txt("juego");
  k.vmt = ent("vmt");
  k.vmp = ent("vmp");
  k.vmg = ent("vmg");
  k.mcobro = txt("mcobro");
  k.version = ent("version");
  k.web = txt("web");
  k.mora = ent("mora");
  k.mensaje = txt("mensaje");
  return k;
}

ConexionCentral::ConexionCentral(DatosServidor datos, Prompter& prompter, QString nombre)
    : datos_(std::move(datos)), prompter_(prompter), nombre_(std::move(nombre)) {}

QList<QPair<QString, int>> ServidoresDe(const DatosServidor& datos) {
  QList<QPair<QString, int>> lista;
  for (const QString& parte : datos.host.split(u',', Qt::SkipEmptyParts)) {
    const QString t = parte.trimmed();
    const int dosPuntos = t.lastIndexOf(u':');
    bool ok = false;
    const int puerto = dosPuntos > 0 ? t.mid(dosPuntos + 1).toInt(&ok) : 0;
    if (ok && puerto > 0)
      lista.append({t.left(dosPuntos), puerto});
    else if (!t.isEmpty())
      lista.append({t, datos.port});
  }
  return lista;
}

bool ConexionCentral::Reabrir() {
  const QList<QPair<QString, int>> servidores = ServidoresDe(datos_);
  const int n = int(servidores.size());
  for (int i = 1; i <= n; ++i) {
    // After a loss the next server is tried first: the one in use may be the one that died.
    const int j = (actual_ + i + n) % n;
    QString error;
    if (AbrirConexion(nombre_, servidores[j].first, servidores[j].second, datos_.database, datos_.user, datos_.password,
                      &error)) {
      actual_ = j;
      return true;
    }
  }
  return false;
}

QString ConexionCentral::ServidorActual() const {
  const QList<QPair<QString, int>> servidores = ServidoresDe(datos_);
  if (actual_ < 0 || actual_ >= servidores.size()) return QString();
  return servidores[actual_].first + u':' + QString::number(servidores[actual_].second);
}

bool ConexionCentral::Conectar() {
  if (Reabrir()) return true;
  prompter_.Mostrar(QStringLiteral(" HA OCURRIDO UN ERROR CON LA CONEXIÓN, REVISE LA CONEXION DE INTERNET "),
                    QStringLiteral("CONEXION CON EL SERVIDOR"), Icono::Error, Botones::AceptarCancelar);
  return false;
}

QSqlDatabase ConexionCentral::Db() const {
  if (!QSqlDatabase::contains(nombre_)) return QSqlDatabase();
  return QSqlDatabase::database(nombre_, false);
}

Configuracion ConexionCentral::CargarConfiguracion() {
  if (Db().isOpen()) {
    try {
      Configuracion k = LeerConfiguracion(Db());
      if (!k.vacia) return k;
    } catch (const ErrorBD&) {
      // falls through to the reconnection below
    }
  }
  Conectar();
  return LeerConfiguracion(Db());
}

}  // namespace velmora
