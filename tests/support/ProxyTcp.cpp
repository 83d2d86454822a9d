/*
 * Relays each client that connects on a loopback port to the target server over a TCP connection
 * of its own, with one thread per connection and an accept thread that starts them. Caer and
 * Levantar stop and restart listening on the same port. Client bytes are buffered into whole MySQL
 * packets, so an armed COMMIT cut or a random cut acts between packets. The mutex m_ guards the
 * listening and reserve sockets, the connection list and its descriptors. The cut settings are
 * atomics that every handler reads on each packet.
 */
#include "ProxyTcp.h"

#include <QByteArray>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::test {
namespace {

bool EscribirTodo(int fd, const char* datos, qsizetype n) {
  while (n > 0) {
    const ssize_t w = ::send(fd, datos, size_t(n), MSG_NOSIGNAL);
    if (w <= 0) return false;
    datos += w;
    n -= w;
  }
  return true;
}

// Returns a connected socket, or -1 if connect fails; host must be a numeric IPv4 address, since
// inet_pton parses nothing else.
int ConectarA(const std::string& host, int puerto) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(puerto));
  ::inet_pton(AF_INET, host.c_str(), &a.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The MySQL command of a whole client packet is a COMMIT sent as a plain query.
bool EsCommit(const QByteArray& carga) {
  // The payload must start with 0x03 and its text, trimmed and upper-cased, must equal COMMIT
  // exactly: " commit " matches, "commit;" does not.
  return carga.size() > 1 && quint8(carga[0]) == 0x03 && carga.mid(1).trimmed().toUpper() == "COMMIT";
}

}  // namespace

ProxyTcp::ProxyTcp(const QString& hostDestino, int puertoDestino)
    : hostDestino_(hostDestino == QStringLiteral("localhost") ? "127.0.0.1" : hostDestino.toStdString()),
      puertoDestino_(puertoDestino) {
  AbrirEscucha();
  aceptador_ = std::thread([this] { Escuchar(); });
}

ProxyTcp::~ProxyTcp() {
  // fin_ is set before Caer, so Caer takes no reserve socket and every loop reading fin_ ends.
  fin_ = true;
  Caer();
  aceptador_.join();
  if (reserva_ >= 0) ::close(reserva_);
  for (Conexion& c : conexiones_)
    if (c.hilo.joinable()) c.hilo.join();
}

// On the first call puerto_ is 0, so the kernel picks a free port, read back with getsockname.
// Later calls bind that same port again and throw if it is taken.
void ProxyTcp::AbrirEscucha() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int uno = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(puerto_));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0) {
    ::close(fd);
    throw std::runtime_error("el proxy no pudo escuchar en su puerto");
  }
  socklen_t largo = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &largo);
  std::lock_guard l(m_);
  puerto_ = ntohs(a.sin_port);
  escucha_ = fd;
}

void ProxyTcp::Caer() {
  std::lock_guard l(m_);
  caido_ = true;
  if (escucha_ >= 0) ::close(escucha_);
  escucha_ = -1;
  // The port stays bound, not listening (a connection there is refused), so that no other
  // socket of the machine takes it before Levantar listens on it again.
  if (!fin_ && reserva_ < 0) {
    reserva_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int uno = 1;
    ::setsockopt(reserva_, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(puerto_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(reserva_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(reserva_);
      reserva_ = -1;
    }
  }
  // Shutdown rather than close: each handler wakes with recv returning 0 and closes its own
  // descriptors under m_.
  for (Conexion& c : conexiones_) {
    if (c.cliente >= 0) ::shutdown(c.cliente, SHUT_RDWR);
    if (c.servidor >= 0) ::shutdown(c.servidor, SHUT_RDWR);
  }
}

void ProxyTcp::Levantar() {
  if (!caido_) return;
  {
    std::lock_guard l(m_);
    // Listening on the reserve socket reopens the port it already holds; otherwise a fresh socket
    // is bound to puerto_.
    if (reserva_ >= 0 && ::listen(reserva_, 64) == 0) {
      escucha_ = reserva_;
      reserva_ = -1;
      caido_ = false;
      return;
    }
    if (reserva_ >= 0) ::close(reserva_);
    reserva_ = -1;
  }
  AbrirEscucha();
  caido_ = false;
}

void ProxyTcp::Escuchar() {
  while (!fin_) {
    int fd;
    {
      std::lock_guard l(m_);
      fd = escucha_;
    }
    if (fd < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    pollfd p{fd, POLLIN, 0};
    // The 50 ms timeout makes the loop recheck fin_ and pick up a listener swapped by Caer or
    // Levantar.
    if (::poll(&p, 1, 50) <= 0) continue;
    std::lock_guard l(m_);
    // Between poll and the lock, Caer may have closed this descriptor or put another in its place.
    if (escucha_ != fd || caido_) continue;
    const int cliente = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (cliente < 0) continue;
    // The server side is connected before the handler starts; if the server refuses, the client is
    // simply closed.
    const int servidor = ConectarA(hostDestino_, puertoDestino_);
    if (servidor < 0) {
      ::close(cliente);
      continue;
    }
    // Finished connections are forgotten here, under the same lock.
    for (auto it = conexiones_.begin(); it != conexiones_.end();) {
      // terminada is set by a handler that still holds m_, so seeing it here means the handler is
      // returning and join waits only for the thread to exit.
      if (it->terminada) {
        it->hilo.join();
        it = conexiones_.erase(it);
      } else {
        ++it;
      }
    }
    Conexion& c = conexiones_.emplace_back();
    c.cliente = cliente;
    c.servidor = servidor;
    // std::list keeps c at a fixed address while other elements are added or erased, so the
    // handler can hold &c.
    c.hilo = std::thread([this, &c] { Atender(&c); });
  }
}

void ProxyTcp::Atender(Conexion* c) {
  int cliente, servidor;
  {
    std::lock_guard l(m_);
    cliente = c->cliente;
    servidor = c->servidor;
  }
  QByteArray pendiente;  // client bytes of a packet not yet complete
  char buf[65536];
  // Each connection draws its own cuts.
  std::mt19937 azar(0x5eed0000u + semillas_++);
  std::uniform_real_distribution<double> tirada(0.0, 1.0);
  bool seguir = true;
  while (seguir && !fin_) {
    pollfd p[2] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
    if (::poll(p, 2, 100) <= 0) continue;
    if (p[1].revents) {
      const ssize_t n = ::recv(servidor, buf, sizeof buf, 0);
      if (n <= 0 || !EscribirTodo(cliente, buf, n)) break;
    }
    if (!p[0].revents) continue;
    const ssize_t n = ::recv(cliente, buf, sizeof buf, 0);
    if (n <= 0) break;
    pendiente.append(buf, n);
    // Whole packets only, so that a COMMIT is seen before any of it goes on.
    while (pendiente.size() >= 4) {
      const qsizetype largo =
          quint8(pendiente[0]) | (quint8(pendiente[1]) << 8) | (quint8(pendiente[2]) << 16);
      if (pendiente.size() < 4 + largo) break;
      const QByteArray paquete = pendiente.left(4 + largo);
      pendiente.remove(0, 4 + largo);
      if (corte_ != Corte::Ninguno && EsCommit(paquete.mid(4))) {
        // exchange lets only one connection take the armed cut, even if several send COMMIT at
        // once. With AntesDelCommit the packet is never sent on.
        const Corte corte = corte_.exchange(Corte::Ninguno);
        if (corte == Corte::TrasElCommit && EscribirTodo(servidor, paquete.constData(), paquete.size())) {
          // The server's answer is read and thrown away: the commit is done, the client never
          // learns it.
          pollfd r{servidor, POLLIN, 0};
          if (::poll(&r, 1, 5000) > 0) (void)::recv(servidor, buf, sizeof buf, 0);
        }
        if (caerAlCortar_) Caer();
        cortado_ = true;
        seguir = false;
        break;
      }
      const double p = probabilidad_;
      // With p = 0.2, a first draw of 0.1 cuts, and a second draw of 0.3 (< 0.5) cuts before the
      // server gets the packet; 0.7 would cut after.
      const bool cortar = p > 0 && tirada(azar) < p;
      const bool antes = cortar && tirada(azar) < 0.5;
      if (antes || !EscribirTodo(servidor, paquete.constData(), paquete.size())) {
        cortesAlAzar_ += antes;
        seguir = false;
        break;
      }
      if (cortar) {
        ++cortesAlAzar_;
        seguir = false;
        break;
      }
    }
  }
  // Closing under m_ keeps Caer from shutting down a descriptor already closed.
  std::lock_guard l(m_);
  ::close(c->cliente);
  ::close(c->servidor);
  c->cliente = c->servidor = -1;
  c->terminada = true;
}

}  // namespace velmora::test
