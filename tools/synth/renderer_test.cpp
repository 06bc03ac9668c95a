#include "synth/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "synth/mixer.h"
#include "synth/sample_format.h"
#include "test_content.h"

namespace Kelo::Synth {
namespace {

using nlohmann::json;

// The jump from the last sample to the first, which is what is heard when the clip repeats.
double JoinStep(const std::vector<float>& s) {
  return std::abs(static_cast<double>(s.front()) - s.back());
}

// Largest sample-to-sample step within `window` samples either side of the join, the join
// itself left out: a click is a step that stands out from its surroundings.
double LargestStepNearJoin(const std::vector<float>& s, std::size_t window) {
  double largest = 0.0;
  for (std::size_t i = 0; i + 1 < window; ++i) {
    largest = std::max(largest, std::abs(static_cast<double>(s[i + 1]) - s[i]));
    const std::size_t j = s.size() - 1 - i;
    largest = std::max(largest, std::abs(static_cast<double>(s[j]) - s[j - 1]));
  }
  return largest;
}

SoundDescription Parse(const char* document, const char* library) {
  return ParseSoundDescription(json::parse(document), "clip",
                               ParseInstrumentLibrary(json::parse(library)));
}

// Voices that would click at the loop point if the loop were rendered start to end: a chord
// that starts on the last beat and rings on past the end, and an echo whose repeats cross it.
// Smooth waves only, so that any step at the join stands out.
constexpr const char* kLoopLibrary = R"({"instruments": {
  "pad": {"wave": "triangle", "lowpass": 2000,
          "envelope": {"attack": 0.05, "decay": 0.2, "sustain": 0.8, "release": 0.9}},
  "blip": {"wave": "sine", "envelope": {"attack": 0.001, "decay": 0.1, "sustain": 0, "release": 0.1}, "ring": true}}})";
constexpr const char* kLoopTracks = R"([
    {"instrument": "pad", "step": 1, "pattern": ". . . C5:maj7", "gain": 0.3},
    {"instrument": "blip", "step": 0.5, "pattern": ". . . . . . . E6", "echo": {"beats": 0.75, "feedback": 0.5, "mix": 0.6}}
  ])";

SoundDescription LoopOfBars(int bars) {
  const std::string doc = R"({"loop": true, "tempo": 98, "bars": )" + std::to_string(bars) +
                          R"(, "tracks": )" + kLoopTracks + "}";
  return Parse(doc.c_str(), kLoopLibrary);
}

TEST(RendererTest, ALoopRenderedTwiceJoinsWithoutAClick) {
  const std::vector<float> once = RenderSound(LoopOfBars(1));
  std::vector<float> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  const std::size_t join = once.size();

  ASSERT_GT(RmsOf(once), 0.02);
  // Sounding at the join: the chord and the echo are still ringing into the second pass.
  EXPECT_GT(std::abs(twice[join]), 0.01);
  // The last and the first sample are as close as neighbours anywhere near them.
  const double step = std::abs(static_cast<double>(twice[join]) - twice[join - 1]);
  EXPECT_LE(step, LargestStepNearJoin(once, kSampleRate / 100) * 1.05 + 1e-4);
  // And the join is exactly what playing on would give: the same music written out over two
  // bars, where nothing has to wrap in the middle, matches the loop played twice.
  const std::vector<float> written = RenderSound(LoopOfBars(2));
  ASSERT_EQ(written.size(), twice.size());
  double largest = 0.0;
  for (std::size_t i = 0; i < twice.size(); ++i) {
    largest = std::max(largest, std::abs(static_cast<double>(written[i]) - twice[i]));
  }
  EXPECT_LT(largest, 1e-4);
}

TEST(RendererTest, ADroneIsPeriodicInTheLoopLength) {
  Instrument drone;
  drone.oscillators = {{.wave = Waveform::Saw}, {.wave = Waveform::Sine, .ratio = 2.01}};
  drone.lowpass = 500;
  drone.vibratoRate = 5.1;
  drone.vibratoCents = 20;
  const std::size_t period = 12345;
  const std::vector<float> voice = RenderDrone(drone, 45.3, 1.0, period, 7);
  ASSERT_EQ(voice.size(), period);
  // The sample after the last is the first one again: extrapolating the slope at the end must
  // land where the waveform really starts.
  const double predicted = 2.0 * voice[period - 1] - voice[period - 2];
  const double typicalStep = std::abs(static_cast<double>(voice[1]) - voice[0]) + 0.01;
  EXPECT_NEAR(voice[0], predicted, typicalStep);
}

TEST(RendererTest, EveryShippedLoopJoinsWithoutAClick) {
  const InstrumentLibrary library =
      LoadInstrumentLibrary(TestContent::AudioContentDir() / "instruments.json");
  int loops = 0;
  for (const auto& file : TestContent::SoundDescriptionFiles()) {
    const SoundDescription sound = LoadSoundDescription(file, library);
    if (!sound.loop) continue;
    ++loops;
    const std::vector<float> samples = RenderSound(sound);
    EXPECT_LE(JoinStep(samples), LargestStepNearJoin(samples, kSampleRate / 50) * 1.05 + 1e-4)
        << sound.name;
  }
  EXPECT_GT(loops, 0);
}

TEST(RendererTest, AVoiceLastsItsGateAndReleaseAndEndsSilent) {
  Instrument pluck;
  pluck.oscillators = {{.wave = Waveform::Saw}};
  pluck.envelope = {.attack = 0.01, .decay = 0.05, .sustain = 0.5, .release = 0.2};
  const std::vector<float> voice = RenderVoice(pluck, 60, 1.0, 2205, 1);
  EXPECT_EQ(voice.size(), 2205u + 4410u);
  EXPECT_EQ(voice.front(), 0.0f);
  EXPECT_LT(std::abs(voice.back()), 1e-3);
  EXPECT_GT(PeakOf(voice), 0.5);

  // A struck sound rings through its decay however short its step.
  pluck.ring = true;
  pluck.envelope.decay = 0.5;
  EXPECT_EQ(RenderVoice(pluck, 60, 1.0, 10, 1).size(),
            static_cast<std::size_t>(std::ceil(0.71 * kSampleRate)));
}

TEST(RendererTest, RenderingIsDeterministicAndReachesItsPeakLevel) {
  const char* library = R"({"instruments": {"hiss": {"wave": "noise", "lowpass": 3000,
      "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.3, "release": 0.1}}}})";
  const char* doc =
      R"({"seconds": 0.4, "peak": -6, "tracks": [{"instrument": "hiss", "step": 0.5, "pattern": "x x"}]})";
  const std::vector<float> first = RenderSound(Parse(doc, library));
  EXPECT_EQ(first, RenderSound(Parse(doc, library)));
  EXPECT_NEAR(20.0 * std::log10(PeakOf(first)), -6.0, 0.01);
  EXPECT_EQ(first.back(), 0.0f);  // a one-shot fades out on its last sample
}

TEST(RendererTest, ADenseMixIsSoftClippedNotWrapped) {
  const char* library = R"({"instruments": {"loud": {"wave": "square", "gain": 8}}})";
  const char* doc =
      R"({"seconds": 0.3, "tracks": [{"instrument": "loud", "pattern": "C3:m9+C4:maj9"}]})";
  const std::vector<float> samples = RenderSound(Parse(doc, library));
  EXPECT_LE(PeakOf(samples), 1.0);
  EXPECT_GT(PeakOf(samples), 0.9);
  for (std::int16_t s : ToPcm16(samples)) ASSERT_GE(s, -32767);
}

}  // namespace
}  // namespace Kelo::Synth
