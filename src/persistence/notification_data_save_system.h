// NotificationDataSaveSystem: the small lists of "fresh" item identifiers (newly seen
// characters, newly accomplished achievements and milestones) that the notification markers
// show until the player has looked at them.
//
// Each list lives in the player's preferences under its key, as the JSON array of its strings
// (["cat", "owl"]), and is written to disk as soon as it changes.
//
// Instances: the game uses Shared(), over Preferences::Shared(); tests construct one over
// their own Preferences. Thread: main thread only, like the preferences themselves.
#pragma once

#include <string>
#include <vector>

#include "runtime/preferences.h"

namespace ZeltUtility {

class NotificationDataSaveSystem {
 public:
  static constexpr const char* ACHIEVEMENTS = "kelo_fresh_achievements";
  static constexpr const char* CHARACTERS = "kelo_fresh_characters";
  // Users append an act number to the milestone keys.
  static constexpr const char* MILESTONE_MI = "kelo_fresh_milesone_mi";
  static constexpr const char* MILESTONE_AC = "kelo_fresh_milesone_ac";

  // Expects: `preferences` outlives this object.
  explicit NotificationDataSaveSystem(Preferences& preferences) : preferences_(preferences) {}

  // The game's instance, over Preferences::Shared().
  static NotificationDataSaveSystem& Shared();

  // Stores `data` under `key` and saves the preferences at once. With incrementalSave the
  // stored list is appended to `data` first and repeated entries are dropped, the first
  // occurrence of each keeping its place: ["b", "a"] over ["a", "c"] stores ["b", "a", "c"].
  // Without it `data` is stored as given. Throws what Preferences::Save throws, and what
  // RetrieveData throws when incrementalSave meets a damaged value.
  void SaveData(const std::string& key, std::vector<std::string> data, bool incrementalSave);

  // The list stored under `key`; an empty list when the key is absent or holds the empty text.
  // Throws nlohmann::json::exception when the value is not a JSON array of strings.
  std::vector<std::string> RetrieveData(const std::string& key) const;

 private:
  Preferences& preferences_;
};

}  // namespace ZeltUtility
