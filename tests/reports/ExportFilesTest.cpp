// The files of the headless export under unlucky conditions: a full disk, several outputs of
// which one cannot be written, two runs at once on one PC, texts a spreadsheet would run, a
// house name outside Latin-1, a pipe where the print settings file should be, and a nightly
// job that runs after midnight.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

#include "DiscoLleno.h"
#include "ReportDayFixture.h"
#include "app/HeadlessExport.h"
#include "core/InstallSettings.h"
#include "reports/CsvExport.h"
#include "reports/ReportPreparation.h"

using namespace velmora;
using namespace velmora::test;

namespace {

QByteArray Leer(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

// A report's CSV without its first column, the table's running key, which differs run to run.
QByteArray SinClave(const QByteArray& csv) {
  QByteArrayList filas = csv.split('\n');
  for (QByteArray& f : filas) f = f.mid(f.indexOf(',') + 1);
  return filas.join('\n');
}

void Escribir(const QString& ruta, const QByteArray& datos) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(datos);
}

class ArchivosExportacion : public DiaReportes {
 public:
  int Correr(const QStringList& argumentos) {
    salida.clear();
    errores.clear();
    QTextStream s(&salida), e(&errores);
    return Exportar(estado->instalacion, LeerPedidoExportacion(argumentos), QStringLiteral("1"), reloj, s, e);
  }
  QString Archivo(const QString& nombre) const { return dir.filePath(nombre); }

  QString salida, errores;
  QTemporaryDir dir;
};

}  // namespace

TEST_F(ArchivosExportacion, AFullDiskFailsTheExportAndLeavesTheOldFilesWhole) {
  const QByteArray viejo("un archivo bueno de la noche anterior\n");
  const struct {
    const char* que;
    QStringList argumentos;
    const char* opcion;
  } casos[] = {
      {"csv", {"ventas", "--usuario", "SUP", "--desde", "2026-03-12"}, "--csv"},
      {"pdf", {"ventas", "--usuario", "SUP", "--desde", "2026-03-12"}, "--pdf"},
      {"xlsx", {"ventas", "--usuario", "SUP", "--desde", "2026-03-12"}, "--xlsx"},
      {"day sheet pdf", {"cuadre", "--usuario", "T2", "--juego", "TABLA DINAMICA"}, "--pdf"},
      {"day summary csv", {"cuadre", "--usuario", "T2", "--juego", "TABLA DINAMICA"}, "--csv"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    DiscoLleno disco([&](const QString& carpeta) { Escribir(carpeta + QStringLiteral("/salida"), viejo); });
    EXPECT_EQ(Correr(c.argumentos + QStringList{QString::fromLatin1(c.opcion), disco.Archivo("salida")}), 1)
        << errores.toStdString();
    EXPECT_TRUE(errores.startsWith(QStringLiteral("No se pudo escribir ") + disco.Archivo("salida") + ": "))
        << errores.toStdString();
    // Under a file-size limit the spreadsheet library's own work file fails first, with its own words.
    if (disco.Montado() || QLatin1String(c.que) != QLatin1String("xlsx"))
      EXPECT_TRUE(errores.contains(disco.Montado() ? "no queda espacio en el disco" : "supera el tamaño"))
          << errores.toStdString();
    EXPECT_EQ(Leer(disco.Archivo("salida")), viejo);
    EXPECT_EQ(disco.Archivos(), QStringList{"salida"}) << "no temporary is left behind";
  }
}

TEST_F(ArchivosExportacion, AllOutputsOfOneExportAreWrittenOrNone) {
  const QString csv = Archivo("ventas.csv"), pdf = Archivo("ventas.pdf");
  Escribir(csv, "viejo\r\n");

  // The PDF's folder does not exist: the CSV, which could be written, is not.
  const QStringList ventas{"ventas", "--usuario", "SUP", "--desde", "2026-03-12"};
  EXPECT_EQ(Correr(ventas + QStringList{"--csv", csv, "--pdf", Archivo("falta/ventas.pdf")}), 1);
  EXPECT_TRUE(errores.contains(Archivo("falta/ventas.pdf"))) << errores.toStdString();
  EXPECT_EQ(Leer(csv), "viejo\r\n");
  // A folder named as the output is found before the report runs.
  EXPECT_EQ(Correr(ventas + QStringList{"--csv", csv, "--xlsx", dir.path()}), 1);
  EXPECT_TRUE(errores.contains(QStringLiteral("es una carpeta"))) << errores.toStdString();
  EXPECT_EQ(Leer(csv), "viejo\r\n");

  // One file named for two outputs, as written or through another spelling of its path.
  for (const QString& otra : {csv, dir.path() + QStringLiteral("/./ventas.csv")}) {
    try {
      LeerPedidoExportacion(ventas + QStringList{"--csv", csv, "--pdf", otra});
      ADD_FAILURE() << "accepted " << otra.toStdString();
    } catch (const ErrorExportacion& e) {
      EXPECT_EQ(e.Codigo(), 2);
      EXPECT_TRUE(e.Texto().contains(QStringLiteral("está pedido para dos salidas"))) << e.Texto().toStdString();
    }
  }

  ASSERT_EQ(Correr(ventas + QStringList{"--csv", csv, "--pdf", pdf}), 0) << errores.toStdString();
  EXPECT_TRUE(Leer(csv).startsWith("id_rpt,"));
  EXPECT_TRUE(Leer(pdf).startsWith("%PDF-"));
  EXPECT_TRUE(Leer(pdf).trimmed().endsWith("%%EOF"));
}

// Each run fills the one local table of its kind and reads it back for its files: two runs at
// once (a nightly job and a supervisor, two jobs) must each write their own figures.
TEST_F(ArchivosExportacion, TwoRunsAtOnceOnOnePcKeepTheirOwnFigures) {
  const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/../velmora");
  ASSERT_TRUE(QFile::exists(programa)) << programa.toStdString();
  const QString ini = Archivo(QStringLiteral("velmora.ini"));
  GuardarInstalacion(estado->instalacion, ini);
  const QStringList ventas{"--config", ini, "report", "ventas", "--usuario", "SUP", "--desde", "2026-03-12"};
  const auto empezar = [&](QProcess& p, const QString& moneda, const QString& csv) {
    p.start(programa, ventas + QStringList{"--moneda", moneda, "--csv", csv});
    p.write("1\n");
    p.closeWriteChannel();
  };

  // What each currency's file holds when it runs alone.
  QByteArray esperado[2];
  for (int m = 0; m < 2; ++m) {
    QProcess p;
    empezar(p, QString::number(m + 1), Archivo(QStringLiteral("solo%1.csv").arg(m)));
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    esperado[m] = SinClave(Leer(Archivo(QStringLiteral("solo%1.csv").arg(m))));
  }
  ASSERT_NE(esperado[0], esperado[1]);

  // Meanwhile a report window of this PC keeps running its own sales summary, as a run does.
  // Without a hold on the table, about one file in seven carried another run's rows.
  const TablaReporte otra{QStringLiteral("rpt_diario"), {QStringLiteral("ch"), QStringLiteral("venta")},
                          {{QStringLiteral("OTRA CORRIDA"), 1}}};
  int cruzados = 0;
  for (int ronda = 0; ronda < 30; ++ronda) {
    QProcess p[2];
    for (int m = 0; m < 2; ++m) empezar(p[m], QString::number(m + 1), Archivo(QStringLiteral("par%1.csv").arg(m)));
    bool corriendo = true;
    while (corriendo) {
      {
        const CerrojoReporte cerrojo(DbLocal(), otra.tabla);
        ReemplazarFilas(DbLocal(), otra);
      }
      corriendo = false;
      for (QProcess& q : p) corriendo = !q.waitForFinished(1) && q.state() != QProcess::NotRunning ? true : corriendo;
    }
    for (int m = 0; m < 2; ++m) {
      ASSERT_EQ(p[m].exitCode(), 0) << p[m].readAllStandardError().toStdString();
      if (SinClave(Leer(Archivo(QStringLiteral("par%1.csv").arg(m)))) != esperado[m]) ++cruzados;
    }
  }
  EXPECT_EQ(cruzados, 0);
}

TEST(CsvHojaDeCalculo, TextsThatLookLikeFormulasShowAsTextAndNumbersStayNumbers) {
  const struct {
    QVariant valor;
    const char* campo;
  } casos[] = {
      {QStringLiteral("=HYPERLINK(\"http://x\",\"ver\")"), "\"'=HYPERLINK(\"\"http://x\"\",\"\"ver\"\")\""},
      {QStringLiteral("+58 212"), "'+58 212"},
      {QStringLiteral("-1+1"), "'-1+1"},
      {QStringLiteral("@SUMA(A1)"), "'@SUMA(A1)"},
      {QStringLiteral("\tTAB"), "'\tTAB"},
      {QStringLiteral("A=B"), "A=B"},
      {QStringLiteral("-30"), "-30"},      // a number kept as text is no formula
      {QStringLiteral("-30.5"), "-30.5"},
      {-30.5, "-30.5"},                     // amounts stay numbers a sheet can add
      {-7, "-7"},
      {QString(), ""},
  };
  for (const auto& c : casos) EXPECT_EQ(CampoCsv(c.valor), QString::fromUtf8(c.campo)) << c.campo;
}

TEST_F(ArchivosExportacion, AHouseNameOutsideLatin1WorksInEveryReport) {
  const QString casa = QStringLiteral("HIPÓDROMO ŁÓDŹ");
  EjecutarSql(Db(), QStringLiteral("UPDATE grupos SET ch = ? WHERE grupo = 'G1'"), {casa});
  const QList<QStringList> kinds{
      {"ventas", "--desde", "2026-03-12", "--hasta", "2026-03-14"},
      {"taquillas", "--fecha", "2026-03-13"},
      {"carreras", "--fecha", "2026-03-14"},
      {"eliminados", "--desde", "2026-03-12", "--hasta", "2026-03-14"},
      {"boletos", "--juego", "TABLA DINAMICA"},
  };
  for (const QStringList& k : kinds) {
    SCOPED_TRACE(k.first().toStdString());
    const QString csv = Archivo(k.first() + QStringLiteral(".csv")), pdf = Archivo(k.first() + QStringLiteral(".pdf"));
    ASSERT_EQ(Correr(k + QStringList{"--usuario", "SUP", "--csv", csv, "--pdf", pdf}), 0) << errores.toStdString();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
  }
  EXPECT_TRUE(QString::fromUtf8(Leer(Archivo("ventas.csv"))).contains(casa));

  // A report database made when the tables were Latin-1 is converted as it connects.
  EjecutarSql(DbLocal(), QStringLiteral("DELETE FROM rpt_diario"));
  EjecutarSql(DbLocal(), QStringLiteral("ALTER TABLE rpt_diario CONVERT TO CHARACTER SET latin1"));
  ConectarLocal(estado->instalacion.local);
  EXPECT_EQ(ValorUnico(DbLocal(), QStringLiteral("SELECT TABLE_COLLATION FROM information_schema.TABLES WHERE "
                                                 "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'rpt_diario'"))
                .toString()
                .left(7),
            QStringLiteral("utf8mb4"));
  ASSERT_EQ(Correr({"ventas", "--usuario", "SUP", "--desde", "2026-03-12", "--csv", Archivo("otra.csv")}), 0)
      << errores.toStdString();
  EXPECT_TRUE(QString::fromUtf8(Leer(Archivo("otra.csv"))).contains(casa));
}

TEST_F(ArchivosExportacion, APipeInPlaceOfThePrintSettingsFileDoesNotHoldTheDaySheet) {
  const QString fifo = Archivo(QStringLiteral("TPD2.bin"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  estado->instalacion.archivoImpresion = fifo;
  ASSERT_EQ(Correr({"cuadre", "--usuario", "T2", "--juego", "TABLA DINAMICA", "--pdf", Archivo("hoja.pdf")}), 0)
      << errores.toStdString();
  EXPECT_TRUE(Leer(Archivo("hoja.pdf")).startsWith("%PDF-"));
}

TEST_F(ArchivosExportacion, DatesLeftOutAreTheBusinessDayEvenAfterMidnight) {
  reloj.Fijar(QDateTime(kManana, QTime(0, 30)));
  const QString csv = Archivo(QStringLiteral("noche.csv"));
  ASSERT_EQ(Correr({"ventas", "--usuario", "SUP", "--csv", csv}), 0) << errores.toStdString();
  EXPECT_TRUE(salida.isEmpty()) << salida.toStdString();
  const QList<QVariantMap> filas = Local(QStringLiteral("rpt_diario"));
  ASSERT_EQ(filas.size(), 1);
  EXPECT_EQ(filas[0].value("fecha").toDate(), kHoy);
  for (const char* kind : {"taquillas", "carreras"}) {
    EXPECT_EQ(Correr({kind, "--usuario", "SUP", "--csv", csv}), 0) << kind << errores.toStdString();
    EXPECT_TRUE(salida.isEmpty()) << kind << salida.toStdString();
  }
}

// Ctrl-C while the password is typed: the terminal gets its echo back.
TEST(ClaveEnTerminal, CtrlCAtThePromptGivesTheTerminalItsEchoBack) {
  const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/../velmora");
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("velmora.ini"));
  QFile f(ini);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[central]\nhost=127.0.0.1:1\ndatabase=velmora\n");
  f.close();
  const QByteArray p = QFile::encodeName(programa), c = QFile::encodeName(ini);
  // Everything the child needs is made before the fork: a threaded process may only exec there.
  QByteArrayList entorno{"QT_QPA_PLATFORM=offscreen"};
  for (char** e = environ; *e; ++e)
    if (!QByteArray(*e).startsWith("QT_QPA_PLATFORM=")) entorno << QByteArray(*e);
  std::vector<char*> env;
  for (QByteArray& e : entorno) env.push_back(e.data());
  env.push_back(nullptr);
  const char* argumentos[] = {p.constData(), "--config", c.constData(), "report", "ventas", "--usuario", "SUP",
                              "--csv", "/dev/null", nullptr};
  int maestro = -1;
  const pid_t hijo = ::forkpty(&maestro, nullptr, nullptr, nullptr);
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    ::execve(p.constData(), const_cast<char* const*>(argumentos), env.data());
    ::_exit(127);
  }
  // Wait for the prompt, echo off.
  QByteArray visto;
  termios t{};
  for (int i = 0; i < 300 && !visto.contains("Clave de SUP: "); ++i) {
    pollfd pf{maestro, POLLIN, 0};
    if (::poll(&pf, 1, 100) > 0) {
      char b[256];
      const ssize_t n = ::read(maestro, b, sizeof b);
      if (n > 0) visto.append(b, n);
    }
  }
  ASSERT_TRUE(visto.contains("Clave de SUP: ")) << visto.toStdString();
  for (int i = 0; i < 50 && ::tcgetattr(maestro, &t) == 0 && (t.c_lflag & ECHO); ++i) ::usleep(20000);
  EXPECT_FALSE(t.c_lflag & ECHO) << "echo is off while the password is typed";

  ASSERT_EQ(::write(maestro, "\x03", 1), 1);
  int estado = 0;
  bool terminado = false;
  for (int i = 0; i < 250 && !terminado; ++i) {
    terminado = ::waitpid(hijo, &estado, WNOHANG) == hijo;
    if (!terminado) ::usleep(20000);
  }
  if (!terminado) {
    ::kill(hijo, SIGKILL);
    ::waitpid(hijo, &estado, 0);
    ADD_FAILURE() << "Ctrl-C did not end the program";
  }
  EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGINT) << estado;
  ASSERT_EQ(::tcgetattr(maestro, &t), 0);
  EXPECT_TRUE(t.c_lflag & ECHO);
  ::close(maestro);
}
