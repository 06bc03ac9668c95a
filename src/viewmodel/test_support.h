// Test support for the view models: real translation tables in a temporary content folder,
// read through the real Translations on a scheduler that the test pumps.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "localization/translations.h"
#include "runtime/asset_catalogue.h"
#include "runtime/preferences.h"
#include "runtime/scheduler.h"
#include "runtime/test_support.h"

namespace ZeltViewModel::testing {

// The table of the language "en" with the given JSON text (an object of key to text), chosen
// by the player's stored language so that the machine's locale plays no part.
class EnglishTable {
 public:
  explicit EnglishTable(const std::string& json = "{}") {
    ZeltUtility::testing::WriteText(content / "assets.json",
                                    R"({"addresses": {"en": "i18n/en.json"}})");
    ZeltUtility::testing::WriteText(content / "i18n/en.json", json);
    preferences.SetString(ZeltLocalization::Translations::kLanguagePreferenceKey, "en");
    catalogue = std::make_unique<ZeltUtility::AssetCatalogue>(std::vector{content.Path()});
    translations = std::make_unique<ZeltLocalization::Translations>(preferences, *catalogue);
  }

  ZeltLocalization::Translations& Translations() { return *translations; }
  // Runs the task to its end, pumping the scheduler.
  template <typename T>
  T Run(ZeltUtility::Task<T> task) {
    return scheduler.RunUntilComplete(std::move(task));
  }

 private:
  ZeltUtility::testing::TempFolder content;
  ZeltUtility::testing::TempFolder config;
  ZeltUtility::Scheduler scheduler;  // outlives the translations, whose loads it runs
  ZeltUtility::Preferences preferences{config / "preferences.json"};
  std::unique_ptr<ZeltUtility::AssetCatalogue> catalogue;  // reads the index written first
  std::unique_ptr<ZeltLocalization::Translations> translations;
};

}  // namespace ZeltViewModel::testing
