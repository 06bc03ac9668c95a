// Oscillators: the raw tones every voice is built from.
//
// An `Oscillator` is a phase accumulator; the caller passes the frequency for every sample so
// that glides and vibrato need no state here. Saw and square are band-limited with a polynomial
// correction at each jump (at 22050 Hz naive edges alias audibly even on low notes); sine and
// triangle need none. Every wave starts at value 0 with a rising slope, so a voice that starts
// with a short attack never starts on a step.
//
// Noise is counter based: the value at index i depends only on (seed, i). That makes rendering
// deterministic and lets a looping voice wrap its noise by rendering index i modulo the loop.
#pragma once

#include <cstdint>
#include <string_view>

namespace Kelo::Synth {

enum class Waveform { Sine, Triangle, Saw, Square, Noise };

// Parses "sine", "triangle", "saw", "square", "noise". Returns false on any other text.
bool ParseWaveform(std::string_view text, Waveform& out);

class Oscillator {
 public:
  // Expects 0 < width < 1 (duty cycle of the square wave; ignored by the other waves).
  explicit Oscillator(Waveform wave, double width = 0.5) : wave(wave), width(width) {}

  // Value of the wave at the current phase, then advances the phase by frequency / sample rate.
  // Expects 0 <= frequency < sample rate / 2. Noise ignores the frequency and returns
  // `NoiseAt(seed, index)`: the caller supplies the index so loops can wrap it.
  double Next(double frequency, std::uint32_t seed, std::uint64_t index);

 private:
  Waveform wave;
  double width;
  double phase = 0.0;  // cycles, in [0, 1)
};

// White noise in [-1, 1), a pure function of its arguments.
double NoiseAt(std::uint32_t seed, std::uint64_t index);

}  // namespace Kelo::Synth
