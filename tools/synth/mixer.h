// The last stages of a sound: summing, soft clipping, level, and conversion to 16-bit samples.
//
// Soft clipping is transparent below a knee and bends louder peaks smoothly towards full
// scale, so a dense chord never wraps or hard-clips; conversion clamps as a last guard, so no
// input (however loud, infinite or not a number) can leave the 16-bit range.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Kelo::Synth {

// Level below which `SoftClip` leaves samples untouched.
inline constexpr double kSoftClipKnee = 0.75;

// Identity for |x| <= knee; above it, a tanh curve with slope 1 at the knee that approaches
// (never passes) 1. NaN becomes 0.
double SoftClip(double x);

// Rounds x * 32767 to the nearest integer within [-32767, 32767]. NaN becomes 0.
std::int16_t ToPcm16(double x);

// Converts a whole buffer with `ToPcm16`.
std::vector<std::int16_t> ToPcm16(std::span<const float> samples);

// Largest absolute sample (0 for an empty buffer).
double PeakOf(std::span<const float> samples);

// Root mean square of the buffer (0 for an empty buffer).
double RmsOf(std::span<const float> samples);

// Scales the buffer so its peak sits at `peakDb` dBFS. Expects peakDb <= 0. A silent buffer is
// left as it is.
void ScaleToPeak(std::span<float> samples, double peakDb);

// Adds `gain` times `source` into `target` sample by sample. Expects equal sizes.
void MixInto(std::span<float> target, std::span<const float> source, double gain);

}  // namespace Kelo::Synth
