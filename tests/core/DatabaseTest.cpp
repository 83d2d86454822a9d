/*
 * Tests the central database layer against the test server supplied by the CentralTest fixture. It
 * covers the schema the terminal expects and what ConexionCentral does when the server is
 * unreachable, when the settings table is empty and when one server of a list is lost. It also
 * checks that typed text goes through queries literally and that the installation file is saved
 * and read back. ConexionCentral reports trouble through its prompter; ScriptedPrompter records
 * each shown box in cajas. Tests count those boxes to tell a silent reconnect from an error the
 * user sees.
 */
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "ProxyTcp.h"
#include "ScriptedPrompter.h"
#include "core/Configuracion.h"
#include "core/InstallSettings.h"
#include "core/Sql.h"
#include "core/Tablas.h"
#include "session/Cifrado.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class CentralDb : public CentralTest {};

// Each row is a table name and its space-separated column names. The test checks that each listed
// column exists, not that there are no others.
const char* const kColumnas[][2] = {
    {"configuracion", "fecha carrera modificar cab_max apuesta_max_td apuesta_max_tf cupo_td_opcion cupo_tf_opcion "
                      "cupo_pt opcioncupopt venta_pt mensajetf dias cobroespecial empresa rif impresion_datos min_vbs "
                      "max_vdls multimoneda dolar_activado nu_administrador nu_tecnico juego vmt vmp vmg mcobro version "
                      "web mora mensaje mostrartf mostrar_pt mensajeclientes pantalla_tf por_tablafija valortablafija "
                      "pantalla_td por_td valor_tabladinamica valor_tabladinamica2 valortablafija2"},
    {"usuarios", "usuario clave grupo nivel nombre estatus mac fecha_ingreso hora_ingreso ip_pc version"},
    {"grupos", "grupo ch ticket_cobro cupoviptf name_empresa rif_empresa direccion_empresa tlf_empresa mostrar_tf "
               "mostrar_pt Mostrar_td mensajech"},
    {"carreras", "id_carrera fecha carrera caballo nu_caballo retirado retirado2 retirado_tf retirado_tf2 retirado_pt "
                 "retirado_pt2 valor_td valor_td2 valor_tf valor_tf2 estado estado_td2 estado_tf estado_tf2 estado2_tf "
                 "estado_pt estado_pt2 apuesta_max_td apuesta_max_td2 apuesta_max_tf apuesta_max_tf2 apuesta_max_pt "
                 "apuesta_max_pt2 puesto puesto2 win win_ganadores"},
    {"ma_principal", "numero carrera caballo monto tablas puesto taquilla grupo hora fecha estatus nu_boleto cobrado "
                     "fecha_cobro id_juego id_moneda llave1 llave2 llave3 llave4"},
    {"ventas", "numero carrera caballo monto tablas puesto taquilla grupo hora fecha estatus nu_boleto cobrado "
               "fecha_cobro id_juego id_moneda llave1 llave2 llave3 llave4 ch"},
    {"bitacora", "id numero carrera caballo tablas monto taquilla grupo hora fecha estatus nu_boleto cobrado motivo "
                 "usuario tipo_motivo id_juego id_moneda"},
    {"ventas_general", "fecha grupo venta premios saldo monto_porpagar id_juego id_moneda"},
    {"venta_cupo_td", "ch id_moneda cab1 cab9 cab18"},
    {"venta_cupo_tf", "ch id_moneda cab1 cab9 cab18"},
    {"venta_cupo_pt", "ch id_moneda cab1 cab9 cab18"},
    {"tipo_puestos", "id_ref tipop"},
    {"cupo_venta", "fecha id_carrera grupo id_juego id_moneda boletos oficina"},
    {"incidencia_terminal", "registrada fecha taquilla grupo tipo nu_boleto fecha_boleto id_juego id_moneda monto atendida"},
    {"monedas", "moneda"},
    {"juegos", "id_juego juego"},
};

}  // namespace

TEST_F(CentralDb, SchemaHasEveryTableAndColumnTheTerminalUses) {
  for (const auto& t : kColumnas) {
    const QString tabla = QString::fromLatin1(t[0]);
    const QSqlRecord r = Db().record(tabla);
    ASSERT_FALSE(r.isEmpty()) << t[0];
    // QSqlRecord::indexOf gives -1 for a missing column, so each absent column fails with its
    // table and name.
    for (const QString& col : QString::fromLatin1(t[1]).split(u' ')) EXPECT_GE(r.indexOf(col), 0) << t[0] << "." << col.toStdString();
  }
  // ma_principal keeps the twenty columns in the order the ticket insert relies on.
  const QSqlRecord r = Db().record(QStringLiteral("ma_principal"));
  // The ticket insert is positional, so the count and the positions of numero (0), nu_boleto (11)
  // and llave4 (19) are fixed.
  ASSERT_EQ(r.count(), 20);
  EXPECT_EQ(r.fieldName(0), QStringLiteral("numero"));
  EXPECT_EQ(r.fieldName(11), QStringLiteral("nu_boleto"));
  EXPECT_EQ(r.fieldName(19), QStringLiteral("llave4"));
}

TEST_F(CentralDb, UnreachableServerShowsTheConnectionMessageOnceAndReturns) {
  ScriptedPrompter p;
  DatosServidor muerto = ServidorPrueba(QStringLiteral("nada"));
  muerto.port = 1;  // nothing listens there
  // The separate connection name keeps this dead connection apart from the fixture's working one.
  ConexionCentral c(muerto, p, QStringLiteral("central_muerta"));
  EXPECT_FALSE(c.Conectar());
  // Exactly one box, with OK and Cancel, is shown for a failed connect; Conectar returns false
  // rather than throwing.
  ASSERT_EQ(p.cajas.size(), 1);
  EXPECT_EQ(p.cajas[0].texto, QStringLiteral(" HA OCURRIDO UN ERROR CON LA CONEXIÓN, REVISE LA CONEXION DE INTERNET "));
  EXPECT_EQ(p.cajas[0].titulo, QStringLiteral("CONEXION CON EL SERVIDOR"));
  EXPECT_EQ(p.cajas[0].botones, Botones::AceptarCancelar);
  // A statement on the dead connection then fails into its caller's handler.
  EXPECT_THROW(Consulta(c.Db(), QStringLiteral("SELECT 1")).Ejecutar(), ErrorBD);
}

TEST_F(CentralDb, EmptySettingsTableReconnectsAndReadsAgain) {
  ScriptedPrompter p;
  ConexionCentral c(Central(), p);
  // A fresh database has no settings row, so vacia is set. The server still answers, so the retry
  // shows no box.
  const Configuracion vacia = c.CargarConfiguracion();
  EXPECT_TRUE(vacia.vacia);
  EXPECT_TRUE(p.cajas.isEmpty());  // the server answers: reconnecting shows nothing

  // ConfiguracionDia inserts a settings row for the day with race 3 and these overrides. Other
  // columns, such as empresa read below, get values it fills itself.
  ConfiguracionDia(QDate(2026, 12, 12), 3, {{"mcobro", "PAGUE"}, {"vmt", 28007}, {"min_vbs", 12.5}});
  const Configuracion k = c.CargarConfiguracion();
  EXPECT_FALSE(k.vacia);
  // FechaTexto gives the date as yyyy-MM-dd.
  EXPECT_EQ(k.FechaTexto(), QStringLiteral("2026-12-12"));
  EXPECT_EQ(k.carrera, 3);
  EXPECT_EQ(k.mcobro, QStringLiteral("PAGUE"));
  EXPECT_EQ(k.vmt, 28007);
  EXPECT_DOUBLE_EQ(k.min_vbs, 12.5);
  EXPECT_EQ(k.Valor(QStringLiteral("empresa")).toString(), QStringLiteral("HIPICA VELMORA C.A."));

  // A closed connection is reopened by the same rule.
  c.Db().close();
  // After the handle is closed, CargarConfiguracion reopens it and reads race 3 again, with no
  // error.
  EXPECT_EQ(c.CargarConfiguracion().carrera, 3);
}

TEST_F(CentralDb, TypedTextWithQuotesAndSqlIsStoredAndMatchedLiterally) {
  Grupo(QStringLiteral("G1"));
  Usuario(QStringLiteral("ana"), QStringLiteral("1"), QStringLiteral("Taquilla"), QStringLiteral("G1"));
  const QString raro = QStringLiteral("' OR '1'='1");
  Usuario(raro, QStringLiteral("x'; DROP TABLE usuarios; --"), QStringLiteral("Taquilla"), QStringLiteral("G1"));

  // A name that would match every row if spliced into SQL finds nothing, because the value is
  // matched as data.
  EXPECT_FALSE(BuscarUsuario(Db(), QStringLiteral("nadie' OR '1'='1")).has_value());
  const auto u = BuscarUsuario(Db(), raro);
  ASSERT_TRUE(u.has_value());
  EXPECT_EQ(u->usuario, raro);
  // The stored password is enciphered with kClaveContrasenas; deciphering gives the typed text
  // back exactly, quotes and comment marker included.
  EXPECT_EQ(Descifrar(u->clave, kClaveContrasenas), QStringLiteral("x'; DROP TABLE usuarios; --"));
  // Both users are still listed, so the DROP text in the password ran nowhere.
  EXPECT_EQ(LeerUsuarios(Db()).size(), 2);
}

TEST_F(CentralDb, EncipheredTextWithNulAndControlCharactersIsStoredWhole) {
  // Enciphered text can hold NUL, a tab, 0x81 and trailing blanks; reading it back equal shows
  // nothing was cut at the NUL or trimmed.
  QString clave = QString(QChar(0)) + QStringLiteral("a ") + QChar(9) + QChar(0x81) + QStringLiteral("  ");
  Grupo(QStringLiteral("G1"));
  Insertar(Db(), QStringLiteral("usuarios"), {{"usuario", "u"}, {"clave", clave}, {"grupo", "G1"}});
  const auto u = BuscarUsuario(Db(), QStringLiteral("u"));
  ASSERT_TRUE(u.has_value());
  EXPECT_EQ(u->clave, clave);
}

TEST(InstallSettings, MissingFileNamesItsPathAndSavedFileReadsBack) {
  QTemporaryDir dir;
  const QString ruta = dir.filePath(QStringLiteral("no/velmora.ini"));
  try {
    // The folder "no" does not exist, so loading must throw ErrorInstalacion naming the full path.
    CargarInstalacion(ruta);
    FAIL() << "no error";
  } catch (const ErrorInstalacion& e) {
    EXPECT_TRUE(QString::fromStdString(e.what()).contains(ruta));
  }
  Instalacion i;
  // A password containing ';' must survive the save and the reload.
  i.central = {QStringLiteral("db.local"), 3307, QStringLiteral("velmora"), QStringLiteral("t"), QStringLiteral("s;x")};
  i.local = {QStringLiteral("localhost"), 3306, QStringLiteral("bd_velmora"), QStringLiteral("root"), QStringLiteral("qmz784")};
  i.serviciosIp = {QStringLiteral("http://a/ip"), QStringLiteral("http://b/ip"), QStringLiteral("http://c/ip")};
  i.archivoImpresion = dir.filePath(QStringLiteral("TPD2.bin"));
  i.puertos.insert(QStringLiteral("COM3:"), dir.filePath(QStringLiteral("com3.txt")));
  GuardarInstalacion(i, dir.filePath(QStringLiteral("velmora.ini")));
  const Instalacion l = CargarInstalacion(dir.filePath(QStringLiteral("velmora.ini")));
  EXPECT_EQ(l.central.host, QStringLiteral("db.local"));
  EXPECT_EQ(l.central.port, 3307);
  EXPECT_EQ(l.central.password, QStringLiteral("s;x"));
  EXPECT_EQ(l.serviciosIp, i.serviciosIp);
  EXPECT_EQ(l.puertos.value(QStringLiteral("COM3:")), dir.filePath(QStringLiteral("com3.txt")));
  // DispositivoPorDefecto maps LPT1 to /dev/usb/lp0 and COMn to /dev/ttyS(n-1), so COM10 gives
  // ttyS9.
  EXPECT_EQ(DispositivoPorDefecto(QStringLiteral("LPT1:")), QStringLiteral("/dev/usb/lp0"));
  EXPECT_EQ(DispositivoPorDefecto(QStringLiteral("COM10:")), QStringLiteral("/dev/ttyS9"));

  // As an installer writes it by hand: a cluster's host list and a password with a comma.
  QFile aMano(dir.filePath(QStringLiteral("a_mano.ini")));
  ASSERT_TRUE(aMano.open(QIODevice::WriteOnly));
  // In a hand-written list, blanks after the commas are dropped on reading, and a comma inside the
  // password stays.
  aMano.write("[central]\nhost=10.0.0.11:3306,10.0.0.12:3306, 10.0.0.13:3306\ndatabase=velmora\npassword=a,b\n");
  aMano.close();
  const Instalacion m = CargarInstalacion(aMano.fileName());
  EXPECT_EQ(m.central.host, QStringLiteral("10.0.0.11:3306,10.0.0.12:3306,10.0.0.13:3306"));
  // ServidoresDe splits the stored host list into its three servers.
  EXPECT_EQ(ServidoresDe(m.central).size(), 3);
  EXPECT_EQ(m.central.password, QStringLiteral("a,b"));

  // A file without the central server is refused with its path.
  QFile vacio(dir.filePath(QStringLiteral("vacio.ini")));
  ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
  // The file has only a [local] group and no central server, so loading it throws.
  vacio.write("[local]\nhost=x\n");
  vacio.close();
  EXPECT_THROW(CargarInstalacion(vacio.fileName()), ErrorInstalacion);
}

// Several servers of one cluster in the installation: a lost one hands the connection to the
// next without a box; the box comes only when none answers.
TEST_F(CentralDb, ALostServerHandsTheConnectionToTheNextOfTheList) {
  ConfiguracionDia(QDate(2026, 12, 12), 3);
  // Both proxies forward to the same real server, so each can be dropped and raised on its own
  // while the data stays the same.
  test::ProxyTcp a(Central().host, Central().port), b(Central().host, Central().port);
  DatosServidor lista = Central();
  lista.host = QStringLiteral("127.0.0.1:%1, 127.0.0.1:%2").arg(a.Puerto()).arg(b.Puerto());
  ScriptedPrompter p;
  ConexionCentral c(lista, p, QStringLiteral("central_lista"));
  ASSERT_TRUE(c.Conectar());
  // The connection goes to the first server of the list when it answers.
  EXPECT_EQ(c.ServidorActual(), QStringLiteral("127.0.0.1:%1").arg(a.Puerto()));

  a.Caer();
  // With a down, loading the settings moves to b and still reads race 3.
  EXPECT_EQ(c.CargarConfiguracion().carrera, 3);
  EXPECT_EQ(c.ServidorActual(), QStringLiteral("127.0.0.1:%1").arg(b.Puerto()));
  b.Caer();
  a.Levantar();
  // With b down and a back up, the connection returns to a. No box has been shown through these
  // switches.
  EXPECT_EQ(c.CargarConfiguracion().carrera, 3);
  EXPECT_EQ(c.ServidorActual(), QStringLiteral("127.0.0.1:%1").arg(a.Puerto()));
  EXPECT_TRUE(p.cajas.isEmpty());

  a.Caer();
  // With every server down, loading throws ErrorBD and exactly one box is shown.
  EXPECT_THROW(c.CargarConfiguracion(), ErrorBD);
  EXPECT_EQ(p.cajas.size(), 1);
  // Closes the named connection this test opened, so it does not stay open for later tests.
  CerrarConexion(QStringLiteral("central_lista"));
}
