#pragma once
// The one source of chance of the customer display (the blinking colours and the banner's
// rotation), so that tests can fix what it draws.
namespace velmora {

class FuenteAzar {
 public:
  virtual ~FuenteAzar() = default;
  // A number in [0, 1).
  virtual double Rnd();
};

}  // namespace velmora
