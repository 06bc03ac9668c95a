// WAV files: the canonical 44-byte RIFF header followed by little-endian 16-bit PCM samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace Kelo::Synth {

// Size of the header `EncodeWav` writes before the samples.
inline constexpr std::size_t kWavHeaderBytes = 44;

// The whole file image: header (PCM format 1, mono, 22050 Hz, 16 bits) and the samples.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples);

// Writes `EncodeWav(samples)` to path through a temporary file in the same folder that is
// renamed into place, so a failed run never leaves a truncated clip that a build would take
// for finished. Creates missing parent folders. Throws std::runtime_error on failure.
void WriteWavFile(const std::filesystem::path& path, std::span<const std::int16_t> samples);

}  // namespace Kelo::Synth
