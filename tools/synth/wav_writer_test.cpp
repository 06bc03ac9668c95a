/*
 * Checks the WAV writer on bytes in memory and on files read back from disk. The U32At, U16At and
 * TagAt helpers decode fields by offset, ExpectCanonicalHeader uses them to check a whole header,
 * and the fixture gives each test its own folder. One test runs the full path from description
 * through rendering and PCM conversion to the file.
 */
#include "synth/wav_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "synth/mixer.h"
#include "synth/renderer.h"
#include "synth/sample_format.h"
#include "synth/sound_description.h"

namespace Kelo::Synth {
namespace {

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is cast before the shift because it would otherwise be a signed int, and a value
  // of 0x80 or more would run into the sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string TagAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data()) + at, 4);
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps line end translation away from the samples. A file that cannot be opened
  // gives an empty vector, which the header check then rejects.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class WavWriterTest : public ::testing::Test {
 protected:
  // The folder carries the test's name, so tests running side by side do not collide. It is only
  // cleared, not created, which leaves that to WriteWavFile.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("kelo_synth_wav_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

// The header a player needs: PCM, mono, 22050 Hz, 16 bits, and sizes that match the samples.
void ExpectCanonicalHeader(const std::vector<std::uint8_t>& b, std::size_t sampleCount) {
  // Keeps the reads below inside the vector. It leaves only this function, so the calling test
  // goes on.
  ASSERT_GE(b.size(), kWavHeaderBytes);
  EXPECT_EQ(TagAt(b, 0), "RIFF");
  EXPECT_EQ(U32At(b, 4), 36 + 2 * sampleCount);
  EXPECT_EQ(TagAt(b, 8), "WAVE");
  EXPECT_EQ(TagAt(b, 12), "fmt ");
  EXPECT_EQ(U32At(b, 16), 16u);
  EXPECT_EQ(U16At(b, 20), 1);  // PCM
  EXPECT_EQ(U16At(b, 22), 1);  // mono
  EXPECT_EQ(U32At(b, 24), 22050u);
  EXPECT_EQ(U32At(b, 28), 44100u);  // bytes per second
  EXPECT_EQ(U16At(b, 32), 2);       // bytes per frame
  EXPECT_EQ(U16At(b, 34), 16);
  EXPECT_EQ(TagAt(b, 36), "data");
  EXPECT_EQ(U32At(b, 40), 2 * sampleCount);
  EXPECT_EQ(b.size(), kWavHeaderBytes + 2 * sampleCount);
}

TEST_F(WavWriterTest, EncodesSamplesLittleEndianAfterTheHeader) {
  const std::int16_t samples[] = {0, 1, -1, 32767, -32767, 0x1234};
  const std::vector<std::uint8_t> b = EncodeWav(samples);
  ExpectCanonicalHeader(b, std::size(samples));
  for (std::size_t i = 0; i < std::size(samples); ++i) {
    EXPECT_EQ(static_cast<std::int16_t>(U16At(b, kWavHeaderBytes + 2 * i)), samples[i]) << i;
  }
  // Looks at a raw byte without U16At: 0x1234 is sample 5, so its low byte sits 10 bytes after the
  // header.
  EXPECT_EQ(b[kWavHeaderBytes + 10], 0x34);
}

TEST_F(WavWriterTest, AClipOfAKnownLengthHasThatManySamples) {
  struct Case {
    const char* description;
    std::size_t samples;
  };
  // Counts are seconds times 22050: 3 beats at tempo 90 last 2 seconds, so 44100 samples; 8 bars
  // at tempo 100 last 19.2 seconds, so 423360.
  const Case cases[] = {
      {R"({"seconds": 0.5, "tracks": [{"instrument": "i", "pattern": "C4"}]})", 11025},
      {R"({"tempo": 120, "bars": 1, "tracks": [{"instrument": "i", "pattern": "C4"}]})", 44100},
      {R"({"tempo": 90, "beats": 3, "tracks": [{"instrument": "i", "pattern": "C4"}]})", 44100},
      {R"({"loop": true, "seconds": 1.6, "tempo": 60, "tracks": [{"instrument": "i", "step": 1.6, "pattern": "C4"}]})",
       35280},
      {R"({"loop": true, "tempo": 100, "bars": 8, "tracks": [{"instrument": "i", "step": 4, "pattern": "C4 ."}]})",
       423360},
  };
  const InstrumentLibrary library =
      ParseInstrumentLibrary(nlohmann::json::parse(R"({"instruments": {"i": {"wave": "sine"}}})"));
  for (const Case& c : cases) {
    const SoundDescription sound =
        ParseSoundDescription(nlohmann::json::parse(c.description), "clip", library);
    const std::vector<float> samples = RenderSound(sound);
    EXPECT_EQ(samples.size(), c.samples) << c.description;
    // From the second case on, this also replaces an existing file.
    WriteWavFile(dir / "clip.wav", ToPcm16(samples));
    ExpectCanonicalHeader(ReadFile(dir / "clip.wav"), c.samples);
  }
}

TEST_F(WavWriterTest, WritesIntoNewFoldersAndLeavesNoPartialFile) {
  const std::int16_t samples[] = {1, 2, 3};
  const auto path = dir / "generated" / "audio" / "tap.wav";
  WriteWavFile(path, samples);
  EXPECT_EQ(ReadFile(path), EncodeWav(samples));
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".partial"));
}

TEST_F(WavWriterTest, FailsLoudlyWhenTheTargetCannotBeWritten) {
  const auto blocked = dir / "tap.wav";
  std::filesystem::create_directories(blocked);  // a folder where the file should go
  const std::int16_t samples[] = {1};
  // The temporary file can be written and only the rename onto the folder fails, so the next check
  // covers the cleanup after a failed rename.
  EXPECT_THROW(WriteWavFile(blocked, samples), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(blocked.string() + ".partial"));
}

}  // namespace
}  // namespace Kelo::Synth
