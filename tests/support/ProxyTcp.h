#pragma once
// A TCP proxy between the terminal and the test server, on a loopback port of its own, that
// can play a server outage, cut a connection at the MySQL COMMIT of a transaction, and cut
// connections at random points. It runs on its own threads, so it keeps working while the
// window under test blocks in a statement.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace velmora::test {

class ProxyTcp {
 public:
  ProxyTcp(const QString& hostDestino, int puertoDestino);
  ~ProxyTcp();
  ProxyTcp(const ProxyTcp&) = delete;
  ProxyTcp& operator=(const ProxyTcp&) = delete;

  int Puerto() const { return puerto_; }

  // The server "stops": open connections are cut and the port refuses new ones.
  void Caer();
  // The server is back on the same port.
  void Levantar();

  // One cut, armed for the next COMMIT a client sends: AntesDelCommit drops the COMMIT and
  // the connection (the server rolls back); TrasElCommit hands the COMMIT to the server and
  // cuts the client before the server's answer can reach it.
  enum class Corte { Ninguno, AntesDelCommit, TrasElCommit };
  // With yCaer the server also "stops" at the cut, until Levantar.
  void CortarEnCommit(Corte corte, bool yCaer = false) {
    caerAlCortar_ = yCaer;
    corte_ = corte;
  }
  // True once the armed cut happened.
  bool Cortado() const { return cortado_; }

  // From now on every client packet cuts its connection with this probability (0 stops it),
  // half of the time just before the server gets it and half of the time just after, so that
  // a COMMIT cut this way may or may not have committed: the client cannot tell which.
  void CortarAlAzar(double probabilidad) { probabilidad_ = probabilidad; }
  // Connections cut at random so far.
  int CortesAlAzar() const { return cortesAlAzar_; }

 private:
  struct Conexion {
    int cliente = -1;
    int servidor = -1;
    std::thread hilo;
    std::atomic<bool> terminada{false};
  };
  void Escuchar();
  void Atender(Conexion* c);
  void AbrirEscucha();
  void CerrarConexiones();

  std::string hostDestino_;
  int puertoDestino_;
  int puerto_ = 0;
  int escucha_ = -1;
  int reserva_ = -1;  // the port held, not listening, while the server is "down"
  int despertar_[2] = {-1, -1};  // wakes the accept loop
  std::thread aceptador_;
  std::atomic<bool> fin_{false};
  std::atomic<bool> caido_{false};
  std::atomic<Corte> corte_{Corte::Ninguno};
  std::atomic<bool> cortado_{false};
  std::atomic<bool> caerAlCortar_{false};
  std::atomic<double> probabilidad_{0};
  std::atomic<int> cortesAlAzar_{0};
  std::atomic<unsigned> semillas_{0};
  std::mutex m_;
  std::list<Conexion> conexiones_;
};

}  // namespace velmora::test
