// The encrypted connection to the central server, against a real server that takes only TLS
// clients (scripts/db start --tls) and the ordinary test server, which has no TLS.
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "ScriptedPrompter.h"
#include "core/Configuracion.h"
#include "core/Sql.h"
#include "core/Tls.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Separate connection names, so the admin session used to swap certificates outlives each close of
// the tested one.
const QString kPrueba = QStringLiteral("velmora_test_tls");
const QString kAdmin = QStringLiteral("velmora_test_tls_admin");

class Tls : public ::testing::Test {
 public:
  // Runs only when the test script started a TLS server and named its folder; the port that server
  // listens on is read from a file there.
  void SetUp() override {
    dir_ = qEnvironmentVariable("VELMORA_TEST_TLS_DIR");
    if (dir_.isEmpty()) GTEST_SKIP() << "no TLS server: run the tests through scripts/test";
    QFile p(dir_ + "/port");
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    puerto_ = p.readAll().trimmed().toInt();
  }
  void TearDown() override {
    CerrarConexion(kPrueba);
    CerrarConexion(kAdmin);
  }
  // A connection as the terminal makes it; the reason in *error when refused.
  bool Conectar(const QString& host, int puerto, const AjustesTls& tls, QString* error) {
    const DatosServidor s = ServidorPrueba();
    return AbrirConexion(kPrueba, host, puerto, QString(), s.user, s.password, error, &tls);
  }
  // The server presents the certificate `nombre` (servidor or otro) from now on.
  void Presentar(const QString& nombre) {
    for (const char* parte : {"cert", "key"}) {
      const QString destino = QStringLiteral("%1/tls/activo-%2.pem").arg(dir_, QString::fromLatin1(parte));
      // QFile::copy does not overwrite an existing file, so the active file is removed first.
      QFile::remove(destino);
      ASSERT_TRUE(QFile::copy(QStringLiteral("%1/tls/%2-%3.pem").arg(dir_, nombre, QString::fromLatin1(parte)), destino));
    }
    QString error;
    const AjustesTls bueno{dir_ + "/ca.pem", {}, {}};
    const DatosServidor s = ServidorPrueba();
    // The admin session is opened once, before the first swap takes effect, and then kept, so
    // later swaps need no new handshake against whatever certificate is being presented.
    ASSERT_TRUE(QSqlDatabase::contains(kAdmin) && QSqlDatabase::database(kAdmin, false).isOpen()
                    ? true
                    : AbrirConexion(kAdmin, "127.0.0.1", puerto_, QString(), s.user, s.password, &error, &bueno))
        << error.toStdString();
    // Makes the server load the certificate and key just copied.
    EjecutarSql(QSqlDatabase::database(kAdmin, false), "FLUSH SSL");
  }

  QString dir_;
  int puerto_ = 0;
};

// Without an ssl setting, loopback addresses (any 127.x), localhost, ::1 and a socket path go in
// clear text and every other host is encrypted; "required" and "off" override that choice. When
// the connection is encrypted, the CA from the settings is passed on.
TEST(TlsAjustes, ClearTextOnlyForAServerOnThisPcUnlessTheFileSaysSo) {
  struct Caso {
    const char* host;
    const char* ssl;
    bool cifrado;
  } casos[] = {
      {"127.0.0.1", "", false},       {"127.8.0.3", "", false},         {"localhost", "", false},
      {"::1", "", false},             {"[::1]", "", false},             {"/run/mysqld/mysqld.sock", "", false},
      {"db.example.net", "", true},   {"10.0.0.5", "", true},           {"192.168.1.20", "", true},
      {"127.0.0.1", "required", true}, {"db.example.net", "off", false},
  };
  for (const Caso& c : casos) {
    DatosServidor d;
    d.ssl = QString::fromLatin1(c.ssl);
    d.sslCa = "/etc/velmora/ca.pem";
    const auto tls = TlsPara(d, QString::fromLatin1(c.host));
    EXPECT_EQ(tls.has_value(), c.cifrado) << c.host << " ssl=" << c.ssl;
    if (tls) EXPECT_EQ(tls->ca, d.sslCa);
  }
}

TEST_F(Tls, VerifiedConnectionsOnlyAndEachRefusalNamesItsReason) {
  QString error;
  ASSERT_TRUE(Conectar("127.0.0.1", puerto_, {dir_ + "/ca.pem", {}, {}}, &error)) << error.toStdString();
  // Nothing in clear text: the server itself says the session is encrypted.
  QSqlQuery q(QSqlDatabase::database(kPrueba, false));
  ASSERT_TRUE(q.exec("SHOW SESSION STATUS LIKE 'Ssl_cipher'") && q.next());
  // A non-empty cipher name shows the session is encrypted.
  EXPECT_FALSE(q.value(1).toString().isEmpty());
  CerrarConexion(kPrueba);

  const DatosServidor sinTls = ServidorPrueba();
  struct Caso {
    const char* que;
    QString host;
    int puerto;
    AjustesTls tls;
    const char* motivo;
  };
  // Each refusal must carry its own reason in the error text: the wrong authority, a server
  // without TLS, no CA configured, and a CA file that cannot be read.
  const QList<Caso> casos{
      {"otra autoridad", "127.0.0.1", puerto_, {dir_ + "/tls/otra-ca.pem", {}, {}}, "no está firmado por la autoridad"},
      {"servidor sin TLS", sinTls.host, sinTls.port, {dir_ + "/ca.pem", {}, {}}, "no admite conexiones cifradas"},
      {"sin ssl_ca", "127.0.0.1", puerto_, {}, "ssl_ca="},
      {"ssl_ca ilegible", "127.0.0.1", puerto_, {dir_ + "/no-existe.pem", {}, {}}, "no se puede leer"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    error.clear();
    EXPECT_FALSE(Conectar(c.host, c.puerto, c.tls, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.motivo))) << error.toStdString();
    // A refused attempt leaves no open connection under the name.
    EXPECT_FALSE(QSqlDatabase::database(kPrueba, false).isOpen());
  }

  // A certificate of the right authority, made for another name.
  Presentar("otro");
  error.clear();
  // The result is kept and the right certificate is put back before any check, so a failing check
  // does not leave the server presenting the wrong one.
  const bool conOtro = Conectar("127.0.0.1", puerto_, {dir_ + "/ca.pem", {}, {}}, &error);
  Presentar("servidor");
  EXPECT_FALSE(conOtro);
  EXPECT_TRUE(error.contains("es para otro nombre, no para 127.0.0.1")) << error.toStdString();
  // Shows the server presents the right certificate again.
  EXPECT_TRUE(Conectar("127.0.0.1", puerto_, {dir_ + "/ca.pem", {}, {}}, &error)) << error.toStdString();
}

TEST_F(Tls, TheHostListSkipsAServerThatCannotBeReachedEncryptedAndTheClerkIsToldWhy) {
  const DatosServidor sinTls = ServidorPrueba();
  DatosServidor d = sinTls;
  // Two servers in order, the one without TLS first and then the TLS server, with ssl forced on.
  d.host = QStringLiteral("%1:%2,127.0.0.1:%3").arg(sinTls.host).arg(sinTls.port).arg(puerto_);
  d.ssl = "required";
  d.sslCa = dir_ + "/ca.pem";
  ScriptedPrompter prompter;
  ConexionCentral central(d, prompter, kPrueba);
  // The first server is skipped because it cannot encrypt, and the connection lands on the second.
  ASSERT_TRUE(central.Conectar()) << central.UltimoError().toStdString();
  EXPECT_EQ(central.ServidorActual(), QStringLiteral("127.0.0.1:%1").arg(puerto_));

  d.host = QStringLiteral("%1:%2").arg(sinTls.host).arg(sinTls.port);
  ConexionCentral soloSinTls(d, prompter, kPrueba);
  // With no encrypted server in the list the connection fails, and the clerk sees exactly one box
  // that states both the failure and its reason.
  EXPECT_FALSE(soloSinTls.Conectar());
  ASSERT_EQ(prompter.cajas.size(), 1);
  EXPECT_TRUE(prompter.cajas[0].texto.contains("NO SE PUDO CONECTAR DE FORMA SEGURA")) << prompter.cajas[0].texto.toStdString();
  EXPECT_TRUE(prompter.cajas[0].texto.contains("no admite conexiones cifradas")) << prompter.cajas[0].texto.toStdString();
}

}  // namespace
