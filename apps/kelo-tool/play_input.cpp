#include "play_input.h"

#include <cctype>

namespace KeloTool {

PlayInput PlayInput::Script(const std::string& script) {
  PlayInput input;
  input.Queue(script, false);
  return input;
}

void PlayInput::Queue(const std::string& text, bool emptyIsEnter) {
  bool any = false;
  for (unsigned char c : text) {
    if (std::isspace(c) || c == ',') continue;
    pending_.push_back(static_cast<char>(std::tolower(c)));
    any = true;
  }
  if (!any && emptyIsEnter) pending_.push_back(kEnter);
}

std::optional<char> PlayInput::Next() {
  while (pending_.empty()) {
    std::string line;
    if (in_ == nullptr || !std::getline(*in_, line)) return std::nullopt;
    Queue(line, true);
  }
  const char key = pending_.front();
  pending_.pop_front();
  return key;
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
