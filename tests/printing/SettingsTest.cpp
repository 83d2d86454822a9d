/*
 * Tests the print settings file and the form that edits it. GuardarArchivoImpresion writes one
 * line holding the quoted port and three numbers, and LeerArchivoImpresion parses such a line back
 * or gives nothing. ConfImpresionDeInicio falls back to start values when the file is missing or
 * bad. Form_ConfImpresion loads the file into the session's ConfImpresion and fills its combo
 * boxes, showing the size and barcode choices only for the page route. On saving it writes the
 * file, updates the session and reports through the scripted prompter, whose recorded boxes the
 * tests inspect.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "printing/Form_ConfImpresion.h"
#include "printing/PrintSettings.h"
#include "printing/SamplePrint.h"
#include "support/ScriptedPrompter.h"

using namespace velmora;

namespace {

QByteArray Leer(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// There is no explicit close: f is flushed and closed when it is destroyed on return, before the
// caller reads the file.
void Escribir(const QString& ruta, const QByteArray& contenido) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenido);
}

// Compares all four fields: port, printing on, barcode and letter size.
bool Igual(const ConfImpresion& a, const ConfImpresion& b) {
  return a.puerto == b.puerto && a.impresion == b.impresion && a.codbarras == b.codbarras && a.tamletra == b.tamletra;
}

class ArchivoImpresion : public ::testing::Test {
 protected:
  // carpeta is declared before archivo, so it already exists when archivo is built from its path.
  // The velmora subfolder does not exist until GuardarArchivoImpresion creates it.
  QTemporaryDir carpeta;
  const QString archivo = carpeta.filePath(QStringLiteral("velmora/TPD2.bin"));
};

}  // namespace

// The line quotes the port, separates the three numbers with commas and ends with CR LF. Saving
// again replaces the line instead of adding one.
TEST_F(ArchivoImpresion, OneQuotedLineWithCrLfRoundTrips) {
  const ConfImpresion conf{QStringLiteral("WINDOWS2:"), 1, 1, 8};
  GuardarArchivoImpresion(archivo, conf);  // the folder is created too
  EXPECT_EQ(Leer(archivo), QByteArray("\"WINDOWS2:\",1,1,8\r\n"));
  const auto leida = LeerArchivoImpresion(archivo);
  ASSERT_TRUE(leida);
  EXPECT_TRUE(Igual(*leida, conf));

  GuardarArchivoImpresion(archivo, {QStringLiteral("COM10:"), 0, 0, 12});
  EXPECT_EQ(Leer(archivo), QByteArray("\"COM10:\",0,0,12\r\n"));
}

// The bad bodies are an empty file, an unclosed quote, only three fields and a non-numeric field.
// Each gives nothing, and the start values are an empty port, 0, 0 and 8.
TEST_F(ArchivoImpresion, MissingOrMalformedFileLeavesTheStartValues) {
  const ConfImpresion inicio{QString(), 0, 0, 8};
  EXPECT_FALSE(LeerArchivoImpresion(archivo));
  EXPECT_TRUE(Igual(ConfImpresionDeInicio(archivo), inicio));
  for (const QByteArray& malo : {QByteArray(), QByteArray("\"WINDOWS2:,1,1,8\r\n"), QByteArray("\"LPT1:\",1,1\r\n"),
                                 QByteArray("\"LPT1:\",uno,1,8\r\n")}) {
    // Saving first makes sure the folder exists, since Escribir asserts that its open succeeds.
    GuardarArchivoImpresion(archivo, {});
    Escribir(archivo, malo);
    EXPECT_FALSE(LeerArchivoImpresion(archivo)) << malo.toStdString();
    EXPECT_TRUE(Igual(ConfImpresionDeInicio(archivo), inicio)) << malo.toStdString();
  }
  // Blanks around the numbers and a bare LF line end are accepted as well.
  Escribir(archivo, "\"LPT2:\", 1 ,0, 7\n");  // hand-edited: blanks and a bare LF
  EXPECT_TRUE(Igual(ConfImpresionDeInicio(archivo), {QStringLiteral("LPT2:"), 1, 0, 7}));
}

// Quotes around the port are optional, and blanks around an unquoted port are dropped. A comma
// belongs to the port only inside quotes, and an empty port is allowed. There must be exactly four
// fields. A quote inside an unquoted port, text after the closing quote, or semicolons as
// separators all fail.
TEST_F(ArchivoImpresion, ThePortIsReadWithOrWithoutItsQuotes) {
  const struct {
    QByteArray linea;
    std::optional<ConfImpresion> leida;
  } casos[] = {
      {"\"COM1:\",1,1,8\r\n", ConfImpresion{"COM1:", 1, 1, 8}},
      {"COM1:,1,1,8\r\n", ConfImpresion{"COM1:", 1, 1, 8}},
      {"  COM1: , 1 ,0,9\n", ConfImpresion{"COM1:", 1, 0, 9}},   // blanks around an unquoted port are not part of it
      {"\" COM1: \",1,0,9", ConfImpresion{" COM1: ", 1, 0, 9}},  // quotes keep what is inside them
      {"/dev/usb/lp3,1,0,8", ConfImpresion{"/dev/usb/lp3", 1, 0, 8}},
      {"\\\\CAJA1\\TICKETS,1,0,8\r\n", ConfImpresion{"\\\\CAJA1\\TICKETS", 1, 0, 8}},
      {"\"\\\\CAJA1\\COLA,2\",1,0,8\r\n", ConfImpresion{"\\\\CAJA1\\COLA,2", 1, 0, 8}},  // a comma only inside quotes
      {"\"\",0,0,8\r\n", ConfImpresion{"", 0, 0, 8}},
      {",0,0,8\r\n", ConfImpresion{"", 0, 0, 8}},
      {"COM1:,1,1\r\n", std::nullopt},
      {"COM1:,1,1,8,9\r\n", std::nullopt},
      {"COM\"1:,1,1,8\r\n", std::nullopt},
      {"\"COM1:\"x,1,1,8\r\n", std::nullopt},
      {"COM1:;1;1;8\r\n", std::nullopt},
  };
  for (const auto& c : casos) {
    // The file sits directly in the temporary folder, which exists, so no save is needed first.
    Escribir(carpeta.filePath(QStringLiteral("TPD2.bin")), c.linea);
    const auto leida = LeerArchivoImpresion(carpeta.filePath(QStringLiteral("TPD2.bin")));
    ASSERT_EQ(leida.has_value(), c.leida.has_value()) << c.linea.toStdString();
    if (leida) EXPECT_TRUE(Igual(*leida, *c.leida)) << c.linea.toStdString() << " -> " << leida->puerto.toStdString();
  }
}

class FormConf : public ArchivoImpresion {
 protected:
  template <class T>
  T* Control(QWidget& f, const char* nombre) {
    // Looks the control up by object name. A miss is recorded as a failure, and the null pointer
    // is still returned.
    T* c = f.findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(c, nullptr) << nombre;
    return c;
  }
  // isHidden is used because the form is never shown, so isVisible would be false for every
  // control; isHidden reports only an explicit hide. Combo4 and labels N_1 and N_2 must follow
  // Combo3's state.
  bool ControlesPaginaVisibles(QWidget& f) {
    const bool visible = !Control<QComboBox>(f, "Combo3")->isHidden();
    for (const char* n : {"Combo4", "N_1", "N_2"}) EXPECT_EQ(!Control<QWidget>(f, n)->isHidden(), visible) << n;
    return visible;
  }
  // findText gives -1 for an absent text, and setCurrentIndex(-1) then clears the selection.
  // Changing the index emits currentIndexChanged, which the tests rely on to show or hide the page
  // controls.
  void Pulsar(QWidget& f, const char* nombre, const QString& texto) {
    auto* c = Control<QComboBox>(f, nombre);
    c->setCurrentIndex(c->findText(texto));
  }
  test::ScriptedPrompter prompter;
};

// 10 LPT and 10 COM ports plus the two WINDOWS entries make 22 port entries. The sizes 6 to 12
// make 7 entries.
TEST_F(FormConf, ListsLabelsAndCaption) {
  ConfImpresion conf;
  Form_ConfImpresion f(conf, archivo, prompter);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("CONFIGURACION DE IMPRESIÓN"));
  const auto entradas = [&](const char* nombre) {
    QStringList r;
    auto* c = Control<QComboBox>(f, nombre);
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
  };
  QStringList puertos;
  for (int i = 1; i <= 10; ++i) puertos << QStringLiteral("LPT%1:").arg(i);
  for (int i = 1; i <= 10; ++i) puertos << QStringLiteral("COM%1:").arg(i);
  EXPECT_EQ(entradas("Combo2"), (puertos + QStringList{"WINDOWS:", "WINDOWS2:"}));
  EXPECT_EQ(entradas("Combo1"), (QStringList{"SI", "NO"}));
  EXPECT_EQ(entradas("Combo3"), (QStringList{"6", "7", "8", "9", "10", "11", "12"}));
  EXPECT_EQ(entradas("Combo4"), (QStringList{"SI", "NO"}));
  const char* etiquetas[] = {"PUERTO", "TAMAÑO LETRA", "CODIGO DE BARRAS", "IMPRESIÓN DE TICKET"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Control<QLabel>(f, QStringLiteral("N_%1").arg(i).toLatin1().constData())->text(), QString::fromUtf8(etiquetas[i]));
  EXPECT_EQ(Control<QPushButton>(f, "Command1")->text(), QStringLiteral("Guardar Cambios"));
}

// The file's values replace the conf passed to the constructor, including its resolved queue path.
// Combo1 shows the printing flag and Combo4 the barcode: 1 shows SI and 0 shows NO.
TEST_F(FormConf, LoadsTheFileIntoTheSessionAndShowsPageControlsOnlyForWindows2) {
  GuardarArchivoImpresion(archivo, {QStringLiteral("WINDOWS2:"), 1, 0, 9});
  ConfImpresion conf{QStringLiteral("\\\\CAJA1\\TICKETS"), 0, 0, 8};  // the session's resolved path
  Form_ConfImpresion f(conf, archivo, prompter);
  EXPECT_TRUE(Igual(conf, {QStringLiteral("WINDOWS2:"), 1, 0, 9}));
  EXPECT_EQ(Control<QComboBox>(f, "Combo2")->currentText(), QStringLiteral("WINDOWS2:"));
  EXPECT_EQ(Control<QComboBox>(f, "Combo1")->currentText(), QStringLiteral("SI"));
  EXPECT_EQ(Control<QComboBox>(f, "Combo3")->currentText(), QStringLiteral("9"));
  EXPECT_EQ(Control<QComboBox>(f, "Combo4")->currentText(), QStringLiteral("NO"));
  EXPECT_TRUE(ControlesPaginaVisibles(f));

  Pulsar(f, "Combo2", QStringLiteral("COM1:"));
  EXPECT_FALSE(ControlesPaginaVisibles(f));
  Pulsar(f, "Combo2", QStringLiteral("WINDOWS2:"));
  EXPECT_TRUE(ControlesPaginaVisibles(f));

  // A second form on an LPT1: file keeps size 10 and barcode SI in the hidden combos.
  GuardarArchivoImpresion(archivo, {QStringLiteral("LPT1:"), 0, 1, 10});
  ConfImpresion otra;
  Form_ConfImpresion g(otra, archivo, prompter);
  EXPECT_FALSE(ControlesPaginaVisibles(g));
  EXPECT_EQ(Control<QComboBox>(g, "Combo1")->currentText(), QStringLiteral("NO"));
  EXPECT_EQ(Control<QComboBox>(g, "Combo3")->currentText(), QStringLiteral("10"));  // in force, shown for WINDOWS2:
  EXPECT_EQ(Control<QComboBox>(g, "Combo4")->currentText(), QStringLiteral("SI"));
}

// A value the lists do not offer is appended after the fixed entries. /dev/usb/lp3 and COM12: make
// 23 ports, and size 14 makes 8 sizes, while WINDOWS2: is already listed. A size of 0 falls back
// to 8 and is saved as 8. An unquoted port is saved quoted.
TEST_F(FormConf, AValueTheListsDoNotOfferIsShownAndKeptOnSaving) {
  const struct {
    QByteArray archivo;
    const char* puerto;
    const char* tamano;    // in force (shown for WINDOWS2:); a size of 0 shows the start size
    int puertos, tamanos;  // entries in the lists
    QByteArray guardado;
  } casos[] = {
      {"\"/dev/usb/lp3\",1,0,8\r\n", "/dev/usb/lp3", "8", 23, 7, "\"/dev/usb/lp3\",1,0,8\r\n"},
      {"COM12:,0,1,8\r\n", "COM12:", "8", 23, 7, "\"COM12:\",0,1,8\r\n"},
      {"\"WINDOWS2:\",1,1,14\r\n", "WINDOWS2:", "14", 22, 8, "\"WINDOWS2:\",1,1,14\r\n"},
      {"\"WINDOWS2:\",1,0,0\r\n", "WINDOWS2:", "8", 22, 7, "\"WINDOWS2:\",1,0,8\r\n"},
  };
  // Saving empty values once creates the velmora folder that Escribir needs.
  GuardarArchivoImpresion(archivo, {});  // the folder
  for (const auto& c : casos) {
    Escribir(archivo, c.archivo);
    ConfImpresion conf;
    Form_ConfImpresion f(conf, archivo, prompter);
    auto* puertos = Control<QComboBox>(f, "Combo2");
    auto* tamanos = Control<QComboBox>(f, "Combo3");
    EXPECT_EQ(puertos->currentText(), QLatin1String(c.puerto)) << c.archivo.toStdString();
    EXPECT_EQ(tamanos->currentText(), QLatin1String(c.tamano)) << c.archivo.toStdString();
    // The offered entries stay as they are; the value in force comes after them.
    EXPECT_EQ(puertos->count(), c.puertos) << c.archivo.toStdString();
    EXPECT_EQ(puertos->itemText(21), QStringLiteral("WINDOWS2:"));
    EXPECT_EQ(tamanos->count(), c.tamanos) << c.archivo.toStdString();
    EXPECT_EQ(tamanos->itemText(6), QStringLiteral("12"));

    QTest::mouseClick(Control<QPushButton>(f, "Command1"), Qt::LeftButton);
    EXPECT_EQ(Leer(archivo), c.guardado);
    EXPECT_EQ(conf.puerto, QLatin1String(c.puerto));
  }
  // Picking an offered port and back again still finds the hand-set one.
  Escribir(archivo, "\"/dev/usb/lp3\",1,0,8\r\n");
  ConfImpresion conf;
  Form_ConfImpresion f(conf, archivo, prompter);
  Pulsar(f, "Combo2", QStringLiteral("COM1:"));
  Pulsar(f, "Combo2", QStringLiteral("/dev/usb/lp3"));
  QTest::mouseClick(Control<QPushButton>(f, "Command1"), Qt::LeftButton);
  EXPECT_EQ(Leer(archivo), QByteArray("\"/dev/usb/lp3\",1,0,8\r\n"));
}

TEST_F(FormConf, SavingWritesTheFileUpdatesTheSessionAndConfirms) {
  GuardarArchivoImpresion(archivo, {QStringLiteral("WINDOWS2:"), 1, 1, 9});
  ConfImpresion conf;
  Form_ConfImpresion f(conf, archivo, prompter);
  // The size and barcode, hidden for COM1:, keep the file's 9 and 1 and are written out as they
  // are.
  Pulsar(f, "Combo2", QStringLiteral("COM1:"));  // hidden size and barcode are saved all the same
  QTest::mouseClick(Control<QPushButton>(f, "Command1"), Qt::LeftButton);
  EXPECT_EQ(Leer(archivo), QByteArray("\"COM1:\",1,1,9\r\n"));
  EXPECT_TRUE(Igual(conf, {QStringLiteral("COM1:"), 1, 1, 9}));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].texto, QStringLiteral("Los cambios se han realizado con exito"));
  EXPECT_EQ(prompter.cajas[0].titulo, QStringLiteral("Configuración del Sistema"));
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Informacion);
  // The save button stays enabled after a successful save.
  EXPECT_TRUE(f.findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled());
}

// Without a file, the port and printing combos have no selection (-1), and the page choices come
// from the session's own conf. Saving WINDOWS2: with SI then writes that conf's barcode 0 and size
// 8.
TEST_F(FormConf, WithoutAFileThePortStartsEmptyAndThePageChoicesShowTheSessions) {
  ConfImpresion conf{QString(), 0, 0, 8};
  Form_ConfImpresion f(conf, archivo, prompter);
  for (const char* n : {"Combo1", "Combo2"}) EXPECT_EQ(Control<QComboBox>(f, n)->currentIndex(), -1) << n;
  EXPECT_EQ(Control<QComboBox>(f, "Combo3")->currentText(), QStringLiteral("8"));
  EXPECT_EQ(Control<QComboBox>(f, "Combo4")->currentText(), QStringLiteral("NO"));
  EXPECT_TRUE(Igual(conf, {QString(), 0, 0, 8}));
  Pulsar(f, "Combo2", QStringLiteral("WINDOWS2:"));
  Pulsar(f, "Combo1", QStringLiteral("SI"));
  QTest::mouseClick(Control<QPushButton>(f, "Command1"), Qt::LeftButton);
  EXPECT_EQ(Leer(archivo), QByteArray("\"WINDOWS2:\",1,0,8\r\n"));
}

// The values loaded for LPT1: stay in the hidden combos and appear unchanged once WINDOWS2: shows
// them.
TEST_F(FormConf, SwitchingToThePageRouteShowsTheSavedSizeAndBarcode) {
  GuardarArchivoImpresion(archivo, {QStringLiteral("LPT1:"), 1, 1, 11});
  ConfImpresion conf;
  Form_ConfImpresion f(conf, archivo, prompter);
  EXPECT_FALSE(ControlesPaginaVisibles(f));
  Pulsar(f, "Combo2", QStringLiteral("WINDOWS2:"));
  EXPECT_TRUE(ControlesPaginaVisibles(f));
  EXPECT_EQ(Control<QComboBox>(f, "Combo3")->currentText(), QStringLiteral("11"));
  EXPECT_EQ(Control<QComboBox>(f, "Combo4")->currentText(), QStringLiteral("SI"));
  QTest::mouseClick(Control<QPushButton>(f, "Command1"), Qt::LeftButton);
  EXPECT_EQ(Leer(archivo), QByteArray("\"WINDOWS2:\",1,1,11\r\n"));
}

// This constructor takes the Instalacion, whose archivoImpresion names the settings file and whose
// port map routes the test print. The test print uses the port on screen even though it is unsaved
// and printing is off in the file, and the file keeps its LPT1: line.
TEST_F(FormConf, TheTestPrintGoesThroughTheRouteOnScreenAndSaysHowItWent) {
  Instalacion inst;
  inst.archivoImpresion = archivo;
  inst.puertos.insert(QStringLiteral("COM3:"), carpeta.filePath(QStringLiteral("com3.txt")));
  inst.puertos.insert(QStringLiteral("COM9:"), carpeta.filePath(QStringLiteral("no/existe/com9.txt")));
  GuardarArchivoImpresion(archivo, {QStringLiteral("LPT1:"), 0, 0, 8});
  ConfImpresion conf;
  Form_ConfImpresion f(conf, inst, prompter);
  auto* prueba = Control<QPushButton>(f, "Command2");
  EXPECT_EQ(prueba->text(), QStringLiteral("Imprimir Prueba"));

  // Not saved, and printing still off: the test prints all the same, where the boxes say.
  Pulsar(f, "Combo2", QStringLiteral("COM3:"));
  QTest::mouseClick(prueba, Qt::LeftButton);
  EXPECT_EQ(Leer(carpeta.filePath(QStringLiteral("com3.txt"))), DocumentoMuestraRaw(kBoletoMuestra));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Informacion);
  EXPECT_TRUE(prompter.cajas[0].texto.contains(QStringLiteral("COM3:")));
  EXPECT_EQ(Leer(archivo), QByteArray("\"LPT1:\",0,0,8\r\n"));

  // COM9: is mapped inside a missing folder, so the test print fails and the box, marked with the
  // error icon, names the port.
  prompter.Limpiar();
  Pulsar(f, "Combo2", QStringLiteral("COM9:"));
  QTest::mouseClick(prueba, Qt::LeftButton);
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);
  EXPECT_TRUE(prompter.cajas[0].texto.startsWith(QStringLiteral("No se pudo imprimir la prueba en COM9:")))
      << prompter.cajas[0].texto.toStdString();
}

// "bloqueo" is a plain file, so a path under it can never be created. The failed save leaves the
// session conf exactly as it was passed in, since no file was there to load either.
TEST_F(FormConf, AFileThatCannotBeWrittenIsReportedAndTheSessionKeepsItsSettings) {
  Escribir(carpeta.filePath(QStringLiteral("bloqueo")), "x");
  const QString imposible = carpeta.filePath(QStringLiteral("bloqueo/TPD2.bin"));
  ConfImpresion conf{QStringLiteral("LPT1:"), 1, 0, 8};
  Form_ConfImpresion f(conf, imposible, prompter);
  Pulsar(f, "Combo2", QStringLiteral("COM2:"));
  QTest::mouseClick(Control<QPushButton>(f, "Command1"), Qt::LeftButton);
  EXPECT_TRUE(Igual(conf, {QStringLiteral("LPT1:"), 1, 0, 8}));
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_EQ(prompter.cajas[0].icono, Icono::Error);
  EXPECT_TRUE(prompter.cajas[0].texto.startsWith(QStringLiteral("No se pudo guardar la configuración de impresión")));
}
