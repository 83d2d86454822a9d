#pragma once
// What the benchmark programs share to run windows on threads of their own: the threads
// started together (each waits at one latch until all are ready, the program's own thread
// too when it plays along), a window's own named connection, and the timing figures.
#include <QSqlDatabase>
#include <QString>

#include <chrono>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace velmora::bench {

using Tiempo = std::chrono::steady_clock;

double Ms(Tiempo::time_point a, Tiempo::time_point b);
// The p-quantile (0..1) by the nearest rank; 0 for no values.
double Percentil(std::vector<double> v, double p);
void Dormir(double ms);

template <typename T>
void Juntar(std::vector<T>& a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
}
// Every window's times in one list.
std::vector<double> Juntos(const std::vector<std::vector<double>>& porVentana);

// Threads that start together: each one launched is handed the latch `salida`, at which it
// arrives once it is ready (its connection open), so that none starts before the others can.
// With `conPrincipal` the program's own thread arrives too, to start its clock with them.
class Hilos {
 public:
  explicit Hilos(int hilos, bool conPrincipal = false) : salida_(hilos + (conPrincipal ? 1 : 0)) {}
  Hilos(const Hilos&) = delete;
  Hilos& operator=(const Hilos&) = delete;

  void Lanzar(std::function<void(std::latch&)> hilo);
  std::latch& Salida() { return salida_; }
  // Returns once every thread launched has ended. Must be called before the object goes.
  void Esperar();

 private:
  std::latch salida_;
  std::vector<std::thread> hilos_;
};

// n windows, ventana(i, salida) each on a thread of its own, started together; returns when
// all are done.
void EnVentanas(int n, const std::function<void(int, std::latch&)>& ventana);

// A window's own connection under its own name: opened at construction, removed from Qt's
// list when the object goes, which must be after every handle and query on it (declare it
// first in its scope).
class ConexionPropia {
 public:
  ConexionPropia(const QString& nombre, const QString& host, int port, const QString& base, const QString& user,
                 const QString& password);
  ~ConexionPropia();
  ConexionPropia(const ConexionPropia&) = delete;
  ConexionPropia& operator=(const ConexionPropia&) = delete;

  bool Abierta() const { return abierta_; }
  const QString& Error() const { return error_; }
  QSqlDatabase Db() const;

 private:
  QString nombre_, error_;
  bool abierta_ = false;
};

}  // namespace velmora::bench
