#include "core/LocalDb.h"

#include <QRegularExpression>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>

#include "core/Configuracion.h"
#include "core/Prompter.h"
#include "core/Sql.h"

namespace velmora {
namespace {

// Every report table holds text in any alphabet (a house named "HIPÓDROMO ŁÓDŹ"); the column
// widths are in characters and stay as they were.
const QString kSufijo = QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;");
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

// The report tables keep their historical zero-date defaults, which a server running MySQL 8's
// default mode (NO_ZERO_DATE, NO_ZERO_IN_DATE) refuses to create; and a copied value that does
// not fit must stop the report rather than be cut, which a lax server would do. So every local
// session states its own mode instead of inheriting the server's.
const QString kModoSqlLocal =
    QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'");

void Ejecutar(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.exec(sql)) {
    const QSqlError e = q.lastError();
    throw ErrorBD(e.databaseText().isEmpty() ? e.text() : e.databaseText(), e.nativeErrorCode().toInt());
  }
}

QSqlDatabase Abrir(const QString& nombre, const DatosServidor& d, const QString& database) {
  QString error;
  if (!AbrirConexion(nombre, d.host, d.port, database, d.user, d.password, &error)) throw ErrorBD(error);
  QSqlDatabase db = QSqlDatabase::database(nombre, false);
  Ejecutar(db, kModoSqlLocal);
  return db;
}

const QString kAvisoTitulo = QStringLiteral("Administración del Sistema");

}  // namespace

// Names, order, kinds and defaults are the historical ones; widths are not. A report copies
// central values into these tables, and several historical widths were narrower than the
// central columns they receive (rpt_bitacora.usuario held 10 characters, so a user such as
// "supervisor1" did not fit; its grupo held 5). Every column that receives a central value is
// now at least as wide as its source: taquilla, grupo, usuario, tipo_motivo as in bitacora and
// the ticket tables, ch and chipico as grupos.ch, juego as juegos.juego, caballo as
// carreras.caballo.
QStringList DefinicionesLocales(int variante) {
  const QString puesto = variante == 2 ? QStringLiteral("  `puesto` double NOT NULL default '0',\n")
                                       : QStringLiteral("  `puesto` varchar(15) NOT NULL DEFAULT '',\n");
  return {
      QStringLiteral("CREATE TABLE `rpt_diario` (\n"
                     "  `id_rpt` double NOT NULL auto_increment,\n"
                     "  `ch` varchar(100) NOT NULL default '',\n"
                     "  `venta` double NOT NULL default '0',\n"
                     "  `fecha` date NOT NULL default '0000-00-00',\n"
                     "  `chipico` varchar(100) NOT NULL default '',\n"
                     "  `fecha_inicio` varchar(45) NOT NULL default '',\n"
                     "  `fecha_final` varchar(45) NOT NULL default '',\n"
                     "  `saldo` double NOT NULL default '0',\n"
                     "  `premios` double NOT NULL default '0',\n"
                     "  `monto_porpagar` double NOT NULL default '0',\n"
                     "  `por_ch` double NOT NULL default '0',\n"
                     "  `por_casa` double NOT NULL default '0',\n"
                     "  `por_admin` double NOT NULL default '0',\n"
                     "  `juego` varchar(45) NOT NULL default '',\n"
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
                         "  `juego` varchar(45) NOT NULL default '',\n"
                         "  PRIMARY KEY  (`id_rpt`)\n") + kSufijo,
      // bdlocal2 once held the clerk's No to the report database prompt. Nothing reads it now:
      // a PC without this database had nowhere to keep that answer, which lives in the PC's
      // state file instead. Databases already in use carry the column, so new ones keep it too.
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
                     "  `taquilla` char(45) NOT NULL default '',\n"
                     "  `grupo` char(45) NOT NULL default '',\n"
                     "  `hora` varchar(15) NOT NULL default '',\n"
                     "  `fecha` date NOT NULL default '0000-00-00',\n"
                     "  `nu_boleto` varchar(25) NOT NULL default '',\n"
                     "  `cobrado` double NOT NULL default '0',\n"
                     "  `motivo` varchar(255) NOT NULL default '',\n"
                     "  `usuario` varchar(45) NOT NULL default '',\n"
                     "  `tipo_motivo` varchar(45) NOT NULL default '',\n"
                     "  `fecha_inicio` varchar(45) NOT NULL default '',\n"
                     "  `fecha_final` varchar(45) NOT NULL default '',\n"
                     "  `estatus` int(11) NOT NULL default '0',\n"
                     "  `monto` double NOT NULL default '0',\n"
                     "  `tablas` int(11) NOT NULL default '0',\n"
                     "  `juego` varchar(25) NOT NULL default '',\n"
                     "  `moneda` varchar(20) NOT NULL default '',\n"
                     "  PRIMARY KEY  (`id`)\n") + kSufijo,
      QStringLiteral("CREATE TABLE `rpt_dividendos` (\n"
                     "  `id` double NOT NULL auto_increment,\n"
                     "  `fecha` varchar(45) NOT NULL default '',\n"
                     "  `caballo` varchar(60) NOT NULL default '',\n"
                     "  `num_cab` int(11) NOT NULL default '0',\n"
                     "  `dividendo` double NOT NULL default '0',\n"
                     "  `ch` varchar(100) NOT NULL default '',\n"
                     "  `carrera` int(11) NOT NULL default '0',\n"
                     "  PRIMARY KEY  (`id`)\n") + kSufijo,
      QStringLiteral("CREATE TABLE `rpt_resultadoscarreras` (\n"
                     "  `id` double NOT NULL auto_increment,\n"
                     "  `ch` varchar(100) NOT NULL default '',\n"
                     "  `fecha` varchar(45) NOT NULL default '',\n"
                     "  `carrera` int(11) NOT NULL default '0',\n"
                     "  `jugado` double NOT NULL default '0',\n"
                     "  `cobrado` double NOT NULL default '0',\n"
                     "  `total` double NOT NULL default '0',\n"
                     "  `monto_porpagar` double NOT NULL default '0',\n"
                     "  `juego` varchar(45) NOT NULL default '',\n"
                     "  PRIMARY KEY  (`id`)\n") + kSufijo,
      QStringLiteral("CREATE TABLE `rpt_resultadostaqs` (\n"
                     "  `id` double NOT NULL auto_increment,\n"
                     "  `ch` varchar(100) NOT NULL default '',\n"
                     "  `fecha` varchar(45) NOT NULL default '',\n"
                     "  `jugado` double NOT NULL default '0',\n"
                     "  `cobrado` double NOT NULL default '0',\n"
                     "  `total` double NOT NULL default '0',\n"
                     "  `taquilla` varchar(45) NOT NULL default '',\n"
                     "  `monto_porpagar` double NOT NULL default '0',\n"
                     "  `juego` varchar(45) NOT NULL default '',\n"
                     "  PRIMARY KEY  (`id`)\n") + kSufijo,
      QStringLiteral("CREATE TABLE `rpt_caballos_tf` (\n"
                     "  `integer` int(11) NOT NULL auto_increment,\n"
                     "  `carrera` int(11) NOT NULL default '0',\n"
                     "  `numero` int(11) NOT NULL default '0',\n"
                     "  `caballo` varchar(60) NOT NULL default '',\n"
                     "  `valor` double NOT NULL default '0',\n"
                     "  `valor_tabla` double NOT NULL default '0',\n"
                     "  `ch` varchar(100) NOT NULL default '',\n"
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
  // Gone already is as good as dropped: the re-creation that follows must not stop here.
  Ejecutar(servidor, QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(nombre));
  OlvidarSentencias(kConexionServidorLocal);
  servidor.close();
}

void ConectarLocal(const DatosServidor& local) {
  QSqlDatabase db = Abrir(kConexionLocal, local, NombreSeguro(local));
  for (const char* t : {"rpt_diario", "conf_local", "rpt_dividendos", "rpt_resultadostaqs", "rpt_caballos_tf"})
    Ejecutar(db, QStringLiteral("SELECT * FROM `%1` LIMIT 0").arg(QLatin1String(t)));
  // A database made before the tables were utf8mb4 is converted once; their rows are only
  // copies made for reports, and the conversion keeps them.
  Consulta viejas(db, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                     "AND TABLE_COLLATION NOT LIKE 'utf8mb4%'"));
  viejas.Ejecutar();
  QStringList tablas;
  while (viejas.Siguiente()) tablas << viejas.Query().value(0).toString();
  static const QRegularExpression simple(QStringLiteral("^[A-Za-z0-9_]+$"));
  for (const QString& t : tablas)
    if (simple.match(t).hasMatch()) Ejecutar(db, QStringLiteral("ALTER TABLE `%1` CONVERT TO CHARACTER SET utf8mb4").arg(t));
  // The voided-tickets log holds both currencies and names each entry's own; a database made
  // before that gets the column the first time it is opened.
  Ejecutar(db, QStringLiteral("ALTER TABLE `rpt_bitacora` ADD COLUMN IF NOT EXISTS "
                              "`moneda` varchar(20) NOT NULL default '' AFTER `juego`"));
}

QSqlDatabase DbLocal() {
  if (!QSqlDatabase::contains(kConexionLocal)) return QSqlDatabase();
  return QSqlDatabase::database(kConexionLocal, false);
}

namespace {

const QString kClaveRehuso = QStringLiteral("bd_local/rehusada");

// The clerk's No is kept in the PC's state file, which exists whether or not the report
// database does. A file that cannot be read or written only means the prompt asks again.
bool YaRehusado(const QString& archivoEstado) {
  if (archivoEstado.isEmpty()) return false;
  return QSettings(archivoEstado, QSettings::IniFormat).value(kClaveRehuso, 0).toInt() == 1;
}

void RecordarRehuso(const QString& archivoEstado) {
  if (archivoEstado.isEmpty()) return;
  QSettings s(archivoEstado, QSettings::IniFormat);
  s.setValue(kClaveRehuso, 1);
  s.sync();
}

void AvisarFallo(Prompter& p, const QString& que, const ErrorBD& e) {
  p.Aviso({que + QStringLiteral("\n\n") + e.Texto(), kAvisoTitulo, Icono::Error});
}

}  // namespace

namespace {

// The access code, then the creation it names, as the prompt and its later offer both ask.
SolicitudBDLocal CrearConClave(Prompter& p, const DatosServidor& local, const QString& ipSecundaria) {
  const std::optional<QString> clave = p.Pedir(QStringLiteral("INGRESE LA CLAVE"), QStringLiteral("CONFIRMACION"));
  if (!clave || (*clave != kCodigoCreacion && *clave != kCodigoRecreacion)) return SolicitudBDLocal::NoCreada;
  try {
    if (*clave == kCodigoCreacion) {
      CrearBDLocal(local, 1, ipSecundaria);
    } else {
      BorrarBDLocal(local);
      CrearBDLocal(local, 2, ipSecundaria);
    }
  } catch (const ErrorBD& e) {
    AvisarFallo(p, QStringLiteral("No se pudo crear la base de datos local de reportes."), e);
    return SolicitudBDLocal::NoCreada;
  }
  p.Aviso({QStringLiteral("La BD ha sido creada con exito"), QStringLiteral("SISTEMA"), Icono::Informacion});
  try {
    ConectarLocal(local);
  } catch (const ErrorBD& e) {
    AvisarFallo(p, QStringLiteral("No se pudo conectar con la base de datos local de reportes."), e);
  }
  return SolicitudBDLocal::Creada;
}

}  // namespace

SolicitudBDLocal PedirCredencialesLocales(Prompter& p, const DatosServidor& local, const QString& ipSecundaria,
                                          const QString& archivoEstado) {
  if (YaRehusado(archivoEstado)) return SolicitudBDLocal::YaRehusada;
  if (!p.PreguntarSi(QStringLiteral("Este Usuario Requiere crear las credenciales para los reportes desea hacerlo? "),
                     QStringLiteral("Confirmar Requerimiento"))) {
    RecordarRehuso(archivoEstado);
    return SolicitudBDLocal::NoCreada;
  }
  return CrearConClave(p, local, ipSecundaria);
}

SolicitudBDLocal OfrecerBDLocalDeNuevo(Prompter& p, const Mensaje& fallo, const DatosServidor& local,
                                       const QString& ipSecundaria, const QString& archivoEstado) {
  if (!p.PreguntarSi(fallo.texto + QStringLiteral("\n\n") + kOfertaBDLocal, fallo.titulo))
    return SolicitudBDLocal::YaRehusada;
  if (!archivoEstado.isEmpty()) {
    QSettings s(archivoEstado, QSettings::IniFormat);
    s.remove(kClaveRehuso);
    s.sync();
  }
  return CrearConClave(p, local, ipSecundaria);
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
