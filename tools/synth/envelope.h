// ADSR envelope: the loudness of a voice over its life.
//
// The voice's gate opens at t = 0 and closes at t = gate; the envelope rises linearly over
// `attack` to 1, falls over `decay` to `sustain`, holds there until the gate closes, then falls
// over `release` to 0 from whatever level it had reached. Decay and release are concave curves
// (fast first, like a struck string) that still land exactly on their targets at the stage
// boundaries, so stage lengths mean what they say and a voice is silent after gate + release.
#pragma once

namespace Kelo::Synth {

struct Adsr {
  double attack = 0.005;  // seconds, >= 0
  double decay = 0.1;     // seconds, >= 0
  double sustain = 0.7;   // level, 0..1
  double release = 0.1;   // seconds, >= 0
};

// Level in [0, 1] at time t (seconds since the gate opened) for a gate of `gate` seconds.
// Expects gate >= 0. Returns 0 for t < 0 and for t >= gate + release.
double EnvelopeLevel(const Adsr& envelope, double t, double gate);

// Level the envelope holds while the gate is still open, at time t (no release applied).
double GateOpenLevel(const Adsr& envelope, double t);

}  // namespace Kelo::Synth
