#include <QSqlRecord>
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "ScriptedPrompter.h"
#include "core/LocalDb.h"
#include "core/Sql.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class LocalDbTest : public ::testing::Test {
 protected:
  void SetUp() override { local_ = ServidorPrueba(NombreUnico(QStringLiteral("bdl"))); }
  void TearDown() override { BorrarBase(local_.database); }

  QSqlDatabase Abrir() {
    QString error;
    EXPECT_TRUE(AbrirConexion(QStringLiteral("lectura"), local_.host, local_.port, local_.database, local_.user,
                              local_.password, &error));
    return QSqlDatabase::database(QStringLiteral("lectura"));
  }
  // Column name -> "type|default|nullable" of a table, from the server's own description.
  QMap<QString, QString> Columnas(const QString& tabla) {
    QMap<QString, QString> out;
    for (const QVariantMap& f : Filas(Abrir(), QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE, COLUMN_DEFAULT, IS_NULLABLE "
                                                              "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ?"),
                                      {local_.database, tabla}))
      out.insert(f["COLUMN_NAME"].toString(), f["COLUMN_TYPE"].toString() + u'|' + f["COLUMN_DEFAULT"].toString() +
                                                  u'|' + f["IS_NULLABLE"].toString());
    return out;
  }

  DatosServidor local_;
  ScriptedPrompter p_;
};

}  // namespace

TEST_F(LocalDbTest, CreatingTwiceFailsAndTheRecreationCodeDropsFirst) {
  EXPECT_THROW(ConectarLocal(local_), ErrorBD);  // no report database yet
  CrearBDLocal(local_, 1, QStringLiteral("10.0.0.2"));
  EXPECT_THROW(CrearBDLocal(local_, 1, QStringLiteral("10.0.0.2")), ErrorBD);

  // The creation code on a PC that has the database: the server's error is shown, no crash.
  p_.respuestas << Respuesta::Si;
  p_.entradas << QStringLiteral("90817");
  EXPECT_FALSE(PedirCredencialesLocales(p_, local_, QStringLiteral("10.0.0.2")));
  EXPECT_TRUE(p_.cajas.last().texto.contains(QStringLiteral("exists")));
  EXPECT_EQ(p_.cajas.last().icono, Icono::Error);

  p_.Limpiar();
  p_.respuestas << Respuesta::Si;
  p_.entradas << QStringLiteral("61729");
  EXPECT_TRUE(PedirCredencialesLocales(p_, local_, QStringLiteral("10.0.0.3")));
  ASSERT_EQ(p_.cajas.size(), 3);
  EXPECT_EQ(p_.cajas[0].texto, QStringLiteral("Este Usuario Requiere crear las credenciales para los reportes desea hacerlo? "));
  EXPECT_EQ(p_.cajas[0].titulo, QStringLiteral("Confirmar Requerimiento"));
  EXPECT_EQ(p_.cajas[1].texto, QStringLiteral("INGRESE LA CLAVE"));
  EXPECT_EQ(p_.cajas[1].titulo, QStringLiteral("CONFIRMACION"));
  EXPECT_EQ(p_.cajas[2].texto, QStringLiteral("La BD ha sido creada con exito"));
  EXPECT_EQ(p_.cajas[2].titulo, QStringLiteral("SISTEMA"));
  EXPECT_EQ(p_.cajas[2].icono, Icono::Informacion);
  // Re-creation uses the second variant and connects.
  EXPECT_EQ(Columnas(QStringLiteral("rpt_jugadas")).value(QStringLiteral("puesto")), QStringLiteral("double|0|NO"));
  EXPECT_TRUE(DbLocal().isOpen());
}

TEST_F(LocalDbTest, VariantsDifferOnlyInTheTicketReportPuestoColumn) {
  const QStringList v1 = DefinicionesLocales(1), v2 = DefinicionesLocales(2);
  ASSERT_EQ(v1.size(), 8);
  for (int i = 0; i < v1.size(); ++i) {
    EXPECT_TRUE(v1[i].endsWith(QStringLiteral(") ENGINE=InnoDB DEFAULT CHARSET=latin1;")));
    if (i != 1) EXPECT_EQ(v1[i], v2[i]);
  }
  EXPECT_TRUE(v1[1].contains(QStringLiteral("`puesto` varchar(15) NOT NULL DEFAULT ''")));
  EXPECT_TRUE(v2[1].contains(QStringLiteral("`puesto` double NOT NULL default '0'")));

  CrearBDLocal(local_, 1, QString());
  const auto jugadas = Columnas(QStringLiteral("rpt_jugadas"));
  EXPECT_EQ(jugadas.value(QStringLiteral("puesto")), QStringLiteral("varchar(15)|''|NO"));
  EXPECT_EQ(jugadas.keys().size(), 17);
  EXPECT_EQ(Columnas(QStringLiteral("rpt_diario")).value(QStringLiteral("fecha")), QStringLiteral("date|'0000-00-00'|NO"));
  EXPECT_EQ(Columnas(QStringLiteral("rpt_caballos_tf")).size(), 8);
  for (const char* t : {"rpt_bitacora", "rpt_dividendos", "rpt_resultadoscarreras", "rpt_resultadostaqs"})
    EXPECT_FALSE(Columnas(QString::fromLatin1(t)).isEmpty()) << t;
}

TEST_F(LocalDbTest, DefaultSettingsRowOfThisPc) {
  CrearBDLocal(local_, 1, QStringLiteral("192.0.2.7"));
  const auto filas = Filas(Abrir(), QStringLiteral("SELECT * FROM conf_local"));
  ASSERT_EQ(filas.size(), 1);
  const QVariantMap f = filas[0];
  EXPECT_EQ(f["id"].toInt(), 1);
  EXPECT_EQ(f["impresion"].toInt(), 1);
  EXPECT_EQ(f["puerto"].toString(), QStringLiteral("WINDOWS2:"));
  EXPECT_EQ(f["ip_secundaria"].toString(), QStringLiteral("192.0.2.7"));
  EXPECT_EQ(f["version"].toInt(), 28006);
  EXPECT_EQ(f["tamletra"].toInt(), 8);
  EXPECT_EQ(f["codbarras"].toInt(), 1);
  EXPECT_EQ(f["bdlocal2"].toInt(), 0);
  EXPECT_EQ(f["grupo"].toString(), QString());
}

TEST_F(LocalDbTest, NoToThePromptIsRememberedAndOtherCodesDoNothing) {
  CrearBDLocal(local_, 1, QString());
  p_.respuestas << Respuesta::Si;
  p_.entradas << QStringLiteral("12345");
  EXPECT_FALSE(PedirCredencialesLocales(p_, local_, QString()));
  EXPECT_EQ(p_.cajas.size(), 2);  // question and input box, nothing else

  p_.Limpiar();
  p_.respuestas << Respuesta::No;
  EXPECT_FALSE(PedirCredencialesLocales(p_, local_, QString()));
  EXPECT_EQ(ValorUnico(Abrir(), QStringLiteral("SELECT bdlocal2 FROM conf_local")).toInt(), 1);
  p_.Limpiar();
  EXPECT_FALSE(PedirCredencialesLocales(p_, local_, QString()));
  EXPECT_TRUE(p_.cajas.isEmpty());
}

TEST_F(LocalDbTest, DeleteCommandRecreatesTheFirstVariantEmpty) {
  CrearBDLocal(local_, 2, QString());
  EjecutarSql(Abrir(), QStringLiteral("INSERT INTO rpt_diario (ch, venta) VALUES ('X', 5)"));

  p_.respuestas << Respuesta::No;
  ComandoBorrarBDLocal(p_, local_, QString());
  EXPECT_EQ(ValorUnico(Abrir(), QStringLiteral("SELECT COUNT(*) FROM rpt_diario")).toInt(), 1);

  p_.Limpiar();
  p_.respuestas << Respuesta::Si;
  ComandoBorrarBDLocal(p_, local_, QString());
  ASSERT_EQ(p_.cajas.size(), 2);
  EXPECT_EQ(p_.cajas[0].texto, QStringLiteral(" ¿Esta usted seguro de querer borrar la bd local?"));
  EXPECT_EQ(p_.cajas[0].titulo, QStringLiteral("confirmar"));
  EXPECT_EQ(p_.cajas[1].texto, QStringLiteral("Se ha borrado con exito la bd local"));
  EXPECT_EQ(p_.cajas[1].titulo, QStringLiteral("Administración del Sistema"));
  EXPECT_EQ(ValorUnico(Abrir(), QStringLiteral("SELECT COUNT(*) FROM rpt_diario")).toInt(), 0);
  EXPECT_EQ(Columnas(QStringLiteral("rpt_jugadas")).value(QStringLiteral("puesto")), QStringLiteral("varchar(15)|''|NO"));
  EXPECT_TRUE(DbLocal().isOpen());

  // Dropping what is not there tells the clerk the server's reason.
  BorrarBase(local_.database);
  p_.Limpiar();
  p_.respuestas << Respuesta::Si;
  ComandoBorrarBDLocal(p_, local_, QString());
  ASSERT_EQ(p_.cajas.size(), 2);
  EXPECT_EQ(p_.cajas[1].icono, Icono::Error);
}
