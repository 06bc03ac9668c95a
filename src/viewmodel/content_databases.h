// The content databases: the game's characters (with the reboot and game-over cards shown as
// stamps), missions and achievements, as the meta-progression screens list them.
//
// Each is a JSON file of the content folder, "db/characters.json", "db/missions.json" and
// "db/achievements.json". A file holds either the list itself or an object whose member of the
// list's name ("characters", "missions", "achievements") is the list. Entries are objects:
//
//   characters    {"name": "mayor", "artworks": ["default", "silhouette", "angry"],
//                  "Category": "Character", "muteDiscoverNotification": false}
//   missions      {"id": "m_first_law", "act": 0}
//   achievements  {"id": "a_survivor", "act": 1, "googleId": "...", "isHidden": false,
//                  "artwork": "..."}
//
// Member names are matched exactly first, then ignoring case, as the configuration's are.
// Required: a character's "name", a mission's "id" and "act", an achievement's "id". The rest
// default to: no artworks, "Category" "Character", not muted; an achievement's "act" -1 (no
// act), no "googleId", not hidden, no artwork. A character's artworks (also accepted under
// "styles") are style names, or objects {"name": style, "picture": handle}. "Category" is
// "Character", "Reboot" or "Gameover", or its number 0, 1, 2. Other members are ignored.
//
// Every fault of a file — unreadable, not JSON, a wrong type, a missing member, an unknown
// category, a duplicate identifier or style — is a ContentDatabaseError whose message names
// the file and the entry ("characters.json: characters[3].Category: ..."); nothing is loaded
// in part.
//
// Thread: any; the loaded databases are plain values.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "viewmodel/artwork.h"

namespace ZeltViewModel {

class ContentDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Which stamp section a character belongs to.
enum class StampCategory { Character = 0, Reboot = 1, Gameover = 2 };
// "Character", "Reboot", "Gameover".
std::string_view StampCategoryName(StampCategory category);

struct CharacterData {
  std::string name;               // the character identifier
  std::vector<Artwork> artworks;  // one per style, in the file's order
  bool muteDiscoverNotification = false;
  StampCategory Category = StampCategory::Character;
};

struct MissionData {
  std::string id;
  int act = 0;
};

struct AchievementsData {
  std::string id;
  PictureHandle artwork;
  int act = -1;          // -1: no act
  std::string googleId;  // the achievement's identifier in the platform's game services
  bool isHidden = false;
};

class CharactersDB {
 public:
  static constexpr const char* kFileName = "characters.json";

  // Parses a document; `source` names it in errors.
  static CharactersDB Parse(std::string_view text, const std::string& source);
  static CharactersDB Load(const std::filesystem::path& file);

  const std::vector<CharacterData>& characters() const { return characters_; }
  // The character of that name, or nullptr. Valid while the database lives.
  const CharacterData* findCharacterData(const std::string& name) const;
  // The character's "default" artwork, or nullptr (no such character or style).
  const Artwork* GetDefaultArtwork(const std::string& name) const;
  // The picture shown when the character's card ends a life: its "default" artwork too.
  const Artwork* GetDeathArtwork(const std::string& name) const { return GetDefaultArtwork(name); }

 private:
  std::vector<CharacterData> characters_;
  std::unordered_map<std::string, std::size_t> byName_;
};

class MissionsDB {
 public:
  static constexpr const char* kFileName = "missions.json";

  static MissionsDB Parse(std::string_view text, const std::string& source);
  static MissionsDB Load(const std::filesystem::path& file);

  const std::vector<MissionData>& missions() const { return missions_; }
  // A copy of the list, last first when `reverse`. The database's own order never changes, so
  // two callers asking for opposite orders both get what they asked.
  std::vector<MissionData> GetAllMissions(bool reverse) const;
  // The mission of that identifier, or nullptr.
  const MissionData* FindMissionData(const std::string& id) const;
  // The missions of one act, in the file's order.
  std::vector<MissionData> GetMissionsOfAct(int act) const;

 private:
  std::vector<MissionData> missions_;
  std::unordered_map<std::string, std::size_t> byId_;
};

class AchievementsDB {
 public:
  static constexpr const char* kFileName = "achievements.json";

  static AchievementsDB Parse(std::string_view text, const std::string& source);
  static AchievementsDB Load(const std::filesystem::path& file);

  const std::vector<AchievementsData>& achievements() const { return achievements_; }
  // A copy of the list, last first when `reverse` (the database's order never changes).
  std::vector<AchievementsData> GetAllAchievements(bool reverse) const;
  // The achievement of that identifier, or nullptr.
  const AchievementsData* findAchievementById(const std::string& id) const;
  // The achievements of one act, in the file's order.
  std::vector<AchievementsData> GetAchievementsOfAct(int act) const;

 private:
  std::vector<AchievementsData> achievements_;
  std::unordered_map<std::string, std::size_t> byId_;
};

struct ContentDatabases {
  CharactersDB characters;
  MissionsDB missions;
  AchievementsDB achievements;

  // The three files of `folder` (by default the content folder's "db").
  static ContentDatabases Load(const std::filesystem::path& folder);
  // ContentFolder() / "db".
  static std::filesystem::path DefaultFolder();
};

}  // namespace ZeltViewModel
