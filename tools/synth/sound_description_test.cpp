/*
 * Holds the sound description parser to its rules, both on the shipped JSON files and on small
 * documents written inline. Tests on shipped files find them through TestContent and check that
 * they parse and have the loop flag and length their use needs. The inline tests check the error
 * messages and how instruments are merged. Wherever a sound is parsed, an instrument library is
 * built first, since track instruments are looked up in it. The tests share no state, so they can
 * run in any order.
 */
#include "synth/sound_description.h"

#include <gtest/gtest.h>

#include <string>

#include "test_content.h"

namespace Kelo::Synth {
namespace {

using nlohmann::json;

// Reads the library from disk on each call. A mistake in it throws, which fails the calling test
// before any sound is looked at.
InstrumentLibrary ShippedLibrary() {
  return LoadInstrumentLibrary(TestContent::AudioContentDir() / "instruments.json");
}

TEST(SoundDescriptionTest, EveryShippedDescriptionParses) {
  const InstrumentLibrary library = ShippedLibrary();
  const auto files = TestContent::SoundDescriptionFiles();
  // Without this check an empty folder would pass, because the loop below would have nothing to
  // test.
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    // A failed expectation does not stop the loop, so one run lists all the files that do not
    // parse.
    EXPECT_NO_THROW(LoadSoundDescription(file, library)) << file;
  }
}

// The audio code looks clips up by these names; each must exist with the shape it expects.
TEST(SoundDescriptionTest, EveryClipTheGameAsksForIsThereWithItsShape) {
  // The kind stands for a loop flag and a range of seconds; the switch below holds the actual
  // limits.
  enum class Kind { Music, Hum, Effect, LongEffect, Intro };
  const std::pair<const char*, Kind> clips[] = {
      {"vb2", Kind::Music},
      {"vb1", Kind::Music},
      {"neutral", Kind::Music},
      {"hm1", Kind::Music},
      {"hm2", Kind::Music},
      {"city", Kind::Music},
      {"reboot", Kind::Music},
      {"gameover", Kind::Music},
      {"loading", Kind::Music},
      {"loading_start", Kind::Intro},
      {"card_hum_0", Kind::Hum},
      {"card_hum_1", Kind::Hum},
      {"card_hum_2", Kind::Hum},
      {"card_hum_3", Kind::Hum},
      {"dice_idle", Kind::Hum},
      {"tap", Kind::Effect},
      {"notification", Kind::Effect},
      {"card_suck", Kind::Effect},
      {"card_load", Kind::Effect},
      {"dice_hit", Kind::Effect},
      {"dice_roll", Kind::LongEffect},
  };
  const InstrumentLibrary library = ShippedLibrary();
  for (const auto& [name, kind] : clips) {
    const auto path = TestContent::AudioContentDir() / "sounds" / (std::string(name) + ".json");
    // A missing file ends the whole test here, so the clips after it in the table stay unchecked
    // until it is back.
    ASSERT_TRUE(std::filesystem::exists(path)) << name;
    const SoundDescription sound = LoadSoundDescription(path, library);
    // The length follows from beats and tempo: 8 bars of 4 beats at tempo 100 are 32 * 0.6 = 19.2
    // seconds, which fits the range for music.
    const double seconds = sound.LengthSeconds();
    switch (kind) {
      case Kind::Music:
        EXPECT_TRUE(sound.loop) << name;
        EXPECT_GE(seconds, 16.0) << name;
        EXPECT_LE(seconds, 30.0) << name;
        break;
      case Kind::Hum:
        EXPECT_TRUE(sound.loop) << name;
        EXPECT_GE(seconds, 1.0) << name;
        EXPECT_LE(seconds, 2.0) << name;
        break;
      case Kind::Effect:
        EXPECT_FALSE(sound.loop) << name;
        // The limit is strict: a clip of exactly 1.0 seconds fails here but would pass as a
        // LongEffect.
        EXPECT_LT(seconds, 1.0) << name;
        break;
      case Kind::LongEffect:
        EXPECT_FALSE(sound.loop) << name;
        EXPECT_GE(seconds, 1.0) << name;
        EXPECT_LE(seconds, 2.0) << name;
        break;
      case Kind::Intro:
        EXPECT_FALSE(sound.loop) << name;
        // An intro has only an upper limit, so a very short one passes.
        EXPECT_LE(seconds, 8.0) << name;
        break;
    }
  }
}

TEST(SoundDescriptionTest, BadDescriptionsNameThePlaceOfTheMistake) {
  struct Case {
    const char* document;
    // A part of the expected message, not all of it. It has to be specific enough that a different
    // error cannot match by chance.
    const char* message;
  };
  // In the expected places, tracks and oscillators count from 0 but pattern steps count from 1:
  // the bad note in "C4 Hb3" of the second track is reported as tracks[1], step 2.
  const Case cases[] = {
      {R"({"seconds": 1, "tracks": [{"instrument": "sine", "pattern": "C4"}], "colour": 1})",
       "colour: unknown key"},
      {R"({"tracks": [{"instrument": "sine", "pattern": "C4"}]})", "exactly one of"},
      {R"({"seconds": 1, "bars": 1, "tracks": [{"instrument": "sine", "pattern": "C4"}]})",
       "exactly one of"},
      {R"({"seconds": 0, "tracks": [{"instrument": "sine", "pattern": "C4"}]})",
       "seconds: expected a number above 0"},
      {R"({"seconds": 1, "tempo": 1000, "tracks": [{"instrument": "sine", "pattern": "C4"}]})",
       "tempo: expected"},
      {R"({"seconds": 1, "tracks": []})", "tracks: expected a non-empty list"},
      {R"({"seconds": 1, "tracks": [{"instrument": "piano", "pattern": "C4"}]})",
       "tracks[0].instrument: no instrument \"piano\""},
      {R"({"seconds": 1, "tracks": [{"instrument": "sine", "pattern": "C4"}, {"instrument": "sine", "pattern": "C4 Hb3"}]})",
       "tracks[1].pattern: step 2: \"Hb3\" is not a note name"},
      {R"({"seconds": 1, "tracks": [{"instrument": "sine"}]})", "tracks[0].pattern: missing"},
      {R"({"loop": true, "bars": 1, "tracks": [{"instrument": "sine", "pattern": "C4 C4 C4"}]})",
       "does not divide the loop"},
      {R"({"loop": true, "bars": 1, "tracks": [{"instrument": "sine", "repeat": 2, "pattern": "C4"}]})",
       "tracks[0].repeat"},
      {R"({"seconds": 1, "tracks": [{"instrument": "sine", "transpose": 40, "pattern": "C9"}]})",
       "tracks[0].transpose"},
      {R"({"seconds": 1, "instruments": {"a": {"base": "b"}, "b": {"base": "a"}}, "tracks": [{"instrument": "sine", "pattern": "C4"}]})",
       "circular"},
      {R"({"seconds": 1, "instruments": {"x": {"wave": "sine", "oscillators": [{"wave": "saw"}]}}, "tracks": [{"instrument": "x", "pattern": "C4"}]})",
       "instruments.x: give either"},
      {R"({"seconds": 1, "instruments": {"x": {"wave": "pink"}}, "tracks": [{"instrument": "x", "pattern": "C4"}]})",
       "instruments.x.wave: \"pink\""},
      {R"({"seconds": 1, "instruments": {"x": {"wave": "sine", "envelope": {"sustain": 2}}}, "tracks": [{"instrument": "x", "pattern": "C4"}]})",
       "instruments.x.envelope.sustain"},
      {R"({"seconds": 1, "instruments": {"x": {"oscillators": [{"wave": "saw", "detune": 3}]}}, "tracks": [{"instrument": "x", "pattern": "C4"}]})",
       "instruments.x.oscillators[0].detune: unknown key"},
  };
  // The library knows only "sine", which is what makes "piano" an unknown name; documents that
  // need another instrument define it themselves.
  const InstrumentLibrary library =
      ParseInstrumentLibrary(json::parse(R"({"instruments": {"sine": {"wave": "sine"}}})"));
  for (const Case& c : cases) {
    // The message has to be inspected, so the exception is caught by hand. An exception of another
    // type escapes the loop and fails the test at once.
    try {
      ParseSoundDescription(json::parse(c.document), "clip", library);
      // Reached only when the parser throws nothing. The failure is recorded and the remaining
      // cases still run.
      ADD_FAILURE() << "accepted: " << c.document;
    } catch (const DescriptionError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << "message: " << e.what() << "\nexpected to contain: " << c.message;
    }
  }
}

// A "base" equal to the instrument's own name means the library's instrument, not a circle. The
// patch is merged key by key, also inside "envelope", so attack 1 survives next to the new release
// 2, while null removes a key.
TEST(SoundDescriptionTest, ASoundsOwnInstrumentCanAdjustALibraryInstrumentOfTheSameName) {
  const InstrumentLibrary library = ParseInstrumentLibrary(json::parse(R"({"instruments": {
      "pad": {"wave": "saw", "lowpass": 800, "gain": 0.5, "envelope": {"attack": 1}}}})"));
  // "glass" sets "wave" to null because it inherits "saw" and an instrument may give either a wave
  // or oscillators, not both.
  const SoundDescription sound = ParseSoundDescription(json::parse(R"({
      "seconds": 1,
      "instruments": {
        "pad": {"base": "pad", "lowpass": null, "envelope": {"release": 2}},
        "glass": {"base": "pad", "wave": null, "oscillators": [{"wave": "sine"}, {"wave": "sine", "ratio": 3}]}},
      "tracks": [{"instrument": "pad", "pattern": "C4"}, {"instrument": "glass", "pattern": "C4"}]})"),
                                                       "clip", library);
  const Instrument& pad = sound.tracks[0].instrument;
  EXPECT_EQ(pad.oscillators[0].wave, Waveform::Saw);
  EXPECT_EQ(pad.lowpass, 0.0);  // removed by the patch
  EXPECT_EQ(pad.gain, 0.5);     // kept from the library
  EXPECT_EQ(pad.envelope.attack, 1.0);
  EXPECT_EQ(pad.envelope.release, 2.0);
  // Based on the sound's own adjusted "pad", not the library's.
  const Instrument& glass = sound.tracks[1].instrument;
  // Stops the test when the count is wrong, since the next line reads the second oscillator.
  ASSERT_EQ(glass.oscillators.size(), 2u);
  EXPECT_DOUBLE_EQ(glass.oscillators[1].ratio, 3.0);
  // The library's "pad" has a low pass of 800 and names no release, so 0 here and 2 below can only
  // have come through the sound's patch.
  EXPECT_EQ(glass.lowpass, 0.0);
  EXPECT_EQ(glass.envelope.release, 2.0);
}

// No sound uses these instruments, yet reading the library must already fail: on a sweep end
// without a low pass, on an instrument based on itself with no outer library to supply the base,
// and on a document without "instruments".
TEST(SoundDescriptionTest, LibraryMistakesAreReportedWhenTheLibraryIsRead) {
  EXPECT_THROW(ParseInstrumentLibrary(
                   json::parse(R"({"instruments": {"a": {"wave": "sine", "lowpassEnd": 300}}})")),
               DescriptionError);
  EXPECT_THROW(ParseInstrumentLibrary(json::parse(R"({"instruments": {"a": {"base": "a"}}})")),
               DescriptionError);
  EXPECT_THROW(ParseInstrumentLibrary(json::parse(R"({"sounds": {}})")), DescriptionError);
}

}  // namespace
}  // namespace Kelo::Synth
