// Black-box tests of the game's rules: small complete games under testdata/, each played
// through `kelo-tool run` with a fixed seed and a script of answers. The printed table
// cards pin down the dealing; the JSON dump of the final tree pins down what the rules
// left behind. Only the tool's command line and its output are used, so these tests hold
// whatever the rules look like inside.
//
//   reboot.json       an indicator driven to an end requests its reboot card; answering
//                     it reboots the match (indicator back to its default, reason logged)
//   gameover.json     a gameover starts a new match; the past history survives it
//   quiz.json         a quiz of three questions closed by a success or a failure card
//   achievement.json  a composite achievement: an indicator held above 5 for 20 days
#include "tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "reflect/reflect.h"

namespace {

namespace fs = std::filesystem;
using ZeltUtility::Json;

// CTest passes the source folder in KELO_SOURCE_DIR; a binary run by hand falls back to the
// folder of this file.
fs::path TestData(const std::string& name) {
  if (const char* root = std::getenv("KELO_SOURCE_DIR"); root && *root)
    return fs::path(root) / "apps" / "kelo-tool" / "testdata" / name;
  return fs::path(__FILE__).parent_path() / "testdata" / name;
}

struct Result {
  int code;
  std::string out, err;
};

Result Tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = KeloTool::Run(args, out, err);
  return {code, out.str(), err.str()};
}

// The node of the dump at a "." path below the root ("" is the root), or null.
const Json* Node(const Json& dump, const std::string& path) {
  const Json* node = &dump;
  std::stringstream in(path);
  for (std::string id; std::getline(in, id, '.');) {
    const Json* next = nullptr;
    for (const auto& child : (*node)["Children"])
      if (child["ID"] == id) next = &child;
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

std::string Lines(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += item + "\n";
  return text;
}

// A value of the final tree: the node at `node`, its properties at the JSON pointer
// `property`, expected to equal the JSON text `value`.
struct Check {
  std::string node;
  std::string property;
  std::string value;
};

struct Script {
  std::string name;
  std::string document;
  std::string answers;             // one answer per round, given to that round's table card
  std::vector<std::string> cards;  // the table card after the first deal and after each answer
  std::vector<Check> checks;
  std::vector<std::string> absent;  // nodes the final tree must not hold
};

// Names the script in test listings instead of dumping its bytes.
void PrintTo(const Script& script, std::ostream* out) { *out << script.name; }

std::string Entry(const std::string& name, int day) {
  return R"({"Name": )" + (name.empty() ? std::string("null") : "\"" + name + "\"") +
         R"(, "Timestamp": )" + std::to_string(day) + R"(, "Value": 0})";
}
std::string Rates(const std::vector<int>& rates) {
  std::string text = "[";
  for (size_t i = 0; i < rates.size(); ++i)
    text += (i ? ", " : "") + std::string(R"({"Name": null, "Timestamp": 0, "Value": )") +
            std::to_string(rates[i]) + "}";
  return text + "]";
}

const std::vector<Script>& Scripts() {
  static const std::vector<Script> scripts = {
      // "ex" runs 0..10 from 5 and moves by 3; the clamp stops it at 10, where its overflow
      // card (not the underflow one) is requested. Answering that card reboots: "ex" takes
      // its default again (logged before the reboot page starts), the reason "ex:over"
      // files one entry at Log.Reboot.ex.over and its past-history twin, and the match
      // goes on with the next card.
      {"RebootOnOverflow", "reboot.json", "0,0,0",
       {"push", "push", "ex_over", "push"},
       {{"Indicators.ex", "/Rate", "5"},
        {"Indicators.ex", "/Predictions", R"({"0": 8, "1": 2})"},
        {"Log.Indicators.ex", "/Records", Rates({8, 10, 5})},
        {"Log.Indicators.ex", "/Indexes/2", "3"},
        {"Log.Reboot.ex.over", "/Records", "[" + Entry("", 0) + "]"},
        {"Log.Reboot", "/Stats/-1/EntryCount", "1"},
        {"PastHistory.Log.Reboot.ex.over", "/Records", "[" + Entry("", 0) + "]"},
        {"GameRequests.Reboot", "/RequestData", R"("")"},
        {"GameRequests.TableCard", "/RequestData", R"("")"},
        {"CardTable", "/LastDealType", R"("fallback")"}},
       {"Log.Reboot.ex.under", "PastHistory.Log.Reboot.ex.under"}},
      {"RebootOnUnderflow", "reboot.json", "1,1,0",
       {"push", "push", "ex_under", "push"},
       {{"Indicators.ex", "/Rate", "5"},
        {"Log.Indicators.ex", "/Records", Rates({2, 0, 5})},
        {"Log.Reboot.ex.under", "/Records", "[" + Entry("", 0) + "]"},
        {"PastHistory.Log.Reboot.ex.under", "/Records", "[" + Entry("", 0) + "]"},
        {"GameRequests.Reboot", "/RequestData", R"("")"}},
       {"Log.Reboot.ex.over"}},

      // Before the gameover: what the match changed, for the rows below to see undone.
      {"GameoverNotYet", "gameover.json", "0",
       {"intro", "doom"},
       {{"History", "/Days", "400"},
        {"History", "/Year", "2001"},
        {"Indicators.ex", "/Rate", "57"},
        {"Characters.dog", "/SeenStyles", R"(["plain"])"},
        {"Log.Characters", "/Records", "[" + Entry("cat:plain", 0) + ", " + Entry("dog:plain", 400) + "]"},
        {"PastHistory", "/TotalMatches", "0"},
        {"PastHistory", "/TotalDays", "0"}},
       {}},
      // Answering "doom" with "1" ends the match within the same round: the new match has
      // its defaults back, its Init rules have requested "intro" again, and only the past
      // history remembers the first match.
      {"GameoverRestartsTheMatch", "gameover.json", "0,1",
       {"intro", "doom", "intro"},
       {{"PastHistory", "/TotalMatches", "1"},
        {"PastHistory", "/TotalDays", "400"},
        {"PastHistory.Characters.cat", "/SeenStyles", R"(["plain"])"},
        {"PastHistory.Characters.dog", "/SeenStyles", R"(["plain"])"},
        {"PastHistory.Log.Characters", "/Records",
         "[" + Entry("cat:plain", 0) + ", " + Entry("dog:plain", 400) + "]"},
        {"History", "/Days", "0"},
        {"History", "/Year", "2000"},
        {"Indicators.ex", "/Rate", "50"},
        {"Indicators.ex", "/Predictions", R"({"0": 57})"},
        {"Characters.dog", "/SeenStyles", "[]"},
        {"Characters.dog", "/CurrentStyle", R"("plain")"},
        {"Log.Characters", "/Records", "[" + Entry("cat:plain", 0) + "]"},
        {"GameRequests.Gameover", "/RequestData", R"("")"},
        {"CardTable", "/TableCard", R"("intro")"},
        {"CardTable", "/LastDealType", R"("request")"}},
       {}},
      // A second gameover adds to the counters; styles seen in the first match are not
      // logged to the past history again.
      {"SecondGameoverAddsUp", "gameover.json", "0,1,0,1",
       {"intro", "doom", "intro", "doom", "intro"},
       {{"PastHistory", "/TotalMatches", "2"},
        {"PastHistory", "/TotalDays", "800"},
        {"PastHistory.Log.Characters", "/Records",
         "[" + Entry("cat:plain", 0) + ", " + Entry("dog:plain", 400) + "]"},
        {"Log.Characters", "/Records", "[" + Entry("cat:plain", 0) + "]"}},
       {}},

      // "teacher" starts the quiz; each question's response "0" is right, "1" wrong.
      {"QuizCountsItsAnswers", "quiz.json", "0,0",
       {"teacher", "q2", "q1"},
       {{"Quiz", "/Running", "true"},
        {"Quiz", "/AnsweredQuestions", R"(["q2"])"},
        {"Quiz", "/Errors", "0"},
        {"CardCollections.quiz.0", "/Cards", R"(["q1", "q2", "q3", "pass", "fail"])"}},
       {}},
      {"QuizAllRightEndsWithSuccess", "quiz.json", "0,0,0,0",
       {"teacher", "q2", "q1", "q3", "pass"},
       {{"Quiz", "/Running", "false"},
        {"Quiz", "/AnsweredQuestions", R"(["q2", "q1", "q3"])"},
        {"Quiz", "/Errors", "0"},
        {"Log.QuizAnswer", "/Records", "[" + Entry("q2", 0) + ", " + Entry("q1", 0) + ", " + Entry("q3", 0) + "]"}},
       {}},
      {"QuizOneWrongEndsWithFailure", "quiz.json", "0,0,1,0",
       {"teacher", "q2", "q1", "q3", "fail"},
       {{"Quiz", "/Running", "false"},
        {"Quiz", "/AnsweredQuestions", R"(["q2", "q1", "q3"])"},
        {"Quiz", "/Errors", "1"},
        {"Log.QuizAnswer", "/Records", "[" + Entry("q2", 0) + ", " + Entry("q3", 0) + "]"}},
       {}},
      // After the closing card the quiz is idle: the next round deals the fallback card.
      {"QuizIsOverAfterItsClosingCard", "quiz.json", "0,0,1,0,0",
       {"teacher", "q2", "q1", "q3", "fail", "teacher"},
       {{"Quiz", "/Running", "false"}, {"Quiz", "/Errors", "1"}},
       {}},

      // Every round adds 10 days; "0" raises "ex" by 1, "1" lowers it. The job counts the
      // days from the check before the first success, so two rounds above 5 make 20 days.
      {"AchievementAfterTwentyDays", "achievement.json", "0,0",
       {"market", "market", "market"},
       {{"CompositeTasks.Achievements.boom", "/Accomplished", "true"},
        {"Tasks.Achievements.boom_0", "/Accomplished", "true"},
        {"Log.Achievements", "/Records", "[" + Entry("boom_0", 20) + "]"}},
       {}},
      // A check back at 5 starts the count again: 10 days held at the end, not enough.
      {"AchievementCountRestartsBelowTheBand", "achievement.json", "0,1,0",
       {"market", "market", "market", "market"},
       {{"CompositeTasks.Achievements.boom", "/Accomplished", "false"},
        {"CompositeTasks.Achievements.boom", "/Checklist/0/0/Properties/AccomplishedDays", "10"},
        {"Tasks.Achievements.boom_0", "/Accomplished", "false"},
        {"Log.Achievements", "/Records", "[]"}},
       {}},
      {"AchievementAfterTheRestart", "achievement.json", "0,1,0,0",
       {"market", "market", "market", "market", "market"},
       {{"CompositeTasks.Achievements.boom", "/Accomplished", "true"},
        {"Tasks.Achievements.boom_0", "/Accomplished", "true"},
        {"Log.Achievements", "/Records", "[" + Entry("boom_0", 40) + "]"}},
       {}},
  };
  return scripts;
}

class BlackboxGame : public ::testing::TestWithParam<Script> {};

TEST_P(BlackboxGame, PlaysItsScript) {
  const Script& script = GetParam();
  std::string document = TestData(script.document).string();

  Result cards = Tool({"run", document, "--seed", "1", "--answers", script.answers});
  ASSERT_EQ(cards.code, 0) << cards.err;
  EXPECT_EQ(cards.out, Lines(script.cards));

  Result dumped = Tool({"run", document, "--seed", "1", "--answers", script.answers, "--dump"});
  ASSERT_EQ(dumped.code, 0) << dumped.err;
  Json dump = Json::parse(dumped.out);
  for (const auto& check : script.checks) {
    const Json* node = Node(dump, check.node);
    ASSERT_NE(node, nullptr) << check.node << " is missing";
    Json::json_pointer pointer(check.property);
    ASSERT_TRUE((*node)["Properties"].contains(pointer)) << check.node << check.property << " is missing";
    EXPECT_EQ((*node)["Properties"][pointer], Json::parse(check.value)) << check.node << check.property;
  }
  for (const auto& path : script.absent) EXPECT_EQ(Node(dump, path), nullptr) << path << " should not exist";
}

INSTANTIATE_TEST_SUITE_P(Blackbox, BlackboxGame, ::testing::ValuesIn(Scripts()),
                         [](const auto& param) { return param.param.name; });

TEST(BlackboxDocuments, EachGameValidates) {
  const std::vector<std::pair<std::string, std::string>> documents = {
      {"reboot.json", "ok: 3 cards, 10 rules, 26 states\n"},
      {"gameover.json", "ok: 2 cards, 10 rules, 18 states\n"},
      {"quiz.json", "ok: 6 cards, 13 rules, 15 states\n"},
      {"achievement.json", "ok: 1 cards, 6 rules, 13 states\n"},
  };
  for (const auto& [name, summary] : documents) {
    Result result = Tool({"validate", TestData(name).string()});
    EXPECT_EQ(result.code, 0) << name << ": " << result.err;
    EXPECT_EQ(result.out, summary) << name;
  }
}

// A broken document stops the tool before anything is played: exit code 1, nothing on
// the standard output, and one line naming the place of the fault. validate and run
// report it alike, since both build the same engine.
TEST(BlackboxDocuments, BrokenDocumentsNameThePlaceOfTheError) {
  const std::vector<std::pair<std::string, std::string>> documents = {
      {"broken_value.json",
       "error: Cards[0].ResponseRules[0].Parameters.Values: expected an array, found a string \"many\"\n"},
      {"broken_pool.json", "error: CardPool.Class: \"HistoryState\" is a state class, not a card pool class\n"},
      {"broken_responses.json", "error: Cards[0].ResponseRules[0].ResponseIDs: missing\n"},
      // A fault inside a rule: the first deal predicts card "a", whose rule names an
      // indicator that does not exist.
      {"broken_indicator.json",
       "error: AlterIndicatorRule on page Response (card \"a\", response \"0\"): indicator \"ghost\" not found\n"},
  };
  for (const auto& [name, message] : documents) {
    std::string document = TestData(name).string();
    for (const auto& args : {std::vector<std::string>{"run", document, "--seed", "1", "--answers", "0"},
                             std::vector<std::string>{"validate", document}}) {
      Result result = Tool(args);
      EXPECT_EQ(result.code, 1) << name << " " << args[0];
      EXPECT_EQ(result.out, "") << name << " " << args[0];
      EXPECT_EQ(result.err, message) << name << " " << args[0];
    }
  }
}

}  // namespace
