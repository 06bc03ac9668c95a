/*
 * Builds a WAV file image in memory and puts it on disk in one step. EncodeWav appends the header
 * fields in file order and then the samples; WriteWavFile encodes before it touches the disk, so a
 * clip that is too long leaves nothing behind.
 */
#include "synth/wav_writer.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "synth/sample_format.h"

namespace Kelo::Synth {
namespace {

// The array of 5 is four characters and the terminating zero, which is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  out.insert(out.end(), tag, tag + 4);
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples) {
  constexpr std::uint32_t bytesPerSample = kBitsPerSample / 8;
  const std::size_t dataBytes = samples.size() * bytesPerSample;
  // The size fields have 32 bits; beyond this limit the casts below would wrap.
  if (dataBytes > 0xFFFFFFFFull - kWavHeaderBytes)
    throw std::runtime_error("clip too long for WAV");

  std::vector<std::uint8_t> out;
  out.reserve(kWavHeaderBytes + dataBytes);
  PutTag(out, "RIFF");
  // Leaves out the 8 bytes of the tag and of this field itself: 3 samples give 36 + 6 = 42.
  PutU32(out, static_cast<std::uint32_t>(kWavHeaderBytes - 8 + dataBytes));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);  // size of the PCM format chunk
  PutU16(out, 1);   // PCM
  PutU16(out, kChannels);
  PutU32(out, kSampleRate);
  PutU32(out, kSampleRate * kChannels * bytesPerSample);
  PutU16(out, static_cast<std::uint16_t>(kChannels * bytesPerSample));
  PutU16(out, kBitsPerSample);
  PutTag(out, "data");
  PutU32(out, static_cast<std::uint32_t>(dataBytes));
  // The cast keeps the bits, so -1 is written as FF FF.
  for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

void WriteWavFile(const std::filesystem::path& path, std::span<const std::int16_t> samples) {
  const std::vector<std::uint8_t> bytes = EncodeWav(samples);
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec)
    throw std::runtime_error("cannot create " + path.parent_path().string() + ": " + ec.message());

  std::filesystem::path temporary = path;
  temporary += ".partial";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot write " + temporary.string());
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails late shows up in the check below, before
    // the rename.
    file.close();
    if (!file) {
      std::filesystem::remove(temporary, ec);
      throw std::runtime_error("cannot write " + temporary.string());
    }
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    // A second code, so that the removal does not overwrite the rename's error reported below.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw std::runtime_error("cannot move " + temporary.string() + " to " + path.string() + ": " +
                             ec.message());
  }
}

}  // namespace Kelo::Synth
