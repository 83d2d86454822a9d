#include "core/Sql.h"

#include "core/Tls.h"

#include <QSqlDriver>
#include <QThread>
#include <algorithm>
#include <QSqlError>
#include <atomic>
#include <map>
#include <memory>
#include <vector>
#include <QSqlRecord>
#include <QStringList>

#include "core/Diario.h"

namespace velmora {
namespace {

QString DescribirValores(const QVariantList& valores) {
  QStringList partes;
  for (const QVariant& v : valores) partes << (v.isNull() ? QStringLiteral("NULL") : v.toString());
  return partes.join(QStringLiteral(", "));
}

ErrorBD ErrorDe(const QSqlError& e, const QString& sql, const QVariantList& valores) {
  QString texto = e.databaseText().isEmpty() ? e.text() : e.databaseText();
  if (texto.trimmed().isEmpty()) texto = QStringLiteral("error de base de datos");
  texto += QStringLiteral(" [") + sql.simplified() + QStringLiteral("]");
  if (!valores.isEmpty()) texto += QStringLiteral(" (") + DescribirValores(valores) + u')';
  return ErrorBD(texto, e.nativeErrorCode().toInt());
}

}  // namespace

namespace {

// Prepared statements of this thread, per connection name and text. A connection that is
// opened again gets a new generation, so a statement of a closed connection is never reused.
// Each one holds a statement on the server, which allows max_prepared_stmt_count (16382 by
// default) in all: a connection keeps only the kPreparadasPorConexion it used last.
struct Preparada {
  QSqlQuery q;
  QString generacion;
  bool enUso = false;
  quint64 uso = 0;  // when it was last borrowed, in this thread's count of borrowings
};
using Clave = std::pair<QString, QString>;
thread_local std::map<Clave, std::unique_ptr<Preparada>> tCache;
thread_local quint64 tUsos = 0;
std::atomic<quint64> gGeneracion{0};
std::atomic<int> gMaximoPorConexion{0};

QString Generacion(const QSqlDatabase& db) {
  return db.driver() ? db.driver()->property("velmora_generacion").toString() : QString();
}

// Makes room for one more statement of a connection: closes its least recently used idle
// statements until fewer than `limite` remain. Returns how many it keeps.
int HacerLugar(const QString& conexion, int limite) {
  std::vector<std::map<Clave, std::unique_ptr<Preparada>>::iterator> propias;
  for (auto it = tCache.lower_bound({conexion, QString()}); it != tCache.end() && it->first.first == conexion; ++it)
    if (it->second) propias.push_back(it);
  std::sort(propias.begin(), propias.end(), [](const auto& a, const auto& b) { return a->second->uso < b->second->uso; });
  int quedan = static_cast<int>(propias.size());
  for (auto& it : propias) {
    if (quedan < limite) break;
    if (it->second->enUso) continue;
    tCache.erase(it);  // the QSqlQuery closes its statement on the server
    --quedan;
  }
  return quedan;
}

}  // namespace

int PreparadasPorConexionMaximo() { return gMaximoPorConexion.load(); }

int PreparadasDe(const QString& conexion) {
  int n = 0;
  for (auto it = tCache.lower_bound({conexion, QString()}); it != tCache.end() && it->first.first == conexion; ++it)
    if (it->second) ++n;
  return n;
}

void OlvidarSentencias(const QString& conexion) {
  for (auto it = tCache.begin(); it != tCache.end();) {
    if (it->first.first == conexion && (!it->second || !it->second->enUso))
      it = tCache.erase(it);
    else
      ++it;
  }
}

void CerrarConexion(const QString& nombre) {
  OlvidarSentencias(nombre);
  if (QSqlDatabase::contains(nombre)) QSqlDatabase::database(nombre, false).close();
  QSqlDatabase::removeDatabase(nombre);
}

Consulta::Consulta(const QSqlDatabase& db, const QString& sql) : sql_(sql) {
  if (!db.isOpen()) throw ErrorBD(QStringLiteral("no hay conexión con la base de datos [") + sql.simplified() + u']');
  const QString generacion = Generacion(db);
  if (!generacion.isEmpty()) {
    const Clave clave{db.connectionName(), sql};
    auto encontrada = tCache.find(clave);
    if (encontrada != tCache.end() && encontrada->second && !encontrada->second->enUso &&
        encontrada->second->generacion == generacion) {
      Preparada& slot = *encontrada->second;
      slot.enUso = true;
      slot.uso = ++tUsos;
      enUso_ = &slot.enUso;
      q_ = &slot.q;
      return;
    }
    if (encontrada == tCache.end() || !encontrada->second || !encontrada->second->enUso) {
      if (encontrada != tCache.end()) tCache.erase(encontrada);
      const int quedan = HacerLugar(clave.first, kPreparadasPorConexion);
      auto nueva = std::make_unique<Preparada>();
      nueva->q = QSqlQuery(db);
      nueva->q.setForwardOnly(true);
      if (!nueva->q.prepare(sql)) {
        ErrorBD e = ErrorDe(nueva->q.lastError(), sql, {});
        if (e.Codigo() != kDemasiadasPreparadas) throw e;
        // The server is full of statements: give back this thread's idle ones and try once
        // more; still full, the caller's transaction is retried later (EsReintentable).
        for (auto it = tCache.begin(); it != tCache.end();)
          it = it->second && it->second->enUso ? std::next(it) : tCache.erase(it);
        if (!nueva->q.prepare(sql)) throw ErrorDe(nueva->q.lastError(), sql, {});
      }
      nueva->generacion = generacion;
      nueva->enUso = true;
      nueva->uso = ++tUsos;
      enUso_ = &nueva->enUso;
      q_ = &nueva->q;
      tCache[clave] = std::move(nueva);
      int maximo = gMaximoPorConexion.load();
      while (quedan + 1 > maximo && !gMaximoPorConexion.compare_exchange_weak(maximo, quedan + 1)) {
      }
      return;
    }
  }
  // A connection opened elsewhere, or the same statement still open further up the stack.
  propia_.emplace(db);
  propia_->setForwardOnly(true);
  if (!propia_->prepare(sql)) throw ErrorDe(propia_->lastError(), sql, {});
  q_ = &*propia_;
}

Consulta::~Consulta() {
  // The result set goes back to the server now; the prepared statement stays for next time.
  q_->finish();
  if (enUso_) *enUso_ = false;
}

const QSqlRecord& Consulta::Registro() const {
  if (!conRegistro_) {
    registro_ = q_->record();
    conRegistro_ = true;
  }
  return registro_;
}

int Consulta::Indice(const QString& columna) const {
  const int i = Registro().indexOf(columna);
  if (i < 0) throw ErrorBD(QStringLiteral("columna desconocida: ") + columna + QStringLiteral(" [") + sql_.simplified() + u']');
  return i;
}

Consulta& Consulta::Con(const QVariant& valor) {
  // An empty text is a value, not SQL NULL, whatever QString made it.
  if (valor.metaType().id() == QMetaType::QString && valor.toString().isNull()) {
    q_->addBindValue(QStringLiteral(""));
    valores_ << valor;
    return *this;
  }
  q_->addBindValue(valor);
  valores_ << valor;
  return *this;
}

Consulta& Consulta::Con(const QVariantList& valores) {
  for (const QVariant& v : valores) Con(v);
  return *this;
}

Consulta& Consulta::Ejecutar() {
  conRegistro_ = false;
  if (!q_->exec()) throw ErrorDe(q_->lastError(), sql_, valores_);
  return *this;
}

QVariant Consulta::Valor(const QString& columna) const { return q_->value(Indice(columna)); }

bool Consulta::Tiene(const QString& columna) const { return Registro().indexOf(columna) >= 0; }

QString Consulta::Texto(const QString& columna) const {
  const QVariant v = Valor(columna);
  // DATE and TIME columns read back in the forms the SQL text of the terminal uses.
  if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
  if (v.metaType().id() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
  return v.toString();
}

int Consulta::Entero(const QString& columna) const {
  const QVariant v = Valor(columna);
  bool ok = false;
  const double d = v.toString().toDouble(&ok);
  return ok ? static_cast<int>(d) : v.toInt();
}

double Consulta::Real(const QString& columna) const {
  const QVariant v = Valor(columna);
  bool ok = false;
  const double d = v.toString().toDouble(&ok);
  return ok ? d : v.toDouble();
}

int EjecutarSql(const QSqlDatabase& db, const QString& sql, const QVariantList& valores) {
  Consulta c(db, sql);
  c.Con(valores).Ejecutar();
  return c.Afectadas();
}

QVariant ValorUnico(const QSqlDatabase& db, const QString& sql, const QVariantList& valores) {
  Consulta c(db, sql);
  c.Con(valores).Ejecutar();
  if (!c.Siguiente()) return {};
  return c.Query().value(0);
}

Transaccion::Transaccion(QSqlDatabase db) : db_(std::move(db)) {
  if (!db_.transaction()) throw ErrorDe(db_.lastError(), QStringLiteral("BEGIN"), {});
  abierta_ = true;
}

Transaccion::~Transaccion() {
  if (abierta_) db_.rollback();
}

void Transaccion::Confirmar() {
  if (!abierta_) return;
  abierta_ = false;
  if (!db_.commit()) {
    const QSqlError e = db_.lastError();
    db_.rollback();
    throw ErrorDe(e, QStringLiteral("COMMIT"), {});
  }
}

void ConReintento(const std::function<void()>& transaccion, int intentos) {
  for (int i = 1;; ++i) {
    try {
      transaccion();
      return;
    } catch (const ErrorBD& e) {
      if (i >= intentos || !EsReintentable(e)) throw;
      qCInfo(lcDiario).noquote()
          << QStringLiteral("transacción repetida (intento %1 de %2): %3").arg(i + 1).arg(intentos).arg(e.Texto());
      QThread::msleep(static_cast<unsigned long>(1) << std::min(i, 5));
    }
  }
}

bool AbrirConexion(const QString& nombre, const QString& host, int port, const QString& database,
                   const QString& user, const QString& password, QString* error, const AjustesTls* tls) {
  OlvidarSentencias(nombre);
  QString opcionesTls;
  if (tls) {
    QString motivo;
    opcionesTls = OpcionesTls(*tls, &motivo);
    if (motivo.isEmpty()) motivo = ProbarTls(host, port, *tls);
    if (!motivo.isEmpty()) {
      if (error) *error = QStringLiteral("conexión cifrada rechazada: %1").arg(motivo);
      if (QSqlDatabase::contains(nombre)) QSqlDatabase::database(nombre, false).close();
      return false;
    }
  }
  QSqlDatabase db = QSqlDatabase::contains(nombre) ? QSqlDatabase::database(nombre, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
  if (db.isOpen()) db.close();
  db.setHostName(host);
  db.setPort(port);
  db.setDatabaseName(database);
  db.setUserName(user);
  db.setPassword(password);
  // A dead server must not freeze the counter for long; CLIENT_FOUND_ROWS makes an UPDATE
  // report the rows it matched, so a guarded state change reads as done or not done.
  db.setConnectOptions(QStringLiteral(
      "MYSQL_OPT_CONNECT_TIMEOUT=3;MYSQL_OPT_READ_TIMEOUT=20;MYSQL_OPT_WRITE_TIMEOUT=20;CLIENT_FOUND_ROWS") +
                       (opcionesTls.isEmpty() ? QString() : u';' + opcionesTls));
  if (!db.open()) {
    if (error) *error = db.lastError().text();
    return false;
  }
  if (tls) {
    // Never clear text where TLS was asked for, whatever the client library decided.
    QSqlQuery cifrado(db);
    if (!cifrado.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")) || !cifrado.next() ||
        cifrado.value(1).toString().isEmpty()) {
      db.close();
      if (error) *error = QStringLiteral("conexión cifrada rechazada: la sesión con el servidor quedó sin cifrar");
      return false;
    }
  }
  db.driver()->setProperty("velmora_generacion", QString::number(++gGeneracion));
  QSqlQuery q(db);
  // Each sale re-reads what it locked; committed reads keep the lock set to the horse row.
  q.exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
  q.exec(QStringLiteral("SET NAMES utf8mb4"));
  // A cluster node: the reads that must see a window's own last write ask for it (LecturaCausal).
  const bool cluster = q.exec(QStringLiteral("SELECT @@wsrep_on")) && q.next() && q.value(0).toInt() == 1;
  db.driver()->setProperty("velmora_cluster", cluster);
  return true;
}

LecturaCausal::LecturaCausal(const QSqlDatabase& db) : db_(db) {
  activa_ = db_.driver() && db_.driver()->property("velmora_cluster").toBool();
  if (activa_) QSqlQuery(db_).exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
}

LecturaCausal::~LecturaCausal() {
  if (activa_) QSqlQuery(db_).exec(QStringLiteral("SET SESSION wsrep_sync_wait = 0"));
}

void EjecutarScript(const QSqlDatabase& db, const QString& script) {
  QString actual;
  const QStringList lineas = script.split(u'\n');
  for (const QString& linea : lineas) {
    const QString t = linea.trimmed();
    if (t.startsWith(QStringLiteral("--")) && actual.trimmed().isEmpty()) continue;
    actual += linea + u'\n';
    if (t.endsWith(u';')) {
      QSqlQuery q(db);
      if (!q.exec(actual)) throw ErrorDe(q.lastError(), actual.left(200), {});
      actual.clear();
    }
  }
  if (!actual.trimmed().isEmpty()) {
    QSqlQuery q(db);
    if (!q.exec(actual)) throw ErrorDe(q.lastError(), actual.left(200), {});
  }
}

}  // namespace velmora
