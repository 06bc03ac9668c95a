// TagEnumValue: card tags that the presentation tests by name. A member's name is the tag text
// itself, so a card carries the tag "dice" or "GLITCH" exactly as spelled here.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace ZeltViewModel {

enum class TagEnumValue { dice = 0, GLITCH = 1, REBOOT = 2, HIDDEN = 3 };

// The member's name, which is the tag text.
constexpr std::string_view TagName(TagEnumValue tag) {
  switch (tag) {
    case TagEnumValue::dice:
      return "dice";
    case TagEnumValue::GLITCH:
      return "GLITCH";
    case TagEnumValue::REBOOT:
      return "REBOOT";
    case TagEnumValue::HIDDEN:
      return "HIDDEN";
  }
  return {};
}

// Whether `tags` holds the member's name (case-sensitive).
inline bool HasTag(const std::vector<std::string>& tags, TagEnumValue tag) {
  const std::string_view name = TagName(tag);
  return std::any_of(tags.begin(), tags.end(), [name](const std::string& t) { return t == name; });
}

}  // namespace ZeltViewModel
