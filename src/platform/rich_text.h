// Rich text: the tag subset the game's texts use, and line layout with wrapping.
//
// Tags: <b>...</b> (bold), <color=#RRGGBB>...</color> (also #RRGGBBAA), and
// <align=left|center|right>...</align>. Tags nest; a closing tag ends the innermost open tag of
// its kind, and a stray closing tag is ignored. Anything else between '<' and '>' (an unknown or
// malformed tag) is kept as literal text. An <align> applies to every line that starts inside it.
//
// Layout is pure: it takes a measuring function, so wrapping is decided by real font metrics in
// the text component and by simple fixed metrics in tests. Lines break at '\n' and, when a
// width is given, before a word that would overflow it; spaces at a wrap point are dropped; a
// word wider than the whole line is broken between characters (UTF-8 code points).
// Pure functions: safe on any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace Kelo::Platform {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  bool bold = false;
  std::optional<Color> color;  // nullopt: the text component's colour
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A stretch of text in one style. `align` is the alignment in force where the run starts
// (nullopt: the component's own alignment).
struct TextRun {
  std::string text;
  TextStyle style;
  std::optional<TextAlign> align;
};

// Splits `source` into runs. With rich off the whole text is one plain run, tags included.
std::vector<TextRun> ParseRichText(std::string_view source, bool rich = true);

// Width of `text` drawn in `style`, in the layout's units.
using MeasureText = std::function<float(std::string_view text, const TextStyle& style)>;

struct TextPiece {
  std::string text;
  TextStyle style;
  float x = 0;  // from the line's start
  float width = 0;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0;
  std::optional<TextAlign> align;
};

// Lays the runs out in lines no wider than maxWidth (<= 0: no wrapping).
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, float maxWidth,
                                 const MeasureText& measure);

// The plain characters of a laid-out text, lines joined by '\n' (for tests and logs).
std::string PlainText(const std::vector<TextLine>& lines);

}  // namespace Kelo::Platform
