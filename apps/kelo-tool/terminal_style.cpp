#include "terminal_style.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace KeloTool {

namespace {

const char* Code(Paint paint) {
  switch (paint) {
    case Paint::Bold:
      return "1";
    case Paint::Dim:
      return "2";
    case Paint::Red:
      return "31";
    case Paint::Green:
      return "32";
    case Paint::Yellow:
      return "33";
    case Paint::Blue:
      return "34";
    case Paint::Cyan:
      return "36";
    case Paint::Magenta:
      break;
  }
  return "35";
}

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool TerminalStyle::ColourFor(const std::ostream& out) {
  if (&out != &std::cout || ::isatty(STDOUT_FILENO) != 1) return false;
  if (Set("NO_COLOR")) return false;
  const char* term = std::getenv("TERM");
  return term == nullptr || std::string_view(term) != "dumb";
}

std::string TerminalStyle::operator()(std::string_view text, Paint paint) const {
  if (!colour_ || text.empty()) return std::string(text);
  return std::string("\x1b[") + Code(paint) + "m" + std::string(text) + "\x1b[0m";
}

std::string Bar(int value, int min, int max, int width) {
  int filled = 0;
  if (min < max && width > 0) {
    const long long clamped = value < min ? min : value > max ? max : value;
    const long long span = static_cast<long long>(max) - min;
    // Nearest cell, halves rounded up, in integers so that the same rate always draws alike.
    filled = static_cast<int>(((clamped - min) * width * 2 + span) / (span * 2));
  }
  const int cells = width > 0 ? width : 0;
  return "[" + std::string(filled, '#') + std::string(cells - filled, '.') + "]";
}

std::string Wrap(std::string_view text, std::size_t width, std::string_view indent) {
  std::ostringstream out;
  std::istringstream words{std::string(text)};
  std::string line;
  for (std::string word; words >> word;) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out << indent << line << "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out << indent << line << "\n";
  return out.str();
}

}  // namespace KeloTool
