#include "printing/PrintRoute.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "printing/PageSurface.h"
#include "printing/PagePrinting.h"
#include "printing/PrintError.h"

namespace velmora {

namespace {

const QString kWindows = QStringLiteral("WINDOWS:");
const QString kWindows2 = QStringLiteral("WINDOWS2:");

// How long a port may keep the clerk waiting for one document.
constexpr int kEsperaPuertoMs = 10000;
constexpr int kEsperaColaMs = 15000;
// What a COM port ran at when the installation did not say otherwise.
constexpr int kVelocidadSerie = 9600;

QString CausaSistema(int err) {
  switch (err) {
    case ENOENT: return QStringLiteral("no existe");
    case EACCES:
    case EPERM: return QStringLiteral("sin permiso");
    case EBUSY: return QStringLiteral("ocupado por otro programa");
    case ENXIO:
    case ENODEV: return QStringLiteral("no hay un dispositivo conectado");
    case ENOSPC: return QStringLiteral("sin espacio o sin papel");
    case EIO: return QStringLiteral("error de entrada/salida");
    default: return QString::fromLocal8Bit(std::strerror(err));
  }
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The termios value of a line speed in bits per second; B0 when it is not a speed a serial
// port can run at.
speed_t CodigoVelocidad(int bps) {
  static const struct {
    int bps;
    speed_t codigo;
  } tabla[] = {{50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
               {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
               {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
               {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
               {576000, B576000}, {921600, B921600}, {1000000, B1000000}};
  for (const auto& v : tabla)
    if (v.bps == bps) return v.codigo;
  return B0;
}

void EscribirEnArchivo(const QByteArray& bytes, const QString& puerto, const QString& ruta, bool crear,
                       int velocidadSerie) {
  const QString destino = ruta == puerto ? ruta : QStringLiteral("%1 (%2)").arg(puerto, ruta);
  const auto error = [&](const QString& que, int err) {
    return ErrorImpresion(QStringLiteral("No se pudo %1 el puerto de impresión %2: %3").arg(que, destino, CausaSistema(err)));
  };
  // Non-blocking so that a printer that is off, a serial port without carrier or a pipe
  // with no reader gives an answer instead of freezing the ticket window.
  const int banderas = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (crear ? O_CREAT | O_TRUNC : 0);
  const QByteArray nombre = QFile::encodeName(ruta);
  Descriptor d(::open(nombre.constData(), banderas, 0644));
  if (d.fd() < 0) throw error(QStringLiteral("abrir"), errno);
  // A device path that holds a regular file is what an earlier write into a missing device
  // left behind: nothing printed there reaches paper.
  struct stat st {};
  if (!crear && ::fstat(d.fd(), &st) == 0 && S_ISREG(st.st_mode))
    throw ErrorImpresion(QStringLiteral("No se pudo abrir el puerto de impresión %1: es un archivo común, no un "
                                        "dispositivo conectado")
                             .arg(destino));

  // A terminal line left as the system sets it up turns every LF into CR LF (so ESC EM CR LF
  // would reach the printer as ESC EM CR CR LF) and may pause on or insert XON/XOFF bytes.
  // Ticket printers want the document as it is: raw, 8N1, no flow control, modem lines
  // ignored because printer cables often carry none.
  const bool serie = ::isatty(d.fd());
  if (serie) {
    const speed_t velocidad = CodigoVelocidad(velocidadSerie);
    if (velocidad == B0)
      throw ErrorImpresion(
          QStringLiteral("La velocidad del puerto de impresión %1 en la configuración de la instalación "
                         "no es válida%2; indique una velocidad estándar, como 9600 o 19200")
              .arg(destino, velocidadSerie > 0 ? QStringLiteral(" (%1)").arg(velocidadSerie) : QString()));
    termios t{};
    if (::tcgetattr(d.fd(), &t) != 0) throw error(QStringLiteral("configurar"), errno);
    ::cfmakeraw(&t);
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cflag &= ~(CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD;
    if (::cfsetispeed(&t, velocidad) != 0 || ::cfsetospeed(&t, velocidad) != 0 || ::tcsetattr(d.fd(), TCSANOW, &t) != 0)
      throw error(QStringLiteral("configurar"), errno);
  }

  const QDeadlineTimer plazo(kEsperaPuertoMs);
  qsizetype hecho = 0;
  while (hecho < bytes.size()) {
    const ssize_t n = ::write(d.fd(), bytes.constData() + hecho, size_t(bytes.size() - hecho));
    if (n > 0) {
      hecho += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) throw error(QStringLiteral("escribir en"), errno);
    if (plazo.hasExpired()) throw error(QStringLiteral("escribir en"), ETIMEDOUT);
    pollfd p{d.fd(), POLLOUT, 0};
    ::poll(&p, 1, int(qMin<qint64>(plazo.remainingTime(), 200)));
  }

  // A serial line holds what it has not sent yet, and closing would wait for it; wait here
  // within the same bound and discard the rest if the printer never takes it.
  if (serie) {
    int pendiente = 0;
    while (::ioctl(d.fd(), TIOCOUTQ, &pendiente) == 0 && pendiente > 0) {
      if (plazo.hasExpired()) {
        ::tcflush(d.fd(), TCOFLUSH);
        throw error(QStringLiteral("escribir en"), ETIMEDOUT);
      }
      ::usleep(20000);
    }
  }
}

}  // namespace

Ruta ElegirRuta(ConfImpresion& conf, const QString& nombrePc, const QString& impresoraPorDefecto) {
  if (conf.puerto == kWindows)
    conf.puerto = QStringLiteral("\\\\") + nombrePc + u'\\' + NombreImpresora(impresoraPorDefecto);
  return conf.puerto == kWindows2 ? Ruta::Pagina : Ruta::Raw;
}

Ruta ElegirRuta(ConfImpresion& conf) {
  if (conf.puerto != kWindows) return ElegirRuta(conf, QString(), QString());
  return ElegirRuta(conf, QSysInfo::machineHostName(), Impresora());
}

void EnviarAColaRaw(const QByteArray& bytes, const QString& impresora, int esperaMs) {
  if (impresora.isEmpty())
    throw ErrorImpresion(QStringLiteral("No hay una impresora predeterminada a la que enviar el documento"));
  QProcess lp;
  lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), impresora, QStringLiteral("-o"), QStringLiteral("raw")});
  if (!lp.waitForStarted(esperaMs))
    throw ErrorImpresion(QStringLiteral("No se pudo enviar el documento a la impresora %1: %2")
                             .arg(impresora, lp.errorString()));
  lp.write(bytes);
  lp.closeWriteChannel();
  if (!lp.waitForFinished(esperaMs)) {
    lp.kill();
    lp.waitForFinished(1000);
    throw ErrorImpresion(QStringLiteral("La impresora %1 no respondió").arg(impresora));
  }
  if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
    const QString causa = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
    throw ErrorImpresion(QStringLiteral("La impresora %1 no aceptó el documento%2")
                             .arg(impresora, causa.isEmpty() ? QString() : QStringLiteral(": ") + causa));
  }
}

void EnviarRaw(const QByteArray& bytes, const QString& puerto, const Instalacion& inst) {
  if (puerto.isEmpty()) throw ErrorImpresion(QStringLiteral("No hay un puerto de impresión configurado"));

  // The queue is always this PC's CUPS: a printer shared by another PC is reached through a
  // local queue of the same name. CUPS compares queue names without case, so the upper-cased
  // name of the default printer still finds it.
  static const QRegularExpression unc(QStringLiteral(R"(^\\\\([^\\]*)\\(.*)$)"));
  if (const auto m = unc.match(puerto); m.hasMatch()) return EnviarAColaRaw(bytes, m.captured(2), kEsperaColaMs);

  const QString clave = puerto.toUpper();
  const int velocidad = inst.velocidades.value(clave, kVelocidadSerie);
  // A mapped device is never created either: a printer unplugged when the first document
  // goes out would otherwise leave a regular file in its place (as root, even under /dev),
  // and every later document would "print" into it without a word.
  if (inst.puertos.contains(clave)) {
    const QString ruta = inst.puertos.value(clave);
    // A folder (the path ends in "/") keeps every document in a file of its own, in printing
    // order: a demo or a test bench reads each ticket instead of only the last one.
    if (ruta.endsWith(u'/'))
      return EscribirEnArchivo(bytes, puerto, ArchivoNuevoEn(ruta, QStringLiteral("prn")), true, velocidad);
    return EscribirEnArchivo(bytes, puerto, ruta, !ruta.startsWith(QStringLiteral("/dev/")), velocidad);
  }
  // Only the standard device nodes are opened without creating: a missing printer must be an
  // error, not a new regular file in /dev.
  const QString dispositivo = DispositivoPorDefecto(clave);
  if (!dispositivo.isEmpty()) return EscribirEnArchivo(bytes, puerto, dispositivo, false, velocidad);
  EscribirEnArchivo(bytes, puerto, puerto, true, velocidad);
}

std::unique_ptr<SuperficiePagina> AbrirSuperficiePagina(const Instalacion& inst) {
  if (!inst.carpetaImpresion.isEmpty()) return SuperficieImpresora::CarpetaPdf(inst.carpetaImpresion);
  if (QPrinterInfo::defaultPrinterName().isEmpty())
    throw ErrorImpresion(QStringLiteral("No hay una impresora predeterminada en este equipo"));
  return SuperficieImpresora::Sistema();
}

}  // namespace velmora
