/*
 * Checks tag parsing and line layout by running short sources through ParseRichText and, in most
 * tests, LayoutText. Layout takes its measuring function as an argument, so the tests pass simple
 * byte-count metrics and the expected widths and breaks follow from arithmetic. Tests that index
 * into runs or lines assert the count first, because an EXPECT would carry on and read past the
 * end.
 */
#include "platform/rich_text.h"

#include <gtest/gtest.h>

namespace Kelo::Platform {
namespace {

// Ten units per byte, bold or not: wrapping decisions can be computed by hand.
float FixedWidth(std::string_view text, const TextStyle&) {
  // Bytes are counted, not characters, so the two-byte \xC3\xA9 measures 20 and fills a 20-wide
  // line by itself.
  return 10.0f * static_cast<float>(text.size());
}

const Color kOrange = *Color::FromHex("#FFAE3E");

TEST(RichTextTest, ParsesTheTagSubsetWithNestingAndKeepsUnknownTagsLiteral) {
  const auto runs =
      ParseRichText("a<b>b<color=#FFAE3E>c</color></b><align=center>d</align><i>e</b>");
  // No text stands between the closing tags and <align=center>, and no empty run is expected
  // there, which leaves five.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_FALSE(runs[0].style.bold);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_TRUE(runs[1].style.bold);
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_TRUE(runs[2].style.bold);
  EXPECT_EQ(runs[2].style.color, kOrange);
  EXPECT_EQ(runs[3].text, "d");
  EXPECT_EQ(runs[3].align, TextAlign::Center);
  EXPECT_FALSE(runs[3].style.bold);
  // The literal <i> shares a run with the text after it, because an unknown tag changes no style.
  EXPECT_EQ(runs[4].text, "<i>e") << "unknown tags stay as text; a stray closing tag vanishes";
  EXPECT_EQ(runs[4].align, std::nullopt);
}

TEST(RichTextTest, MalformedTagsAreText) {
  struct Case {
    const char* source;
    const char* plain;
  };
  const Case cases[] = {
      {"<color=#12>x</color>", "<color=#12>x"},  // a bad colour is no tag; its closing tag is stray
      {"a < b", "a < b"},
      {"<align=middle>x", "<align=middle>x"},
      {"x<b", "x<b"},
  };
  for (const Case& c : cases) {
    std::string joined;
    // Joining the runs checks the characters alone, so a case holds however the literal text is
    // split into runs.
    for (const auto& run : ParseRichText(c.source)) joined += run.text;
    EXPECT_EQ(joined, c.plain) << c.source;
  }
  EXPECT_EQ(ParseRichText("<b>raw</b>", false).front().text, "<b>raw</b>");
}

TEST(RichTextTest, TheDebugHeaderKeepsItsStylesAcrossLines) {
  const auto runs =
      ParseRichText("\n<b><color=#FFAE3E><align=center>Past Global Stats:</align></color></b>\n");
  const auto lines = LayoutText(runs, 0, FixedWidth);
  // The leading newline yields an empty first line, while the trailing one ends the second line
  // without opening a third.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].pieces.empty());
  ASSERT_EQ(lines[1].pieces.size(), 1u);
  EXPECT_EQ(lines[1].pieces[0].text, "Past Global Stats:");
  EXPECT_TRUE(lines[1].pieces[0].style.bold);
  EXPECT_EQ(lines[1].pieces[0].style.color, kOrange);
  EXPECT_EQ(lines[1].align, TextAlign::Center);
}

TEST(RichTextTest, WrapsAtWordsAndDropsTheSpaceAtTheBreak) {
  struct Case {
    const char* source;
    float width;
    const char* lines;
  };
  // A line may be exactly as wide as the limit: "  indented" is 10 bytes, so 100 units, and stays
  // whole at 100. In "ab abcdefgh" the long word first moves to a new line and only then is cut
  // into fours.
  const Case cases[] = {
      {"one two three", 0, "one two three"},
      {"one two three", 70, "one two\nthree"},  // "one two" is exactly 70
      {"one two three", 69, "one\ntwo\nthree"},
      {"a\n\nb", 100, "a\n\nb"},
      {"  indented words", 100, "  indented\nwords"},  // a paragraph's indentation is kept
      {"abcdefghij", 40, "abcd\nefgh\nij"},  // a word longer than the line breaks by characters
      {"ab abcdefgh", 40, "ab\nabcd\nefgh"},
      {"\xC3\xA9t\xC3\xA9", 20, "\xC3\xA9\nt\n\xC3\xA9"},  // breaks fall between code points
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlainText(LayoutText(ParseRichText(c.source), c.width, FixedWidth)), c.lines)
        << c.source << " at " << c.width;
  }
}

TEST(RichTextTest, StylesCrossWordsAndLinesAndPiecesAreMeasured) {
  // Style changes are not break points: "abcd" is one word of 40 units in two pieces. Adding " ef"
  // would make 70, over 45, so the break falls at the space inside the bold run, and "efgh" fills
  // the next line with 40.
  const auto lines = LayoutText(ParseRichText("ab<b>cd ef</b>gh"), 45, FixedWidth);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].pieces.size(), 2u);
  EXPECT_EQ(lines[0].pieces[0].text, "ab");
  EXPECT_EQ(lines[0].pieces[1].text, "cd");
  EXPECT_TRUE(lines[0].pieces[1].style.bold);
  EXPECT_FLOAT_EQ(lines[0].pieces[1].x, 20);
  EXPECT_FLOAT_EQ(lines[0].width, 40);
  EXPECT_EQ(lines[1].pieces[0].text, "ef");
  EXPECT_TRUE(lines[1].pieces[0].style.bold);
  EXPECT_EQ(lines[1].pieces[1].text, "gh");
  EXPECT_FALSE(lines[1].pieces[1].style.bold);
}

// A font whose strings are wider than the sum of their words (as hinted small sizes are): a run
// of words is measured whole, so the line is as wide as the string that is drawn.
TEST(RichTextTest, ARunOfWordsIsMeasuredAsTheStringThatIsDrawn) {
  // The division is on integers, so each full three bytes add one unit: "one two " measures 82 and
  // "six" 31, giving a line of 113.
  const MeasureText rounding = [](std::string_view text, const TextStyle&) {
    return static_cast<float>(10 * text.size() + text.size() / 3);
  };
  const auto lines = LayoutText(ParseRichText("one two <b>six</b>"), 0, rounding);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].pieces.size(), 2u);
  EXPECT_EQ(lines[0].pieces[0].text, "one two ");
  EXPECT_FLOAT_EQ(lines[0].pieces[0].width, rounding("one two ", {}));
  EXPECT_FLOAT_EQ(lines[0].pieces[1].x, rounding("one two ", {}));
  EXPECT_FLOAT_EQ(lines[0].width, rounding("one two ", {}) + rounding("six", {}));
}

TEST(RichTextTest, AlignmentAppliesToLinesStartingInsideTheTag) {
  // "r1 r2" needs 50 units and wraps at 40, so the line of "r2" begins by wrapping, still inside
  // the tag, and must be right-aligned too.
  const auto lines =
      LayoutText(ParseRichText("left\n<align=right>r1 r2</align>\nend"), 40, FixedWidth);
  ASSERT_EQ(PlainText(lines), "left\nr1\nr2\nend");
  EXPECT_EQ(lines[0].align, std::nullopt);
  EXPECT_EQ(lines[1].align, TextAlign::Right);
  EXPECT_EQ(lines[2].align, TextAlign::Right);
  EXPECT_EQ(lines[3].align, std::nullopt);
}

}  // namespace
}  // namespace Kelo::Platform
