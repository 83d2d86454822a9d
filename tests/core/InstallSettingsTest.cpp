// The installation file read strictly: every value taken as written or refused with the
// line, the key and the reason.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/Configuracion.h"
#include "core/InstallSettings.h"

using namespace velmora;

namespace {

// Writes the text as velmora.ini in the folder and loads it. EXPECT rather than ASSERT lets
// loading go ahead and report even if the open fails.
Instalacion Cargar(const QTemporaryDir& dir, const QByteArray& texto) {
  const QString ruta = dir.filePath(QStringLiteral("velmora.ini"));
  QFile f(ruta);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(texto);
  f.close();
  return CargarInstalacion(ruta);
}

// This is the smallest central group that loads, used as a base for other cases.
const QByteArray kCentral("[central]\nhost=db\ndatabase=velmora\n");

}  // namespace

TEST(InstalacionEstricta, ValuesAreTakenWhole) {
  QTemporaryDir dir;
  const struct {
    const char* linea;  // under [central]
    const char* clave;
    const char* valor;
  } casos[] = {
      {"password=ab;cd", "password", "ab;cd"},
      {"password=ab;cd   ; a comment after blanks", "password", "ab;cd"},
      {"password=#1,2=3\\x", "password", "#1,2=3\\x"},
      {"password=\"  ab ;cd \\\"q\\\" \\\\ \"  ; quoted: blanks, ' ;', quote and backslash", "password",
       "  ab ;cd \"q\" \\ "},
      {"password=\"\"", "password", ""},
      {"password=", "password", ""},
      {"user=CAJA ÑANDÚ", "user", "CAJA ÑANDÚ"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linea);
    const Instalacion i = Cargar(dir, "[central]\nhost=db\ndatabase=velmora\n" + QByteArray(c.linea) + "\n");
    EXPECT_EQ(QLatin1String(c.clave) == QLatin1String("user") ? i.central.user : i.central.password,
              QString::fromUtf8(c.valor));
  }

  // Hosts: a cluster's list, IPv6 in brackets, the local server's port written with its host.
  const Instalacion i = Cargar(dir, kCentral + "port=3307\n[local]\nhost=[::1]:3310\n");
  EXPECT_EQ(i.central.port, 3307);
  EXPECT_EQ(i.local.host, QStringLiteral("::1"));
  EXPECT_EQ(i.local.port, 3310);
  // List entries without a port take 3306. Brackets are removed from IPv6 addresses, and blanks
  // after commas are ignored.
  const Instalacion c = Cargar(dir, "[central]\nhost=10.0.0.11:3306, [fd00::2]:3307,[::1], db\ndatabase=v\n");
  EXPECT_EQ(ServidoresDe(c.central), (QList<QPair<QString, int>>{
                                         {"10.0.0.11", 3306}, {"fd00::2", 3307}, {"::1", 3306}, {"db", 3306}}));

  // What the program writes it reads back as it was.
  Instalacion escrita = c;
  escrita.central.password = QStringLiteral(" ;a \"b\" \\c ");
  escrita.local = {QStringLiteral("::1"), 3310, QStringLiteral("bd"), QStringLiteral("root"), QStringLiteral(";x")};
  // A password with edge blanks, ';', quotes and a backslash, and an IPv6 local host, must read
  // back exactly as written.
  GuardarInstalacion(escrita, dir.filePath(QStringLiteral("escrita.ini")));
  const Instalacion leida = CargarInstalacion(dir.filePath(QStringLiteral("escrita.ini")));
  EXPECT_EQ(leida.central.password, escrita.central.password);
  EXPECT_EQ(leida.central.host, escrita.central.host);
  EXPECT_EQ(leida.local.host, QStringLiteral("::1"));
  EXPECT_EQ(leida.local.port, 3310);
  EXPECT_EQ(leida.local.password, QStringLiteral(";x"));

  // A raw printer speaks ESC/POS only when the file says so.
  EXPECT_FALSE(leida.escpos);
  EXPECT_TRUE(Cargar(dir, kCentral + "[impresion]\nescpos=1\n").escpos);
  EXPECT_FALSE(Cargar(dir, kCentral + "[impresion]\nescpos=0\n").escpos);
  escrita.escpos = true;
  GuardarInstalacion(escrita, dir.filePath(QStringLiteral("escrita.ini")));
  EXPECT_TRUE(CargarInstalacion(dir.filePath(QStringLiteral("escrita.ini"))).escpos);
}

TEST(InstalacionEstricta, AValueThatCannotBeTakenWholeIsRefusedWithLineKeyAndReason) {
  QTemporaryDir dir;
  const struct {
    const char* texto;
    const char* donde;  // line and key
    const char* motivo;
  } casos[] = {
      {"port=98842\n", "línea 4, [central] port", "\"98842\" no es un puerto (un número de 1 a 65535)"},
      {"port=0\n", "línea 4, [central] port", "no es un puerto"},
      {"port=33o6\n", "línea 4, [central] port", "no es un puerto"},
      {"port=\n", "línea 4, [central] port", "no es un puerto"},
      {"[local]\nhost=10.0.0.2:99999\n", "línea 5, [local] host", "\"10.0.0.2:99999\": \"99999\" no es un puerto"},
      {"[local]\nhost=::1\n", "línea 5, [local] host", "una dirección IPv6 se escribe entre corchetes, como [::1]:3306"},
      {"[local]\nhost=[::1\n", "línea 5, [local] host", "falta el corchete"},
      {"[local]\nhost=[::1]3306\n", "línea 5, [local] host", "solo puede ir :puerto"},
      {"[local]\nhost=a,b\n", "línea 5, [local] host", "un solo servidor"},
      {"[local]\nport=3306\nport=3307\n", "línea 6", "la clave port ya está en la línea 5 del grupo [local]"},
      {"[local]\nhost=a:\n", "línea 5, [local] host", "no es un puerto"},
      {"[otro]\nhost=a,,b\n", nullptr, nullptr},  // groups the terminal does not read are not its business
      {"password=\"abc\n", "línea 4", "falta la comilla que cierra el valor"},
      {"password=\"a\"b\n", "línea 4", "hay texto después de la comilla"},
      {"password=\"a\\qb\"\n", "línea 4", "no es una secuencia válida"},
      {"esto no es nada\n", "línea 4", "no es un grupo, una clave=valor ni un comentario"},
  };
  // The three prefix lines make the case's first line number 4. The prefix host list is valid, so
  // any error comes from the case. A null motivo means the text must be accepted; otherwise the
  // message must start with the path and name both the place and the reason.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    try {
      Cargar(dir, "[central]\nhost=db:3306, db2:1 ,db3\ndatabase=velmora\n" + QByteArray(c.texto));
      EXPECT_EQ(c.motivo, nullptr) << "accepted";
    } catch (const ErrorInstalacion& e) {
      ASSERT_NE(c.motivo, nullptr) << e.what();
      const QString texto = QString::fromUtf8(e.what());
      EXPECT_TRUE(texto.startsWith(QStringLiteral("El archivo de configuración de la instalación ") +
                                   dir.filePath(QStringLiteral("velmora.ini"))))
          << e.what();
      EXPECT_TRUE(texto.contains(QString::fromUtf8(c.donde))) << e.what();
      EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo))) << e.what();
    }
  }
  // Bytes 0xFF 0xFE are not valid UTF-8, so the value cannot be taken whole and loading throws.
  EXPECT_THROW(Cargar(dir, "[central]\nhost=db\ndatabase=\xff\xfe\n"), ErrorInstalacion);
}
