#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "LecturaCodigo.h"
#include "printing/PrintError.h"
#include "printing/PrintRoute.h"
#include "printing/RawDocument.h"
#include "printing/SamplePrint.h"

using namespace velmora;

namespace {

QByteArray Leer(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void Escribir(const QString& ruta, const QByteArray& contenido, bool ejecutable = false) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenido);
  f.close();
  if (ejecutable) f.setPermissions(f.permissions() | QFile::ExeOwner);
}

}  // namespace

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
  EXPECT_EQ(d.Bytes(), QByteArray("****\x1B\x19\r\n"
                                  "            VENTA\x1B\x19\r\n"
                                  "N\xBA" " 5 \x80 ?\x1B\x19\r\n"
                                  "TAQUILLA 1\r\n\x1B\x19\r\n"
                                  "RESUMEN DEL DIA\r\n            T\x1B\x19\r\n"
                                  "ab          X"
                                  "\x1B" "d\x01\r\n"
                                  "\x1B" "m\r\n"));
}

class RutaRaw : public ::testing::Test {
 protected:
  QString Ruta(const QString& nombre) const { return carpeta.filePath(nombre); }
  QTemporaryDir carpeta;
  Instalacion inst;
};

TEST_F(RutaRaw, SampleThroughAMappedPortIsByteExactAndReplacesThePreviousDocument) {
  inst.puertos.insert(QStringLiteral("COM3:"), Ruta(QStringLiteral("com3.txt")));
  Escribir(Ruta(QStringLiteral("com3.txt")), QByteArray(500, 'x'));
  ConfImpresion conf{QStringLiteral("COM3:"), 1, 1, 12};  // size and barcode mean nothing on this route
  ASSERT_TRUE(ImprimirMuestra(conf, inst, QStringLiteral("40107000123")));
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

TEST_F(RutaRaw, PrintingOffSendsNothing) {
  inst.puertos.insert(QStringLiteral("LPT1:"), Ruta(QStringLiteral("lpt1.txt")));
  ConfImpresion conf{QStringLiteral("LPT1:"), 0, 0, 8};
  EXPECT_FALSE(ImprimirMuestra(conf, inst));
  EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("lpt1.txt"))));
}

TEST_F(RutaRaw, AnyOtherTextIsAFilePath) {
  EnviarRaw("abc\r\n", Ruta(QStringLiteral("salida.prn")), inst);
  EXPECT_EQ(Leer(Ruta(QStringLiteral("salida.prn"))), QByteArray("abc\r\n"));
}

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
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  inst.puertos.insert(QStringLiteral("LPT2:"), fifo);
  EXPECT_THROW(EnviarRaw("x", QStringLiteral("LPT2:"), inst), ErrorImpresion);

  EXPECT_THROW(EnviarRaw("x", Ruta(QStringLiteral("no/hay/carpeta.prn")), inst), ErrorImpresion);
  EXPECT_THROW(EnviarRaw("x", QString(), inst), ErrorImpresion);
}

// A stand-in for CUPS' lp on PATH: it records its arguments and the job it was given.
class ColaRaw : public RutaRaw {
 protected:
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
  QFile::remove(Ruta(QStringLiteral("lp")));
  qputenv("PATH", QFile::encodeName(carpeta.path()));
  EXPECT_THROW(EnviarRaw("x", QStringLiteral("\\\\CAJA1\\TICKETS"), inst), ErrorImpresion);
}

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
