#pragma once
// The one way the terminal runs SQL: prepared statements with every value bound, errors
// raised as ErrorBD carrying the server's text and the bound values, and a transaction
// guard that rolls back on any early exit.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <stdexcept>

namespace velmora {

class ErrorBD : public std::runtime_error {
 public:
  ErrorBD(const QString& texto, int codigoNativo = 0)
      : std::runtime_error(texto.toStdString()), texto_(texto), codigo_(codigoNativo) {}
  const QString& Texto() const { return texto_; }
  // The server's error number (1213 deadlock, 1205 lock wait timeout ...), 0 when unknown.
  int Codigo() const { return codigo_; }

 private:
  QString texto_;
  int codigo_;
};

class Consulta {
 public:
  // Prepares the statement; values are bound positionally with '?' placeholders.
  // A statement is prepared once per connection and thread and then only executed again,
  // so a busy counter pays one round trip per statement, not three.
  Consulta(const QSqlDatabase& db, const QString& sql);
  ~Consulta();
  Consulta(const Consulta&) = delete;
  Consulta& operator=(const Consulta&) = delete;

  Consulta& Con(const QVariant& valor);
  Consulta& Con(const QVariantList& valores);

  // Runs it; throws ErrorBD on failure. Returns *this for chaining.
  Consulta& Ejecutar();

  bool Siguiente() { return q_->next(); }
  QVariant Valor(const QString& columna) const;
  bool Tiene(const QString& columna) const;
  QString Texto(const QString& columna) const;
  int Entero(const QString& columna) const;
  double Real(const QString& columna) const;
  // Rows changed by an UPDATE/DELETE; for MariaDB the rows matched, see AbrirConexion.
  int Afectadas() const { return q_->numRowsAffected(); }
  QVariant UltimoId() const { return q_->lastInsertId(); }
  QSqlQuery& Query() { return *q_; }

 private:
  const QSqlRecord& Registro() const;
  int Indice(const QString& columna) const;

  QSqlQuery* q_ = nullptr;            // the cached statement, or propia_
  std::optional<QSqlQuery> propia_;
  QString sql_;
  QVariantList valores_;
  mutable QSqlRecord registro_;  // the result's columns, read once per execution
  mutable bool conRegistro_ = false;
  bool* enUso_ = nullptr;        // the cache slot this statement borrowed
};

// Runs a statement that returns no rows.
int EjecutarSql(const QSqlDatabase& db, const QString& sql, const QVariantList& valores = {});

// One value of the first row, or an invalid QVariant when no row came back.
QVariant ValorUnico(const QSqlDatabase& db, const QString& sql, const QVariantList& valores = {});

// Rolls back unless Confirmar() ran; Confirmar() throws when the commit fails.
class Transaccion {
 public:
  explicit Transaccion(QSqlDatabase db);
  ~Transaccion();
  Transaccion(const Transaccion&) = delete;
  Transaccion& operator=(const Transaccion&) = delete;
  void Confirmar();

 private:
  QSqlDatabase db_;
  bool abierta_ = false;
};

// Runs a whole transaction again when the server chose it as a deadlock victim or a lock
// wait ran out (1213, 1205), as a cluster also does with the loser of a certification
// conflict; any other error, or the last attempt's, goes to the caller. Each retry waits a
// little longer, so that two windows that keep colliding fall out of step.
void ConReintento(const std::function<void()>& transaccion, int intentos = 6);
// A deadlock victim or a lock wait that ran out (1213, 1205), or no statement could be
// prepared (1461): nothing of the transaction was stored, and running it again is the answer.
// The server's whole allowance of prepared statements is taken (1461, max_prepared_stmt_count):
// other connections give theirs back as they move on, so a later attempt finds room.
inline constexpr int kDemasiadasPreparadas = 1461;
inline bool EsReintentable(const ErrorBD& e) {
  return e.Codigo() == 1213 || e.Codigo() == 1205 || e.Codigo() == kDemasiadasPreparadas;
}
// The connection is gone, or its server can no longer serve it: the client lost it (2006,
// 2013, 2055), could not reach it (2002, 2003), the server killed it or is shutting down
// (1927, 4031, 1053), or a cluster node left the primary component (1047). Another server of
// the installation may well answer.
inline bool EsConexionPerdida(const ErrorBD& e) {
  switch (e.Codigo()) {
    case 2002: case 2003: case 2006: case 2013: case 2055: case 1927: case 4031: case 1053: case 1047:
      return true;
    default:
      return false;
  }
}

// Opens (or re-opens) a named connection to a server with the terminal's session settings.
// Returns false and leaves the error text in *error when it cannot connect.
// With `tls`, the connection is encrypted and the server's certificate verified (chain and
// name) before the password is sent, or it is refused with the reason in *error.
struct AjustesTls;
bool AbrirConexion(const QString& nombre, const QString& host, int port, const QString& database,
                   const QString& user, const QString& password, QString* error, const AjustesTls* tls = nullptr);

// How many prepared statements a connection keeps on the server at most. The busiest use
// case, a sale with its check, quota turn, insert and refreshes, runs about a dozen distinct
// statements, a payment and a check five more, the values panel and the monitor a few each:
// 32 keeps a window's working set prepared, so a busy counter still pays one round trip per
// statement; the rarely run ones (reports, settings, the console) are prepared again when they
// come back. 16382 / 32 = 511 connections before the server's default limit is reached.
inline constexpr int kPreparadasPorConexion = 32;
// The most prepared statements any one connection of this process has held at once.
int PreparadasPorConexionMaximo();
// How many this thread keeps for a connection now.
int PreparadasDe(const QString& conexion);

// Drops this thread's prepared statements of a connection (before it closes or goes away).
void OlvidarSentencias(const QString& conexion);
// Closes a connection and removes it, its prepared statements first.
void CerrarConexion(const QString& nombre);

// On a cluster node, the reads made while this lives wait until the node has applied what the
// cluster committed before them, so that after a failover a window still sees its own last
// ticket or payment. Only for reads outside a transaction that holds locks: a causal wait
// inside one could stall the replication it waits for. Nothing on a single server.
class LecturaCausal {
 public:
  explicit LecturaCausal(const QSqlDatabase& db);
  ~LecturaCausal();
  LecturaCausal(const LecturaCausal&) = delete;
  LecturaCausal& operator=(const LecturaCausal&) = delete;

 private:
  QSqlDatabase db_;
  bool activa_ = false;
};

// Runs a script of statements separated by ';' at line ends (db/central.sql and the like).
void EjecutarScript(const QSqlDatabase& db, const QString& script);

}  // namespace velmora
