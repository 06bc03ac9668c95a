#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lint_references.h"
#include "reflect/reflect.h"
#include "tool.h"

namespace {

namespace fs = std::filesystem;
using ZeltUtility::Json;

// A game of two cards that needs every kind of reference: a character with a style, a
// mission, an achievement, a token value.
constexpr const char* kClean = R"({
  "Default": {"Namespace": "ZeltCardKeloGame", "CardClass": "KeloGameCard", "StateClass": "KeloGameState",
              "RootState": {"Class": "KeloRootState"}},
  "CardPool": {"Class": "KeloCardPool"},
  "States": [
    {"StateID": "CardTable", "Class": "CardTableState"},
    {"StateID": "Cards", "AutoChild": {"Class": "CardState"}},
    {"StateID": "Characters", "AutoChild": {"Class": "CharacterState", "Parameters": {"CurrentStyle": "default"}}},
    {"StateID": "GameRequests", "AutoChild": {"Class": "GameRequestState"}, "DefaultSet": ["TableCard", "Gameover", "Reboot"]},
    {"StateID": "Tasks"},
    {"StateID": "Tasks.Missions", "AutoChild": {"Class": "TaskState"}},
    {"StateID": "Tasks.Achievements", "AutoChild": {"Class": "TaskState"}},
    {"StateID": "Tokens", "AutoChild": {"Class": "TokenState"}},
    {"StateID": "Tokens.pet", "Class": "TokenState", "Parameters": {"Value": "tok.pet.cat"}}
  ],
  "InitRules": [{"Class": "RequestCard", "Parameters": {"RequestedCard": "hello"}}],
  "DealRules": [{"Class": "DealRequestedCard", "Parameters": {"BreakSignal": 1}}, {"Class": "DealWeightedRandomCard"}],
  "Cards": [
    {"CardID": "hello", "Parameters": {"Character": "mayor"}, "ResponseRules": [
      {"Class": "SetCharacterStyle", "Parameters": {"Characters": ["mayor"], "Styles": ["angry"]}, "ResponseIDs": ["0"]},
      {"Class": "AccomplishMission", "Parameters": {"Missions": ["m_one"]}, "ResponseIDs": ["1"]}]},
    {"CardID": "daily", "Parameters": {"Character": "mayor"}, "DeckRules": [{"Class": "PutInDeck"}], "ResponseRules": [
      {"Class": "AccomplishAchievement", "Parameters": {"Achievements": ["a_one"]}, "ResponseIDs": ["0"]}]}
  ]
})";

// Merged after kClean: one fault of each kind.
constexpr const char* kFaults = R"({
  "RoundRules": [{"Class": "Frobnicate"}, {"Class": "RequestCard", "Parameters": {"RequestedCard": "nowhere"}}],
  "Cards": [
    {"CardID": "ghost", "Class": "Nonexistent"},
    {"CardID": "mute", "DeckRules": [{"Class": "PutInDeck"}]},
    {"CardID": "orphan", "Parameters": {"Character": "mayr"}, "ResponseRules": [
      {"Class": "SetCharacterStyle", "Parameters": {"Characters": ["mayor"], "Styles": ["furious"]}, "ResponseIDs": ["yes"]},
      {"Class": "DoNothing", "ResponseIDs": []},
      {"Class": "AccomplishMission", "Parameters": {"Missions": ["m_two"]}, "ResponseIDs": ["0"]},
      {"Class": "AccomplishAchievement", "Parameters": {"Achievements": ["a_two"]}, "ResponseIDs": ["0"],
       "Conditions": [{"Class": "CardSeen", "Parameters": {"SeenCards": ["nothing"]}}]}]}
  ]
})";

// Every key the clean game needs: its cards, the databases' entries, the screens' own.
const std::vector<std::string> kCleanKeys = {
    "hello.q", "hello.a1", "hello.a2", "mayor.n", "daily.q", "daily.a1", "tok.pet.cat",
    "mayor.s", "mayor.i", "mayor.d", "m_one.n", "m_one.t", "m_one.d", "a_one.n", "a_one.t", "a_one.d",
    "loading", "rebooting", "indicator_ex", "indicator_an", "indicator_ai", "indicator_misc",
    "law.title_wokeopolis", "law.descr_wokeopolis", "law.title_liberal", "law.descr_liberal",
    "law.title_neutral", "law.descr_neutral", "law.title_conservative", "law.descr_conservative",
    "law.title_fundamentalist", "law.descr_fundamentalist"};

class LintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kelo-lint-test-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "content" / "config");
    WriteDatabases(dir_ / "content" / "db");
    for (const char* language : {"it", "en", "es"}) WriteTable(dir_ / "content" / "i18n", language, kCleanKeys);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path.string();
  }
  void WriteDatabases(const fs::path& folder) {
    Write(folder / "characters.json",
          R"({"characters": [{"name": "mayor", "artworks": ["default", "silhouette", "angry"]}]})");
    Write(folder / "missions.json", R"({"missions": [{"id": "m_one", "act": 0}]})");
    Write(folder / "achievements.json", R"({"achievements": [{"id": "a_one"}]})");
  }
  void WriteTable(const fs::path& folder, const std::string& language, const std::vector<std::string>& keys) {
    Json table = Json::object();
    for (const auto& key : keys) table[key] = language + " text";
    Write(folder / (language + ".json"), table.dump());
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return KeloTool::Run(args, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(LintTest, ACleanGameIsOkAndTheTablesAndDatabasesAreFoundBesideTheConfiguration) {
  const std::string config = Write(dir_ / "content" / "config" / "game.json", kClean);
  EXPECT_EQ(Run({"lint", config}), 0) << out_.str() << err_.str();
  EXPECT_EQ(out_.str(),
            "ok: 2 cards, 7 rules, 13 states; 1 characters, 1 missions, 1 achievements; 32 translation keys in 3 "
            "languages\n");

  // Without its tables the game cannot be checked: that is an error, not a finding.
  fs::remove(dir_ / "content" / "i18n" / "es.json");
  EXPECT_EQ(Run({"lint", config}), 1);
  EXPECT_NE(err_.str().find("es.json: cannot open the file"), std::string::npos) << err_.str();
}

TEST_F(LintTest, EachFindingNamesItsPlace) {
  const std::string clean = Write(dir_ / "game" / "clean.json", kClean);
  const std::string faults = Write(dir_ / "game" / "faults.json", kFaults);
  // Tables elsewhere: es lacks a question, en has a key that no other table has.
  std::vector<std::string> keys = kCleanKeys;
  for (const char* key : {"mute.q", "orphan.q", "orphan.a1", "mayr.n"}) keys.push_back(key);
  WriteTable(dir_ / "tables", "it", keys);
  std::vector<std::string> enKeys = keys;
  enKeys.push_back("extra");
  WriteTable(dir_ / "tables", "en", enKeys);
  std::vector<std::string> esKeys(keys.begin() + 1, keys.end());
  WriteTable(dir_ / "tables", "es", esKeys);

  EXPECT_EQ(Run({"lint", clean, faults, "--i18n", (dir_ / "tables").string(), "--db", (dir_ / "content" / "db").string()}),
            1)
      << err_.str();
  const std::vector<std::string> expected = {
      R"(faults.json: RoundRules[0]: class "FrobnicateRule" does not exist, so the object is left out)",
      R"(faults.json: Cards[0] (card "ghost"): class "NonexistentCard" does not exist, so the object is left out)",
      R"(faults.json: Cards[1] (card "mute"): the card has no responses, so it cannot be answered)",
      R"(faults.json: Cards[2] (card "orphan").ResponseRules[1] (DoNothingRule): the response rule has no response IDs)",
      R"(faults.json: Cards[2] (card "orphan"): response ID "yes" is not a decimal integer, so its answer has no text)",
      R"(faults.json: RoundRules[1] (RequestCardRule): card "nowhere" is not in the card pool)",
      R"(faults.json: Cards[2] (card "orphan").ResponseRules[3] (AccomplishAchievementRule).Conditions[0] (CardSeenCondition): card "nothing" is not in the card pool)",
      R"(faults.json: Cards[2] (card "orphan"): the card can never be dealt: it has no PutInDeckRule and no rule requests it)",
      R"(faults.json: Cards[2] (card "orphan"): character "mayr" is not in characters.json)",
      R"(faults.json: Cards[2] (card "orphan").ResponseRules[0] (SetCharacterStyleRule): style "furious" of character "mayor" is not in characters.json)",
      R"(faults.json: Cards[2] (card "orphan").ResponseRules[2] (AccomplishMissionRule): mission "m_two" is not in missions.json)",
      R"(faults.json: Cards[2] (card "orphan").ResponseRules[3] (AccomplishAchievementRule): achievement "a_two" is not in achievements.json)",
      R"(en.json: translation "extra" is missing in "it")",
      R"(clean.json: Cards[0] (card "hello"): translation "hello.q" is missing in "es")",
      R"(en.json: translation "extra" is missing in "es")",
  };
  auto lines = Lines();
  ASSERT_EQ(lines.size(), expected.size() + 1) << out_.str();
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i;
  EXPECT_EQ(lines.back().rfind("15 findings (", 0), 0u) << lines.back();
}

TEST_F(LintTest, DocumentsThatDoNotBuildAreReportedAsValidateReportsThem) {
  const std::string broken =
      Write(dir_ / "content" / "config" / "broken.json",
            R"({"Default": {"Namespace": "ZeltCardKeloGame"}, "States": [{"StateID": "Foo.bar", "Class": "KeloGame"}]})");
  EXPECT_EQ(Run({"lint", broken}), 1);
  EXPECT_EQ(err_.str(), "error: States[0].StateID: parent \"Foo\" not found\n");
}

// A task that the configuration declares and only counts is bookkeeping, not a mission:
// it needs no database entry. The same count on an undeclared ID is still a mission (a
// misspelt counter must not pass unnoticed).
TEST_F(LintTest, DeclaredTasksThatRulesOnlyCountAreNotMissions) {
  const std::string clean = Write(dir_ / "content" / "config" / "game.json", kClean);
  const std::string counter = Write(dir_ / "content" / "config" / "counter.json", R"({
    "States": [{"StateID": "Tasks.Missions.tally", "Class": "TaskState"}],
    "RoundRules": [{"Class": "AttemptMission", "Parameters": {"Missions": ["tally", "tallie"]}},
                   {"Class": "DoNothing", "Conditions": [{"Class": "MissionAttempted",
                     "Parameters": {"Missions": ["tally"], "Attempts": [2], "Comparisons": [1]}}]}]
  })");
  EXPECT_EQ(Run({"lint", clean, counter}), 1) << err_.str();
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u) << out_.str();
  EXPECT_EQ(lines[0], R"(counter.json: RoundRules[0] (AttemptMissionRule): mission "tallie" is not in missions.json)");

  // Once a rule accomplishes it, the task is a mission like any other.
  const std::string accomplished = Write(dir_ / "content" / "config" / "done.json", R"({
    "RoundRules": [{"Class": "AccomplishMission", "Parameters": {"Missions": ["tally"]}}]})");
  EXPECT_EQ(Run({"lint", clean, counter, accomplished}), 1) << err_.str();
  EXPECT_NE(out_.str().find(R"(counter.json: States[0] (state "Tasks.Missions.tally"): mission "tally" is not in missions.json)"),
            std::string::npos)
      << out_.str();
}

// Whatever the JSON reader rejects in a table, the error names the file; a number too
// large for a double is the reader's out_of_range, not a parse error.
TEST_F(LintTest, UnreadableTablesAreErrorsNamingTheFile) {
  const std::string config = Write(dir_ / "content" / "config" / "game.json", kClean);
  const fs::path es = dir_ / "content" / "i18n" / "es.json";
  const std::string deep = "{\"hello.q\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  for (const std::string text : {R"({"hello.q": 1e400})", R"({"hello.q": "x",)", R"(["hello.q"])", R"({"hello.q": 3})",
                                 deep.c_str()}) {
    Write(es, text);
    const std::string shown = text.substr(0, 40);
    EXPECT_EQ(Run({"lint", config}), 1) << shown;
    EXPECT_EQ(err_.str().rfind("error: " + es.string() + ": ", 0), 0u) << shown << ": " << err_.str();
    EXPECT_EQ(out_.str(), "") << shown;
  }
  EXPECT_NE(err_.str().find("JSON nested deeper than 512 levels"), std::string::npos) << err_.str();
}

TEST(AnswerNameTest, ResponseIDsAreDecimalIntegersShownInTextOrder) {
  EXPECT_EQ(KeloTool::AnswerName("0"), "a1");
  EXPECT_EQ(KeloTool::AnswerName("9"), "a10");
  EXPECT_EQ(KeloTool::AnswerName("yes"), "");
  EXPECT_EQ(KeloTool::AnswerName("-1"), "");
  EXPECT_EQ(KeloTool::AnswerName(""), "");
  EXPECT_EQ(KeloTool::DisplayOrder({"2", "10", "0"}), (std::vector<std::string>{"0", "10", "2"}));
}

}  // namespace
