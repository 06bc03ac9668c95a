// The nesting limit of every JSON document the game and its tools read.
//
// nlohmann's parser itself is iterative, but everything after it (copying a document, merging
// configurations, building scenes, dumping) walks the tree recursively, one stack frame or more
// per level: a well-formed document a few tens of thousands of levels deep exhausts the stack.
// Every reader therefore scans the raw text with CheckJsonDepth before it parses, so that no
// recursive walk ever sees a document deeper than kMaxJsonDepth.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ZeltUtility {

// The deepest nesting of arrays and objects accepted; the shipped content stays below 20.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Raised for a document nested deeper than kMaxJsonDepth. what() is one line:
// "<source>: JSON nested deeper than 512 levels (at byte N)".
class JsonDepthError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws JsonDepthError naming source when text opens more than kMaxJsonDepth arrays or objects
// at once. Brackets inside strings (escapes included) are not counted; anything else that is not
// JSON is left for the parser to report. Linear in the text, no allocation; any thread.
void CheckJsonDepth(std::string_view text, std::string_view source);

// The same test for readers with an error type of their own: empty when text is within the
// limit, else the problem without the source ("JSON nested deeper than 512 levels (at byte N)").
std::string JsonDepthProblem(std::string_view text);

// The deepest nesting of arrays and objects in text, counted as CheckJsonDepth counts it.
std::size_t JsonDepth(std::string_view text);

}  // namespace ZeltUtility
