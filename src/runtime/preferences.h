// Preferences: the player's persistent settings (language, volumes, notification flags, ...),
// text, integer and float values by key.
//
// Kept in memory and written as one JSON object ({"kelo_lang": "en", "musicVolume": 0.5})
// by Save(), which replaces the file atomically; nothing is written until Save() is called.
// A key holds one type at a time: setting it with another type replaces the value, and
// reading it as another type than stored yields the caller's default (an integer is not read
// as a float, nor the reverse). Keys keep the order they were first set in, so the file reads
// stably from one save to the next.
//
// A damaged file (not JSON, or not a JSON object) never stops the game: it is set aside as
// "<file>.corrupt" (replacing an older one), a warning is logged, and the preferences start
// from defaults. A file that cannot be read at all is left in place, with a warning.
//
// Thread: main thread (like the rest of the presentation); not synchronised.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ZeltUtility {

class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // Loads `file` if it exists. Expects: the folder of `file` exists before Save().
  explicit Preferences(std::filesystem::path file);

  // PreferencesFolder() / "preferences.json" (creating the folder).
  static std::filesystem::path DefaultFile();

  // The process's preferences, loaded from DefaultFile() on the first call. Main thread.
  static Preferences& Shared();

  const std::filesystem::path& File() const noexcept { return file_; }

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  // Expects: a finite value (JSON has no NaN or infinity); throws std::invalid_argument.
  void SetFloat(std::string_view key, float value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Writes every value to File() atomically (mode 0600). Throws std::system_error when the
  // file cannot be written; the previous file then stays as it was.
  void Save() const;

 private:
  void Load();

  std::filesystem::path file_;
  nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};

}  // namespace ZeltUtility
