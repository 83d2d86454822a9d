#include "core/Permisos.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "core/Esquema.h"
#include "core/Sql.h"

namespace velmora {
namespace {

QStringList Columnas(std::initializer_list<const char*> nombres) {
  QStringList l;
  for (const char* n : nombres) l << QString::fromLatin1(n);
  return l;
}

// Names the server takes as an account: nothing that could end the quoted literal.
const QRegularExpression kNombreCuenta(QStringLiteral("^[A-Za-z0-9_.\\-]{1,80}$"));
const QRegularExpression kPatronHost(QStringLiteral("^[A-Za-z0-9_.%:\\-]{1,255}$"));

QString Cuenta(const QString& usuario, const QString& host) {
  return QStringLiteral("'%1'@'%2'").arg(usuario, host);
}

// The account's password as the server stores it (mysql_native_password): only hex digits
// reach the statement, whatever characters the password has.
QString HuellaClave(const QString& clave) {
  const QByteArray uno = QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha1);
  return u'*' + QString::fromLatin1(QCryptographicHash::hash(uno, QCryptographicHash::Sha1).toHex().toUpper());
}

// Account statements go as they are: the server prepares few of them, and none is repeated.
void Directa(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.exec(sql)) throw ErrorBD(q.lastError().text(), q.lastError().nativeErrorCode().toInt());
}

}  // namespace

const QList<PermisoTabla>& PermisosTerminal() {
  static const QList<PermisoTabla> permisos = [] {
    QList<PermisoTabla> l;
    // What the counter reads: the administration system's tables it shows, checks and sums,
    // and the terminal's own (the schema version is read at every login).
    for (const char* t : {"configuracion", "usuarios", "grupos", "carreras", "ma_principal", "ventas", "bitacora",
                          "ventas_general", "venta_cupo_td", "venta_cupo_tf", "venta_cupo_pt", "tipo_puestos",
                          "monedas", "juegos", "velmora_version", "velmora_cuenta", "cupo_venta", "incidencia_terminal"})
      l << PermisoTabla{QString::fromLatin1(t), QStringLiteral("SELECT"), {}};
    // A sale: the ticket's row, then its code and keys; the quota's turn (an insert that
    // counts on the row already there).
    l << PermisoTabla{QStringLiteral("ma_principal"), QStringLiteral("INSERT"), {}};
    l << PermisoTabla{QStringLiteral("ma_principal"), QStringLiteral("UPDATE"),
                      Columnas({"nu_boleto", "llave1", "llave2", "llave3", "estatus", "fecha_cobro"})};
    l << PermisoTabla{QStringLiteral("cupo_venta"), QStringLiteral("INSERT"), {}};
    // The server asks an INSERT ... ON DUPLICATE KEY UPDATE for UPDATE on every column it
    // inserts, the key's too; the office's count stays out of reach.
    l << PermisoTabla{QStringLiteral("cupo_venta"), QStringLiteral("UPDATE"),
                      Columnas({"fecha", "id_carrera", "grupo", "id_juego", "id_moneda", "boletos"})};
    // A payment: the ticket's state and payment day, the sale day's totals of an archived one,
    // and what the office must put right by hand.
    l << PermisoTabla{QStringLiteral("ventas"), QStringLiteral("UPDATE"), Columnas({"estatus", "fecha_cobro"})};
    l << PermisoTabla{QStringLiteral("ventas_general"), QStringLiteral("UPDATE"),
                      Columnas({"premios", "saldo", "monto_porpagar"})};
    l << PermisoTabla{QStringLiteral("incidencia_terminal"), QStringLiteral("INSERT"), {}};
    // The login binds the user to this PC and the exit frees it.
    l << PermisoTabla{QStringLiteral("usuarios"), QStringLiteral("UPDATE"),
                      Columnas({"fecha_ingreso", "hora_ingreso", "mac", "ip_pc", "version"})};
    return l;
  }();
  return permisos;
}

QString SqlTablaCuentas() {
  return QStringLiteral(
      "CREATE TABLE IF NOT EXISTS `velmora_cuenta` (\n"
      "  `usuario` VARCHAR(80) NOT NULL,\n"
      "  `host` VARCHAR(255) NOT NULL,\n"
      "  `concedida` DATETIME NOT NULL,\n"
      "  PRIMARY KEY (`usuario`, `host`)\n"
      ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
}

QString NombreDisparadorBoletos(const QString& tabla) { return QStringLiteral("velmora_%1_guarda").arg(tabla); }

QString SqlDisparadorBoletos(const QString& tabla) {
  // Inside a trigger CURRENT_USER() is the trigger's definer; USER() is the session's own
  // login. Its host part is the client's, as the server resolved it (127.0.0.1 may read as
  // localhost), so the name alone says whether the session is a listed account's.
  // Payable: 1 winner, 5 tie (places), 4 withdrawn; paid: 2 prize, 3 refund.
  return QStringLiteral(
             "CREATE TRIGGER `%1` BEFORE UPDATE ON `%2` FOR EACH ROW\n"
             "BEGIN\n"
             "  IF EXISTS (SELECT 1 FROM `velmora_cuenta` AS c\n"
             "             WHERE c.usuario = SUBSTRING_INDEX(USER(), '@', 1)) THEN\n"
             "    IF OLD.estatus IN (2, 3) THEN\n"
             "      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Velmora: un boleto pagado no se cambia';\n"
             "    END IF;\n"
             "    IF OLD.nu_boleto <> '' AND NOT (NEW.nu_boleto <=> OLD.nu_boleto AND NEW.llave1 <=> OLD.llave1\n"
             "        AND NEW.llave2 <=> OLD.llave2 AND NEW.llave3 <=> OLD.llave3) THEN\n"
             "      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Velmora: el codigo y las llaves de un boleto no se cambian';\n"
             "    END IF;\n"
             "    IF NOT (NEW.estatus <=> OLD.estatus) AND NOT ((OLD.estatus IN (1, 5) AND NEW.estatus = 2)\n"
             "        OR (OLD.estatus = 4 AND NEW.estatus = 3)) THEN\n"
             "      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Velmora: un boleto solo pasa de pagable a pagado';\n"
             "    END IF;\n"
             "    IF NOT (NEW.fecha_cobro <=> OLD.fecha_cobro) AND NEW.estatus <=> OLD.estatus THEN\n"
             "      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Velmora: el dia de pago solo se escribe al pagar';\n"
             "    END IF;\n"
             "  END IF;\n"
             "END")
      .arg(NombreDisparadorBoletos(tabla), tabla);
}

void ConcederTerminal(const QSqlDatabase& db, const QString& usuario, const QString& host,
                      const std::function<QString()>& claveNueva, const std::function<void(const QString&)>& avance) {
  if (!kNombreCuenta.match(usuario).hasMatch())
    throw ErrorBD(QStringLiteral("nombre de cuenta no válido: %1 (letras, cifras, punto, guion y guion bajo)").arg(usuario));
  if (!kPatronHost.match(host).hasMatch())
    throw ErrorBD(QStringLiteral("patrón de equipo no válido: %1").arg(host));
  const QString base = ValorUnico(db, QStringLiteral("SELECT DATABASE()")).toString();
  if (base.isEmpty()) throw ErrorBD(QStringLiteral("la conexión no tiene una base de datos elegida"));
  const QStringList faltas = FaltasEsquema(db);
  if (!faltas.isEmpty())
    throw ErrorBD(QStringLiteral("la base de datos central no está al día (%1); ejecute primero \"velmora db upgrade\"; "
                                 "no se concedió nada")
                      .arg(faltas.first()));
  // The triggers hold every session of a listed name: never the account that grants.
  const QString propia = ValorUnico(db, QStringLiteral("SELECT SUBSTRING_INDEX(CURRENT_USER(), '@', 1)")).toString();
  if (propia == usuario)
    throw ErrorBD(QStringLiteral("la cuenta %1 es la que está concediendo: el terminal necesita una cuenta propia; "
                                 "no se concedió nada")
                      .arg(usuario));

  const QString cuenta = Cuenta(usuario, host);
  const bool existe =
      ValorUnico(db, QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = ? AND Host = ?"), {usuario, host})
          .toInt() > 0;
  if (!existe) {
    const QString clave = claveNueva ? claveNueva() : QString();
    if (clave.isEmpty()) throw ErrorBD(QStringLiteral("la cuenta %1 no existe y no se dio su clave").arg(cuenta));
    Directa(db, QStringLiteral("CREATE USER %1 IDENTIFIED BY PASSWORD '%2'").arg(cuenta, HuellaClave(clave)));
    if (avance) avance(QStringLiteral("  creada la cuenta %1").arg(cuenta));
  }
  // What an earlier grant gave on this database goes first: the account ends with exactly
  // the list, also after the terminal needs less.
  const QString baseSql = u'`' + QString(base).replace(u'`', QStringLiteral("``")) + u'`';
  QStringList concedidas;
  {
    Consulta c(db, QStringLiteral("SELECT Table_name AS t FROM mysql.tables_priv WHERE User = ? AND Host = ? AND Db = ?"));
    c.Con({usuario, host, base}).Ejecutar();
    while (c.Siguiente()) concedidas << c.Texto(QStringLiteral("t"));
  }
  for (const QString& t : concedidas)
    Directa(db, QStringLiteral("REVOKE ALL PRIVILEGES ON %1.`%2` FROM %3").arg(baseSql, t, cuenta));
  for (const PermisoTabla& p : PermisosTerminal()) {
    QString privilegio = p.privilegio;
    if (!p.columnas.isEmpty()) {
      QStringList cols;
      for (const QString& c : p.columnas) cols << u'`' + c + u'`';
      privilegio += QStringLiteral(" (%1)").arg(cols.join(QStringLiteral(", ")));
    }
    Directa(db, QStringLiteral("GRANT %1 ON %2.`%3` TO %4").arg(privilegio, baseSql, p.tabla, cuenta));
    if (avance) avance(QStringLiteral("  %1 en %2").arg(privilegio, p.tabla));
  }
  EjecutarSql(db,
              QStringLiteral("INSERT INTO `%1` (usuario, host, concedida) VALUES (?, ?, NOW()) "
                             "ON DUPLICATE KEY UPDATE concedida = NOW()")
                  .arg(kTablaCuentas),
              {usuario, host});
  // Privileges of the whole database or the server are beyond what this command gives.
  QSqlQuery g(db);
  if (!g.exec(QStringLiteral("SHOW GRANTS FOR %1").arg(cuenta))) return;
  while (g.next()) {
    const QString linea = g.value(0).toString();
    if (linea.startsWith(QStringLiteral("GRANT USAGE ON *.*"))) continue;
    if (linea.contains(QStringLiteral(" ON *.* ")) || linea.contains(QStringLiteral(" ON %1.* ").arg(baseSql)))
      if (avance) avance(QStringLiteral("  AVISO: la cuenta tiene además, y conserva: %1").arg(linea.section(QStringLiteral(" IDENTIFIED"), 0, 0)));
  }
}

}  // namespace velmora
