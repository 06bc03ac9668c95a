// The keys of kelo-tool play, typed or scripted.
//
// Typed input is read a line at a time (a plain terminal delivers whole lines): every
// character of a line that is not blank is one key, in order, and a line with none is the
// key kEnter. A script (the --answers option) is a text whose characters other than commas
// and blanks are the keys, so "1,q,l" and "1ql" are the same three keys. Keys are read in
// lower case. The keys run out at the end of the stream or of the script.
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

  // Keys typed on `in`, which must outlive this object.
  explicit PlayInput(std::istream& in) : in_(&in) {}
  // The keys of a script; nothing else is read.
  static PlayInput Script(const std::string& script);

  // The next key; nullopt once the keys have run out.
  std::optional<char> Next();

 private:
  PlayInput() = default;
  void Queue(const std::string& text, bool emptyIsEnter);

  std::istream* in_ = nullptr;  // null for a script
  std::deque<char> pending_;
};

// The answer position a key names: "1" to "4" in corner order, or q, w, s, a for the upper
// left, upper right, lower right and lower left corners; -1 for any other key.
int PositionOfKey(char key);

}  // namespace KeloTool
