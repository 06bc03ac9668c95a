/*
 * Holds stateless sample arithmetic used at the end of rendering. RenderSound adds each track with
 * MixInto, bends the sum with SoftClip, then sets its level with ScaleToPeak; the program converts
 * the result with ToPcm16 before writing it. Sums and gains are computed in double and rounded to
 * float only when stored.
 */
#include "synth/mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Kelo::Synth {

double SoftClip(double x) {
  if (std::isnan(x)) return 0.0;
  const double magnitude = std::abs(x);
  if (magnitude <= kSoftClipKnee) return x;
  const double headroom = 1.0 - kSoftClipKnee;
  // Dividing by the headroom inside tanh and multiplying outside keeps the slope at 1 on the knee.
  // An input of 1.0 gives 0.75 + 0.25 * tanh(1), about 0.94.
  const double bent = kSoftClipKnee + headroom * std::tanh((magnitude - kSoftClipKnee) / headroom);
  return std::copysign(bent, x);
}

std::int16_t ToPcm16(double x) {
  if (std::isnan(x)) return 0;
  // Clamping comes before rounding so that infinities become +/-32767. NaN would pass through the
  // clamp, hence the test above.
  const double scaled = std::clamp(x, -1.0, 1.0) * 32767.0;
  return static_cast<std::int16_t>(std::lround(scaled));
}

std::vector<std::int16_t> ToPcm16(std::span<const float> samples) {
  std::vector<std::int16_t> out(samples.size());
  std::transform(samples.begin(), samples.end(), out.begin(),
                 [](float s) { return ToPcm16(static_cast<double>(s)); });
  return out;
}

double PeakOf(std::span<const float> samples) {
  double peak = 0.0;
  for (float s : samples) peak = std::max(peak, static_cast<double>(std::abs(s)));
  return peak;
}

double RmsOf(std::span<const float> samples) {
  if (samples.empty()) return 0.0;
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

void ScaleToPeak(std::span<float> samples, double peakDb) {
  const double peak = PeakOf(samples);
  // Silence has no gain that could reach the target, and dividing by its peak would give infinity.
  if (peak <= 0.0) return;
  const double gain = std::pow(10.0, peakDb / 20.0) / peak;
  for (float& s : samples) s = static_cast<float>(s * gain);
}

void MixInto(std::span<float> target, std::span<const float> source, double gain) {
  assert(target.size() == source.size());
  for (std::size_t i = 0; i < target.size(); ++i) {
    target[i] = static_cast<float>(target[i] + gain * source[i]);
  }
}

}  // namespace Kelo::Synth
