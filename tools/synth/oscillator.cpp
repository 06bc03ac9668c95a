#include "synth/oscillator.h"

#include <cmath>
#include <numbers>

#include "synth/sample_format.h"

namespace Kelo::Synth {
namespace {

// Correction that turns a naive unit jump at phase 0 into a smooth two-sample step.
double PolyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    const double x = t / dt;
    return x + x - x * x - 1.0;
  }
  if (t > 1.0 - dt) {
    const double x = (t - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

double Wrap(double t) {
  return t - std::floor(t);
}

}  // namespace

bool ParseWaveform(std::string_view text, Waveform& out) {
  if (text == "sine")
    out = Waveform::Sine;
  else if (text == "triangle")
    out = Waveform::Triangle;
  else if (text == "saw")
    out = Waveform::Saw;
  else if (text == "square")
    out = Waveform::Square;
  else if (text == "noise")
    out = Waveform::Noise;
  else
    return false;
  return true;
}

double NoiseAt(std::uint32_t seed, std::uint64_t index) {
  // splitmix64 finaliser over (seed, index): well mixed, no state, no period to worry about.
  std::uint64_t z = index * 0x9E3779B97F4A7C15ull + (static_cast<std::uint64_t>(seed) << 32 | seed);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

double Oscillator::Next(double frequency, std::uint32_t seed, std::uint64_t index) {
  const double dt = frequency / kSampleRate;
  const double t = phase;
  double value = 0.0;
  switch (wave) {
    case Waveform::Sine:
      value = std::sin(2.0 * std::numbers::pi * t);
      break;
    case Waveform::Triangle:
      // Shifted so that phase 0 is the zero crossing on the way up, like the sine.
      value = 4.0 * std::abs(Wrap(t + 0.75) - 0.5) - 1.0;
      break;
    case Waveform::Saw: {
      // Shifted by half a cycle so that phase 0 is the zero crossing, not the jump.
      const double s = Wrap(t + 0.5);
      value = 2.0 * s - 1.0 - PolyBlep(s, dt);
      break;
    }
    case Waveform::Square: {
      // Rising edge at phase 0, falling edge at `width`.
      value = t < width ? 1.0 : -1.0;
      value += PolyBlep(t, dt);
      value -= PolyBlep(Wrap(t - width), dt);
      // Centre it so a duty cycle other than one half carries no offset.
      value -= 2.0 * width - 1.0;
      break;
    }
    case Waveform::Noise:
      value = NoiseAt(seed, index);
      break;
  }
  phase = Wrap(t + dt);
  return value;
}

}  // namespace Kelo::Synth
