#include "view/death/death_texts.h"

#include "localization/translations.h"
#include "view/flow/scene_services.h"
#include "viewmodel/view_model.h"

namespace ZeltViewGraphics {

std::string DeathArtworkPath(const std::string& characterId) {
  return "scenes/art/characters/" + characterId + "/death.svg";
}

ZeltUtility::Task<std::string> Translate(std::string key) {
  auto lookup = SceneServices::translations().GetTranslation(key);
  co_return co_await std::move(lookup);
}

ZeltUtility::Task<std::string> TranslateLawLevel(int level) {
  const std::string key = ZeltViewModel::ViewModel::lawLevelTranslateMap().at(level);
  auto lookup = Translate(key);
  co_return co_await std::move(lookup);
}

}  // namespace ZeltViewGraphics
