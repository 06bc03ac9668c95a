// TextTranslator: fills the Text on its object from a translation key and refills it whenever
// the language changes.
//
// The key is the "key" setting, or else the text the element shows when it is created. A key
// the table lacks leaves the text empty (a screen's fixed texts all have keys in every table).
// Scene settings: "key". Operation: SetKey (string; the text changes at the next refresh,
// which SetKey starts). Thread: main only.
#pragma once

#include <string>

#include "localization/language_changed_event.h"
#include "platform/component.h"
#include "runtime/task.h"

namespace ZeltViewGraphics {

class TextTranslator : public Kelo::Platform::Component {
 public:
  const std::string& key() const { return key_; }
  void SetKey(std::string key);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;
  void OnEnable() override;

 private:
  void Refresh();
  ZeltUtility::Task<void> SetText();

  std::string key_;
  ZeltLocalization::LanguageChangedSubscription subscription_;
};

}  // namespace ZeltViewGraphics
