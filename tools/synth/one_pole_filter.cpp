/*
 * Each sample moves the state towards the input by a fraction that SetCutoff raises with the
 * cutoff, up to about 0.88.
 */
#include "synth/one_pole_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "synth/sample_format.h"

namespace Kelo::Synth {

void OnePoleLowPass::SetCutoff(double cutoff) {
  const double limited = std::clamp(cutoff, 1.0, kSampleRate / 3.0);
  coefficient = 1.0 - std::exp(-2.0 * std::numbers::pi * limited / kSampleRate);
}

double OnePoleLowPass::Process(double input) {
  state += coefficient * (input - state);
  return state;
}

}  // namespace Kelo::Synth
