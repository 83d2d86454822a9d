#include "core/Diario.h"

#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSysInfo>
#include <QThread>
#include <QWidget>

namespace velmora {

// Notes (a repeated transaction) reach the log only where it is installed: a benchmark's
// thousands of retries stay off its standard error.
Q_LOGGING_CATEGORY(lcDiario, "velmora", QtWarningMsg)

namespace {

constexpr qint64 kLimiteArchivo = 1024 * 1024;

QMutex& Cerrojo() {
  static QMutex m;
  return m;
}

QString& Usuario() {
  static QString u;
  return u;
}

QtMessageHandler anterior = nullptr;
bool alDiarioDelSistema = false;

// The window the clerk is working in; only the interface thread may ask.
QString Ventana() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return QString();
  QWidget* w = QApplication::activeWindow();
  if (!w) return QString();
  return w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle();
}

const char* Nivel(QtMsgType tipo) {
  switch (tipo) {
    case QtDebugMsg: return "DEPURACION";
    case QtInfoMsg: return "AVISO";
    case QtWarningMsg: return "ADVERTENCIA";
    case QtCriticalMsg: return "ERROR";
    case QtFatalMsg: return "FATAL";
  }
  return "AVISO";
}

int Prioridad(QtMsgType tipo) {
  switch (tipo) {
    case QtDebugMsg: return LOG_DEBUG;
    case QtInfoMsg: return LOG_INFO;
    case QtWarningMsg: return LOG_WARNING;
    case QtCriticalMsg: return LOG_ERR;
    case QtFatalMsg: return LOG_CRIT;
  }
  return LOG_INFO;
}

// What a line says besides its time: the journal stamps its own.
QString Contexto(const QString& texto) {
  QString usuario;
  {
    QMutexLocker l(&Cerrojo());
    usuario = Usuario();
  }
  return QStringLiteral("usuario=%1 ventana=\"%2\" pc=%3: %4")
      .arg(usuario.isEmpty() ? QStringLiteral("-") : usuario, Ventana(), QSysInfo::machineHostName(), texto);
}

void Manejador(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
  const QString t = contexto.category && qstrcmp(contexto.category, "default") != 0 &&
                            qstrcmp(contexto.category, "velmora") != 0
                        ? QStringLiteral("[%1] %2").arg(QString::fromLatin1(contexto.category), texto)
                        : texto;
  if (alDiarioDelSistema) {
    syslog(Prioridad(tipo), "%s", Contexto(t).toUtf8().constData());
  } else {
    const QString linea = LineaDiario(tipo, t);
    // One writer at a time: the size check and the move aside must not interleave.
    static QMutex archivo;
    QMutexLocker l(&archivo);
    EscribirArchivoDiario(ArchivoDiario(), linea, kLimiteArchivo);
  }
  // Whoever runs the program from a terminal sees it too.
  if (anterior && isatty(STDERR_FILENO)) anterior(tipo, contexto, texto);
}

bool HayDiarioDelSistema() {
  struct stat s {};
  return stat("/dev/log", &s) == 0 && S_ISSOCK(s.st_mode);
}

}  // namespace

void InstalarDiario() {
  alDiarioDelSistema = qEnvironmentVariable("VELMORA_DIARIO") != QStringLiteral("archivo") && HayDiarioDelSistema();
  if (alDiarioDelSistema) openlog("velmora", LOG_PID, LOG_USER);
  anterior = qInstallMessageHandler(Manejador);
  QLoggingCategory::setFilterRules(QStringLiteral("velmora.info=true"));
}

void UsuarioDiario(const QString& usuario) {
  QMutexLocker l(&Cerrojo());
  Usuario() = usuario;
}

QString ArchivoDiario() {
  QString estado = qEnvironmentVariable("XDG_STATE_HOME");
  if (estado.isEmpty()) estado = QDir::homePath() + QStringLiteral("/.local/state");
  return estado + QStringLiteral("/velmora/velmora.log");
}

QString LineaDiario(QtMsgType tipo, const QString& texto) {
  return QStringLiteral("%1 %2 %3")
      .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
           QString::fromLatin1(Nivel(tipo)), Contexto(texto));
}

void EscribirArchivoDiario(const QString& ruta, const QString& linea, qint64 limite) {
  const QFileInfo info(ruta);
  if (info.exists() && info.size() >= limite) {
    QFile::remove(ruta + QStringLiteral(".1"));
    QFile::rename(ruta, ruta + QStringLiteral(".1"));
  }
  QDir().mkpath(info.absolutePath());
  QFile f(ruta);
  // A log that cannot be written must never stop a sale.
  if (!f.open(QIODevice::Append | QIODevice::Text)) return;
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  f.write(linea.toUtf8() + '\n');
}

}  // namespace velmora
