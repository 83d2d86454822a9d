#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTextStream>
#include <memory>

#include "app/HeadlessExport.h"
#include "app/OrdenBaseDatos.h"
#include "app/frmLogin.h"
#include "core/ArchivoLegible.h"
#include "core/ClaveConsola.h"
#include "core/Codes.h"
#include "core/Diario.h"
#include "core/Formats.h"
#include "core/InstallSettings.h"
#include "core/LocalDb.h"
#include "core/Reloj.h"
#include "core/Sql.h"
#include "core/TraduccionesQt.h"
#include "session/AppState.h"
#include "session/PrompterDialogos.h"
#include "session/frmSplash.h"

namespace {

// Said on stderr and in the log at every start, until the file is made private.
QString AvisoClaveLegible(const velmora::Instalacion& inst) {
  if (inst.central.password.isEmpty() && inst.local.password.isEmpty()) return QString();
  const QString aviso = velmora::AvisoArchivoLegible(inst.ruta);
  if (!aviso.isEmpty()) {
    QTextStream(stderr) << aviso << Qt::endl;
    qCWarning(velmora::lcDiario).noquote() << aviso;
  }
  return aviso;
}

void Uso() {
  QTextStream(stdout)
      << "uso: velmora [--config ARCHIVO] [--crear-bd-local] [--version]\n"
         "       velmora [--config ARCHIVO] report TIPO --usuario USUARIO [entradas] (--pdf|--xlsx|--csv ARCHIVO)\n"
         "       velmora [--config ARCHIVO] db upgrade|check [--host SERVIDOR --port PUERTO --user USUARIO --database BASE]\n"
         "       velmora [--config ARCHIVO] db grant CUENTA [--host PATRON] [--server SERVIDOR --port PUERTO --user USUARIO "
         "--database BASE]\n"
         "  --crear-bd-local  crea la base de datos local de reportes de esta PC si no existe y termina\n"
         "  report            escribe un reporte sin abrir ventanas (velmora report --help)\n"
         "  db                prepara (upgrade) o revisa (check) la base de datos central, o da a un terminal su cuenta\n"
         "                    (grant) (velmora db --help)\n";
}

// The day-end export runs where no screen may exist (a nightly job): it never shows a window.
int Reporte(int argc, char** argv, int desde, const QString& rutaConfig) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A job started by cron has no session runtime folder; Qt would take one in the temporary
  // folder anyway, but only after a warning that would reach every nightly mail.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString carpeta = QStringLiteral("%1/velmora-runtime-%2").arg(QDir::tempPath()).arg(getuid());
    if (QDir().mkpath(carpeta) &&
        QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(carpeta));
  }
  QApplication app(argc, argv);
  QStringList argumentos;
  for (int i = desde; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);
  return velmora::EjecutarExportacion(argumentos, rutaConfig);
}

// For installers: what the terminal adds to the central database, and the check of it.
int BaseDatos(int argc, char** argv, int desde, const QString& rutaConfig) {
  QCoreApplication app(argc, argv);
  QStringList argumentos;
  for (int i = desde; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);
  QTextStream salida(stdout), errores(stderr);
  return velmora::EjecutarOrdenBaseDatos(argumentos, rutaConfig, salida, errores, velmora::LeerClaveConsola);
}

// For installers: the report database a supervisor's first login would otherwise offer to create.
int CrearBaseLocal(int argc, char** argv, const QString& rutaConfig) {
  QCoreApplication app(argc, argv);
  QTextStream salida(stdout);
  try {
    const velmora::Instalacion inst = velmora::CargarInstalacion(velmora::RutaInstalacion(rutaConfig));
    try {
      velmora::ConectarLocal(inst.local);
      salida << "La base de datos local " << inst.local.database << " ya existe." << Qt::endl;
      return 0;
    } catch (const velmora::ErrorBD&) {
    }
    velmora::CrearBDLocal(inst.local, 1, inst.ipSecundaria);
    salida << "La base de datos local " << inst.local.database << " ha sido creada." << Qt::endl;
    return 0;
  } catch (const velmora::ErrorInstalacion& e) {
    QTextStream(stderr) << e.what() << Qt::endl;
  } catch (const velmora::ErrorBD& e) {
    QTextStream(stderr) << "No se pudo crear la base de datos local: " << e.Texto() << Qt::endl;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (a nightly job's ulimit -f) must make a write fail and be reported,
  // not kill the program half-way through a file.
  ::signal(SIGXFSZ, SIG_IGN);
  velmora::InstalarDiario();
  QString rutaConfig;
  bool crearLocal = false;
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    if (a == "--version") {
      QTextStream(stdout) << velmora::kVersionTexto << Qt::endl;
      return 0;
    }
    if (a == "--help" || a == "-h") {
      Uso();
      return 0;
    }
    if (a == "report") return Reporte(argc, argv, i + 1, rutaConfig);
    if (a == "db") return BaseDatos(argc, argv, i + 1, rutaConfig);
    if (a == "--crear-bd-local") {
      crearLocal = true;
    } else if (a == "--config" && i + 1 < argc) {
      rutaConfig = QString::fromLocal8Bit(argv[++i]);
    } else if (a.startsWith("--config=")) {
      rutaConfig = QString::fromLocal8Bit(a.mid(9));
    } else {
      Uso();
      return 2;
    }
  }

  if (crearLocal) return CrearBaseLocal(argc, argv, rutaConfig);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("velmora"));
  QApplication::setApplicationVersion(velmora::kVersionTexto);

  // Even a broken installation file is reported with Qt's buttons in Spanish.
  velmora::InstalarTraduccionesQt(velmora::Regional());
  velmora::Instalacion instalacion;
  try {
    instalacion = velmora::CargarInstalacion(velmora::RutaInstalacion(rutaConfig));
    velmora::InstalarTraduccionesQt(instalacion.locale);
  } catch (const velmora::ErrorInstalacion& e) {
    QMessageBox::critical(nullptr, velmora::kTituloPrograma, QString::fromStdString(e.what()));
    return 1;
  }
  if (const QString aviso = AvisoClaveLegible(instalacion); !aviso.isEmpty())
    QMessageBox::warning(nullptr, velmora::kTituloPrograma, aviso);

  velmora::PrompterDialogos prompter;
  velmora::Reloj reloj;
  velmora::AppState estado(std::move(instalacion), prompter, reloj);
  bool terminado = false;
  estado.terminarPrograma = [&terminado] {
    terminado = true;
    QCoreApplication::exit(0);
  };

  velmora::frmSplash splash;
  std::unique_ptr<velmora::frmLogin> login;
  QObject::connect(&splash, &velmora::frmSplash::terminado, &splash, [&] {
    login = std::make_unique<velmora::frmLogin>(estado);
    // The central connection may already have failed and a program-ending rule cannot
    // have run yet; the login window is the next thing the clerk sees.
    if (!terminado) login->show();
    splash.close();
  });
  splash.show();
  return terminado ? 0 : app.exec();
}
