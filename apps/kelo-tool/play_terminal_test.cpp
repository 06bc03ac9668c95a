// The terminal side of kelo-tool play: bars, wrapping, colour, and how keys are read.
#include <gtest/gtest.h>

#include <sstream>

#include "play_input.h"
#include "play_screen.h"
#include "terminal_style.h"

namespace KeloTool {
namespace {

TEST(PlayTerminal, BarsFillTheShareOfTheRangeToTheNearestCell) {
  struct Case {
    int value, min, max, width;
    const char* bar;
  } cases[] = {
      {50, 0, 100, 10, "[#####.....]"},
      {0, 0, 100, 10, "[..........]"},
      {100, 0, 100, 10, "[##########]"},
      {37, 0, 100, 20, "[#######.............]"},  // 7.4 cells
      {38, 0, 100, 20, "[########............]"},  // 7.6 cells
      {-2, -2, 2, 4, "[....]"},
      {1, -2, 2, 4, "[###.]"},
      {130, 0, 100, 4, "[####]"},
      {-5, 0, 100, 4, "[....]"},
      {5, 5, 5, 4, "[....]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Bar(c.value, c.min, c.max, c.width), c.bar)
        << c.value << " in " << c.min << ".." << c.max;
}

TEST(PlayTerminal, WrapBreaksAtSpacesAndKeepsLongWordsWhole) {
  EXPECT_EQ(Wrap("one two three four", 9, "> "), "> one two\n> three\n> four\n");
  EXPECT_EQ(Wrap("a incomprehensibilities b", 5, ""), "a\nincomprehensibilities\nb\n");
  EXPECT_EQ(Wrap("", 10, "  "), "");
}

TEST(PlayTerminal, ASentenceEndsWithOneFullStop) {
  const std::pair<const char*, const char*> cases[] = {
      {"The die shows 1: Doom", "The die shows 1: Doom."},
      {"The die shows 1: Doom.", "The die shows 1: Doom."},
      {"Why?", "Why?"},
      {"\"Go!\"", "\"Go!\""},
      {"Wait\u2026", "Wait\u2026"},
      {"Language: it", "Language: it."},
  };
  for (const auto& [text, ended] : cases) EXPECT_EQ(EndSentence(text), ended) << text;
}

TEST(PlayTerminal, ColourOnlyWhenAsked) {
  EXPECT_EQ(TerminalStyle(false)("hi", Paint::Red), "hi");
  EXPECT_EQ(TerminalStyle(true)("hi", Paint::Red), "\x1b[31mhi\x1b[0m");
  EXPECT_EQ(TerminalStyle(true)("", Paint::Red), "");
  std::ostringstream notATerminal;
  EXPECT_FALSE(TerminalStyle::ColourFor(notATerminal));
}

TEST(PlayTerminal, TypedLinesAndScriptsGiveKeys) {
  // One key a line: a line of several is refused whole, so that no unseen card is answered.
  std::istringstream typed("1\n\n  Q \n2 w\nx");
  PlayInput input(typed);
  std::string keys;
  while (auto key = input.Next()) keys += *key;
  EXPECT_EQ(keys, std::string("1") + PlayInput::kEnter + "q" + PlayInput::kSeveral + "x");
  EXPECT_EQ(input.Rejected(), "2w");
  EXPECT_TRUE(input.ByLine());

  // Single keys, as a terminal in single-key mode delivers them: each character at once.
  std::istringstream pressed("1q\r\n W\x04" "2");
  PlayInput single(pressed, PlayInput::Typing::SingleKeys);
  keys.clear();
  while (auto key = single.Next()) keys += *key;
  EXPECT_EQ(keys, std::string("1q") + PlayInput::kEnter + PlayInput::kEnter + "w") << "Ctrl-D ends the keys";
  EXPECT_FALSE(single.ByLine());

  PlayInput script = PlayInput::Script("1, q,,L 2s");
  keys.clear();
  while (auto key = script.Next()) keys += *key;
  EXPECT_EQ(keys, "1ql2s") << "commas and blanks separate, nothing is an Enter";

  std::string positions;
  for (char key : std::string("1234qwsaxl0")) positions += std::to_string(PositionOfKey(key)) + " ";
  EXPECT_EQ(positions, "0 1 2 3 0 1 2 3 -1 -1 -1 ");
}

}  // namespace
}  // namespace KeloTool
