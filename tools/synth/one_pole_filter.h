// One-pole filters: the gentle 6 dB per octave slopes that soften a saw or thin out a noise.
//
// The low pass follows its input with a coefficient set from the cutoff; the high pass is the
// input minus that low pass, so the two split a signal into parts that add back to it exactly.
// The cutoff may change every sample (filter sweeps); state carries over.
#pragma once

namespace Kelo::Synth {

class OnePoleLowPass {
 public:
  // Expects cutoff > 0 (Hz); cutoffs at or above a third of the sample rate are clamped there,
  // where a one-pole filter stops being useful.
  void SetCutoff(double cutoff);
  double Process(double input);
  void Reset() { state = 0.0; }

 private:
  double coefficient = 1.0;
  double state = 0.0;
};

class OnePoleHighPass {
 public:
  void SetCutoff(double cutoff) { lowPass.SetCutoff(cutoff); }
  double Process(double input) { return input - lowPass.Process(input); }
  void Reset() { lowPass.Reset(); }

 private:
  OnePoleLowPass lowPass;
};

}  // namespace Kelo::Synth
