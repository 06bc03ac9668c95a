#include "play_input.h"

#include <cctype>

namespace KeloTool {

namespace {

constexpr int kCtrlD = 0x04;

}  // namespace

std::string PlayInput::KeysOf(const std::string& text) {
  std::string keys;
  for (unsigned char c : text) {
    if (std::isspace(c) || c == ',') continue;
    keys += static_cast<char>(std::tolower(c));
  }
  return keys;
}

PlayInput PlayInput::Script(const std::string& script) {
  PlayInput input;
  for (char key : KeysOf(script)) input.pending_.push_back(key);
  return input;
}

std::optional<char> PlayInput::Next() {
  if (in_ == nullptr) {
    if (pending_.empty()) return std::nullopt;
    const char key = pending_.front();
    pending_.pop_front();
    return key;
  }
  if (typing_ == Typing::SingleKeys) {
    for (;;) {
      const int c = in_->get();
      if (c == std::char_traits<char>::eof() || c == kCtrlD) return std::nullopt;
      if (c == '\r' || c == '\n') return kEnter;
      if (std::isspace(c) || c == ',') continue;
      return static_cast<char>(std::tolower(c));
    }
  }
  std::string line;
  if (!std::getline(*in_, line)) return std::nullopt;
  const std::string keys = KeysOf(line);
  if (keys.empty()) return kEnter;
  if (keys.size() == 1) return keys.front();
  rejected_ = keys;
  return kSeveral;
}

int PositionOfKey(char key) {
  switch (key) {
    case '1':
    case 'q':
      return 0;
    case '2':
    case 'w':
      return 1;
    case '3':
    case 's':
      return 2;
    case '4':
    case 'a':
      return 3;
    default:
      return -1;
  }
}

}  // namespace KeloTool
