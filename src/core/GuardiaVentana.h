#pragma once
// Keeps a window's timer handlers out while one of its handlers or message boxes is active.
//
// A message box turns the event loop, so without this every timer tick of an outage opened
// another connection box on top of the last one and froze the window for the connect
// timeout each time. With it, a tick that finds the window busy is skipped; the first tick
// after the box is answered tries again.
namespace velmora {

class GuardiaVentana {
 public:
  // Held for as long as a handler (and any box it shows) runs. Handlers nest freely.
  class Turno {
   public:
    explicit Turno(GuardiaVentana* g) : g_(g) {
      if (g_) ++g_->activos_;
    }
    ~Turno() {
      if (g_) --g_->activos_;
    }
    Turno(const Turno&) = delete;
    Turno& operator=(const Turno&) = delete;
    // False for a timer tick that must be skipped.
    explicit operator bool() const { return g_ != nullptr; }

   private:
    GuardiaVentana* g_;
  };

  bool Ocupada() const { return activos_ > 0; }

  // A user's action: always runs, and keeps the timers out until it ends.
  [[nodiscard]] Turno Entrar() { return Turno(this); }

  // A timer tick: runs only when nothing else of the window is active.
  //   const auto turno = guardia_.Tic();
  //   if (!turno) return;
  [[nodiscard]] Turno Tic() { return Turno(Ocupada() ? nullptr : this); }

 private:
  int activos_ = 0;
};

}  // namespace velmora
