#include "view/board/law_levels.h"

#include <algorithm>

#include "runtime/log.h"

namespace ZeltViewGraphics {

int ShownLawLevel(int level, std::string_view who) {
  const int shown = std::clamp(level, kMinLawLevel, kMaxLawLevel);
  if (shown != level)
    ZeltUtility::LogWarning(std::string(who) + ": law level " + std::to_string(level) +
                            " is outside -2..2; showing " + std::to_string(shown));
  return shown;
}

std::string BalanceTrigger(int level) {
  switch (level) {
    case -2: return "VB 2";
    case -1: return "VB 1";
    case 1: return "HM 1";
    case 2: return "HM 2";
    default: return "NEUTRO";
  }
}

std::string InactiveBalanceTrigger(int level) {
  switch (level) {
    case -2: return "VB 2 INACT";
    case 2: return "HM 2 INACT";
    case 1: return "HM 1 INACT";
    case 0: return {};
    default: return "VB 1 INACT";
  }
}

}  // namespace ZeltViewGraphics
