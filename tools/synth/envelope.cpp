#include "synth/envelope.h"

#include <cmath>

namespace Kelo::Synth {
namespace {

// Falls from 1 at u = 0 to 0 at u = 1, steep at first. The curvature constant is a matter of
// taste: 4 gives a natural pluck without making the last part of a stage inaudible.
double Fall(double u) {
  constexpr double k = 4.0;
  static const double floor = std::exp(-k);
  return (std::exp(-k * u) - floor) / (1.0 - floor);
}

}  // namespace

double GateOpenLevel(const Adsr& e, double t) {
  if (t < 0.0) return 0.0;
  if (t < e.attack) return t / e.attack;
  const double afterAttack = t - e.attack;
  if (afterAttack < e.decay) return e.sustain + (1.0 - e.sustain) * Fall(afterAttack / e.decay);
  return e.sustain;
}

double EnvelopeLevel(const Adsr& e, double t, double gate) {
  if (t < 0.0) return 0.0;
  if (t < gate) return GateOpenLevel(e, t);
  const double sinceRelease = t - gate;
  if (sinceRelease >= e.release) return 0.0;
  return GateOpenLevel(e, gate) * Fall(sinceRelease / e.release);
}

}  // namespace Kelo::Synth
