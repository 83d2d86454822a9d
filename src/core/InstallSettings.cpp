/*
 * Locates, reads, checks and writes the installation settings file. RutaInstalacion picks the
 * path. CargarInstalacion reads the file through Lector, which wraps IniEstricto and turns any
 * value it refuses into an ErrorInstalacion naming the file, the line and the key, and fills an
 * Instalacion with defaults for absent keys. LeerDireccion is the single parser of host[:port]
 * text; it checks each entry of a host setting and splits the local host from its port.
 * GuardarInstalacion writes the same keys back by group, in the forms that LeerDireccion and
 * NombrePuerto accept when the file is read again.
 */
#include "core/InstallSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QStandardPaths>

#include "core/ArchivoSeguro.h"
#include "core/IniEstricto.h"

namespace velmora {

QString RutaInstalacion(const QString& rutaArgumento) {
  // An explicit path wins even if it does not exist; the user's file is chosen only when present,
  // while the system path is returned unchecked and CargarInstalacion reports it if missing.
  if (!rutaArgumento.isEmpty()) return rutaArgumento;
  QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (xdg.isEmpty()) xdg = QDir::homePath() + QStringLiteral("/.config");
  const QString usuario = xdg + QStringLiteral("/velmora/velmora.ini");
  if (QFileInfo::exists(usuario)) return usuario;
  return QStringLiteral("/etc/velmora/velmora.ini");
}

QString DispositivoPorDefecto(const QString& puerto) {
  // The match is made on the upper-cased text, so "com3:" becomes /dev/ttyS2 and "lpt1:" becomes
  // /dev/usb/lp0; the trailing colon is required.
  static const QRegularExpression re(QStringLiteral("^(LPT|COM)(\\d+):$"));
  const auto m = re.match(puerto.toUpper());
  if (!m.hasMatch()) return QString();
  const int n = m.captured(2).toInt();
  // "LPT0:" is refused, since it would map to index -1; digits too many for an int make toInt
  // return 0 and are refused the same way.
  if (n < 1) return QString();
  return m.captured(1) == QStringLiteral("LPT") ? QStringLiteral("/dev/usb/lp%1").arg(n - 1)
                                                : QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

namespace {

std::optional<int> LeerPuerto(const QString& texto, QString* motivo) {
  static const QRegularExpression cifras(QStringLiteral("^\\d{1,5}$"));
  // Only 1 to 5 plain digits get past the pattern, so "+80", " 80" and "" fall to 0; "99999"
  // passes the pattern but fails the range test below.
  const int n = cifras.match(texto).hasMatch() ? texto.toInt() : 0;
  if (n >= 1 && n <= 65535) return n;
  *motivo = QStringLiteral("\"%1\" no es un puerto (un número de 1 a 65535)").arg(texto);
  return std::nullopt;
}

}  // namespace

std::optional<DireccionServidor> LeerDireccion(const QString& texto, int puertoPorDefecto, QString* motivo) {
  QString sinMotivo;
  if (!motivo) motivo = &sinMotivo;
  const QString t = texto.trimmed();
  DireccionServidor d{t, puertoPorDefecto};
  QString puerto;
  if (t.startsWith(u'[')) {
    // An IPv6 address in brackets, the port after them.
    const qsizetype cierre = t.indexOf(u']');
    // Here -1 means no closing bracket and 1 means "[]", so an empty address is refused as well.
    if (cierre < 2) {
      *motivo = QStringLiteral("\"%1\": falta el corchete que cierra la dirección IPv6").arg(t);
      return std::nullopt;
    }
    d.host = t.mid(1, cierre - 1);
    const QString resto = t.mid(cierre + 1);
    if (!resto.isEmpty() && !resto.startsWith(u':')) {
      *motivo = QStringLiteral("\"%1\": tras la dirección IPv6 solo puede ir :puerto").arg(t);
      return std::nullopt;
    }
    if (!resto.isEmpty()) puerto = resto.mid(1);
    // A lone ":" after the bracket would leave puerto empty and skip the port check; the ":"
    // marker forces "[::1]:" to fail as a missing port.
    if (resto == QStringLiteral(":")) puerto = QStringLiteral(":");
  } else {
    // With two or more colons and no brackets, the last part could be a port or part of the
    // address, so it is refused rather than guessed.
    if (t.count(u':') > 1) {
      *motivo = QStringLiteral("\"%1\": una dirección IPv6 se escribe entre corchetes, como [::1]:3306").arg(t);
      return std::nullopt;
    }
    const qsizetype dosPuntos = t.indexOf(u':');
    if (dosPuntos >= 0) {
      d.host = t.left(dosPuntos);
      puerto = t.mid(dosPuntos + 1);
      // Same marker as for IPv6: "db:" must be refused, not read as "db" on the default port.
      if (puerto.isEmpty()) puerto = QStringLiteral(":");
    }
  }
  if (d.host.isEmpty() || d.host.contains(u' ') || d.host.contains(u'\t')) {
    *motivo = QStringLiteral("\"%1\" no es un nombre ni una dirección de servidor").arg(t);
    return std::nullopt;
  }
  if (!puerto.isEmpty()) {
    // The marker becomes an empty string, so the reason quotes "" rather than ":"; the outer text
    // t is then prefixed to that reason.
    const std::optional<int> p = LeerPuerto(puerto == QStringLiteral(":") ? QString() : puerto, motivo);
    if (!p) {
      *motivo = QStringLiteral("\"%1\": %2").arg(t, *motivo);
      return std::nullopt;
    }
    d.port = *p;
  }
  return d;
}

namespace {

// Reads the file strictly and refuses, naming the file, the line, the key and the reason, any
// value the terminal cannot take whole.
class Lector {
 public:
  Lector(const QString& ruta, const QByteArray& contenido) : ruta_(ruta) {
    try {
      ini_ = IniEstricto::Leer(contenido);
    } catch (const ErrorIni& e) {
      // A syntax error has no group or key, so the message names only the file and the line.
      Rehusar(e.Linea(), QString(), QString(), e.Motivo());
    }
  }

  [[noreturn]] void Rehusar(int linea, const QString& grupo, const QString& clave, const QString& motivo) const {
    QString donde = QStringLiteral("El archivo de configuración de la instalación %1").arg(ruta_);
    // A line of 0 or less means there is no line to name, and the message leaves the line out.
    if (linea > 0) donde += QStringLiteral(", línea %1").arg(linea);
    if (!clave.isEmpty()) donde += QStringLiteral(", [%1] %2").arg(grupo, clave);
    throw ErrorInstalacion((donde + QStringLiteral(": ") + motivo).toStdString());
  }

  QString Texto(const QString& grupo, const QString& clave, const QString& porDefecto = QString()) const {
    const auto v = ini_.Valor(grupo, clave);
    return v ? v->texto : porDefecto;
  }

  int Puerto(const QString& grupo, const QString& clave, int porDefecto) const {
    const auto v = ini_.Valor(grupo, clave);
    if (!v) return porDefecto;
    QString motivo;
    const std::optional<int> p = LeerPuerto(v->texto, &motivo);
    if (!p) Rehusar(v->linea, grupo, clave, motivo);
    return *p;
  }

  // A host or, for a cluster, a list of them; blanks after the commas are dropped.
  QString Servidores(const QString& grupo, const QString& clave, const QString& porDefecto, bool lista) const {
    const auto v = ini_.Valor(grupo, clave);
    if (!v) return porDefecto;
    // An empty value splits into one empty part. That part fails LeerDireccion and is reported as
    // a missing server.
    QStringList partes = v->texto.split(u',');
    if (!lista && partes.size() > 1)
      Rehusar(v->linea, grupo, clave, QStringLiteral("aquí va un solo servidor, no una lista"));
    for (QString& parte : partes) {
      parte = parte.trimmed();
      QString motivo;
      // The default port is used only for this check. The text is returned as written, minus
      // blanks: " a , b:3307" gives "a,b:3307".
      if (!LeerDireccion(parte, 3306, &motivo))
        Rehusar(v->linea, grupo, clave, parte.isEmpty() ? QStringLiteral("falta un servidor entre dos comas") : motivo);
    }
    return partes.join(u',');
  }

  const IniEstricto& Ini() const { return ini_; }

 private:
  QString ruta_;
  IniEstricto ini_;
};

// Each key falls back on its own to the matching field of porDefecto, so a file with only host=
// keeps the default port, database, user and password.
DatosServidor LeerServidor(const Lector& l, const QString& grupo, const DatosServidor& porDefecto, bool lista) {
  DatosServidor d;
  d.host = l.Servidores(grupo, QStringLiteral("host"), porDefecto.host, lista);
  d.port = l.Puerto(grupo, QStringLiteral("port"), porDefecto.port);
  d.database = l.Texto(grupo, QStringLiteral("database"), porDefecto.database);
  d.user = l.Texto(grupo, QStringLiteral("user"), porDefecto.user);
  d.password = l.Texto(grupo, QStringLiteral("password"), porDefecto.password);
  return d;
}

// Keys are stored upper-cased with one trailing colon: "com1" and "COM1:" both give "COM1:".
// GuardarInstalacion strips the colon again when it writes.
QString NombrePuerto(const QString& clave) { return clave.toUpper().endsWith(u':') ? clave.toUpper() : clave.toUpper() + u':'; }

// The installed program's templates (<prefix>/share/velmora/Reportes beside <prefix>/bin), else
// those of the source tree a developer's build came from.
QString CarpetaPlantillasPorDefecto() {
  // applicationDirPath needs an application object. Without one, as in a test without
  // QCoreApplication, only the source-tree folder is tried.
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
  QFile f(ruta);
  if (!info.isFile() || !f.open(QIODevice::ReadOnly))
    throw ErrorInstalacion(QStringLiteral("No se puede leer el archivo de configuración de la instalación: %1")
                               .arg(ruta).toStdString());
  // At most 1 << 20 = 1,048,576 bytes are read and handed to the strict parser.
  const Lector l(ruta, f.read(1 << 20));

  Instalacion inst;
  inst.ruta = ruta;
  // The central host defaults to empty, so a file without [central] host reaches the refusal
  // below. The central host alone may be a comma-separated list.
  inst.central = LeerServidor(l, QStringLiteral("central"), {.host = QString(), .port = 3306}, true);
  // Trimmed and lower-cased before the check, so "Required " is accepted as "required". An empty
  // value is kept empty.
  inst.central.ssl = l.Texto(QStringLiteral("central"), QStringLiteral("ssl")).trimmed().toLower();
  if (!inst.central.ssl.isEmpty() && inst.central.ssl != QStringLiteral("required") &&
      inst.central.ssl != QStringLiteral("off"))
    throw ErrorInstalacion(QStringLiteral("[central] ssl=%1 no es válido en %2: use required u off")
                               .arg(inst.central.ssl, ruta)
                               .toStdString());
  inst.central.sslCa = l.Texto(QStringLiteral("central"), QStringLiteral("ssl_ca"));
  inst.central.sslCert = l.Texto(QStringLiteral("central"), QStringLiteral("ssl_cert"));
  inst.central.sslKey = l.Texto(QStringLiteral("central"), QStringLiteral("ssl_key"));
  inst.local = LeerServidor(l, QStringLiteral("local"),
                            {.host = QStringLiteral("localhost"), .port = 3306, .database = QStringLiteral("bd_velmora"),
                             .user = QStringLiteral("root"), .password = QStringLiteral("qmz784")},
                            false);
  // The local server is one address; a port written with it wins over port=.
  if (const auto d = LeerDireccion(inst.local.host, inst.local.port, nullptr)) {
    inst.local.host = d->host;
    inst.local.port = d->port;
  }
  // This runs after [local] is read, so a bad local value is reported before a missing central
  // server.
  if (inst.central.host.isEmpty() || inst.central.database.isEmpty())
    throw ErrorInstalacion(QStringLiteral("El archivo de configuración de la instalación no indica el servidor central "
                                          "([central] host y database): %1")
                               .arg(ruta).toStdString());
  inst.ipSecundaria = l.Texto(QStringLiteral("general"), QStringLiteral("ip_secundaria"));
  // Only servicio1 to servicio3 are read. Empty or absent ones are skipped and the rest keep their
  // order, so the list can hold fewer than three.
  for (int i = 1; i <= 3; ++i) {
    const QString url = l.Texto(QStringLiteral("ip_publica"), QStringLiteral("servicio%1").arg(i));
    if (!url.isEmpty()) inst.serviciosIp << url;
  }
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  inst.archivoImpresion =
      l.Texto(QStringLiteral("impresion"), QStringLiteral("archivo"), config + QStringLiteral("/velmora/TPD2.bin"));
  inst.carpetaImpresion = l.Texto(QStringLiteral("impresion"), QStringLiteral("carpeta"));
  // Only "1" after trimming turns ESC/POS on; "yes" or "true" leave it off.
  inst.escpos = l.Texto(QStringLiteral("impresion"), QStringLiteral("escpos")).trimmed() == QStringLiteral("1");
  for (const QString& k : l.Ini().Claves(QStringLiteral("puertos")))
    inst.puertos.insert(NombrePuerto(k), l.Texto(QStringLiteral("puertos"), k));
  // A speed that is not a number is kept as 0 rather than refused here: only printing through
  // that port needs it, and printing says which port is wrong.
  for (const QString& k : l.Ini().Claves(QStringLiteral("velocidades")))
    inst.velocidades.insert(NombrePuerto(k), l.Texto(QStringLiteral("velocidades"), k).trimmed().toInt());
  inst.carpetaPlantillas = l.Texto(QStringLiteral("reportes"), QStringLiteral("plantillas"), CarpetaPlantillasPorDefecto());
  inst.locale = l.Texto(QStringLiteral("regional"), QStringLiteral("locale"), QStringLiteral("es_VE"));
  // Beside the print settings file by default: the user's own folder, writable on every PC.
  inst.archivoEstado = l.Texto(QStringLiteral("general"), QStringLiteral("estado"),
                               QFileInfo(inst.archivoImpresion).absolutePath() + QStringLiteral("/estado.ini"));
  return inst;
}

// Builds the whole file text in memory, then writes it in one call. Groups are emitted one after
// another, so each header appears once.
void GuardarInstalacion(const Instalacion& inst, const QString& ruta) {
  QString t;
  QString grupo;
  const auto poner = [&](const QString& g, const QString& clave, const QString& valor) {
    if (g != grupo) {
      // A new header is opened only when the group changes. Every header after the first is
      // preceded by a blank line.
      t += (t.isEmpty() ? QString() : QStringLiteral("\n")) + u'[' + g + QStringLiteral("]\n");
      grupo = g;
    }
    t += clave + u'=' + ValorIniEscrito(valor) + u'\n';
  };
  for (const auto& [g, d] : {std::pair{QStringLiteral("central"), inst.central}, {QStringLiteral("local"), inst.local}}) {
    // A bare IPv6 address, such as "::1" left by CargarInstalacion stripping brackets, is wrapped
    // as "[::1]" so LeerDireccion accepts it when the file is read again. Lists and already
    // bracketed text are written as they stand.
    poner(g, QStringLiteral("host"), d.host.count(u':') > 1 && !d.host.contains(u',') && !d.host.startsWith(u'[')
                                         ? u'[' + d.host + u']'
                                         : d.host);
    poner(g, QStringLiteral("port"), QString::number(d.port));
    poner(g, QStringLiteral("database"), d.database);
    poner(g, QStringLiteral("user"), d.user);
    poner(g, QStringLiteral("password"), d.password);
    // TLS keys are written only when set. [local] normally has none, because CargarInstalacion
    // never fills them for it.
    const std::pair<const char*, QString> tls[] = {{"ssl", d.ssl}, {"ssl_ca", d.sslCa}, {"ssl_cert", d.sslCert},
                                                   {"ssl_key", d.sslKey}};
    for (const auto& [clave, valor] : tls)
      if (!valor.isEmpty()) poner(g, QString::fromLatin1(clave), valor);
  }
  poner(QStringLiteral("general"), QStringLiteral("ip_secundaria"), inst.ipSecundaria);
  // When estado is left out, reading the file derives the state file again from the print file's
  // folder.
  if (!inst.archivoEstado.isEmpty()) poner(QStringLiteral("general"), QStringLiteral("estado"), inst.archivoEstado);
  for (int i = 0; i < inst.serviciosIp.size(); ++i)
    poner(QStringLiteral("ip_publica"), QStringLiteral("servicio%1").arg(i + 1), inst.serviciosIp[i]);
  poner(QStringLiteral("impresion"), QStringLiteral("archivo"), inst.archivoImpresion);
  if (!inst.carpetaImpresion.isEmpty()) poner(QStringLiteral("impresion"), QStringLiteral("carpeta"), inst.carpetaImpresion);
  if (inst.escpos) poner(QStringLiteral("impresion"), QStringLiteral("escpos"), QStringLiteral("1"));
  for (auto it = inst.puertos.begin(); it != inst.puertos.end(); ++it)
    poner(QStringLiteral("puertos"), QString(it.key()).remove(u':'), it.value());
  for (auto it = inst.velocidades.begin(); it != inst.velocidades.end(); ++it)
    poner(QStringLiteral("velocidades"), QString(it.key()).remove(u':'), QString::number(it.value()));
  poner(QStringLiteral("reportes"), QStringLiteral("plantillas"), inst.carpetaPlantillas);
  poner(QStringLiteral("regional"), QStringLiteral("locale"), inst.locale);
  // The parent folder is created first, so writing to a fresh ~/.config/velmora works.
  QDir().mkpath(QFileInfo(ruta).absolutePath());
  try {
    EscribirArchivoEntero(ruta, t.toUtf8());
  } catch (const ErrorArchivo& e) {
    // File errors are rethrown as ErrorInstalacion, so callers catch a single exception type from
    // both loading and saving.
    throw ErrorInstalacion(e.Texto().toStdString());
  }
}

}  // namespace velmora
