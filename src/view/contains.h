// Whether a list holds an item: the lists of ids and names the screens keep.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace ZeltViewGraphics {

inline bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace ZeltViewGraphics
