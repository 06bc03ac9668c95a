#include "reflect/json_depth.h"

namespace ZeltUtility {

namespace {

// Scans text up to the first point where the depth passes limit; returns the deepest nesting
// seen and sets at to the offset of the bracket that passed the limit (npos if none did).
std::size_t Scan(std::string_view text, std::size_t limit, std::size_t& at) {
  std::size_t depth = 0, deepest = 0;
  at = std::string_view::npos;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '"') {
      // Skip the string; an unterminated one ends the scan (the parser reports it).
      for (++i; i < n && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) {
        deepest = depth;
        if (deepest > limit) {
          at = i;
          return deepest;
        }
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::string JsonDepthProblem(std::string_view text) {
  std::size_t at = 0;
  Scan(text, kMaxJsonDepth, at);
  if (at == std::string_view::npos) return {};
  return "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels (at byte " +
         std::to_string(at) + ")";
}

void CheckJsonDepth(std::string_view text, std::string_view source) {
  std::string problem = JsonDepthProblem(text);
  if (!problem.empty()) throw JsonDepthError(std::string(source) + ": " + problem);
}

std::size_t JsonDepth(std::string_view text) {
  std::size_t at = 0;
  return Scan(text, std::string_view::npos, at);
}

}  // namespace ZeltUtility
