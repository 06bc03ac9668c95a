// A preferences file's text from outside, through Preferences' load.
//
// Documented outcome for a damaged file: none escapes. A file that is not a JSON object is
// set aside as "<file>.corrupt" and the defaults are used. So any exception is a finding,
// and so is a damaged file left in place, or a loaded file whose values, once saved, do not
// load back under the same keys.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "reflect/json_depth.h"
#include "runtime/preferences.h"

namespace {

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "fuzz_preferences: %s\n", what);
  std::abort();
}

// Every typed read of every key; none may throw, whatever the stored value.
void ReadAll(const ZeltUtility::Preferences& preferences, const nlohmann::ordered_json& values) {
  for (const auto& [key, value] : values.items()) {
    (void)preferences.GetString(key, "default");
    (void)preferences.GetInt(key, -1);
    (void)preferences.GetFloat(key, -1.0f);
    if (!preferences.HasKey(key)) Finding("a stored key is missing");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = KeloFuzz::ScratchFolder() / "preferences.json";
  static const std::filesystem::path corrupt = KeloFuzz::ScratchFolder() / "preferences.json.corrupt";
  static const std::filesystem::path saved = KeloFuzz::ScratchFolder() / "saved.json";
  std::filesystem::remove(corrupt);
  const std::string text(KeloFuzz::Bytes(data, size));
  KeloFuzz::WriteFile(file, text);

  const auto expected = nlohmann::ordered_json::parse(text, nullptr, false);
  // A document deeper than the readers' limit is refused like a damaged one.
  const bool valid = !expected.is_discarded() && expected.is_object() && ZeltUtility::JsonDepth(text) <= ZeltUtility::kMaxJsonDepth;
  ZeltUtility::Preferences preferences(file);
  if (!valid) {
    if (std::filesystem::exists(file) || !std::filesystem::exists(corrupt))
      Finding("a damaged file was not set aside");
    return 0;
  }
  ReadAll(preferences, expected);

  // What Save writes must load again, with the same keys in the same order.
  preferences.Save();
  std::filesystem::rename(file, saved);
  ZeltUtility::Preferences reloaded(saved);
  if (std::filesystem::exists(KeloFuzz::ScratchFolder() / "saved.json.corrupt")) Finding("a saved file was damaged");
  ReadAll(reloaded, expected);
  for (const auto& [key, value] : expected.items()) {
    if (value.is_string() && reloaded.GetString(key) != value.get<std::string>())
      Finding("a text did not survive a save");
  }
  return 0;
}
