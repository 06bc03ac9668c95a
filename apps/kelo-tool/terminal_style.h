// How kelo-tool play paints its screens.
//
// On a terminal the screens use ANSI colours and weights; anywhere else (a pipe, a file, a
// test's string stream) they are plain text, so that a transcript reads clean and tests
// compare text without escape codes. Bars are drawn with ASCII only, which every terminal
// and font shows.
//
// Thread: any; a style is a plain value.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace KeloTool {

enum class Paint { Bold, Dim, Red, Green, Yellow, Blue, Cyan, Magenta };

class TerminalStyle {
 public:
  explicit TerminalStyle(bool colour) : colour_(colour) {}

  // Whether screens written to `out` should be coloured: `out` is this process's standard
  // output, that is a terminal, and neither NO_COLOR is set nor TERM is "dumb".
  static bool ColourFor(const std::ostream& out);

  bool Colour() const { return colour_; }

  // `text` wrapped in the paint's escape codes, or `text` unchanged without colour.
  std::string operator()(std::string_view text, Paint paint) const;

 private:
  bool colour_;
};

// "[#####.....]": `width` cells of which the share of `value` in [min, max] is filled, rounded
// to the nearest cell; a value outside the range is drawn at its end. Expects: min < max and
// width > 0 (otherwise every cell is empty).
std::string Bar(int value, int min, int max, int width);

// `text` broken into lines of at most `width` characters at spaces (a longer word stands on
// its own line), each line prefixed by `indent`, each ended by a new line.
std::string Wrap(std::string_view text, std::size_t width, std::string_view indent);

}  // namespace KeloTool
