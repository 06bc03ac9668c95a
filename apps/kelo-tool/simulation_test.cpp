#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine_classes.h"
#include "engine/random.h"
#include "game/card_table_state.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_json_factory.h"
#include "reflect/reflect.h"
#include "simulation_report.h"
#include "simulation_snapshot.h"
#include "tool.h"

namespace {

namespace fs = std::filesystem;
using ZeltUtility::Json;

// A game whose course does not depend on the answers. Every round adds 73 days, the
// first (before any card is on the table) none, so the sixth round reaches day 365, the
// year 2001, and asks for "end"; answering "end" ends the match: six answers, 365 days.
//   crash   (requested at start) files a reboot "ex:over" and asks for "teacher"
//   teacher starts a quiz of one question: q1 ("0" right; "1" wrong, and ex + 20)
//   q_win / q_fail close the quiz
//   step    (the deck) "0": ex + 20; "1": accomplishes m_calm, ex unchanged
//   ghost   is never dealt, so a_never is never accomplished
// A cautious player keeps ex at 50: it answers q1 right and step with "1".
constexpr const char* kTinyGame = R"({
  "Default": {"Namespace": "ZeltCardKeloGame", "CardClass": "KeloGameCard", "StateClass": "KeloGameState",
              "RootState": {"Class": "KeloRootState"}},
  "CardPool": {"Class": "KeloCardPool"},
  "States": [
    {"StateID": "CardTable", "Class": "CardTableState"},
    {"StateID": "Cards", "AutoChild": {"Class": "CardState"}},
    {"StateID": "CardCollections", "AutoChild": {"Class": "CardCollectionState"}, "Parameters": {"DeepAutoChild": true}},
    {"StateID": "Characters", "AutoChild": {"Class": "CharacterState"}},
    {"StateID": "GameRequests", "AutoChild": {"Class": "GameRequestState"}, "DefaultSet": ["TableCard", "Gameover", "Reboot"]},
    {"StateID": "Indicators"},
    {"StateID": "Indicators.ex", "Class": "IndicatorState", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
    {"StateID": "Effects"},
    {"StateID": "History", "Class": "HistoryState", "Parameters": {"Year": 2000}},
    {"StateID": "PastHistory", "Class": "PastHistoryState"},
    {"StateID": "Log", "Class": "LogState", "Parameters": {"IsContainer": true}},
    {"StateID": "Log.Indicators", "Class": "LogState", "AutoChild": {"Class": "IndicatorLogState"}, "DefaultSet": ["ex"],
     "Parameters": {"IsContainer": true}},
    {"StateID": "Log.Reboot", "Class": "LogState", "Parameters": {"IsContainer": true}},
    {"StateID": "Log.Reboot.ex", "Class": "LogState", "AutoChild": {"Class": "LogState"}, "DefaultSet": ["over"],
     "Parameters": {"IsContainer": true}},
    {"StateID": "Log.QuizAnswer", "Class": "LogState"},
    {"StateID": "Tasks"},
    {"StateID": "Tasks.Missions", "AutoChild": {"Class": "TaskState"}},
    {"StateID": "Tasks.Achievements", "AutoChild": {"Class": "TaskState"}},
    {"StateID": "Quiz", "Class": "QuizState", "Parameters": {"MaxQuestions": 1}}
  ],
  "InitRules": [{"Class": "InitCardBasedState"}, {"Class": "InitLogs"},
                {"Class": "RequestCard", "Parameters": {"RequestedCard": "crash"}}],
  "RoundRules": [
    {"Class": "HandleGameover"},
    {"Class": "HandleReboot", "Parameters": {"ResetIndicators": ["ex"]}},
    {"Class": "IncreaseRound"},
    {"Class": "IncreaseDays", "Parameters": {"MinDays": 73, "MaxDays": 73}},
    {"Class": "HandleQuiz"},
    {"Class": "HandleMaxYear", "Parameters": {"Year": 2001, "RequestCard": "end"}}
  ],
  "DealRules": [{"Class": "DealRequestedCard", "Parameters": {"BreakSignal": 1}}, {"Class": "DealWeightedRandomCard"}],
  "Cards": [
    {"CardID": "crash", "Parameters": {"Character": "host"}, "ResponseRules": [
      {"Class": "RequestReboot", "Parameters": {"Reason": "ex:over"}, "ResponseIDs": ["0"]},
      {"Class": "RequestCard", "Parameters": {"RequestedCard": "teacher"}, "ResponseIDs": ["0"]}]},
    {"CardID": "teacher", "Parameters": {"Character": "host"}, "ResponseRules": [
      {"Class": "StartQuiz", "ResponseIDs": ["0"]}]},
    {"CardID": "q1", "Class": "Quiz", "Parameters": {"Character": "host", "Acts": [0], "IsQuestion": true}, "ResponseRules": [
      {"Class": "AnswerQuiz", "Parameters": {"Correct": true}, "ResponseIDs": ["0"]},
      {"Class": "AnswerQuiz", "Parameters": {"Correct": false}, "ResponseIDs": ["1"]},
      {"Class": "AlterIndicator", "Parameters": {"Indicators": ["ex"], "Values": [20]}, "ResponseIDs": ["1"]}]},
    {"CardID": "q_win", "Class": "Quiz", "Parameters": {"Character": "host", "Acts": [0], "IsSuccess": true},
     "ResponseRules": [{"Class": "DoNothing", "ResponseIDs": ["0"]}]},
    {"CardID": "q_fail", "Class": "Quiz", "Parameters": {"Character": "host", "Acts": [0], "IsFailure": true},
     "ResponseRules": [{"Class": "DoNothing", "ResponseIDs": ["0"]}]},
    {"CardID": "step", "Parameters": {"Character": "host"}, "DeckRules": [{"Class": "PutInDeck"}], "ResponseRules": [
      {"Class": "AlterIndicator", "Parameters": {"Indicators": ["ex"], "Values": [20]}, "ResponseIDs": ["0"]},
      {"Class": "AccomplishMission", "Parameters": {"Missions": ["m_calm"]}, "ResponseIDs": ["1"]}]},
    {"CardID": "end", "Parameters": {"Character": "host", "Tags": ["gameover"]}, "ResponseRules": [
      {"Class": "RequestGameover", "Parameters": {"Reason": "time"}, "ResponseIDs": ["0"]}]},
    {"CardID": "ghost", "Parameters": {"Character": "host"}, "ResponseRules": [
      {"Class": "AccomplishAchievement", "Parameters": {"Achievements": ["a_never"]}, "ResponseIDs": ["0"]}]}
  ]
})";

class SimulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kelo-simulation-test-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    config_ = (dir_ / "tiny.json").string();
    std::ofstream(config_) << kTinyGame;
  }
  void TearDown() override { fs::remove_all(dir_); }

  Json Simulate(std::vector<std::string> extra) {
    std::vector<std::string> args{"simulate", config_, "--json"};
    args.insert(args.end(), extra.begin(), extra.end());
    out_.str("");
    err_.str("");
    EXPECT_EQ(KeloTool::Run(args, out_, err_), 0) << err_.str();
    return Json::parse(out_.str());
  }

  fs::path dir_;
  std::string config_;
  std::ostringstream out_, err_;
};

TEST_F(SimulationTest, ACautiousPlayerKeepsTheIndicatorsAwayFromTheEnds) {
  const Json report = Simulate({"--matches", "4", "--policy", "cautious", "--jobs", "1"});
  EXPECT_EQ(report["matches"], 4);
  EXPECT_EQ(report["policy"], "cautious");
  EXPECT_EQ(report["ended"], Json::parse(R"({"gameover": 4, "maxRounds": 0, "noTableCard": 0, "stuck": 0})"));
  EXPECT_EQ(report["rounds"], Json::parse(R"({"median": 6.0, "q1": 6.0, "q3": 6.0, "min": 6.0, "max": 6.0})"));
  EXPECT_EQ(report["years"], Json::parse(R"({"median": 1.0, "q1": 1.0, "q3": 1.0, "min": 1.0, "max": 1.0})"));
  EXPECT_EQ(report["gameovers"], Json::parse(R"({"end": 4})"));
  EXPECT_EQ(report["reboots"], Json::parse(R"({"total": 4, "perMatch": 1.0, "byReason": {"ex:over": 4}})"));
  EXPECT_EQ(report["acts"],
            Json::parse(R"({"highest": {"0": 4}, "lastAct": 0, "reachedLastAct": 4, "reachedLastActShare": 1.0})"));
  EXPECT_EQ(report["cards"],
            Json::parse(R"({"total": 8, "dealt": 6, "share": 0.75, "neverDealt": ["q_fail", "ghost"]})"));
  EXPECT_EQ(report["missions"], Json::parse(R"({"accomplished": {"m_calm": 4}, "never": []})"));
  EXPECT_EQ(report["achievements"], Json::parse(R"({"accomplished": {"a_never": 0}, "never": ["a_never"]})"));
  EXPECT_EQ(report["quiz"],
            Json::parse(R"({"started": 4, "passed": 4, "failed": 0, "abandoned": 0, "unfinished": 0})"));

  // The same report for a person.
  std::ostringstream text;
  KeloTool::WriteReport(report, text);
  const std::string printed = text.str();
  for (const char* line : {"ended: 4 by gameover, 0 at 5000 rounds, 0 stuck, 0 without a table card\n",
                           "rounds: median 6, quartiles 6 to 6, min 6, max 6\n",
                           "gameovers by card: end 4 (100.0%)\n",
                           "reboots: 1.00 per match; ex:over 4\n",
                           "cards dealt: 6 of 8 (75.0%); never dealt: q_fail, ghost\n",
                           "quizzes: 4 started, 4 passed, 0 failed, 0 abandoned, 0 unfinished\n"})
    EXPECT_NE(printed.find(line), std::string::npos) << line << "in\n" << printed;
}

TEST_F(SimulationTest, MatchesAreRepeatableAndIndependentOfTheProcessesThatPlayThem) {
  const Json alone = Simulate({"--matches", "12", "--seed", "7", "--jobs", "1"});
  EXPECT_EQ(alone["rounds"]["min"], 6.0);
  EXPECT_EQ(alone["rounds"]["max"], 6.0);
  EXPECT_EQ(alone["gameovers"], Json::parse(R"({"end": 12})"));
  const Json& quiz = alone["quiz"];
  EXPECT_EQ(quiz["started"], 12);
  EXPECT_EQ(quiz["passed"].get<int>() + quiz["failed"].get<int>(), 12);
  EXPECT_LE(alone["missions"]["accomplished"]["m_calm"].get<int>(), 12);

  EXPECT_EQ(Simulate({"--matches", "12", "--seed", "7", "--jobs", "3"}), alone);
  EXPECT_EQ(Simulate({"--matches", "12", "--seed", "7", "--jobs", "1"}), alone);
}

TEST_F(SimulationTest, AMatchStopsAtTheRoundLimit) {
  const Json report = Simulate({"--matches", "3", "--max-rounds", "3", "--jobs", "2"});
  EXPECT_EQ(report["ended"], Json::parse(R"({"gameover": 0, "maxRounds": 3, "noTableCard": 0, "stuck": 0})"));
  EXPECT_EQ(report["rounds"]["max"], 3.0);
  EXPECT_EQ(report["years"]["max"], 219 / 365.0);
  EXPECT_EQ(report["gameovers"], Json::object());
}

TEST_F(SimulationTest, AFailingRuleNamesTheMatchToReplay) {
  // "step" alters an indicator that does not exist: predicting its answers fails when it
  // is first dealt, in every match.
  std::string broken = kTinyGame;
  broken.replace(broken.find(R"({"Class": "AccomplishMission")"), 0,
                 R"({"Class": "AlterIndicator", "Parameters": {"Indicators": ["nope"], "Values": [1]}, "ResponseIDs": ["0"]}, )");
  std::ofstream(config_) << broken;
  for (const char* jobs : {"1", "2"}) {
    out_.str("");
    err_.str("");
    EXPECT_EQ(KeloTool::Run({"simulate", config_, "--matches", "2", "--seed", "5", "--jobs", jobs}, out_, err_), 1);
    EXPECT_EQ(err_.str().rfind("error: match 0 (run --seed 5): ", 0), 0u) << err_.str();
  }
}

// In a career the matches after the first are played by a returning player: the past
// history carries over, so a card that only a second match deals ("again", asked for while
// IsFirstMatchCondition holds, in place of "crash") is met, and only in the second match.
TEST_F(SimulationTest, LaterMatchesOfACareerSeeThePastHistory) {
  std::string game = kTinyGame;
  const std::string crash = R"({"Class": "RequestCard", "Parameters": {"RequestedCard": "crash"}})";
  game.replace(game.find(crash) + crash.size(), 0,
               R"(, {"Class": "RequestCard", "Parameters": {"RequestedCard": "again"}, "Conditions": [{"Class": "IsFirstMatch"}]})");
  game.replace(game.find(R"({"CardID": "ghost")"), 0,
               R"({"CardID": "again", "Parameters": {"Character": "host"}, "ResponseRules": [
                    {"Class": "AccomplishAchievement", "Parameters": {"Achievements": ["a_back"]}, "ResponseIDs": ["0"]},
                    {"Class": "RequestCard", "Parameters": {"RequestedCard": "teacher"}, "ResponseIDs": ["0"]}]}, )");
  std::ofstream(config_) << game;

  const Json alone = Simulate({"--matches", "6", "--career", "1", "--jobs", "1"});
  EXPECT_EQ(alone["career"], 1);
  EXPECT_NE(alone["cards"]["neverDealt"].dump().find("\"again\""), std::string::npos) << alone["cards"];
  EXPECT_EQ(alone["achievements"]["accomplished"]["a_back"], 0);

  // Careers of three: the second match of each sees TotalMatches 1; the third 2, so not.
  const Json careers = Simulate({"--matches", "6", "--career", "3", "--jobs", "1"});
  EXPECT_EQ(careers["career"], 3);
  EXPECT_EQ(careers["ended"]["gameover"], 6);
  EXPECT_EQ(careers["achievements"]["accomplished"]["a_back"], 2);
  EXPECT_EQ(careers["cards"]["neverDealt"].dump().find("\"again\""), std::string::npos) << careers["cards"];
  // Each match is counted on its own: the days of one match, not of the career.
  EXPECT_EQ(careers["years"]["min"], 1.0);
  EXPECT_EQ(careers["years"]["max"], 1.0);

  // Careers are independent of the processes that play them, and a short last career
  // still plays the run's count.
  EXPECT_EQ(Simulate({"--matches", "6", "--career", "3", "--jobs", "2"}), careers);
  EXPECT_EQ(Simulate({"--matches", "5", "--career", "3", "--jobs", "2"})["matches"], 5);
}

// A match that cannot go on is a fault of the content: the report says where, and the
// command fails so that a scripted run notices.
TEST_F(SimulationTest, StuckMatchesAndRoundsWithoutATableCardFailTheRun) {
  struct Case {
    const char* key;  // the way the matches end
    std::vector<std::pair<std::string, std::string>> edits;
  };
  const std::vector<Case> cases = {
      // "teacher" loses its only answer: nobody can answer it.
      {"stuck", {{R"("ResponseRules": [
      {"Class": "StartQuiz", "ResponseIDs": ["0"]}])", R"("ResponseRules": [])"}}},
      // Nothing is asked for after "crash" and the deck is empty: the round deals nothing.
      {"noTableCard",
       {{R"({"Class": "RequestCard", "Parameters": {"RequestedCard": "teacher"}, "ResponseIDs": ["0"]})",
         R"({"Class": "DoNothing", "ResponseIDs": ["0"]})"},
        {R"("DeckRules": [{"Class": "PutInDeck"}], )", ""}}},
  };
  for (const auto& c : cases) {
    std::string game = kTinyGame;
    for (const auto& [from, to] : c.edits) game.replace(game.find(from), from.size(), to);
    std::ofstream(config_) << game;
    out_.str("");
    err_.str("");
    EXPECT_EQ(KeloTool::Run({"simulate", config_, "--json", "--matches", "2", "--jobs", "1"}, out_, err_), 1) << c.key;
    EXPECT_EQ(err_.str(), "error: 2 matches could not go on (stuck on a card, or a round left no table card)\n")
        << c.key;
    const Json report = Json::parse(out_.str());
    EXPECT_EQ(report["ended"][c.key], 2) << c.key << ": " << report["ended"];
  }
}

// A trial from a snapshot goes exactly as the same round played on the engine itself,
// through quizzes, reboots and gameovers (which restart every rule).
TEST(EngineSnapshotTest, ATrialRepeatsTheRoundPlayedOnTheEngine) {
  namespace Game = ZeltCardKeloGame;
  Game::KeloJsonFactory factory(Json::parse(kTinyGame));
  Game::KeloGameRule::Rand().Seed(11);
  Game::KeloGameState::Rand().Seed(12);
  auto dealer = factory.CreateCardDealer(nullptr);
  KeloTool::EngineSnapshot snapshot(dealer);
  ZeltCardGameEngine::Random answers(3);
  auto dump = [&] { return ZeltCardGameEngine::DumpState(*dealer->GetGameContext()->GetRealState()); };
  int gameovers = 0;
  for (int round = 0; round < 40; ++round) {
    auto root = std::dynamic_pointer_cast<Game::KeloRootState>(dealer->GetGameContext()->GetRealState());
    const std::string card = root->CardTable()->TableCard;
    const auto& responses = dealer->GetGameContext()->GetCardPool()->GetCard(card)->Responses;
    const std::string answer = *std::next(responses.begin(), answers.Next(static_cast<int32_t>(responses.size())));
    const auto rules = Game::KeloGameRule::Rand().GetState();
    const auto states = Game::KeloGameState::Rand().GetState();

    snapshot.Take();
    snapshot.Restore(true);
    dealer->PlayRound(card, answer);
    const Json trial = dump();
    const auto trialRules = Game::KeloGameRule::Rand().GetState();
    // A second trial from the same snapshot: the first one left nothing behind.
    Game::KeloGameRule::Rand().SetState(rules);
    Game::KeloGameState::Rand().SetState(states);
    snapshot.Restore(true);
    dealer->PlayRound(card, answer);
    ASSERT_EQ(dump(), trial) << "round " << round;

    Game::KeloGameRule::Rand().SetState(rules);
    Game::KeloGameState::Rand().SetState(states);
    snapshot.Restore(false);
    dealer->PlayRound(card, answer);
    ASSERT_EQ(dump(), trial) << "round " << round << ", card " << card << ", answer " << answer;
    ASSERT_EQ(Game::KeloGameRule::Rand().GetState(), trialRules);
    if (card == "end") ++gameovers;
  }
  EXPECT_GE(gameovers, 5);
}

TEST(QuantileTest, InterpolatesBetweenOrderStatistics) {
  struct Case {
    std::vector<double> sorted;
    double q, expected;
  };
  for (const auto& c : std::vector<Case>{{{}, 0.5, 0},
                                         {{5}, 0.25, 5},
                                         {{1, 2, 3, 4}, 0.5, 2.5},
                                         {{1, 2, 3, 4}, 0.25, 1.75},
                                         {{1, 2, 3, 4}, 0.75, 3.25},
                                         {{1, 2, 3, 4}, 1.0, 4},
                                         {{1, 9}, 0.0, 1}})
    EXPECT_DOUBLE_EQ(KeloTool::Quantile(c.sorted, c.q), c.expected) << c.sorted.size() << " values, q " << c.q;
}

}  // namespace
