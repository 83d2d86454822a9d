#include "core/InstallSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace velmora {

QString RutaInstalacion(const QString& rutaArgumento) {
  if (!rutaArgumento.isEmpty()) return rutaArgumento;
  QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (xdg.isEmpty()) xdg = QDir::homePath() + QStringLiteral("/.config");
  const QString usuario = xdg + QStringLiteral("/velmora/velmora.ini");
  if (QFileInfo::exists(usuario)) return usuario;
  return QStringLiteral("/etc/velmora/velmora.ini");
}

QString DispositivoPorDefecto(const QString& puerto) {
  static const QRegularExpression re(QStringLiteral("^(LPT|COM)(\\d+):$"));
  const auto m = re.match(puerto.toUpper());
  if (!m.hasMatch()) return QString();
  const int n = m.captured(2).toInt();
  if (n < 1) return QString();
  return m.captured(1) == QStringLiteral("LPT") ? QStringLiteral("/dev/usb/lp%1").arg(n - 1)
                                                : QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

namespace {

// A value as the installer typed it: the ini reader splits an unquoted value at its commas
// into a list, which as a plain string would read empty (a host list of a cluster, a password
// with a comma).
QString Texto(const QSettings& s, const QString& clave, const QString& porDefecto) {
  const QVariant v = s.value(clave, porDefecto);
  return v.metaType().id() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
}

DatosServidor LeerServidor(QSettings& s, const QString& grupo, const DatosServidor& porDefecto) {
  DatosServidor d;
  s.beginGroup(grupo);
  d.host = Texto(s, QStringLiteral("host"), porDefecto.host);
  d.port = s.value(QStringLiteral("port"), porDefecto.port).toInt();
  d.database = Texto(s, QStringLiteral("database"), porDefecto.database);
  d.user = Texto(s, QStringLiteral("user"), porDefecto.user);
  d.password = Texto(s, QStringLiteral("password"), porDefecto.password);
  s.endGroup();
  return d;
}

void EscribirServidor(QSettings& s, const QString& grupo, const DatosServidor& d) {
  s.beginGroup(grupo);
  s.setValue(QStringLiteral("host"), d.host);
  s.setValue(QStringLiteral("port"), d.port);
  s.setValue(QStringLiteral("database"), d.database);
  s.setValue(QStringLiteral("user"), d.user);
  s.setValue(QStringLiteral("password"), d.password);
  s.endGroup();
}

// The installed program's templates (<prefix>/share/velmora/Reportes beside <prefix>/bin), else
// those of the source tree a developer's build came from.
QString CarpetaPlantillasPorDefecto() {
  if (QCoreApplication::instance()) {
    const QString instaladas =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/velmora/Reportes"));
    if (QFileInfo(instaladas).isDir()) return QDir::cleanPath(instaladas);
  }
  return QStringLiteral(VELMORA_SOURCE_DIR "/Reportes");
}

}  // namespace

Instalacion CargarInstalacion(const QString& ruta) {
  const QFileInfo info(ruta);
  if (!info.exists())
    throw ErrorInstalacion(QStringLiteral("No se encontró el archivo de configuración de la instalación: %1")
                               .arg(ruta).toStdString());
  if (!info.isReadable())
    throw ErrorInstalacion(QStringLiteral("No se puede leer el archivo de configuración de la instalación: %1")
                               .arg(ruta).toStdString());
  QSettings s(ruta, QSettings::IniFormat);
  if (s.status() != QSettings::NoError)
    throw ErrorInstalacion(QStringLiteral("El archivo de configuración de la instalación no es válido: %1")
                               .arg(ruta).toStdString());

  Instalacion inst;
  inst.ruta = ruta;
  inst.central = LeerServidor(s, QStringLiteral("central"), {QString(), 3306, QString(), QString(), QString()});
  inst.local = LeerServidor(s, QStringLiteral("local"),
                            {QStringLiteral("localhost"), 3306, QStringLiteral("bd_velmora"),
                             QStringLiteral("root"), QStringLiteral("qmz784")});
  if (inst.central.host.isEmpty() || inst.central.database.isEmpty())
    throw ErrorInstalacion(QStringLiteral("El archivo de configuración de la instalación no indica el servidor central "
                                          "([central] host y database): %1")
                               .arg(ruta).toStdString());
  inst.ipSecundaria = s.value(QStringLiteral("general/ip_secundaria")).toString();
  s.beginGroup(QStringLiteral("ip_publica"));
  for (int i = 1; i <= 3; ++i) {
    const QString url = s.value(QStringLiteral("servicio%1").arg(i)).toString();
    if (!url.isEmpty()) inst.serviciosIp << url;
  }
  s.endGroup();
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  inst.archivoImpresion =
      s.value(QStringLiteral("impresion/archivo"), config + QStringLiteral("/velmora/TPD2.bin")).toString();
  inst.carpetaImpresion = s.value(QStringLiteral("impresion/carpeta")).toString();
  s.beginGroup(QStringLiteral("puertos"));
  for (const QString& k : s.childKeys()) inst.puertos.insert(k.toUpper().endsWith(u':') ? k.toUpper() : k.toUpper() + u':',
                                                             s.value(k).toString());
  s.endGroup();
  // A speed that is not a number is kept as 0 rather than refused here: only printing through
  // that port needs it, and printing says which port is wrong.
  s.beginGroup(QStringLiteral("velocidades"));
  for (const QString& k : s.childKeys())
    inst.velocidades.insert(k.toUpper().endsWith(u':') ? k.toUpper() : k.toUpper() + u':',
                            s.value(k).toString().trimmed().toInt());
  s.endGroup();
  inst.carpetaPlantillas = s.value(QStringLiteral("reportes/plantillas"), CarpetaPlantillasPorDefecto()).toString();
  inst.locale = s.value(QStringLiteral("regional/locale"), QStringLiteral("es_VE")).toString();
  // Beside the print settings file by default: the user's own folder, writable on every PC.
  inst.archivoEstado = s.value(QStringLiteral("general/estado"),
                               QFileInfo(inst.archivoImpresion).absolutePath() + QStringLiteral("/estado.ini"))
                           .toString();
  return inst;
}

void GuardarInstalacion(const Instalacion& inst, const QString& ruta) {
  QDir().mkpath(QFileInfo(ruta).absolutePath());
  QSettings s(ruta, QSettings::IniFormat);
  s.clear();
  EscribirServidor(s, QStringLiteral("central"), inst.central);
  EscribirServidor(s, QStringLiteral("local"), inst.local);
  s.setValue(QStringLiteral("general/ip_secundaria"), inst.ipSecundaria);
  for (int i = 0; i < inst.serviciosIp.size(); ++i)
    s.setValue(QStringLiteral("ip_publica/servicio%1").arg(i + 1), inst.serviciosIp[i]);
  s.setValue(QStringLiteral("impresion/archivo"), inst.archivoImpresion);
  if (!inst.carpetaImpresion.isEmpty()) s.setValue(QStringLiteral("impresion/carpeta"), inst.carpetaImpresion);
  for (auto it = inst.puertos.begin(); it != inst.puertos.end(); ++it)
    s.setValue(QStringLiteral("puertos/") + QString(it.key()).remove(u':'), it.value());
  for (auto it = inst.velocidades.begin(); it != inst.velocidades.end(); ++it)
    s.setValue(QStringLiteral("velocidades/") + QString(it.key()).remove(u':'), it.value());
  s.setValue(QStringLiteral("reportes/plantillas"), inst.carpetaPlantillas);
  s.setValue(QStringLiteral("regional/locale"), inst.locale);
  if (!inst.archivoEstado.isEmpty()) s.setValue(QStringLiteral("general/estado"), inst.archivoEstado);
  s.sync();
}

}  // namespace velmora
