#include <QApplication>
#include <QMessageBox>
#include <QTextStream>
#include <memory>

#include "core/Codes.h"
#include "core/InstallSettings.h"
#include "core/Reloj.h"
#include "session/AppState.h"
#include "session/PrompterDialogos.h"
#include "session/frmLogin.h"
#include "session/frmSplash.h"

namespace {

void Uso() {
  QTextStream(stdout) << "uso: velmora [--config ARCHIVO] [--version]\n";
}

}  // namespace

int main(int argc, char** argv) {
  QString rutaConfig;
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
    if (a == "--config" && i + 1 < argc) {
      rutaConfig = QString::fromLocal8Bit(argv[++i]);
    } else if (a.startsWith("--config=")) {
      rutaConfig = QString::fromLocal8Bit(a.mid(9));
    } else {
      Uso();
      return 2;
    }
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("velmora"));
  QApplication::setApplicationVersion(velmora::kVersionTexto);

  velmora::Instalacion instalacion;
  try {
    instalacion = velmora::CargarInstalacion(velmora::RutaInstalacion(rutaConfig));
  } catch (const velmora::ErrorInstalacion& e) {
    QMessageBox::critical(nullptr, velmora::kTituloPrograma, QString::fromStdString(e.what()));
    return 1;
  }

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
