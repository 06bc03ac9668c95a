#include "view/board/law_level_reader.h"

#include "controller/core_keeper.h"
#include "view/board/law_levels.h"

namespace ZeltViewGraphics {

std::optional<int> ReadShownLawLevel(std::string_view who) {
  auto& keeper = ZeltController::CoreKeeper::instance();
  if (!keeper.HasCore()) return std::nullopt;
  return ShownLawLevel(keeper.GetCurrentLawRate(), who);
}

}  // namespace ZeltViewGraphics
