// LanguageSelector: the language panel's rows; picking one switches the game's language at
// once.
//
// SelectLanguage(code) stores the pick ("kelo_lang"), loads that language's table and then
// announces the change, so every translated text of both scenes reads itself again. The load
// is not owned by this panel: closing the panel while the table loads still completes the
// switch. A pick while another is loading replaces it (the last pick decides, as Translations
// does). The row of the current language shows its mark; the marks follow every change of
// language, whoever made it.
//
// Scene settings: "languages" (codes, e.g. ["it", "en", "es"]) and "marks" (objects, one per
// code, in the same order). Operation: SelectLanguage (string). Translations: SceneServices'.
// Thread: main only.
#pragma once

#include <string>
#include <vector>

#include "localization/language_changed_event.h"
#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {
class GameObject;
}

namespace ZeltViewGraphics {

class LanguageSelector : public Kelo::Platform::Component {
 public:
  std::vector<std::string> languages;
  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> marks;

  void SelectLanguage(std::string language);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;
  void OnEnable() override;

 private:
  void ShowMarks();

  ZeltLocalization::LanguageChangedSubscription subscription_;
};

}  // namespace ZeltViewGraphics
