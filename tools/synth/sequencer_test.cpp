/*
 * Checks the parsers against values worked out by hand, from single note names through chords and
 * groups to whole patterns, with refused inputs beside the accepted ones. Tables of inputs are
 * looped over and print the input on failure, so the failing case can be told apart.
 */
#include "synth/sequencer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kelo::Synth {
namespace {

TEST(SequencerTest, NoteNamesFollowScientificPitch) {
  const std::pair<const char*, int> cases[] = {
      {"C4", 60},  {"A4", 69},  {"C#4", 61}, {"Db4", 61}, {"B3", 59},
      {"Cb4", 59}, {"E#4", 65}, {"C-1", 0},  {"G9", 127}, {"A0", 21},
  };
  for (const auto& [name, midi] : cases) EXPECT_EQ(ParseNoteName(name), midi) << name;
  EXPECT_NEAR(MidiToFrequency(69), 440.0, 1e-9);
  EXPECT_NEAR(MidiToFrequency(57), 220.0, 1e-9);
}

TEST(SequencerTest, RejectsWhatIsNotANote) {
  // C10 breaks the octave limit, while Cb-1 and G#9 are well formed but land on -1 and 128.
  for (const char* bad : {"", "H4", "c4", "C", "C10", "Cb-1", "G#9", "C4x", "C##4", "x"}) {
    EXPECT_THROW(ParseNoteName(bad), PatternError) << bad;
  }
}

TEST(SequencerTest, ChordsAndNoteGroupsSoundEveryNote) {
  EXPECT_EQ(ParseNotes("A3:m7"), (std::vector<int>{57, 60, 64, 67}));
  EXPECT_EQ(ParseNotes("C4:"), (std::vector<int>{60, 64, 67}));
  EXPECT_EQ(ParseNotes("C4+E4+G4"), (std::vector<int>{60, 64, 67}));
  EXPECT_EQ(ParseNotes("C2+C4:sus2"), (std::vector<int>{36, 60, 62, 67}));
  EXPECT_THROW(ParseNotes("C4:blues"), PatternError);
  EXPECT_THROW(ParseNotes("C4+"), PatternError);
  // The root G9 is 127 and valid alone; the third, at 131, is what fails.
  EXPECT_THROW(ParseNotes("G9:maj7"), PatternError);
}

TEST(SequencerTest, PatternsPlaceNotesOnTheGrid) {
  // Eight steps of half a beat, the bar line not counted. The chord is step 6, so it starts at 5 *
  // 0.5 = 2.5 and, with two holds, lasts 1.5.
  const Pattern p = ParsePattern("C4 - . x | o*0.5 A3:m - -", 0.5, 36);
  EXPECT_EQ(p.steps, 8);
  EXPECT_DOUBLE_EQ(p.lengthBeats, 4.0);
  // ASSERT ends the test here on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(p.events.size(), 4u);

  EXPECT_DOUBLE_EQ(p.events[0].startBeat, 0.0);
  EXPECT_DOUBLE_EQ(p.events[0].lengthBeats, 1.0);  // held one step
  EXPECT_EQ(p.events[0].notes, std::vector<int>{60});

  EXPECT_DOUBLE_EQ(p.events[1].startBeat, 1.5);  // after the rest
  EXPECT_EQ(p.events[1].notes, std::vector<int>{36});
  EXPECT_DOUBLE_EQ(p.events[1].velocity, 1.0);

  EXPECT_DOUBLE_EQ(p.events[2].velocity, 0.25);  // soft hit, then scaled

  EXPECT_DOUBLE_EQ(p.events[3].startBeat, 2.5);
  EXPECT_DOUBLE_EQ(p.events[3].lengthBeats, 1.5);
  EXPECT_EQ(p.events[3].notes.size(), 3u);
}

TEST(SequencerTest, RejectsMalformedPatterns) {
  const char* cases[] = {
      "",        // no steps
      "| |",     // bar lines are not steps
      "- C4",    // hold with nothing before it
      "C4 . -",  // hold after a rest
      "C4 Q4",   // not a note
      "x*",      // velocity missing
      "x*loud",  // velocity not a number
      "x*9",     // velocity out of range
  };
  for (const char* text : cases) EXPECT_THROW(ParsePattern(text, 0.25, 60), PatternError) << text;
}

}  // namespace
}  // namespace Kelo::Synth
