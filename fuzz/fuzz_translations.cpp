// A translation table's text from outside, through the game's own load: the table asset is
// found in a catalogue, read on the worker and parsed there, and the look-ups answer from
// what was kept.
//
// Documented outcome for a damaged table: none escapes. The load logs it and leaves an empty
// table; look-ups then yield empty text. So any exception is a finding, and so is a table
// kept when the text is not a JSON object of strings, or refused when it is.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "localization/translations.h"
#include "runtime/asset_catalogue.h"
#include "runtime/preferences.h"
#include "runtime/scheduler.h"

namespace {

struct Harness {
  std::filesystem::path content = KeloFuzz::ScratchFolder() / "content";
  std::filesystem::path table = content / "en.json";
  ZeltUtility::Preferences preferences{KeloFuzz::ScratchFolder() / "preferences.json"};
  ZeltUtility::Scheduler scheduler;
  std::unique_ptr<ZeltUtility::AssetCatalogue> catalogue;
  std::unique_ptr<ZeltLocalization::Translations> translations;

  Harness() {
    std::filesystem::create_directories(content);
    KeloFuzz::WriteFile(content / ZeltUtility::AssetCatalogue::kIndexFileName,
                        R"({"addresses": {"en": "en.json"}})");
    preferences.SetString(ZeltLocalization::Translations::kLanguagePreferenceKey, "en");
    catalogue = std::make_unique<ZeltUtility::AssetCatalogue>(std::vector{content});
    translations = std::make_unique<ZeltLocalization::Translations>(preferences, *catalogue);
  }
  ~Harness() { translations.reset(); }
};

// What the load must conclude about `text`, decided without the code under test.
bool IsTable(const std::string& text) {
  // The parser stops at a NUL byte as at the end of the text; a table file holds none.
  if (text.find('\0') != std::string::npos) return false;
  const auto document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return false;
  for (const auto& [key, value] : document.items()) {
    if (!value.is_string()) return false;
  }
  return true;
}

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "fuzz_translations: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness harness;
  const std::string text(KeloFuzz::Bytes(data, size));
  KeloFuzz::WriteFile(harness.table, text);
  auto& translations = *harness.translations;
  harness.scheduler.RunUntilComplete(translations.LoadLocalizationDataViaLocalFile());

  if (translations.IsTableLoaded() != IsTable(text)) Finding("the table was judged unlike its text");
  if (!translations.IsTableLoaded()) {
    if (!translations.LOCALIZATION().empty()) Finding("a refused table left texts behind");
    return 0;
  }
  const auto document = nlohmann::json::parse(text);
  if (translations.LOCALIZATION().size() != document.size()) Finding("the table lost or gained keys");
  int asked = 0;
  for (const auto& [key, value] : document.items()) {
    if (++asked > 8) break;
    if (harness.scheduler.RunUntilComplete(translations.GetTranslation(key)) != value.get<std::string>())
      Finding("a look-up answered another text than the table's");
  }
  return 0;
}
