#include "core/LocalDb.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "core/Configuracion.h"
#include "core/Prompter.h"
#include "core/Sql.h"

namespace velmora {
namespace {

const QString kSufijo = QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=latin1;");
const QString kConexionServidorLocal = QStringLiteral("local_servidor");
const QString kConexionCreacion = QStringLiteral("local_creacion");

// The database name is an installation setting and goes into DDL as an identifier:
// only plain names are accepted.
QString NombreSeguro(const DatosServidor& local) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
  if (!re.match(local.database).hasMatch())
    throw ErrorBD(QStringLiteral("nombre de base de datos local no válido: ") + local.database);
  return local.database;
}

QSqlDatabase Abrir(const QString& nombre, const DatosServidor& d, const QString& database) {
  QString error;
  if (!AbrirConexion(nombre, d.host, d.port, database, d.user, d.password, &error)) throw ErrorBD(error);
  return QSqlDatabase::database(nombre, false);
}

void Ejecutar(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.exec(sql)) {
    const QSqlError e = q.lastError();
    throw ErrorBD(e.databaseText().isEmpty() ? e.text() : e.databaseText(), e.nativeErrorCode().toInt());
  }
}

const QString kAvisoTitulo = QStringLiteral("Administración del Sistema");

}  // namespace

QStringList DefinicionesLocales(int variante) {
  const QString puesto = variante == 2 ? QStringLiteral("  `puesto` double NOT NULL default '0',\n")
                                       : QStringLiteral("  `puesto` varchar(15) NOT NULL DEFAULT '',\n");
  return {
      QStringLiteral("CREATE TABLE `rpt_diario` (\n"
                     "  `id_rpt` double NOT NULL auto_increment,\n"
                     "  `ch` varchar(45) NOT NULL default '',\n"
                     "  `venta` double NOT NULL default '0',\n"
                     "  `fecha` date NOT NULL default '0000-00-00',\n"
                     "  `chipico` varchar(45) NOT NULL default '',\n"
                     "  `fecha_inicio` varchar(45) NOT NULL default '',\n"
                     "  `fecha_final` varchar(45) NOT NULL default '',\n"
                     "  `saldo` double NOT NULL default '0',\n"
                     "  `premios` double NOT NULL default '0',\n"
                     "  `monto_porpagar` double NOT NULL default '0',\n"
                     "  `por_ch` double NOT NULL default '0',\n"
                     "  `por_casa` double NOT NULL default '0',\n"
                     "  `por_admin` double NOT NULL default '0',\n"
                     "  `juego` varchar(25) NOT NULL default '',\n"
                     "  PRIMARY KEY  (`id_rpt`)\n") + kSufijo,
      QStringLiteral("CREATE TABLE `rpt_jugadas` (\n"
                     "  `id_rpt` double NOT NULL auto_increment,\n"
                     "  `numero` int(11) NOT NULL default '0',\n"
                     "  `boleto` varchar(45) NOT NULL default '',\n"
                     "  `monto` double NOT NULL default '0',\n"
                     "  `carrera` int(11) NOT NULL default '0',\n"
                     "  `caballo` int(11) NOT NULL default '0',\n") + puesto +
          QStringLiteral("  `tablas` double NOT NULL default '0',\n"
                         "  `ganadores` double NOT NULL default '0',\n"
                         "  `fecha` varchar(45) NOT NULL default '',\n"
                         "  `ch` varchar(45) NOT NULL default '',\n"
                         "  `grupo` varchar(45) NOT NULL default '',\n"
                         "  `cobrado` double NOT NULL default '0',\n"
                         "  `estatus` int(10) unsigned NOT NULL default '0',\n"
                         "  `porcobrar` double NOT NULL default '0',\n"
                         "  `cobradoreal` double NOT NULL default '0',\n"
                         "  `juego` varchar(25) NOT NULL default '',\n"
                         "  PRIMARY KEY  (`id_rpt`)\n") + kSufijo,
      // bdlocal2: set to 1 when the clerk declined to create the report database on this
      // PC, so that the prompt stops asking.
      QStringLiteral("CREATE TABLE `conf_local` (\n"
                     "  `id` int(11) NOT NULL default '0',\n"
                     "  `impresion` int(11) NOT NULL default '0',\n"
                     "  `puerto` varchar(10) NOT NULL default '',\n"
                     "  `ip_secundaria` varchar(45) NOT NULL default '',\n"
                     "  `version` int(11) NOT NULL default '0',\n"
                     "  `tamletra` int(11) NOT NULL default '0',\n"
                     "  `grupo` varchar(45) NOT NULL default '',\n"
                     "  `ip` varchar(200) NOT NULL default '',\n"
                     "  `server` varchar(15) NOT NULL default '',\n"
                     "  `codbarras` int(11) NOT NULL default '0',\n"
                     "  `bdlocal2` int(11) NOT NULL default '0',\n"
                     "  PRIMARY KEY  (`id`)\n") + kSufijo,
      QStringLiteral("CREATE TABLE `rpt_bitacora` (\n"
                     "  `id` double NOT NULL auto_increment,\n"
                     "  `numero` int(11) NOT NULL default '0',\n"
                     "  `carrera` int(11) NOT NULL default '0',\n"
                     "  `caballo` int(11) NOT NULL default '0',\n"
                     "  `ganadores` double NOT NULL default '0',\n"
                     "  `taquilla` char(15) NOT NULL default '',\n"
                     "  `grupo` char(5) NOT NULL default '',\n"
                     "  `hora` varchar(15) NOT NULL default '',\n"
                     "  `fecha` date NOT NULL default '0000-00-00',\n"
                     "  `nu_boleto` varchar(25) NOT NULL default '',\n"
                     "  `cobrado` double NOT NULL default '0',\n"
                     "  `motivo` varchar(255) NOT NULL default '',\n"
                     "  `usuario` varchar(10) NOT NULL default '',\n"
                     "  `tipo_motivo` varchar(15) NOT NULL default '',\n"
                     "  `fecha_inicio` varchar(45) NOT NULL default '',\n"
                     "  `fecha_final` varchar(45) NOT NULL default '',\n"
                     "  `estatus` int(11) NOT NULL default '0',\n"
                     "  `monto` double NOT NULL default '0',\n"
                     "  `tablas` int(11) NOT NULL default '0',\n"
                     "  `juego` varchar(25) NOT NULL default '',\n"
                     "  PRIMARY KEY  (`id`)\n") + kSufijo,
      QStringLiteral("CREATE TABLE `rpt_dividendos` (\n"
                     "  `id` double NOT NULL auto_increment,\n"
                     "  `fecha` varchar(45) NOT NULL default '',\n"
                     "  `caballo` varchar(45) NOT NULL default '',\n"
                     "  `num_cab` int(11) NOT NULL default '0',\n"
                     "  `dividendo` double NOT NULL default '0',\n"
                     "  `ch` varchar(45) NOT NULL default '',\n"
                     "  `carrera` int(11) NOT NULL default '0',\n"
                     "  PRIMARY KEY  (`id`)\n") + kSufijo,
      QStringLiteral("CREATE TABLE `rpt_resultadoscarreras` (\n"
                     "  `id` double NOT NULL auto_increment,\n"
                     "  `ch` varchar(45) NOT NULL default '',\n"
                     "  `fecha` varchar(45) NOT NULL default '',\n"
                     "  `carrera` int(11) NOT NULL default '0',\n"
                     "  `jugado` double NOT NULL default '0',\n"
                     "  `cobrado` double NOT NULL default '0',\n"
                     "  `total` double NOT NULL default '0',\n"
                     "  `monto_porpagar` double NOT NULL default '0',\n"
                     "  `juego` varchar(25) NOT NULL default '',\n"
                     "  PRIMARY KEY  (`id`)\n") + kSufijo,
      QStringLiteral("CREATE TABLE `rpt_resultadostaqs` (\n"
                     "  `id` double NOT NULL auto_increment,\n"
                     "  `ch` varchar(45) NOT NULL default '',\n"
                     "  `fecha` varchar(45) NOT NULL default '',\n"
                     "  `jugado` double NOT NULL default '0',\n"
                     "  `cobrado` double NOT NULL default '0',\n"
                     "  `total` double NOT NULL default '0',\n"
                     "  `taquilla` varchar(45) NOT NULL default '',\n"
                     "  `monto_porpagar` double NOT NULL default '0',\n"
                     "  `juego` varchar(25) NOT NULL default '',\n"
                     "  PRIMARY KEY  (`id`)\n") + kSufijo,
      QStringLiteral("CREATE TABLE `rpt_caballos_tf` (\n"
                     "  `integer` int(11) NOT NULL auto_increment,\n"
                     "  `carrera` int(11) NOT NULL default '0',\n"
                     "  `numero` int(11) NOT NULL default '0',\n"
                     "  `caballo` varchar(45) NOT NULL default '',\n"
                     "  `valor` double NOT NULL default '0',\n"
                     "  `valor_tabla` double NOT NULL default '0',\n"
                     "  `ch` varchar(45) NOT NULL default '',\n"
                     "  `fecha` varchar(15) NOT NULL default '',\n"
                     "  PRIMARY KEY  (`integer`)\n") + kSufijo,
  };
}

QString InsertConfLocal() {
  return QStringLiteral(
             "INSERT INTO `conf_local` (`id`,`impresion`,`puerto`,`ip_secundaria`,`version`,`tamletra`,`grupo`,"
             "`ip`,`server`,`codbarras`) VALUES (1,1,'WINDOWS2:',?,") +
         QString::number(28006) + QStringLiteral(",8,'','','',1);");
}

void CrearBDLocal(const DatosServidor& local, int variante, const QString& ipSecundaria) {
  const QString nombre = NombreSeguro(local);
  {
    QSqlDatabase servidor = Abrir(kConexionServidorLocal, local, QString());
    Ejecutar(servidor, QStringLiteral("CREATE DATABASE `%1`;").arg(nombre));
    OlvidarSentencias(kConexionServidorLocal);
    servidor.close();
  }
  QSqlDatabase db = Abrir(kConexionCreacion, local, nombre);
  const QStringList tablas = DefinicionesLocales(variante);
  // Creation order: rpt_diario, rpt_jugadas, conf_local, its default row, then the rest.
  for (int i = 0; i < 3; ++i) Ejecutar(db, tablas[i]);
  EjecutarSql(db, InsertConfLocal(), {ipSecundaria});
  for (int i = 3; i < tablas.size(); ++i) Ejecutar(db, tablas[i]);
  OlvidarSentencias(kConexionCreacion);
  db.close();
}

void BorrarBDLocal(const DatosServidor& local) {
  const QString nombre = NombreSeguro(local);
  QSqlDatabase servidor = Abrir(kConexionServidorLocal, local, QString());
  Ejecutar(servidor, QStringLiteral("drop DATABASE `%1`;").arg(nombre));
  OlvidarSentencias(kConexionServidorLocal);
  servidor.close();
}

void ConectarLocal(const DatosServidor& local) {
  QSqlDatabase db = Abrir(kConexionLocal, local, NombreSeguro(local));
  for (const char* t : {"rpt_diario", "conf_local", "rpt_dividendos", "rpt_resultadostaqs", "rpt_caballos_tf"})
    Ejecutar(db, QStringLiteral("SELECT * FROM `%1` LIMIT 0").arg(QLatin1String(t)));
}

QSqlDatabase DbLocal() {
  if (!QSqlDatabase::contains(kConexionLocal)) return QSqlDatabase();
  return QSqlDatabase::database(kConexionLocal, false);
}

namespace {

// Whether this PC's clerk already declined to create the report database.
bool YaRehusado(const DatosServidor& local) {
  try {
    QSqlDatabase db = Abrir(kConexionCreacion, local, NombreSeguro(local));
    const QVariant v = ValorUnico(db, QStringLiteral("SELECT bdlocal2 FROM conf_local WHERE id = 1"));
    return v.toInt() == 1;
  } catch (const ErrorBD&) {
    return false;
  }
}

void RecordarRehuso(const DatosServidor& local) {
  // Recorded where the report database exists; without it there is nowhere to keep it.
  try {
    QSqlDatabase db = Abrir(kConexionCreacion, local, NombreSeguro(local));
    EjecutarSql(db, QStringLiteral("UPDATE conf_local SET bdlocal2 = 1"));
  } catch (const ErrorBD&) {
  }
}

void AvisarFallo(Prompter& p, const QString& que, const ErrorBD& e) {
  p.Aviso({que + QStringLiteral("\n\n") + e.Texto(), kAvisoTitulo, Icono::Error});
}

}  // namespace

bool PedirCredencialesLocales(Prompter& p, const DatosServidor& local, const QString& ipSecundaria) {
  if (YaRehusado(local)) return false;
  if (!p.PreguntarSi(QStringLiteral("Este Usuario Requiere crear las credenciales para los reportes desea hacerlo? "),
                     QStringLiteral("Confirmar Requerimiento"))) {
    RecordarRehuso(local);
    return false;
  }
  const std::optional<QString> clave = p.Pedir(QStringLiteral("INGRESE LA CLAVE"), QStringLiteral("CONFIRMACION"));
  if (!clave || (*clave != kCodigoCreacion && *clave != kCodigoRecreacion)) return false;
  try {
    if (*clave == kCodigoCreacion) {
      CrearBDLocal(local, 1, ipSecundaria);
    } else {
      BorrarBDLocal(local);
      CrearBDLocal(local, 2, ipSecundaria);
    }
  } catch (const ErrorBD& e) {
    AvisarFallo(p, QStringLiteral("No se pudo crear la base de datos local de reportes."), e);
    return false;
  }
  p.Aviso({QStringLiteral("La BD ha sido creada con exito"), QStringLiteral("SISTEMA"), Icono::Informacion});
  try {
    ConectarLocal(local);
  } catch (const ErrorBD& e) {
    AvisarFallo(p, QStringLiteral("No se pudo conectar con la base de datos local de reportes."), e);
  }
  return true;
}

void ComandoBorrarBDLocal(Prompter& p, const DatosServidor& local, const QString& ipSecundaria) {
  if (!p.PreguntarSi(QStringLiteral(" ¿Esta usted seguro de querer borrar la bd local?"), QStringLiteral("confirmar")))
    return;
  try {
    BorrarBDLocal(local);
  } catch (const ErrorBD& e) {
    AvisarFallo(p, QStringLiteral("No se pudo borrar la base de datos local de reportes."), e);
    return;
  }
  p.Aviso({QStringLiteral("Se ha borrado con exito la bd local"), kAvisoTitulo, Icono::Informacion});
  try {
    CrearBDLocal(local, 1, ipSecundaria);
    ConectarLocal(local);
  } catch (const ErrorBD& e) {
    AvisarFallo(p, QStringLiteral("No se pudo crear la base de datos local de reportes."), e);
  }
}

}  // namespace velmora
