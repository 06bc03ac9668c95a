#include "view/menu/language_selector.h"

#include <cstddef>

#include "localization/translations.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/settings.h"
#include "runtime/scheduler.h"
#include "view/flow/scene_services.h"

namespace ZeltViewGraphics {

namespace {

ZeltUtility::Task<void> SwitchTo(ZeltLocalization::Translations& translations, std::string language) {
  co_await translations.SaveLanguage(std::move(language));
  translations.OnLanguageChanged().Raise();
}

}  // namespace

void LanguageSelector::Load(Kelo::Platform::Settings& settings) {
  if (const nlohmann::json* codes = settings.Find("languages"); codes && codes->is_array())
    for (const auto& code : *codes)
      if (code.is_string()) languages.push_back(code.get<std::string>());
  settings.BindList("marks", marks);
}

void LanguageSelector::Awake() {
  subscription_ = SceneServices::translations().OnLanguageChanged().Subscribe([this] { ShowMarks(); });
}

void LanguageSelector::OnEnable() { ShowMarks(); }

void LanguageSelector::ShowMarks() {
  const std::string& current = SceneServices::translations().CURRENT_LANGUAGE();
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) marks[i]->SetActive(i < languages.size() && languages[i] == current);
}

void LanguageSelector::SelectLanguage(std::string language) {
  // Translations outlives the scenes; the switch must finish even if this panel goes away.
  engine().scheduler().Spawn(SwitchTo(SceneServices::translations(), std::move(language)),
                             "the language change");
}

}  // namespace ZeltViewGraphics
