#pragma once
// The PC clock, passed to operations so that tests fix the time.
#include <QDateTime>

namespace velmora {

class Reloj {
 public:
  virtual ~Reloj() = default;
  virtual QDateTime Ahora() const { return QDateTime::currentDateTime(); }
};

class RelojFijo : public Reloj {
 public:
  explicit RelojFijo(QDateTime t) : t_(std::move(t)) {}
  QDateTime Ahora() const override { return t_; }
  void Fijar(QDateTime t) { t_ = std::move(t); }

 private:
  QDateTime t_;
};

}  // namespace velmora
