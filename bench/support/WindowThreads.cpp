/*
 * Helpers for running benchmark windows on their own threads. Hilos gives every launched thread
 * one shared latch and joins them in Esperar; EnVentanas wraps that for n windows. ConexionPropia
 * opens a named Qt connection at construction and closes it on destruction; Ms, Percentil and
 * Juntos turn the recorded times into figures.
 */
#include "support/WindowThreads.h"

#include <algorithm>
#include <cmath>

#include "core/Sql.h"

namespace velmora::bench {

double Ms(Tiempo::time_point a, Tiempo::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Percentil(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Nearest rank on a sorted copy. For 10 values and p 0.95, ceil(9.5) = 10 picks v[9], the
  // largest; p 0 gives rank 0, which is clamped to 1, the smallest.
  const size_t rango = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::clamp<size_t>(rango, 1, v.size()) - 1];
}

std::vector<double> Juntos(const std::vector<std::vector<double>>& porVentana) {
  std::vector<double> todos;
  for (const auto& v : porVentana) Juntar(todos, v);
  return todos;
}

// Milliseconds become whole microseconds, so any fraction below one microsecond is dropped.
void Dormir(double ms) { std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(ms * 1000))); }

void Hilos::Lanzar(std::function<void(std::latch&)> hilo) {
  // Each thread captures this and hands the member latch to its function, so the Hilos object must
  // stay alive until Esperar has joined every thread.
  hilos_.emplace_back([this, hilo = std::move(hilo)] { hilo(salida_); });
}

void Hilos::Esperar() {
  for (auto& h : hilos_)
    if (h.joinable()) h.join();
}

void EnVentanas(int n, const std::function<void(int, std::latch&)>& ventana) {
  Hilos hilos(n);
  // ventana is captured by reference; this holds because Esperar joins every thread before
  // EnVentanas returns.
  for (int i = 0; i < n; ++i) hilos.Lanzar([&ventana, i](std::latch& salida) { ventana(i, salida); });
  hilos.Esperar();
}

ConexionPropia::ConexionPropia(const QString& nombre, const QString& host, int port, const QString& base,
                               const QString& user, const QString& password)
    : nombre_(nombre) {
  // A failure to open does not throw: the reason is kept in error_ and Abierta reports false, so
  // the caller must check it.
  abierta_ = AbrirConexion(nombre, host, port, base, user, password, &error_);
}

ConexionPropia::~ConexionPropia() { CerrarConexion(nombre_); }

// The false argument fetches the named connection without trying to open it again.
QSqlDatabase ConexionPropia::Db() const { return QSqlDatabase::database(nombre_, false); }

}  // namespace velmora::bench
