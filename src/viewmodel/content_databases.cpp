/*
 * Reads the character, mission and achievement databases from JSON text and answers look-ups on
 * them. Each Parse hands its text to ForEachEntry, which finds the entry list and calls back once
 * per entry; the callback builds a record, files its identifier and appends the record. A Place
 * goes along with the values, so an error can name the document and the path inside it. The first
 * error ends the parse with a ContentDatabaseError. Look-ups then go through a map from identifier
 * to list position, so map and list must stay in step.
 */
#include "viewmodel/content_databases.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "reflect/json_depth.h"
#include "runtime/app_folders.h"

namespace ZeltViewModel {
namespace {

using Json = nlohmann::json;

// Where an error is: the document and the path of the value inside it.
struct Place {
  // Held by reference and shared by each Place derived from this one, so the source text must
  // outlive them all.
  const std::string& source;
  std::string path;

  // Returns a longer path and leaves this one as it is, so one entry's Place serves all its
  // members. From "characters", At(2) and then At("name") give "characters[2].name".
  Place At(const std::string& member) const { return {source, path + "." + member}; }
  Place At(std::size_t index) const { return {source, path + "[" + std::to_string(index) + "]"}; }
  [[noreturn]] void Fail(const std::string& what) const {
    throw ContentDatabaseError(source + ": " + path + ": " + what);
  }
};

bool SameIgnoringCase(const std::string& a, std::string_view b) {
  // Equal lengths also keep b[i] in range in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The member of that name, matched exactly first, then ignoring case; nullptr when absent.
const Json* Member(const Json& object, std::string_view name) {
  // The exact match goes first so that a differently cased twin cannot hide it. Without one, the
  // first match in the object's key order wins: asked for "name", an object with "NAME" and "Name"
  // gives "NAME", since keys are sorted and capitals come first.
  if (auto it = object.find(name); it != object.end()) return &*it;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (SameIgnoringCase(it.key(), name)) return &*it;
  }
  return nullptr;
}

std::string Text(const Json& value, const Place& place) {
  if (!value.is_string()) place.Fail("expected a text, found " + value.dump());
  return value.get<std::string>();
}

int Integer(const Json& value, const Place& place) {
  // A number written with a fraction is refused even when it is whole, such as 3.0, because the
  // parser stores it as floating point.
  if (!value.is_number_integer()) place.Fail("expected a whole number, found " + value.dump());
  // The parser stores 5 as unsigned and -5 as signed. Each is compared in its own type before the
  // cast: a huge unsigned value read as signed could turn negative, and narrowing first would hide
  // the overflow. 2147483648 is refused here, -2147483649 below.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(INT_MAX))
      place.Fail("the number " + value.dump() + " is too large");
    return static_cast<int>(n);
  }
  const auto n = value.get<std::int64_t>();
  if (n < INT_MIN || n > INT_MAX) place.Fail("the number " + value.dump() + " is out of range");
  return static_cast<int>(n);
}

bool Boolean(const Json& value, const Place& place) {
  if (!value.is_boolean()) place.Fail("expected true or false, found " + value.dump());
  return value.get<bool>();
}

std::string Identifier(const Json& entry, std::string_view name, const Place& place) {
  const Json* value = Member(entry, name);
  if (!value) place.Fail("missing \"" + std::string(name) + "\"");
  std::string id = Text(*value, place.At(std::string(name)));
  // Reported under the member's own path, while a missing member is reported under the entry's
  // path.
  if (id.empty()) place.At(std::string(name)).Fail("must not be empty");
  return id;
}

Json ParseDocument(std::string_view text, const std::string& source) {
  // The depth check goes first, so a document it refuses never reaches the parser.
  if (auto problem = ZeltUtility::JsonDepthProblem(text); !problem.empty())
    throw ContentDatabaseError(source + ": " + problem);
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& error) {  // parse_error, and out_of_range for a number too large
    throw ContentDatabaseError(source + ": not valid JSON: " + error.what());
  }
}

// The entries of the document: the list itself, or the member listName of an object.
const Json& EntryList(const Json& document, const std::string& listName,
                      const std::string& source) {
  // The path starts with the list name even when the document is a bare list, so errors read alike
  // for both shapes, for example "missions[0].act".
  const Place place{source, listName};
  if (document.is_array()) return document;
  if (!document.is_object())
    place.Fail("expected a list of entries or an object holding \"" + listName + "\"");
  const Json* list = Member(document, listName);
  if (!list) throw ContentDatabaseError(source + ": missing \"" + listName + "\"");
  if (!list->is_array()) place.Fail("expected a list of entries");
  // The result points into document, so the caller must keep the document alive while it uses the
  // list.
  return *list;
}

// Calls parseEntry for each entry object of the list, with its place.
void ForEachEntry(std::string_view text, const std::string& source, const std::string& listName,
                  const std::function<void(const Json&, const Place&)>& parseEntry) {
  // Owns everything the callback sees: list and each entry refer into it. A callback must copy
  // what it wants to keep.
  const Json document = ParseDocument(text, source);
  const Json& list = EntryList(document, listName, source);
  const Place place{source, listName};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Place at = place.At(i);
    if (!list[i].is_object()) at.Fail("expected an object, found " + list[i].dump());
    parseEntry(list[i], at);
  }
}

// Files an identifier; a second entry of the same identifier is an error naming both.
void Index(std::unordered_map<std::string, std::size_t>& index, const std::string& id,
           std::size_t position, const Place& place, const std::string& listName) {
  // emplace leaves an existing entry alone, so on a duplicate it->second is still the position of
  // the first holder, which the message names.
  auto [it, added] = index.emplace(id, position);
  if (!added) {
    place.Fail("\"" + id + "\" is already the identifier of " + listName + "[" +
               std::to_string(it->second) + "]");
  }
}

std::string ReadFile(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as they are on platforms that convert line endings.
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw ContentDatabaseError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << stream.rdbuf();
  if (stream.bad()) throw ContentDatabaseError(file.string() + ": cannot be read");
  return text.str();
}

StampCategory Category(const Json& value, const Place& place) {
  // Accepts a number or a name. The range check comes before the cast, so 3 or -1 is an error and
  // not a category without a name.
  if (value.is_number_integer()) {
    const int n = Integer(value, place);
    if (n < 0 || n > 2) place.Fail("category " + value.dump() + " is not 0, 1 or 2");
    return static_cast<StampCategory>(n);
  }
  const std::string name = Text(value, place);
  // Names are compared exactly, unlike member names: "reboot" is refused.
  for (StampCategory c :
       {StampCategory::Character, StampCategory::Reboot, StampCategory::Gameover}) {
    if (name == StampCategoryName(c)) return c;
  }
  // Fail does not return, so no value is needed after it.
  place.Fail("\"" + name + "\" is not one of \"Character\", \"Reboot\", \"Gameover\"");
}

// Reads the styles in document order from whichever of the two members is present; with neither
// the list is empty, which is no error.
std::vector<Artwork> Artworks(const Json& entry, const Place& place) {
  const Json* artworks = Member(entry, "artworks");
  const Json* styles = Member(entry, "styles");
  if (artworks && styles) place.Fail("has both \"artworks\" and \"styles\"");
  // Remembers which spelling was used, so that errors point at the member really in the document.
  const std::string member = artworks ? "artworks" : "styles";
  const Json* list = artworks ? artworks : styles;
  std::vector<Artwork> out;
  if (!list) return out;
  const Place listPlace = place.At(member);
  if (!list->is_array()) listPlace.Fail("expected a list of styles");
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& item = (*list)[i];
    const Place at = listPlace.At(i);
    Artwork artwork;
    // An item is either an object with a name and an optional picture, or just the style name as
    // text. The text "angry" gives the same artwork as {"name": "angry"}, with no picture set.
    if (item.is_object()) {
      artwork.name = Identifier(item, "name", at);
      if (const Json* picture = Member(item, "picture"))
        artwork.picture = Text(*picture, at.At("picture"));
    } else {
      artwork.name = Text(item, at);
      if (artwork.name.empty()) at.Fail("must not be empty");
    }
    // Compares with the styles accepted so far, with case counting: "angry" and "Angry" are two
    // styles.
    for (const Artwork& earlier : out) {
      if (earlier.name == artwork.name) at.Fail("style \"" + artwork.name + "\" is listed twice");
    }
    out.push_back(std::move(artwork));
  }
  return out;
}

}  // namespace

std::string_view StampCategoryName(StampCategory category) {
  switch (category) {
    case StampCategory::Character:
      return "Character";
    case StampCategory::Reboot:
      return "Reboot";
    case StampCategory::Gameover:
      return "Gameover";
  }
  // Reached only by a value that is none of the three handled above.
  return "Character";
}

// ---- characters ----

CharactersDB CharactersDB::Parse(std::string_view text, const std::string& source) {
  // Filled locally and returned only at the end, so an error in a late entry leaves no half-filled
  // database behind.
  CharactersDB db;
  ForEachEntry(text, source, "characters", [&db](const Json& entry, const Place& at) {
    CharacterData data;
    data.name = Identifier(entry, "name", at);
    data.artworks = Artworks(entry, at);
    // Optional members are assigned only when present; otherwise the record keeps the default of
    // its type. A member that is present with the wrong type is still an error.
    if (const Json* mute = Member(entry, "muteDiscoverNotification")) {
      data.muteDiscoverNotification = Boolean(*mute, at.At("muteDiscoverNotification"));
    }
    if (const Json* category = Member(entry, "Category"))
      data.Category = Category(*category, at.At("Category"));
    // Runs before the append, while size() is the position this entry is about to take and before
    // data is moved away.
    Index(db.byName_, data.name, db.characters_.size(), at, "characters");
    db.characters_.push_back(std::move(data));
  });
  return db;
}

CharactersDB CharactersDB::Load(const std::filesystem::path& file) {
  return Parse(ReadFile(file), file.string());
}

// The index holds positions, which stay right when the list grows and moves its records during
// Parse. The pointer returned refers into the database and must not outlive it.
const CharacterData* CharactersDB::findCharacterData(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &characters_[it->second];
}

// Returns nullptr both for an unknown character and for one without a style named exactly
// "default".
const Artwork* CharactersDB::GetDefaultArtwork(const std::string& name) const {
  const CharacterData* character = findCharacterData(name);
  if (!character) return nullptr;
  for (const Artwork& artwork : character->artworks) {
    if (artwork.name == "default") return &artwork;
  }
  return nullptr;
}

// ---- missions ----

MissionsDB MissionsDB::Parse(std::string_view text, const std::string& source) {
  MissionsDB db;
  ForEachEntry(text, source, "missions", [&db](const Json& entry, const Place& at) {
    MissionData data;
    data.id = Identifier(entry, "id", at);
    // Required, unlike the act of an achievement.
    const Json* act = Member(entry, "act");
    if (!act) at.Fail("missing \"act\"");
    data.act = Integer(*act, at.At("act"));
    Index(db.byId_, data.id, db.missions_.size(), at, "missions");
    db.missions_.push_back(std::move(data));
  });
  return db;
}

MissionsDB MissionsDB::Load(const std::filesystem::path& file) {
  return Parse(ReadFile(file), file.string());
}

const MissionData* MissionsDB::FindMissionData(const std::string& id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : &missions_[it->second];
}

// Returns copies in document order, or an empty list when the act has no missions.
std::vector<MissionData> MissionsDB::GetMissionsOfAct(int act) const {
  std::vector<MissionData> out;
  for (const MissionData& mission : missions_) {
    if (mission.act == act) out.push_back(mission);
  }
  return out;
}

// ---- achievements ----

AchievementsDB AchievementsDB::Parse(std::string_view text, const std::string& source) {
  AchievementsDB db;
  ForEachEntry(text, source, "achievements", [&db](const Json& entry, const Place& at) {
    AchievementsData data;
    data.id = Identifier(entry, "id", at);
    // An achievement may come without an act; it then keeps the default, which is also what
    // GetAchievementsOfAct compares.
    if (const Json* act = Member(entry, "act")) data.act = Integer(*act, at.At("act"));
    if (const Json* googleId = Member(entry, "googleId"))
      data.googleId = Text(*googleId, at.At("googleId"));
    if (const Json* hidden = Member(entry, "isHidden"))
      data.isHidden = Boolean(*hidden, at.At("isHidden"));
    if (const Json* artwork = Member(entry, "artwork"))
      data.artwork = Text(*artwork, at.At("artwork"));
    Index(db.byId_, data.id, db.achievements_.size(), at, "achievements");
    db.achievements_.push_back(std::move(data));
  });
  return db;
}

AchievementsDB AchievementsDB::Load(const std::filesystem::path& file) {
  return Parse(ReadFile(file), file.string());
}

const AchievementsData* AchievementsDB::findAchievementById(const std::string& id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : &achievements_[it->second];
}

std::vector<AchievementsData> AchievementsDB::GetAchievementsOfAct(int act) const {
  std::vector<AchievementsData> out;
  for (const AchievementsData& achievement : achievements_) {
    if (achievement.act == act) out.push_back(achievement);
  }
  return out;
}

// ---- all three ----

ContentDatabases ContentDatabases::Load(const std::filesystem::path& folder) {
  // A braced list is evaluated from left to right, so the characters are read first and the first
  // file that fails ends the load before the later ones are opened.
  return {CharactersDB::Load(folder / CharactersDB::kFileName),
          MissionsDB::Load(folder / MissionsDB::kFileName),
          AchievementsDB::Load(folder / AchievementsDB::kFileName)};
}

std::filesystem::path ContentDatabases::DefaultFolder() {
  return ZeltUtility::ContentFolder() / "db";
}

std::vector<MissionData> MissionsDB::GetAllMissions(bool reverse) const {
  // The copy is what gets reversed; turning missions_ itself would leave the positions in byId_
  // pointing at the wrong missions.
  std::vector<MissionData> list = missions_;
  if (reverse) std::reverse(list.begin(), list.end());
  return list;
}

std::vector<AchievementsData> AchievementsDB::GetAllAchievements(bool reverse) const {
  // Copied for the same reason: byId_ relies on the order of achievements_.
  std::vector<AchievementsData> list = achievements_;
  if (reverse) std::reverse(list.begin(), list.end());
  return list;
}

}  // namespace ZeltViewModel
