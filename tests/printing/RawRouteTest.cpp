/*
 * Tests the raw printing route. DocumentoRaw builds exact printer bytes, and EnviarRaw and
 * ImprimirMuestra deliver them to a mapped port, a folder, a plain file path, a serial terminal or
 * an lp queue. ElegirRuta turns the "WINDOWS:" setting into a queue path. Serial ports are
 * imitated by a pseudo-terminal whose far side is read on a second thread. Print queues are
 * imitated by a shell script named lp placed first on PATH. Each fixture works inside its own
 * temporary folder, so its files and FIFOs disappear when the test ends.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "LecturaCodigo.h"
#include "printing/PrintError.h"
#include "printing/PrintRoute.h"
#include "printing/RawDocument.h"
#include "printing/SamplePrint.h"
#include "sales/TicketDocuments.h"

using namespace velmora;

namespace {

// Returns a marker text instead of an empty array when the file is missing, so a failed comparison
// shows that the file was never written rather than written empty.
QByteArray Leer(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// With ejecutable set, the owner's execute bit is added, which the fake lp script needs before it
// can be run from PATH. ASSERT_TRUE in this void helper only returns from the helper, so the
// calling test goes on after a failed open.
void Escribir(const QString& ruta, const QByteArray& contenido, bool ejecutable = false) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenido);
  f.close();
  if (ejecutable) f.setPermissions(f.permissions() | QFile::ExeOwner);
}

}  // namespace

// The expected bytes show the rules. Each FinLinea adds the same fixed sequence and then CR LF,
// while TextoCrLf ends with CR LF alone. Columna13 pads with blanks so its text starts after 12
// columns, and "ab" gets 10 blanks. A line that is already 15 characters long ("RESUMEN DEL DIA")
// is first ended with CR LF, and the title then gets the full 12 blanks. Text is re-encoded to one
// byte per character, and a character with no such byte becomes '?'.
TEST(DocumentoRaw, BuildingBlocksAreExactBytes) {
  DocumentoRaw d;
  d.TextoFinLinea(QStringLiteral("****"));
  d.Columna13(QStringLiteral("VENTA")).FinLinea();
  d.Texto(QStringLiteral("Nº 5 € \u4E2D"));
  d.FinLinea();
  d.TextoCrLf(QStringLiteral("TAQUILLA 1")).FinLinea();
  d.Texto(QStringLiteral("RESUMEN DEL DIA"));  // already past column 13: the title starts a new line
  d.Columna13(QStringLiteral("T")).FinLinea();
  d.Texto(QStringLiteral("ab")).Columna13(QStringLiteral("X"));  // before column 13: blanks up to it
  d.Avance().Corte();
  // Avance and Corte each append their own fixed command followed by CR LF, right after the last
  // text even though that text has no line end of its own.
  EXPECT_EQ(d.Bytes(), QByteArray("****\x1B\x19\r\n"
                                  "            VENTA\x1B\x19\r\n"
                                  "N\xBA" " 5 \x80 ?\x1B\x19\r\n"
                                  "TAQUILLA 1\r\n\x1B\x19\r\n"
                                  "RESUMEN DEL DIA\r\n            T\x1B\x19\r\n"
                                  "ab          X"
                                  "\x1B" "d\x01\r\n"
                                  "\x1B" "m\r\n"));
}

// Each test gets an empty temporary folder for its output files and a default Instalacion whose
// port map the test fills itself.
class RutaRaw : public ::testing::Test {
 protected:
  QString Ruta(const QString& nombre) const { return carpeta.filePath(nombre); }
  QTemporaryDir carpeta;
  Instalacion inst;
};

// The mapped file starts with 500 bytes, so comparing the whole file proves the sample replaces
// the old content instead of appending to it.
TEST_F(RutaRaw, SampleThroughAMappedPortIsByteExactAndReplacesThePreviousDocument) {
  inst.puertos.insert(QStringLiteral("COM3:"), Ruta(QStringLiteral("com3.txt")));
  Escribir(Ruta(QStringLiteral("com3.txt")), QByteArray(500, 'x'));
  // Fields are port, printing on, barcode and letter size; with printing on (1), the sample prints
  // even though size and barcode play no part in raw bytes.
  ConfImpresion conf{QStringLiteral("COM3:"), 1, 1, 12};  // size and barcode mean nothing on this route
  ASSERT_TRUE(ImprimirMuestra(conf, inst, QStringLiteral("40107000123")));
  // The mapped name stays in conf.puerto; only the device path from the map is used for writing.
  EXPECT_EQ(conf.puerto, QStringLiteral("COM3:"));
  EXPECT_EQ(Leer(Ruta(QStringLiteral("com3.txt"))),
            QByteArray("****************************************\x1B\x19\r\n"
                       "            PRUEBA DE IMPRESI\xD3N\x1B\x19\r\n"
                       "****************************************\x1B\x19\r\n"
                       "BOLETO: 40107000123\x1B\x19\r\n"
                       "\x1B\x19\r\n\x1B\x19\r\n"
                       "\x1B" "d\x01\r\n"
                       "\x1B" "m\r\n"));
}

// With printing at 0, ImprimirMuestra reports false and the mapped file is never even created.
TEST_F(RutaRaw, PrintingOffSendsNothing) {
  inst.puertos.insert(QStringLiteral("LPT1:"), Ruta(QStringLiteral("lpt1.txt")));
  ConfImpresion conf{QStringLiteral("LPT1:"), 0, 0, 8};
  EXPECT_FALSE(ImprimirMuestra(conf, inst));
  EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("lpt1.txt"))));
}

// A mapped path ending in '/' is treated as a folder. Each document goes to a new .prn file, and
// listing the files sorted by name gives them back in printing order.
TEST_F(RutaRaw, APortMappedToAFolderKeepsEachDocumentInAFileOfItsOwn) {
  const QString carpeta = Ruta(QStringLiteral("com1")) + u'/';
  inst.puertos.insert(QStringLiteral("COM1:"), carpeta);
  const QByteArray documentos[] = {"uno\r\n", "dos\r\n", "tres\r\n"};
  for (const QByteArray& d : documentos) EnviarRaw(d, QStringLiteral("COM1:"), inst);
  const QStringList archivos = QDir(carpeta).entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(archivos.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(archivos[i].endsWith(QStringLiteral(".prn"))) << archivos[i].toStdString();
    EXPECT_EQ(Leer(carpeta + archivos[i]), documentos[i]);  // in printing order
  }
}

// A port text that is not a known port name is used as the output file path as it stands.
TEST_F(RutaRaw, AnyOtherTextIsAFilePath) {
  EnviarRaw("abc\r\n", Ruta(QStringLiteral("salida.prn")), inst);
  EXPECT_EQ(Leer(Ruta(QStringLiteral("salida.prn"))), QByteArray("abc\r\n"));
}

// Each case must throw ErrorImpresion at once rather than create a file or block. The error text
// names the port as the user wrote it, not the device it stands for.
TEST_F(RutaRaw, PortsThatCannotBeOpenedFailClearlyAndAtOnce) {
  // An unmapped LPT10: is /dev/usb/lp9: absent here, and it must not be created as a file.
  ASSERT_FALSE(QFile::exists(QStringLiteral("/dev/usb/lp9")));
  try {
    EnviarRaw("x", QStringLiteral("LPT10:"), inst);
    FAIL() << "no error";
  } catch (const ErrorImpresion& e) {
    EXPECT_TRUE(e.Texto().contains(QStringLiteral("LPT10:"))) << e.what();
    EXPECT_TRUE(e.Texto().startsWith(QStringLiteral("No se pudo abrir el puerto de impresión"))) << e.what();
  }
  EXPECT_FALSE(QFile::exists(QStringLiteral("/dev/usb/lp9")));

  // A printer device that nobody reads (a FIFO without reader) must not freeze the window.
  const QString fifo = Ruta(QStringLiteral("lpt2"));
  // Opening a FIFO for writing normally waits until some reader opens it. EnviarRaw must fail
  // instead, so a hang at this line means the port open blocks.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  inst.puertos.insert(QStringLiteral("LPT2:"), fifo);
  EXPECT_THROW(EnviarRaw("x", QStringLiteral("LPT2:"), inst), ErrorImpresion);

  // A path whose folder is missing and an empty port text both throw as well.
  EXPECT_THROW(EnviarRaw("x", Ruta(QStringLiteral("no/hay/carpeta.prn")), inst), ErrorImpresion);
  EXPECT_THROW(EnviarRaw("x", QString(), inst), ErrorImpresion);
}

// A serial printer stand-in: the program writes to the terminal side as to /dev/ttyS2, the
// test reads what comes out on the line at the other side.
class Pty {
 public:
  // linea_ is the master side, which the test reads. terminal_ is the side the program opens by
  // its path. On failure ruta_ stays empty, which each test checks before using it.
  Pty() {
    char nombre[256] = {};
    if (::openpty(&linea_, &terminal_, nombre, nullptr, nullptr) == 0) ruta_ = QString::fromLocal8Bit(nombre);
  }
  ~Pty() {
    if (linea_ >= 0) ::close(linea_);
    if (terminal_ >= 0) ::close(terminal_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  QString Ruta() const { return ruta_; }
  // Reads the settings on the terminal side. terminal_ stays open for the Pty's whole life, so the
  // speed and modes the program set when opening the port can still be read after it has closed
  // its own descriptor.
  termios Modo() const {
    termios t{};
    EXPECT_EQ(::tcgetattr(terminal_, &t), 0);
    return t;
  }

  // Runs `enviar` while reading the line as a printer would (so it never fills up), and
  // returns everything that arrived: at least `esperado` bytes, then until the line is quiet.
  QByteArray Recibir(qsizetype esperado, const std::function<void()>& enviar) {
    // Only the reader thread writes recibido until the join, so the caller can read it afterwards
    // without a lock. enviado is atomic because this thread sets it while the reader is polling.
    QByteArray recibido;
    std::atomic<bool> enviado{false};
    std::thread lector([&] {
      // The overall 5000 ms limit ends the reading even if the expected count never arrives.
      const QDeadlineTimer plazo(5000);
      char trozo[4096];
      while (!plazo.hasExpired()) {
        // Until the send is over and enough bytes have come, poll waits only 20 ms so the loop
        // checks the flag often. After that, 200 ms of silence ends the read, which catches bytes
        // still in transit.
        const bool basta = enviado && recibido.size() >= esperado;
        pollfd p{linea_, POLLIN, 0};
        const int r = ::poll(&p, 1, basta ? 200 : 20);
        if (r == 0 && basta) break;
        if (r <= 0) continue;
        // EINTR and EAGAIN are retried; any other read error ends the loop.
        const ssize_t n = ::read(linea_, trozo, sizeof trozo);
        if (n > 0)
          recibido.append(trozo, n);
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
          break;
      }
    });
    // If enviar throws, the flag is still set and the thread is joined before rethrowing.
    // Destroying a joinable std::thread calls std::terminate, and the thread refers to locals of
    // this frame.
    try {
      enviar();
    } catch (...) {
      enviado = true;
      lector.join();
      throw;
    }
    enviado = true;
    lector.join();
    return recibido;
  }

 private:
  // -1 marks a descriptor that was never opened, so the destructor closes only those openpty gave.
  int linea_ = -1;
  int terminal_ = -1;
  QString ruta_;
};

// A real ticket, then every byte a terminal line likes to rewrite, pause on or swallow.
QByteArray BoletoYBytesDeControl() {
  // Fixed values make RawBoletoTabla give the same bytes on every run. The check below confirms
  // the ticket uses FinLinea line ends, so those bytes are sent through the terminal as well.
  BoletoImpreso b;
  b.juego = 1;
  b.nuBoleto = QStringLiteral("40107123");
  b.carrera = 205;
  b.caballo = 3;
  b.nombreCaballo = QStringLiteral("RAYO");
  b.tablas = 2;
  b.monto = 12.5;
  b.fecha = QDate(2027, 1, 7);
  b.hora = QTime(14, 35, 10);
  b.impresionDatos = 1;
  b.empresa = QStringLiteral("HIPICA VELMORA");
  b.rif = QStringLiteral("J-1");
  b.ch = QStringLiteral("CENTRO ÑU");
  b.nombre = QStringLiteral("ANA PEREZ");
  const QByteArray boleto = RawBoletoTabla(b);
  EXPECT_TRUE(boleto.contains("\x1B\x19\r\n"));
  // sizeof control - 1 drops only the literal's final NUL, so the embedded \x00 in the middle is
  // still sent.
  static const char control[] = "A\nB\rC\n\n\r\r\x11\x13\x7F\xFF\x00\x03\x04\x1A\x1C\x08\t\x1B" "d\x01\r\n";
  // The run of LFs is more than a terminal buffers at once.
  return boleto + QByteArray(control, sizeof control - 1) + QByteArray(3000, '\n');
}

// Each pass opens a fresh Pty. Comparing in hex shows any rewritten, dropped or added byte, and
// the termios checks read the modes in which the port was left.
TEST(PuertoSerie, ATicketLeavesAComPortByteForByteAt9600Baud8N1) {
  // Through a mapped COM port and through a device path given as the port: both are terminals.
  for (const bool mapeado : {true, false}) {
    Pty pty;
    ASSERT_FALSE(pty.Ruta().isEmpty());
    Instalacion inst;
    const QString puerto = mapeado ? QStringLiteral("COM3:") : pty.Ruta();
    if (mapeado) inst.puertos.insert(QStringLiteral("COM3:"), pty.Ruta());
    const QByteArray bytes = BoletoYBytesDeControl();
    const QByteArray recibido = pty.Recibir(bytes.size(), [&] { EnviarRaw(bytes, puerto, inst); });
    EXPECT_EQ(recibido.toHex(' '), bytes.toHex(' ')) << puerto.toStdString();

    const termios t = pty.Modo();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    // 8 data bits, no parity, one stop bit and no hardware flow control, with CLOCAL set so modem
    // status lines are ignored.
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS | CLOCAL), tcflag_t(CS8 | CLOCAL));
    // OPOST is clear, so output is not processed and an LF is never turned into CR LF on the line.
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // IXON and IXOFF are clear, so no byte in the data is taken as flow control.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
  }
}

TEST(PuertoSerie, TheInstallationSettingsGiveEachPortItsSpeed) {
  QTemporaryDir carpeta;
  Pty com3, com4;
  const QString ini = carpeta.filePath(QStringLiteral("velmora.ini"));
  {
    QSettings s(ini, QSettings::IniFormat);
    s.setValue(QStringLiteral("central/host"), QStringLiteral("central"));
    s.setValue(QStringLiteral("central/database"), QStringLiteral("bd"));
    s.setValue(QStringLiteral("puertos/COM3"), com3.Ruta());
    s.setValue(QStringLiteral("puertos/COM4"), com4.Ruta());
    s.setValue(QStringLiteral("velocidades/com3"), 19200);  // a hand-written key, lower case and without ':'
  }
  // The hand-written key "com3" comes back as "COM3:", so the speeds map uses the same port names
  // as the port map.
  Instalacion inst = CargarInstalacion(ini);
  EXPECT_EQ(inst.velocidades, (QMap<QString, int>{{QStringLiteral("COM3:"), 19200}}));
  inst.velocidades.insert(QStringLiteral("COM5:"), 115200);
  GuardarInstalacion(inst, ini);
  inst = CargarInstalacion(ini);
  EXPECT_EQ(inst.velocidades,
            (QMap<QString, int>{{QStringLiteral("COM3:"), 19200}, {QStringLiteral("COM5:"), 115200}}));

  // The lower-case "com3:" still finds COM3:'s 19200. COM4: has no speed entry and gets 9600.
  com3.Recibir(1, [&] { EnviarRaw("x", QStringLiteral("com3:"), inst); });
  com4.Recibir(1, [&] { EnviarRaw("x", QStringLiteral("COM4:"), inst); });
  termios t = com3.Modo();
  EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
  EXPECT_EQ(cfgetispeed(&t), speed_t(B19200));
  t = com4.Modo();
  EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
}

// enMensaje is non-empty only for "12345", a plain number that is not a standard speed, and then
// the value appears in brackets in the message. Text, zero and negative values get no such part.
TEST(PuertoSerie, AnInvalidSpeedIsReportedAndNothingIsSent) {
  const struct {
    const char* ini;  // as written under [velocidades]
    const char* enMensaje;
  } casos[] = {{"12345", " (12345)"}, {"9600x", ""}, {"rapida", ""}, {"0", ""}, {"-9600", ""}};
  for (const auto& c : casos) {
    QTemporaryDir carpeta;
    Pty pty;
    const QString ini = carpeta.filePath(QStringLiteral("velmora.ini"));
    {
      QSettings s(ini, QSettings::IniFormat);
      s.setValue(QStringLiteral("central/host"), QStringLiteral("central"));
      s.setValue(QStringLiteral("central/database"), QStringLiteral("bd"));
      s.setValue(QStringLiteral("puertos/COM3"), pty.Ruta());
      s.setValue(QStringLiteral("velocidades/COM3"), QLatin1String(c.ini));
    }
    const Instalacion inst = CargarInstalacion(ini);  // the rest of the terminal still starts
    // With esperado 0, the reader stops once the send has ended and the line has been quiet for
    // 200 ms. An empty result therefore shows that nothing reached the line before the error.
    const QByteArray recibido = pty.Recibir(0, [&] {
      try {
        EnviarRaw("abc\n", QStringLiteral("COM3:"), inst);
        ADD_FAILURE() << "no error for " << c.ini;
      } catch (const ErrorImpresion& e) {
        EXPECT_EQ(e.Texto(),
                  QStringLiteral("La velocidad del puerto de impresión COM3: (%1) en la configuración de la "
                                 "instalación no es válida%2; indique una velocidad estándar, como 9600 o 19200")
                      .arg(pty.Ruta(), QLatin1String(c.enMensaje)))
            << c.ini;
      }
    });
    EXPECT_TRUE(recibido.isEmpty()) << c.ini;
  }
}

// A stand-in for CUPS' lp on PATH: it records its arguments and the job it was given.
class ColaRaw : public RutaRaw {
 protected:
  // The temporary folder goes first on PATH, so the script named lp there is found before any
  // other. TearDown restores the saved PATH even after a test has changed it.
  void SetUp() override {
    pathOriginal = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(carpeta.path()) + ':' + pathOriginal);
  }
  void TearDown() override { qputenv("PATH", pathOriginal); }
  void FalsoLp(const QByteArray& cuerpo) {
    Escribir(Ruta(QStringLiteral("lp")), "#!/bin/sh\n" + cuerpo, true);
  }
  QByteArray pathOriginal;
};

// ElegirRuta takes the default printer text up to its first comma, upper-cases it and prefixes the
// machine name: "Tickets,winspool,Ne01:" on CAJA1 gives \\CAJA1\TICKETS. The fake lp appends its
// arguments and its standard input, so two samples show one "-d TICKETS -o raw" call each and both
// jobs in order.
TEST_F(ColaRaw, WindowsPortSendsARawJobToTheDefaultPrinterQueueForTheWholeSession) {
  const QByteArray dir = QFile::encodeName(carpeta.path());
  FalsoLp("echo \"$@\" >> " + dir + "/args\ncat >> " + dir + "/job\n");
  ConfImpresion conf{QStringLiteral("WINDOWS:"), 1, 0, 8};
  ASSERT_EQ(ElegirRuta(conf, QStringLiteral("CAJA1"), QStringLiteral("Tickets,winspool,Ne01:")), velmora::Ruta::Raw);
  ASSERT_TRUE(ImprimirMuestra(conf, inst, QStringLiteral("1")));
  ASSERT_TRUE(ImprimirMuestra(conf, inst, QStringLiteral("2")));
  EXPECT_EQ(conf.puerto, QStringLiteral("\\\\CAJA1\\TICKETS"));
  EXPECT_EQ(Leer(Ruta(QStringLiteral("args"))), QByteArray("-d TICKETS -o raw\n-d TICKETS -o raw\n"));
  EXPECT_EQ(Leer(Ruta(QStringLiteral("job"))), DocumentoMuestraRaw(QStringLiteral("1")) + DocumentoMuestraRaw(QStringLiteral("2")));
}

// lp's exit code 1 and its stderr text become the error message. A queue still running when the
// given wait (300) runs out is abandoned with "no respondió".
TEST_F(ColaRaw, QueueFailuresAreReportedAndAHungQueueIsAbandoned) {
  FalsoLp("cat >/dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
  try {
    EnviarRaw("x", QStringLiteral("\\\\CAJA1\\TICKETS"), inst);
    FAIL() << "no error";
  } catch (const ErrorImpresion& e) {
    EXPECT_EQ(e.Texto(), QStringLiteral("La impresora TICKETS no aceptó el documento: lp: The printer or class does not exist."));
  }

  FalsoLp("exec sleep 60\n");
  try {
    EnviarAColaRaw("x", QStringLiteral("TICKETS"), 300);
    FAIL() << "no error";
  } catch (const ErrorImpresion& e) {
    EXPECT_EQ(e.Texto(), QStringLiteral("La impresora TICKETS no respondió"));
  }

  // No default printer: "WINDOWS:" became a path ending in "\".
  EXPECT_THROW(EnviarRaw("x", QStringLiteral("\\\\CAJA1\\"), inst), ErrorImpresion);
  // Once the script is removed, PATH holds only the temporary folder, so no lp can be found and
  // the send must throw.
  QFile::remove(Ruta(QStringLiteral("lp")));
  qputenv("PATH", QFile::encodeName(carpeta.path()));
  EXPECT_THROW(EnviarRaw("x", QStringLiteral("\\\\CAJA1\\TICKETS"), inst), ErrorImpresion);
}

// Only "WINDOWS:" in exactly that case is rewritten, and an empty default printer leaves the path
// ending in '\'. WINDOWS2: takes the page route and keeps its text. An existing queue path, a COM
// port and lower-case "windows:" stay on the raw route unchanged.
TEST(ElegirRuta, WindowsBecomesTheDefaultPrinterPathOthersKeepTheirRoute) {
  const struct {
    const char* puerto;
    const char* impresora;
    velmora::Ruta ruta;
    const char* despues;
  } casos[] = {
      {"WINDOWS:", "Tickets,winspool,Ne01:", velmora::Ruta::Raw, "\\\\CAJA1\\TICKETS"},
      {"WINDOWS:", "", velmora::Ruta::Raw, "\\\\CAJA1\\"},
      {"\\\\CAJA1\\TICKETS", "Otra", velmora::Ruta::Raw, "\\\\CAJA1\\TICKETS"},
      {"WINDOWS2:", "Tickets", velmora::Ruta::Pagina, "WINDOWS2:"},
      {"COM3:", "Tickets", velmora::Ruta::Raw, "COM3:"},
      {"windows:", "Tickets", velmora::Ruta::Raw, "windows:"},
  };
  for (const auto& c : casos) {
    ConfImpresion conf{QLatin1String(c.puerto), 1, 1, 8};
    EXPECT_EQ(ElegirRuta(conf, QStringLiteral("CAJA1"), QLatin1String(c.impresora)), c.ruta) << c.puerto;
    EXPECT_EQ(conf.puerto, QLatin1String(c.despues)) << c.puerto;
  }
}
