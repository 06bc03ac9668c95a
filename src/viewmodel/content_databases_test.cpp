/*
 * Checks that the three content databases turn JSON text into lists with lookups, and that faulty
 * input throws instead of giving a partial result. Tests of files write them into a temporary
 * folder and read them through ContentDatabases::Load; the others hand text straight to a
 * database's Parse with a source name that must come back in the message. Expected messages are
 * spelled out, so rewording an error in the parser means changing the table of cases here too.
 */
#include "viewmodel/content_databases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/test_support.h"

namespace ZeltViewModel {
namespace {

using ZeltUtility::testing::TempFolder;
using ZeltUtility::testing::WriteText;

TEST(ContentDatabases, LoadsTheThreeFilesWithTheirDefaults) {
  TempFolder folder;
  // Each entry takes a different route through the parser: artworks mixing plain names with an
  // object, the alternative "styles" with a lower-case "category", and a numeric category next to
  // a member that must be skipped.
  WriteText(folder / "characters.json", R"({"characters": [
      {"name": "mayor", "artworks": ["default", "silhouette", {"name": "angry", "picture": "art/angry.svg"}]},
      {"name": "meltdown", "styles": ["default"], "category": "Reboot", "muteDiscoverNotification": true},
      {"name": "the_end", "Category": 2, "comment": "ignored"}
  ]})");
  // A bare list here, while the other two files wrap theirs in an object, so both accepted shapes
  // are loaded. The "Act" of m3 is found only by the search that ignores case.
  WriteText(folder / "missions.json",
            R"([{"id": "m1", "act": 0}, {"id": "m2", "act": 1}, {"id": "m3", "Act": 1}])");
  WriteText(folder / "achievements.json", R"({"achievements": [
      {"id": "a1", "act": 1, "googleId": "G-1", "isHidden": true, "artwork": "art/a1.svg"},
      {"id": "a2"}
  ]})");

  ContentDatabases db = ContentDatabases::Load(folder.Path());

  // The lookups below return pointers into `db`, so it has to stay alive until the end of the
  // test.
  ASSERT_EQ(db.characters.characters().size(), 3u);
  const CharacterData* mayor = db.characters.findCharacterData("mayor");
  ASSERT_TRUE(mayor);
  // A style given as plain text gets an empty picture handle; only the object form carries one.
  // The comparison also fixes the order to that of the file.
  EXPECT_EQ(mayor->artworks, (std::vector<Artwork>{
                                 {"default", ""}, {"silhouette", ""}, {"angry", "art/angry.svg"}}));
  EXPECT_EQ(mayor->Category, StampCategory::Character);
  EXPECT_FALSE(mayor->muteDiscoverNotification);
  const CharacterData* meltdown = db.characters.findCharacterData("meltdown");
  ASSERT_TRUE(meltdown);
  EXPECT_EQ(meltdown->Category, StampCategory::Reboot)
      << "member names ignore case after an exact miss";
  EXPECT_TRUE(meltdown->muteDiscoverNotification);
  EXPECT_EQ(meltdown->artworks.size(), 1u) << "\"styles\" is the other name of \"artworks\"";
  EXPECT_EQ(db.characters.findCharacterData("the_end")->Category, StampCategory::Gameover);
  EXPECT_EQ(StampCategoryName(StampCategory::Gameover), "Gameover");
  EXPECT_EQ(db.characters.findCharacterData("nobody"), nullptr);
  ASSERT_TRUE(db.characters.GetDefaultArtwork("mayor"));
  EXPECT_EQ(db.characters.GetDefaultArtwork("mayor")->name, "default");
  EXPECT_EQ(db.characters.GetDefaultArtwork("the_end"), nullptr) << "no artworks";

  ASSERT_TRUE(db.missions.FindMissionData("m3"));
  EXPECT_EQ(db.missions.FindMissionData("m3")->act, 1);
  EXPECT_EQ(db.missions.FindMissionData("m9"), nullptr);
  std::vector<std::string> actOne;
  // m1 has act 0 and is left out; m2 and m3 follow in file order.
  for (const MissionData& m : db.missions.GetMissionsOfAct(1)) actOne.push_back(m.id);
  EXPECT_EQ(actOne, (std::vector<std::string>{"m2", "m3"}));

  const AchievementsData* a1 = db.achievements.findAchievementById("a1");
  ASSERT_TRUE(a1);
  EXPECT_EQ(a1->act, 1);
  EXPECT_EQ(a1->googleId, "G-1");
  EXPECT_TRUE(a1->isHidden);
  EXPECT_EQ(a1->artwork, "art/a1.svg");
  const AchievementsData* a2 = db.achievements.findAchievementById("a2");
  ASSERT_TRUE(a2);
  EXPECT_EQ(a2->act, -1) << "no act";
  EXPECT_EQ(a2->googleId, "");
  EXPECT_FALSE(a2->isHidden);
  // Act -1 is matched like any other number: a2 got it by default, a1 has act 1, so exactly one
  // entry comes back.
  EXPECT_EQ(db.achievements.GetAchievementsOfAct(-1).size(), 1u);
}

// Runs a table of faulty texts through the parser of the named database and compares the start of
// each message. The entry index in a message counts from zero, so a fault in the second character
// reads "characters[1]".
TEST(ContentDatabases, AFaultyFileIsAnErrorNamingTheFileAndTheEntry) {
  struct Case {
    const char* file;
    std::string text;
    std::string message;  // after "<source>: "
  };
  // The brackets balance, so depth is the only fault of this text. At 100000 levels, far past the
  // limit of 512, a parser that recursed without a limit could exhaust the stack before it
  // reported anything.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Some values are picked to catch a silent conversion: 4294967296 is 2 to the power 32, which
  // cut down to 32 bits would be 0, a valid act, and 1.5 would truncate to act 1. The
  // duplicate-name case repeats "a" at index 2, and its message must point back to index 0, the
  // first holder.
  const std::vector<Case> cases = {
      {"characters", R"({"characters": [{"name": "a"}, {"artworks": []}]})",
       "characters[1]: missing \"name\""},
      {"characters", R"([{"name": ""}])", "characters[0].name: must not be empty"},
      {"characters", R"([{"name": 7}])", "characters[0].name: expected a text, found 7"},
      {"characters", R"([{"name": "a", "Category": "Villain"}])",
       "characters[0].Category: \"Villain\" is not one of \"Character\", \"Reboot\", \"Gameover\""},
      {"characters", R"([{"name": "a", "Category": 3}])",
       "characters[0].Category: category 3 is not 0, 1 or 2"},
      {"characters", R"([{"name": "a", "artworks": ["default", "default"]}])",
       "characters[0].artworks[1]: style \"default\" is listed twice"},
      {"characters", R"([{"name": "a", "artworks": [{"picture": "p"}]}])",
       "characters[0].artworks[0]: missing \"name\""},
      {"characters", R"([{"name": "a", "artworks": [], "styles": []}])",
       "characters[0]: has both \"artworks\" and \"styles\""},
      {"characters", R"([{"name": "a", "muteDiscoverNotification": "yes"}])",
       "characters[0].muteDiscoverNotification: expected true or false, found \"yes\""},
      {"characters", R"([{"name": "a"}, {"name": "b"}, {"name": "a"}])",
       "characters[2]: \"a\" is already the identifier of characters[0]"},
      {"characters", R"({"stamps": []})", "missing \"characters\""},
      {"characters", R"("characters")",
       "characters: expected a list of entries or an object holding \"characters\""},
      {"characters", R"([3])", "characters[0]: expected an object, found 3"},
      {"missions", R"([{"id": "m1"}])", "missions[0]: missing \"act\""},
      {"missions", R"([{"id": "m1", "act": 1.5}])",
       "missions[0].act: expected a whole number, found 1.5"},
      {"missions", R"([{"id": "m1", "act": 4294967296}])",
       "missions[0].act: the number 4294967296 is too large"},
      {"achievements", R"({"achievements": [{"id": "a", "isHidden": 1}]})",
       "achievements[0].isHidden: expected true or false, found 1"},
      {"achievements", R"({"achievements": {"id": "a"}})",
       "achievements: expected a list of entries"},
      {"achievements", R"([{"id": "a",}])", "not valid JSON: "},
      {"characters", R"([{"name": "a", "artworks": )" + deep + "}]", "JSON nested deeper than 512 levels"},
      {"missions", "{\"missions\": " + deep + "}", "JSON nested deeper than 512 levels"},
  };
  for (const Case& c : cases) {
    const std::string source = std::string(c.file) + ".json";
    try {
      // Exactly one of the three conditions holds for a case. The parsed result is dropped, since
      // only the exception matters.
      if (std::string(c.file) == "characters") CharactersDB::Parse(c.text, source);
      if (std::string(c.file) == "missions") MissionsDB::Parse(c.text, source);
      if (std::string(c.file) == "achievements") AchievementsDB::Parse(c.text, source);
      // Reached only when Parse returned normally. The failure is recorded without leaving the
      // loop, so the remaining cases still run, and the cut to 80 characters keeps the deeply
      // nested texts out of the output.
      ADD_FAILURE() << "no error for " << c.text.substr(0, 80);
    } catch (const ContentDatabaseError& error) {
      // rfind with position 0 can match only at the start, so this is a prefix test. It lets "not
      // valid JSON: " be followed by details that the table does not fix.
      EXPECT_EQ(std::string(error.what()).rfind(source + ": " + c.message, 0), 0u)
          << "got: " << error.what() << "\nwanted: " << source << ": " << c.message;
    }
  }
}

// The two files present hold valid empty lists, so the absent third one is the only possible cause
// of the error. Unlike the table above, the whole message is compared, and it starts with the full
// path, not the bare file name.
TEST(ContentDatabases, AMissingFileIsAnErrorNamingIt) {
  TempFolder folder;
  WriteText(folder / "characters.json", "[]");
  WriteText(folder / "missions.json", "[]");
  try {
    ContentDatabases::Load(folder.Path());
    ADD_FAILURE() << "no error";
  } catch (const ContentDatabaseError& error) {
    EXPECT_EQ(std::string(error.what()),
              (folder / "achievements.json").string() + ": cannot be read");
  }
}

}  // namespace
}  // namespace ZeltViewModel

namespace ZeltViewModel {
namespace {

// Asks for opposite orders from one database in turn, which would fail if a reversed request
// turned the stored list itself: the second reversed request would then give "abc".
TEST(ContentDatabases, ReversedListsLeaveTheDatabaseInItsOrder) {
  const auto db = AchievementsDB::Parse(R"([{"id": "a"}, {"id": "b"}, {"id": "c"}])", "t");
  // Joins the identifiers into one string, so that a single comparison covers both the order and
  // the number of entries.
  auto ids = [](const std::vector<AchievementsData>& list) {
    std::string out;
    for (const auto& a : list) out += a.id;
    return out;
  };
  EXPECT_EQ(ids(db.GetAllAchievements(true)), "cba");
  EXPECT_EQ(ids(db.GetAllAchievements(true)), "cba") << "asking twice gives the same order";
  EXPECT_EQ(ids(db.GetAllAchievements(false)), "abc");
  const auto missions = MissionsDB::Parse(R"([{"id": "m1", "act": 0}, {"id": "m2", "act": 1}])", "t");
  EXPECT_EQ(missions.GetAllMissions(true).front().id, "m2");
  EXPECT_EQ(missions.GetAllMissions(false).front().id, "m1");
  // "default" stands second on purpose: a lookup that just took the first artwork would answer p1
  // instead of p0.
  const auto characters = CharactersDB::Parse(
      R"([{"name": "mayor", "artworks": [{"name": "angry", "picture": "p1"}, {"name": "default", "picture": "p0"}]}])",
      "t");
  ASSERT_NE(characters.GetDeathArtwork("mayor"), nullptr);
  EXPECT_EQ(characters.GetDeathArtwork("mayor")->picture, "p0");
  EXPECT_EQ(characters.GetDeathArtwork("nobody"), nullptr);
}

}  // namespace
}  // namespace ZeltViewModel
