// The keys of kelo-tool play, typed or scripted.
//
// Typed input comes in one of two ways:
//   - single keys (a terminal put in single-key mode, see SingleKeyTerminal): every character
//     read is one key at once, Enter (CR or LF) is kEnter, blanks are ignored, and Ctrl-D ends
//     the keys;
//   - lines (a pipe, or a terminal that cannot be switched): one key a line. A line with no
//     key is kEnter; a line with more than one key is kSeveral, and none of them is played, so
//     that "12" never answers a second card the player has not seen.
// A script (the --answers option) is a text whose characters other than commas and blanks are
// the keys, so "1,q,l" and "1ql" are the same three keys. Keys are read in lower case. The keys
// run out at the end of the stream or of the script.
//
// Thread: the thread that reads the stream.
#pragma once

#include <deque>
#include <istream>
#include <optional>
#include <string>

namespace KeloTool {

class PlayInput {
 public:
  static constexpr char kEnter = '\n';
  // A typed line that held more than one key; Rejected() tells what it held.
  static constexpr char kSeveral = '\x01';

  enum class Typing { Lines, SingleKeys };

  // Keys typed on `in`, which must outlive this object.
  explicit PlayInput(std::istream& in, Typing typing = Typing::Lines) : in_(&in), typing_(typing) {}
  // The keys of a script; nothing else is read.
  static PlayInput Script(const std::string& script);

  // The next key; nullopt once the keys have run out.
  std::optional<char> Next();
  // The keys of the last line answered with kSeveral.
  const std::string& Rejected() const { return rejected_; }
  // Whether keys are typed a line at a time, each followed by Enter.
  bool ByLine() const { return in_ != nullptr && typing_ == Typing::Lines; }

 private:
  PlayInput() = default;
  // The keys of text, lower case, without blanks and commas.
  static std::string KeysOf(const std::string& text);

  std::istream* in_ = nullptr;  // null for a script
  Typing typing_ = Typing::Lines;
  std::deque<char> pending_;
  std::string rejected_;
};

// The answer position a key names: "1" to "4" in corner order, or q, w, s, a for the upper
// left, upper right, lower right and lower left corners; -1 for any other key.
int PositionOfKey(char key);

}  // namespace KeloTool
