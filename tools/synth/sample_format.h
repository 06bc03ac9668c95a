// The one output format of the synthesiser: 16-bit PCM, mono, 22050 Hz.
//
// Every stage works in floating point at this rate; only the final stage turns floats into
// 16-bit samples. Keeping the rate a compile-time constant keeps sample counts exact and lets
// the build and the audio code agree on clip lengths without reading the files.
#pragma once

namespace Kelo::Synth {

inline constexpr int kSampleRate = 22050;
inline constexpr int kBitsPerSample = 16;
inline constexpr int kChannels = 1;

}  // namespace Kelo::Synth
