// The scripted player's script: a JSON array of steps, each one object, read and checked in
// full before the game runs a frame.
//
//   {"wait": MS}                              let MS of game time pass
//   {"until": WHAT, "timeout": MS}            wait until WHAT holds; WHAT is "card" (a card is
//                                             shown and touchable), "dice" (the roll button is
//                                             shown), "death" (the death screen's first button
//                                             is interactive), "reload" (under --watch: the
//                                             content changed by the edit steps before has been
//                                             checked and taken, or shown as broken),
//                                             "screen:NAME" or "scene:NAME"
//   {"down": [X, Y]}, {"move": [X, Y]}, {"up": [X, Y]}
//   {"drag": [[X1, Y1], [X2, Y2]], "ms": MS}  press, move evenly over MS, release
//   {"tap": [X, Y]} or {"tap": "path/of/object"}
//   {"key": NAME}                             press and release a key: "back" (the back key),
//                                             "escape", "enter", "space", "left", "right",
//                                             "up", "down", "1".."4", "f11"; a corner's key
//                                             ("1".."4") on a touchable card is checked as an
//                                             answer of that corner once one is announced
//   {"answer": K}, {"answer": K, "swipe": true}   K: 0 upper left, 1 upper right, 2 lower
//                                             right, 3 lower left
//   {"play": N, "policy": "random"|"cautious"}   play on until N more answers are announced:
//                                             tap to continue, answer the card (a seeded mix
//                                             of slow drags and flicks), roll the die, press the
//                                             death screens' buttons
//   {"type": "TEXT"}                          type TEXT into the input field that holds the
//                                             focus (tap it first): one SDL text event per
//                                             character, one frame each; "\n" presses Enter,
//                                             which submits the field, and "\b" Backspace
//   {"lang": "it"|"en"|"es"}
//   {"shot": "FILE.png"}
//   {"edit": PATH, "replace": [OLD, NEW]}     change a content file as a designer's editor does:
//   {"edit": PATH, "text": TEXT}              the first OLD becomes NEW (a step that finds no
//                                             OLD fails), or the whole file becomes TEXT; PATH
//                                             is relative to the content folder, or absolute
//   {"snapshot": NAME}                        the report's screen sections as they are now,
//                                             kept under "snapshots" NAME
//
// Points are pixels of the 1080 x 1920 portrait frame, origin at the upper left, y down. Steps
// that wait for the game ("until", "tap" by path, "answer", "play") take an optional
// "timeout" in ms of game time. A step has exactly one of the kind keys above; any other key
// it does not know is an error, so a misspelt step never silently does nothing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace KeloApp {

// The portrait frame every point of a script lies in.
inline constexpr float kFrameWidth = 1080;
inline constexpr float kFrameHeight = 1920;

struct FramePoint {
  float x = 0, y = 0;
  friend bool operator==(const FramePoint&, const FramePoint&) = default;
};

enum class Policy { Random, Cautious };

struct Step {
  enum class Kind { Wait, Until, Down, Move, Up, Drag, Tap, TapObject, Key, Answer, Play, Type, Lang, Shot,
                    Edit, Snapshot };
  enum class Condition { Card, Dice, Death, Reload, Screen, Scene };

  Kind kind = Kind::Wait;
  double ms = 0;         // wait: the time; drag: its duration
  double timeout = 0;    // until, tap by path, answer, play: game ms before giving up
  Condition condition = Condition::Card;
  std::string name;      // screen or scene name, object path, key, typed text, language, shot
                         // file, edited file, snapshot name
  std::string find, text;  // edit: the text replaced (empty: the whole file) and the new text
  bool wholeFile = false;  // edit: "text" rather than "replace"
  FramePoint from, to;   // down/move/up/tap: from; drag: from and to
  int corner = 0;        // answer
  bool swipe = false;    // answer
  int count = 0;         // play
  Policy policy = Policy::Random;
  std::string source;    // the step as written (compact JSON), for messages
};

// A script that cannot be played: not JSON, not an array of objects, or a step that is unknown
// or malformed. `index` is the step's position from 0, or -1 when the document itself is bad.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(long index, const std::string& message);
  long index() const { return index_; }

 private:
  long index_;
};

// Default timeouts, in game ms, when a step gives none.
inline constexpr double kDefaultUntilTimeout = 30000;
inline constexpr double kDefaultPlayTimeoutPerAnswer = 30000;

// Reads the steps of `text`. Throws ScriptError naming the first bad step.
std::vector<Step> ParseScript(std::string_view text);
// The same from a file; a file that cannot be read is a ScriptError with index -1.
std::vector<Step> ReadScript(const std::filesystem::path& file);

// The SDL key code of a key's name in a "key" step; 0 for a name that is none.
int KeyCode(std::string_view name);
// The corner (0..3) of a key's name ("1".."4"); -1 for the other keys.
int KeyCorner(std::string_view name);

// "step 3 {"answer":5}" for messages.
std::string Describe(std::size_t index, const Step& step);

}  // namespace KeloApp
