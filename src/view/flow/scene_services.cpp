#include "view/flow/scene_services.h"

#include "localization/translations.h"
#include "persistence/save_system.h"
#include "runtime/preferences.h"

namespace ZeltViewGraphics {
namespace {

ZeltUtility::SaveSystem* savesOverride = nullptr;
ZeltUtility::Preferences* preferencesOverride = nullptr;
ZeltLocalization::Translations* translationsOverride = nullptr;

}  // namespace

ZeltUtility::SaveSystem& SceneServices::saves() {
  return savesOverride ? *savesOverride : ZeltUtility::SaveSystem::Shared();
}

ZeltUtility::Preferences& SceneServices::preferences() {
  return preferencesOverride ? *preferencesOverride : ZeltUtility::Preferences::Shared();
}

ZeltLocalization::Translations& SceneServices::translations() {
  return translationsOverride ? *translationsOverride : ZeltLocalization::Translations::Shared();
}

void SceneServices::Set(ZeltUtility::SaveSystem* saves, ZeltUtility::Preferences* preferences,
                        ZeltLocalization::Translations* translations) {
  savesOverride = saves;
  preferencesOverride = preferences;
  translationsOverride = translations;
}

}  // namespace ZeltViewGraphics
