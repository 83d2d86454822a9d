#include "core/Esquema.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>

#include "core/Codes.h"
#include "core/Permisos.h"
#include "core/Sql.h"

namespace velmora {
namespace {

using Tipo = PiezaEsquema::Tipo;

PiezaEsquema Tabla(const QString& nombre, const QString& sql) { return {Tipo::Tabla, nombre, nombre, {}, sql}; }
PiezaEsquema Columna(const QString& tabla, const QString& nombre, const QString& definicion) {
  return {Tipo::Columna, tabla, nombre, {}, definicion};
}
PiezaEsquema Disparador(const QString& tabla) {
  return {Tipo::Disparador, tabla, NombreDisparadorBoletos(tabla), {}, SqlDisparadorBoletos(tabla)};
}
PiezaEsquema Indice(const QString& tabla, const QString& nombre, const QStringList& columnas) {
  return {Tipo::Indice, tabla, nombre, columnas, QStringLiteral("ADD")};
}

// The administration system's tables, and the columns of its tables that the terminal reads
// beyond the ones every house has: checked, never made. A database without one of these
// tables is not a central database, and the upgrade leaves it alone.
const QList<PiezaEsquema>& Requisitos() {
  static const QList<PiezaEsquema> r = [] {
    QList<PiezaEsquema> l;
    for (const char* t : {"configuracion", "usuarios", "grupos", "carreras", "ma_principal", "ventas", "bitacora",
                          "ventas_general", "venta_cupo_td", "venta_cupo_tf", "venta_cupo_pt", "tipo_puestos",
                          "monedas", "juegos"})
      l << Tabla(QString::fromLatin1(t), QString());
    // The sale guards its insert with the settings row it read: the first by `id`.
    l << Columna(QStringLiteral("configuracion"), QStringLiteral("id"), QString());
    l << Columna(QStringLiteral("monedas"), QStringLiteral("id_moneda"), QString());
    return l;
  }();
  return r;
}

// Append new steps at the end, with the next version number; never change a step that
// has shipped (a house that applied it keeps what it made).
const QList<PasoEsquema> kPasos = {
    {1,
     QStringLiteral("turnos de cupo de la venta y de la oficina, incidencias para la oficina, "
                    "juego y moneda de los totales del día y de la bitácora, índices de las consultas del terminal"),
     {
         // One row per quota (a horse's tickets of one group, game and currency on a day) that
         // every sale of that quota writes inside its transaction. Sales of one quota queue on
         // it; on a cluster two sales of one quota on two nodes conflict at certification.
         // `boletos` counts the tickets written through it; nothing reads it to decide.
         // The office writes these rows too (`oficina` counts its transactions through a row):
         // a transaction that closes or results a race, withdraws a horse, moves a value or
         // turns the day first writes the rows of every quota of the horses it changes, so
         // that on a cluster it conflicts at certification with any sale of them on another node.
         Tabla(QStringLiteral("cupo_venta"),
               QStringLiteral("CREATE TABLE IF NOT EXISTS `cupo_venta` (\n"
                              "  `fecha` DATE NOT NULL,\n"
                              "  `id_carrera` INT UNSIGNED NOT NULL,\n"
                              "  `grupo` VARCHAR(45) NOT NULL,\n"
                              "  `id_juego` TINYINT NOT NULL,\n"
                              "  `id_moneda` TINYINT NOT NULL,\n"
                              "  `boletos` INT UNSIGNED NOT NULL DEFAULT 0,\n"
                              "  `oficina` INT UNSIGNED NOT NULL DEFAULT 0,\n"
                              "  PRIMARY KEY (`fecha`, `id_carrera`, `grupo`, `id_juego`, `id_moneda`)\n"
                              ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4")),
         // What a window did that the office must put right by hand, written in the same
         // transaction as the deed. Today one kind: 'PAGO_SIN_TOTALES', an archived ticket paid
         // while its sale day, group, game and currency had no ventas_general row, so that
         // day's pending total still counts it; the office enters `monto` on that row and sets
         // `atendida`.
         Tabla(QStringLiteral("incidencia_terminal"),
               QStringLiteral("CREATE TABLE IF NOT EXISTS `incidencia_terminal` (\n"
                              "  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,\n"
                              "  `registrada` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,\n"
                              "  `fecha` DATE NOT NULL,\n"
                              "  `taquilla` VARCHAR(45) NOT NULL DEFAULT '',\n"
                              "  `grupo` VARCHAR(45) NOT NULL DEFAULT '',\n"
                              "  `tipo` VARCHAR(30) NOT NULL,\n"
                              "  `nu_boleto` VARCHAR(25) NOT NULL DEFAULT '',\n"
                              "  `fecha_boleto` DATE NULL,\n"
                              "  `id_juego` TINYINT NOT NULL DEFAULT 0,\n"
                              "  `id_moneda` TINYINT NOT NULL DEFAULT 1,\n"
                              "  `monto` DECIMAL(14,2) NOT NULL DEFAULT 0,\n"
                              "  `atendida` TINYINT NOT NULL DEFAULT 0,\n"
                              "  PRIMARY KEY (`id`),\n"
                              "  KEY `ix_incidencia_pendiente` (`atendida`, `fecha`)\n"
                              ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4")),
         // A paid archived ticket moves its amount on the totals row of its own game and
         // currency; rows made without them count as the first game and currency.
         Columna(QStringLiteral("ventas_general"), QStringLiteral("id_juego"),
                 QStringLiteral("TINYINT NOT NULL DEFAULT 1 AFTER `grupo`")),
         Columna(QStringLiteral("ventas_general"), QStringLiteral("id_moneda"),
                 QStringLiteral("TINYINT NOT NULL DEFAULT 1 AFTER `id_juego`")),
         // The day summary counts the voids of one game and currency.
         Columna(QStringLiteral("bitacora"), QStringLiteral("id_juego"), QStringLiteral("TINYINT NOT NULL DEFAULT 1")),
         Columna(QStringLiteral("bitacora"), QStringLiteral("id_moneda"), QStringLiteral("TINYINT NOT NULL DEFAULT 1")),
         Indice(QStringLiteral("carreras"), QStringLiteral("ix_carreras_carrera"),
                {QStringLiteral("fecha"), QStringLiteral("carrera"), QStringLiteral("id_carrera")}),
         Indice(QStringLiteral("ma_principal"), QStringLiteral("ix_ma_boleto"), {QStringLiteral("nu_boleto")}),
         Indice(QStringLiteral("ma_principal"), QStringLiteral("ix_ma_taquilla"),
                {QStringLiteral("taquilla"), QStringLiteral("fecha")}),
         // Covers the sale's quota sum: the sum is read from the index alone.
         Indice(QStringLiteral("ma_principal"), QStringLiteral("ix_ma_venta"),
                {QStringLiteral("fecha"), QStringLiteral("carrera"), QStringLiteral("caballo"), QStringLiteral("grupo"),
                 QStringLiteral("id_juego"), QStringLiteral("id_moneda"), QStringLiteral("tablas"),
                 QStringLiteral("monto")}),
         // Covers the day summary and the cash balance of a group.
         Indice(QStringLiteral("ma_principal"), QStringLiteral("ix_ma_cuadre"),
                {QStringLiteral("fecha"), QStringLiteral("grupo"), QStringLiteral("id_juego"), QStringLiteral("id_moneda"),
                 QStringLiteral("taquilla"), QStringLiteral("carrera"), QStringLiteral("monto")}),
         Indice(QStringLiteral("ventas"), QStringLiteral("ix_ventas_boleto"), {QStringLiteral("nu_boleto")}),
         Indice(QStringLiteral("ventas"), QStringLiteral("ix_ventas_taquilla"),
                {QStringLiteral("taquilla"), QStringLiteral("fecha")}),
         Indice(QStringLiteral("ventas"), QStringLiteral("ix_ventas_venta"),
                {QStringLiteral("fecha"), QStringLiteral("carrera"), QStringLiteral("caballo"), QStringLiteral("grupo"),
                 QStringLiteral("id_juego"), QStringLiteral("id_moneda")}),
         Indice(QStringLiteral("bitacora"), QStringLiteral("ix_bitacora_grupo"),
                {QStringLiteral("fecha"), QStringLiteral("grupo")}),
         Indice(QStringLiteral("bitacora"), QStringLiteral("ix_bitacora_taquilla"),
                {QStringLiteral("taquilla"), QStringLiteral("fecha")}),
         Indice(QStringLiteral("ventas_general"), QStringLiteral("ix_ventas_general"),
                {QStringLiteral("fecha"), QStringLiteral("grupo"), QStringLiteral("id_juego"),
                 QStringLiteral("id_moneda")}),
         Indice(QStringLiteral("venta_cupo_td"), QStringLiteral("ix_venta_cupo_td_ch"),
                {QStringLiteral("ch"), QStringLiteral("id_moneda")}),
         Indice(QStringLiteral("venta_cupo_tf"), QStringLiteral("ix_venta_cupo_tf_ch"),
                {QStringLiteral("ch"), QStringLiteral("id_moneda")}),
         Indice(QStringLiteral("venta_cupo_pt"), QStringLiteral("ix_venta_cupo_pt_ch"),
                {QStringLiteral("ch"), QStringLiteral("id_moneda")}),
     }},
    {2,
     QStringLiteral("cuentas de los terminales y disparadores que les impiden cambiar un boleto como el terminal nunca "
                    "lo hace"),
     {
         // The accounts made by "velmora db grant": a session of one of them is a ticket
         // window, and the triggers hold it to what a window does.
         Tabla(kTablaCuentas, SqlTablaCuentas()),
         Disparador(QStringLiteral("ma_principal")),
         Disparador(QStringLiteral("ventas")),
     }},
};

const QString kCrearTablaVersion = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS `velmora_version` (\n"
    "  `version` INT NOT NULL,\n"
    "  `descripcion` VARCHAR(255) NOT NULL DEFAULT '',\n"
    "  `aplicada` DATETIME NOT NULL,\n"
    "  `programa` VARCHAR(20) NOT NULL DEFAULT '',\n"
    "  PRIMARY KEY (`version`)\n"
    ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");

// What a database has, read once from information_schema.
struct Estado {
  QString esquema;                                  // the database's name
  QSet<QString> tablas;                             // exact names
  QSet<QString> columnas;                           // "tabla.columna", column in lower case
  QMap<QString, QList<QStringList>> indices;        // tabla -> the column lists of its indexes
  QSet<QString> nombresIndice;                      // "tabla.indice", index in lower case
  QSet<QString> disparadores, rutinas;              // lower case
  QSet<int> versiones;

  bool Tiene(const PiezaEsquema& p) const {
    switch (p.tipo) {
      case Tipo::Tabla:
        return tablas.contains(p.nombre);
      case Tipo::Columna:
        return columnas.contains(p.tabla + u'.' + p.nombre.toLower());
      case Tipo::Indice:
        for (const QStringList& cols : indices.value(p.tabla)) {
          if (cols.size() < p.columnas.size()) continue;
          bool lidera = true;
          for (int i = 0; i < p.columnas.size() && lidera; ++i) lidera = cols[i] == p.columnas[i].toLower();
          if (lidera) return true;
        }
        return false;
      case Tipo::Disparador:
        return disparadores.contains(p.nombre.toLower());
      case Tipo::Rutina:
        return rutinas.contains(p.nombre.toLower());
      case Tipo::Sentencia:
        return true;
    }
    return true;
  }
};

Estado LeerEstado(const QSqlDatabase& db) {
  Estado e;
  // The schema is bound as a value: a prepared statement keeps the DATABASE() of its preparation.
  QSqlQuery base(db);
  if (!base.exec(QStringLiteral("SELECT DATABASE()")) || !base.next())
    throw ErrorBD(base.lastError().text(), base.lastError().nativeErrorCode().toInt());
  const QString esquema = base.value(0).toString();
  if (esquema.isEmpty()) throw ErrorBD(QStringLiteral("la conexión no tiene una base de datos elegida"));
  e.esquema = esquema;
  {
    Consulta c(db, QStringLiteral("SELECT TABLE_NAME AS t FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"));
    c.Con(esquema).Ejecutar();
    while (c.Siguiente()) e.tablas << c.Texto(QStringLiteral("t"));
  }
  {
    Consulta c(db, QStringLiteral("SELECT TABLE_NAME AS t, COLUMN_NAME AS c FROM information_schema.COLUMNS "
                                  "WHERE TABLE_SCHEMA = ?"));
    c.Con(esquema).Ejecutar();
    while (c.Siguiente()) e.columnas << c.Texto(QStringLiteral("t")) + u'.' + c.Texto(QStringLiteral("c")).toLower();
  }
  {
    Consulta c(db, QStringLiteral("SELECT TABLE_NAME AS t, INDEX_NAME AS i, COLUMN_NAME AS c "
                                  "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = ? "
                                  "ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"));
    c.Con(esquema).Ejecutar();
    QString tabla, indice;
    while (c.Siguiente()) {
      const QString t = c.Texto(QStringLiteral("t")), i = c.Texto(QStringLiteral("i")).toLower();
      if (t != tabla || i != indice) {
        e.indices[t].append(QStringList());
        e.nombresIndice << t + u'.' + i;
        tabla = t;
        indice = i;
      }
      e.indices[t].last() << c.Texto(QStringLiteral("c")).toLower();
    }
  }
  // The trigger and routine catalogues are read only when a step has such a piece: each read
  // makes the server build a temporary table, at every login.
  bool conDisparadores = false, conRutinas = false;
  for (const PasoEsquema& paso : kPasos)
    for (const PiezaEsquema& p : paso.piezas) {
      conDisparadores |= p.tipo == Tipo::Disparador;
      conRutinas |= p.tipo == Tipo::Rutina;
    }
  if (conDisparadores) {
    Consulta c(db, QStringLiteral("SELECT TRIGGER_NAME AS n FROM information_schema.TRIGGERS "
                                  "WHERE TRIGGER_SCHEMA = ?"));
    c.Con(esquema).Ejecutar();
    while (c.Siguiente()) e.disparadores << c.Texto(QStringLiteral("n")).toLower();
  }
  if (conRutinas) {
    Consulta c(db, QStringLiteral("SELECT ROUTINE_NAME AS n FROM information_schema.ROUTINES "
                                  "WHERE ROUTINE_SCHEMA = ?"));
    c.Con(esquema).Ejecutar();
    while (c.Siguiente()) e.rutinas << c.Texto(QStringLiteral("n")).toLower();
  }
  if (e.tablas.contains(kTablaVersion)) {
    Consulta c(db, QStringLiteral("SELECT version FROM `%1`.velmora_version").arg(esquema));
    c.Ejecutar();
    while (c.Siguiente()) e.versiones << c.Entero(QStringLiteral("version"));
  }
  return e;
}

QString Describir(const PiezaEsquema& p) {
  switch (p.tipo) {
    case Tipo::Tabla:
      return QStringLiteral("la tabla %1").arg(p.nombre);
    case Tipo::Columna:
      return QStringLiteral("la columna %1.%2").arg(p.tabla, p.nombre);
    case Tipo::Indice:
      return QStringLiteral("el índice %1 de %2 (%3)").arg(p.nombre, p.tabla, p.columnas.join(QStringLiteral(", ")));
    case Tipo::Disparador:
      return QStringLiteral("el disparador %1 de %2").arg(p.nombre, p.tabla);
    case Tipo::Rutina:
      return QStringLiteral("la rutina %1").arg(p.nombre);
    case Tipo::Sentencia:
      return p.nombre;
  }
  return p.nombre;
}

QString Requisito(const PiezaEsquema& p) {
  return QStringLiteral("falta %1 del sistema de administración (velmora db upgrade no la crea)").arg(Describir(p));
}

// Runs one statement as text: DDL and trigger bodies are not prepared statements.
void Directa(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.exec(sql))
    throw ErrorBD(q.lastError().text() + QStringLiteral(" [") + sql.simplified().left(300) + u']',
                  q.lastError().nativeErrorCode().toInt());
}

// The server cannot do that change that way (or does not know the clause): try the next way.
bool NoAdmitido(const ErrorBD& e) {
  return e.Codigo() == 1845 || e.Codigo() == 1846 || e.Codigo() == 1064 || e.Codigo() == 1235;
}

// An ALTER on a table that sales are writing: first the ways that let them go on; a table
// held by a long transaction makes the ALTER give up after a short wait and try again, rather
// than queue every sale behind it.
QString Alterar(const QSqlDatabase& db, const QString& alter, const QStringList& formas,
                const std::function<void(const QString&)>& avance) {
  for (int intento = 1;; ++intento) {
    try {
      for (int i = 0; i < formas.size(); ++i) {
        try {
          Directa(db, alter + formas[i]);
          return formas[i].isEmpty() ? QStringLiteral("con la tabla bloqueada mientras duró")
                                     : QStringLiteral("sin detener las ventas");
        } catch (const ErrorBD& e) {
          if (i + 1 == formas.size() || !NoAdmitido(e)) throw;
        }
      }
    } catch (const ErrorBD& e) {
      if (e.Codigo() != 1205 || intento >= 5) throw;
      if (avance) avance(QStringLiteral("  la tabla está ocupada; se intenta de nuevo"));
      QThread::sleep(2);
    }
  }
}

void Anotar(const std::function<void(const QString&)>& avance, const PiezaEsquema& p, const QString& como = {}) {
  if (avance) avance(QStringLiteral("  creado: %1%2").arg(Describir(p), como.isEmpty() ? QString() : QStringLiteral(", ") + como));
}

// A table, trigger, routine or statement, made by its own statement.
void Crear(const QSqlDatabase& db, const PiezaEsquema& p, Estado& e,
           const std::function<void(const QString&)>& avance) {
  Directa(db, p.sql);
  if (p.tipo == Tipo::Tabla) e.tablas << p.nombre;
  if (p.tipo == Tipo::Disparador) e.disparadores << p.nombre.toLower();
  if (p.tipo == Tipo::Rutina) e.rutinas << p.nombre.toLower();
  if (p.tipo != Tipo::Sentencia) Anotar(avance, p);
}

// The columns and indexes that a step adds to one table, made by one ALTER: a large ticket
// table is rebuilt once, not once per piece.
struct Alteracion {
  QStringList clausulas;
  QList<PiezaEsquema> piezas;
  bool conIndice = false;
};

void Agregar(Alteracion& a, const PiezaEsquema& p, Estado& e) {
  if (p.tipo == Tipo::Columna) {
    a.clausulas << QStringLiteral("ADD COLUMN `%1` %2").arg(p.nombre, p.sql);
  } else {
    // A house may already use the name for an index of its own on other columns.
    QString nombre = p.nombre;
    while (e.nombresIndice.contains(p.tabla + u'.' + nombre.toLower())) nombre += QStringLiteral("_t");
    e.nombresIndice << p.tabla + u'.' + nombre.toLower();
    QStringList cols;
    for (const QString& c : p.columnas) cols << u'`' + c + u'`';
    a.clausulas << QStringLiteral("ADD INDEX `%1` (%2)").arg(nombre, cols.join(u','));
    a.conIndice = true;
  }
  a.piezas << p;
}

void Aplicar(const QSqlDatabase& db, const QString& tabla, const Alteracion& a, Estado& e,
             const std::function<void(const QString&)>& avance) {
  QStringList formas{QStringLiteral(", ALGORITHM=INPLACE, LOCK=NONE"), QString()};
  if (!a.conIndice) formas.prepend(QStringLiteral(", ALGORITHM=INSTANT"));
  const QString como =
      Alterar(db, QStringLiteral("ALTER TABLE `%1` %2").arg(tabla, a.clausulas.join(QStringLiteral(", "))), formas, avance);
  for (const PiezaEsquema& p : a.piezas) {
    if (p.tipo == Tipo::Columna) {
      e.columnas << p.tabla + u'.' + p.nombre.toLower();
    } else {
      QStringList bajas;
      for (const QString& c : p.columnas) bajas << c.toLower();
      e.indices[p.tabla] << bajas;
    }
    Anotar(avance, p, como);
  }
}

}  // namespace

const QList<PasoEsquema>& PasosEsquema() { return kPasos; }

int VersionEsquema() { return kPasos.last().version; }

QStringList FaltasEsquema(const QSqlDatabase& db) {
  const Estado e = LeerEstado(db);
  QStringList faltas;
  for (const PiezaEsquema& p : Requisitos())
    if (!e.Tiene(p)) faltas << Requisito(p);
  if (!e.tablas.contains(kTablaVersion)) faltas << QStringLiteral("falta la tabla %1").arg(kTablaVersion);
  for (const PasoEsquema& paso : kPasos) {
    for (const PiezaEsquema& p : paso.piezas)
      if (!e.Tiene(p)) faltas << QStringLiteral("falta %1").arg(Describir(p));
    if (!e.versiones.contains(paso.version))
      faltas << QStringLiteral("falta la versión %1 del esquema: %2").arg(paso.version).arg(paso.descripcion);
  }
  return faltas;
}

void ActualizarEsquema(const QSqlDatabase& db, const std::function<void(const QString&)>& avance) {
  Estado e = LeerEstado(db);
  QStringList ajenas;
  for (const PiezaEsquema& p : Requisitos())
    if (p.tipo == Tipo::Tabla && !e.Tiene(p)) ajenas << p.nombre;
  if (!ajenas.isEmpty())
    throw ErrorBD(QStringLiteral("la base de datos %1 no es la base central del sistema de administración (no tiene "
                                 "las tablas %2); no se cambió nada")
                      .arg(e.esquema, ajenas.join(QStringLiteral(", "))));

  // A long transaction on a table must not make every sale wait behind the ALTER's lock request.
  const QVariant espera = ValorUnico(db, QStringLiteral("SELECT @@SESSION.lock_wait_timeout"));
  Directa(db, QStringLiteral("SET SESSION lock_wait_timeout = 10"));
  struct Restaurar {
    const QSqlDatabase& db;
    QVariant valor;
    ~Restaurar() {
      try {
        Directa(db, QStringLiteral("SET SESSION lock_wait_timeout = %1").arg(valor.toLongLong()));
      } catch (const ErrorBD&) {
      }
    }
  } restaurar{db, espera};

  bool cambio = false;
  if (!e.tablas.contains(kTablaVersion)) {
    Directa(db, kCrearTablaVersion);
    e.tablas << kTablaVersion;
    if (avance) avance(QStringLiteral("  creado: la tabla %1").arg(kTablaVersion));
    cambio = true;
  }
  for (const PasoEsquema& paso : kPasos) {
    const bool aplicado = e.versiones.contains(paso.version);
    bool anunciado = false;
    // Columns and indexes wait to be made together, table by table, until a piece of another
    // kind (which may rely on them) or the end of the step.
    QList<QPair<QString, Alteracion>> pendientes;
    const auto hacerPendientes = [&] {
      for (const auto& [tabla, a] : pendientes) Aplicar(db, tabla, a, e, avance);
      pendientes.clear();
    };
    for (const PiezaEsquema& p : paso.piezas) {
      if (p.tipo == Tipo::Sentencia ? aplicado : e.Tiene(p)) continue;
      if (!anunciado && avance) avance(QStringLiteral("Versión %1: %2").arg(paso.version).arg(paso.descripcion));
      anunciado = true;
      cambio = true;
      if (p.tipo == Tipo::Columna || p.tipo == Tipo::Indice) {
        auto it = std::find_if(pendientes.begin(), pendientes.end(), [&](const auto& x) { return x.first == p.tabla; });
        if (it == pendientes.end()) it = pendientes.insert(pendientes.end(), {p.tabla, Alteracion{}});
        Agregar(it->second, p, e);
        continue;
      }
      hacerPendientes();
      Crear(db, p, e, avance);
    }
    hacerPendientes();
    if (!aplicado) {
      EjecutarSql(db,
                  QStringLiteral("INSERT IGNORE INTO `%1`.velmora_version (version, descripcion, aplicada, programa) "
                                 "VALUES (?, ?, NOW(), ?)")
                      .arg(e.esquema),
                  {paso.version, paso.descripcion.left(255), kVersionTexto});
      e.versiones << paso.version;
      if (avance) avance(QStringLiteral("  registrada la versión %1").arg(paso.version));
      cambio = true;
    }
  }
  if (!cambio && avance)
    avance(QStringLiteral("El esquema ya estaba al día (versión %1): no se cambió nada.").arg(VersionEsquema()));
}

QString TextoEsquemaIncompleto(const QStringList& faltas) {
  QStringList primeras = faltas.mid(0, 8);
  if (faltas.size() > primeras.size()) primeras << QStringLiteral("y %1 más").arg(faltas.size() - primeras.size());
  return QStringLiteral("La base de datos central no tiene todo lo que este terminal necesita para vender y pagar, "
                        "así que no se puede ingresar. Pida a quien instaló el sistema que ejecute "
                        "\"velmora db upgrade\" (y \"velmora db check\" para confirmarlo).\n\nFalta:\n- %1")
      .arg(primeras.join(QStringLiteral("\n- ")).replace(QStringLiteral("falta "), QString()));
}

}  // namespace velmora
