/*
 * Runs the keeper against a small game described in JSON, with saves going to a temporary folder.
 * The base fixture builds a match and hands it to the keeper, and a second fixture adds two acts
 * of logged events. Tests either write to the state tree through Root() or play rounds through
 * Play(), which pumps the scheduler until the response's task has ended. They then compare the
 * keeper's answers with expected values, or load the saved state back through Saved(). The last
 * test does without a fixture because it replaces the process-wide keeper, which it drops again at
 * the end.
 */
#include "controller/core_keeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/card_states.h"
#include "game/card_table_state.h"
#include "game/character_state.h"
#include "game/effect_states.h"
#include "game/game_classes.h"
#include "game/game_test_support.h"
#include "game/history_state.h"
#include "game/indicator_state.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_json_factory.h"
#include "game/log_state.h"
#include "game/request_states.h"
#include "game/task_state.h"
#include "runtime/log.h"
#include "runtime/scheduler.h"
#include "runtime/test_support.h"

namespace ZeltController {
namespace {

using ZeltCardKeloGame::KeloGameRule;
using ZeltCardKeloGame::KeloGameService;
using ZeltCardKeloGame::KeloJsonFactory;
using ZeltCardKeloGame::KeloRootState;
using ZeltUtility::LogCapture;
using ZeltUtility::LogLevel;
using ZeltUtility::SaveSystem;
using ZeltUtility::Scheduler;
using ZeltUtility::Task;
using ZeltUtility::testing::TempFolder;
using Strings = std::vector<std::string>;
namespace gametest = ZeltCardKeloGame::testing;

// A response whose rules fail when it is really played (its predictions run fine).
class FailRule : public KeloGameRule {
  KELO_REFLECTABLE()
 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override {
    // The guard keeps prediction runs from throwing, so the failure arises when the response is
    // played through SetResponse and not while predictions are worked out.
    if (!IsPredictionExecution()) throw std::runtime_error("the response rule failed");
  }
};
// Registered as "Test.FailRule"; the document below refers to it as "Test.Fail". The static is
// built once, so the returned reference stays valid for the registry.
const ZeltUtility::ClassInfo& FailRule::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      gametest::DescribeTestRule<FailRule>("Test.FailRule").Build();
  return info;
}

// Adds the two test rules to the game's own classes. It is static because each fixture's factory
// is given its address, which must stay valid while the factory is in use.
const ZeltUtility::ClassRegistry& Registry() {
  static const ZeltUtility::ClassRegistry registry = gametest::GameClassesWith(
      {&gametest::RotateDealRule::StaticClassInfo(), &FailRule::StaticClassInfo()});
  return registry;
}

// Three cards dealt in turn (c1, c2, c3, c1, ...) unless a card is requested:
//   c1  the mayor's; responses 0 (plays) and 1 (fails)
//   c2  a mission card of the clerk; its pickup blocks its response 1
//   c3  the mayor's; no card state
// with the logs, tasks and past history the keeper reads.
ZeltUtility::Json Document() {
  // Several gaps are deliberate test cases. Cards.c3 has no state, so reading its blocked
  // responses fails; c3 is tagged "mission" without being of class Mission. Characters, Tokens and
  // Tasks have an AutoChild template, so an unknown name there yields a fresh node, whereas
  // Indicators and Effects have none and an unknown name is an error. The rule for requested cards
  // stands before the rotation, so a request wins over the card whose turn it is.
  return ZeltUtility::Json::parse(R"({
    "Default": {"Namespace": "ZeltCardKeloGame", "Class": "KeloCardPool", "CardClass": "KeloGame",
                "StateClass": "KeloGame", "RuleClass": "DoNothing", "ConditionClass": "CardSeen",
                "RootState": {"Class": "KeloRoot"}},
    "CardPool": {},
    "Cards": [
      {"CardID": "c1", "Parameters": {"Character": "mayor", "Tags": ["t1"]},
       "ResponseRules": [{"ResponseIDs": ["0"]}, {"ResponseIDs": ["1"], "Class": "Test.Fail"}]},
      {"CardID": "c2", "Class": "Mission", "Parameters": {"Character": "clerk", "Missions": ["m1", "m2"]},
       "PickupRules": [{"Class": "BlockResponse", "Parameters": {"Responses": ["1"]}}],
       "ResponseRules": [{"ResponseIDs": ["0", "1", "2"]}]},
      {"CardID": "c3", "Parameters": {"Character": "mayor", "Tags": ["mission"]},
       "ResponseRules": [{"ResponseIDs": ["0"]}]}
    ],
    "DealRules": [{"Class": "DealRequestedCard", "Parameters": {"BreakSignal": 1}},
                  {"Class": "Test.RotateDeal", "Parameters": {"Cards": ["c1", "c2", "c3"], "BreakSignal": 1}}],
    "States": [
      {"StateID": "CardTable", "Class": "CardTable"},
      {"StateID": "Cards"},
      {"StateID": "Cards.c1", "Class": "Card"},
      {"StateID": "Cards.c2", "Class": "Card"},
      {"StateID": "Characters", "AutoChild": {"Class": "Character"}},
      {"StateID": "Tokens", "AutoChild": {"Class": "Token"}},
      {"StateID": "GameRequests"},
      {"StateID": "GameRequests.TableCard", "Class": "GameRequest"},
      {"StateID": "GameRequests.Gameover", "Class": "GameRequest"},
      {"StateID": "GameRequests.Reboot", "Class": "GameRequest"},
      {"StateID": "Indicators"},
      {"StateID": "Indicators.ex", "Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 40}},
      {"StateID": "Indicators.law", "Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
      {"StateID": "Effects"},
      {"StateID": "Effects.ex"},
      {"StateID": "Effects.ex.boost", "Class": "Effect", "Parameters": {"MaxLevel": 3}},
      {"StateID": "History", "Class": "History", "Parameters": {"Year": 2050}},
      {"StateID": "Log", "Class": "Log", "Parameters": {"IsContainer": true}},
      {"StateID": "Log.Missions", "Class": "Log"},
      {"StateID": "Log.Achievements", "Class": "Log"},
      {"StateID": "Log.Characters", "Class": "Log"},
      {"StateID": "Log.Reboot", "Class": "Log", "Parameters": {"IsContainer": true}, "AutoChild": {"Class": "Log"}},
      {"StateID": "Log.Indicators", "Class": "Log", "Parameters": {"IsContainer": true},
       "AutoChild": {"Class": "IndicatorLog"}},
      {"StateID": "Tasks"},
      {"StateID": "Tasks.Missions", "AutoChild": {"Class": "Task"}},
      {"StateID": "Tasks.Achievements", "AutoChild": {"Class": "Task"}},
      {"StateID": "PastHistory", "Class": "PastHistory"},
      {"StateID": "PastHistory.Characters", "AutoChild": {"Class": "Character"}},
      {"StateID": "PastHistory.Tasks"},
      {"StateID": "PastHistory.Tasks.Achievements", "AutoChild": {"Class": "Task"}},
      {"StateID": "PastHistory.Log", "Class": "Log", "Parameters": {"IsContainer": true}},
      {"StateID": "PastHistory.Log.Characters", "Class": "Log"}
    ]
  })");
}

// A fresh match of the document (c1 on the table) behind a keeper that saves to a temporary
// folder, with a scheduler pumped by hand.
class CoreKeeperTest : public ::testing::Test {
 protected:
  // The members are complete before this body runs, so the service already has a state with c1
  // dealt.
  CoreKeeperTest() { keeper.SetCoreAttributes(service, service->GameState()); }

  // Each call starts a separate match with its own state tree, which the test of a new core needs
  // in order to have two different trees.
  std::shared_ptr<KeloGameService> NewService() {
    return std::make_shared<KeloGameService>(factory, nullptr);
  }
  // Reached through the keeper, so a test writes to the very tree that the keeper reads.
  KeloRootState& Root() { return *keeper.GetGameState(); }
  // Returns once the round and its save are over. An error of the response comes out of this call,
  // which is what the EXPECT_THROW checks on Play rely on.
  void Play(const std::string& response) {
    scheduler.RunUntilComplete(keeper.SetResponse(response));
  }
  // Loads the state through the save system instead of looking at the live tree, so a round that
  // was played but not saved shows up as a difference.
  std::shared_ptr<KeloRootState> Saved() {
    return scheduler.RunUntilComplete(saves.GetGameState(false));
  }

  // The order of these members matters, as they are built from top to bottom and destroyed in
  // reverse: the save system needs the folder's path, the service needs the factory, and the
  // keeper holds a reference to the save system.
  TempFolder folder;
  Scheduler scheduler;  // outlives every task below
  SaveSystem saves{
      ZeltUtility::SaveSystemSettings{folder.Path(), std::string("keeper-test-device")}};
  KeloJsonFactory factory{Document(), &Registry()};
  std::shared_ptr<KeloGameService> service = NewService();
  CoreKeeper keeper{saves};
};

// ----- cards -----

TEST_F(CoreKeeperTest, AnswersCardQueriesFromThePoolAndTheState) {
  EXPECT_EQ(keeper.getTableCard(), "c1");
  EXPECT_EQ(keeper.GetCardCharacter("c2"), "clerk");
  EXPECT_EQ(keeper.GetCardTags("c1"), Strings{"t1"});
  EXPECT_EQ(keeper.GetCardTags("c2"), Strings{"mission"}) << "the mission card's category";
  EXPECT_EQ(keeper.GetCardResponses("c2").Items(), (Strings{"0", "1", "2"}));

  EXPECT_EQ(keeper.GetMissionIdOfCard("c2"), "m1") << "the first of the card's missions";
  EXPECT_EQ(keeper.GetMissionIdOfCard("c1"), "") << "no \"mission\" tag";
  EXPECT_THROW(keeper.GetMissionIdOfCard("c3"), CoreKeeperError) << "tagged, but no mission card";

  // Written straight into the tree after the deal, so the query has to read the current state to
  // see it.
  Root().Character("mayor")->SetStyle("angry", false);
  EXPECT_EQ(keeper.GetCurrentCharacterStyle("mayor"), "angry");

  // The document lists no such token. The lookup makes one from the template of Tokens, and its
  // empty value is reported as "NULL" instead of raising an error.
  EXPECT_EQ(keeper.GetTokenValue("weather"), "NULL") << "never set";
  Root().Token("weather")->Value = "rain";
  EXPECT_EQ(keeper.GetTokenValue("weather"), "rain");
}

TEST_F(CoreKeeperTest, MissingCardsAndStatesAreErrorsNamingWhatWasAsked) {
  // Pairs a call with the name its error must contain, quotes included. The calls cover a missing
  // card, a missing indicator, a missing effect in an existing group and a missing group.
  const std::vector<std::pair<std::string, std::function<void()>>> queries = {
      {"\"nope\"", [&] { keeper.GetCardCharacter("nope"); }},
      {"\"nope\"", [&] { keeper.GetCardResponses("nope"); }},
      {"\"zz\"", [&] { keeper.getIndicatorRate("zz"); }},
      {"\"zz\"", [&] { keeper.GetIndicatorPredictions("zz"); }},
      {"\"calm\"", [&] { keeper.getEffectLevel("calm", "ex"); }},
      {"\"an\"", [&] { keeper.getIndicatorEffect("boost", "an"); }},
  };
  for (const auto& [name, query] : queries) {
    // Caught by hand because the message has to be examined. An exception of another type is not
    // caught here and fails the test.
    try {
      query();
      ADD_FAILURE() << "no error for " << name;
    } catch (const CoreKeeperError& error) {
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
  }

  // Shares the fixture's save system but is given no core, so the checks below concern the set-up
  // error and not a missing card.
  CoreKeeper empty(saves);
  EXPECT_FALSE(empty.HasCore());
  EXPECT_THROW(empty.getTableCard(), std::logic_error);
  EXPECT_THROW(empty.GetBlockedResponses("c1"), std::logic_error) << "not swallowed as a card read";
  // The task is lazy, so the error appears when the scheduler runs it and not when SetResponse is
  // called.
  EXPECT_THROW(scheduler.RunUntilComplete(empty.SetResponse("0")), std::logic_error);
  EXPECT_THROW(empty.SetCoreAttributes(nullptr, service->GameState()), std::invalid_argument);
}

// ----- calendar, indicators, effects -----

TEST_F(CoreKeeperTest, ReadsIndicatorsEffectsAndPredictions) {
  EXPECT_EQ(keeper.getIndicatorRate("ex"), 40);
  EXPECT_EQ(keeper.GetCurrentLawRate(), 50);

  // Points to the same node that the keeper looks up, so the assignments below are visible to its
  // next query. Before them the effect has level 0 and is not enabled.
  auto boost = Root().Effect("boost", "ex");
  EXPECT_EQ(keeper.getEffectLevel("boost", "ex"), "0");
  EXPECT_FALSE(keeper.getIndicatorEffect("boost", "ex"));
  boost->Rounds = 3;
  boost->Level = 2;
  EXPECT_EQ(keeper.getEffectLevel("boost", "ex"), "2");
  EXPECT_TRUE(keeper.getIndicatorEffect("boost", "ex"));
  EXPECT_EQ(keeper.getIndicatorEffectRounds("boost", "ex"), 3);
  // Reaches the node changed above by its path, hence the same 3 rounds.
  EXPECT_EQ(keeper.getIndicatorEffectRounds("ex.boost", ""), 3)
      << "no group: a path below \"Effects\"";

  auto ex = Root().Indicator("ex");
  // Starts from an empty map, so predictions made by the engine cannot mix with those set here.
  // The keys go in as 2, 0, 1, which is not sorted order, so a result that had been sorted would
  // be noticed.
  ex->Predictions.Clear();
  ex->Predictions.Set("2", 45);
  ex->Predictions.Set("0", std::nullopt);
  // A real prediction of zero, to be told apart from the missing one, which comes out as -1.
  ex->Predictions.Set("1", 0);
  auto predictions = keeper.GetIndicatorPredictions("ex");
  EXPECT_EQ(predictions.Keys(), (Strings{"2", "0", "1"})) << "in the indicator's order";
  EXPECT_EQ(*predictions.Find("2"), 45);
  EXPECT_EQ(*predictions.Find("0"), -1) << "no value";
  EXPECT_EQ(*predictions.Find("1"), 0);
  Root().Indicator("law")->Predictions.Clear();
  EXPECT_EQ(keeper.GetIndicatorPredictions("law").size(), 0u);
}

// A match of two acts: act 0 from day 0 (the start year 2050), act 1 from day 400. In each act
// one mission, one achievement and one character style are logged and the law rate moves;
// three reboots happen in act 0.
class CoreKeeperLogTest : public CoreKeeperTest {
 protected:
  CoreKeeperLogTest() {
    auto& root = Root();
    root.IndicatorLog("law");  // made before the logs start, so that it starts with them
    root.Logs()->UpdateStats();
    // Moves the law rate from 50 to 60 while the match is still on day 0, so the old rate covers
    // no days and the average over the 400 days that follow is 60.
    Act("m0", "a0", "mayor", 60);
    // Two reboots under one reason and one under another, so that the totals per reason (2 and 1)
    // differ from each other and from the overall 3.
    root.RebootLog({"ex"})->NewEntry(std::nullopt, 0, false);
    root.RebootLog({"ex"})->NewEntry(std::nullopt, 0, false);
    root.RebootLog({"an"})->NewEntry(std::nullopt, 0, false);
    // The days pass before the act changes, so they belong to act 0, and act 1 begins on day 400
    // with no days of its own. In the reverse order act 0 would have a duration of 0.
    root.History()->IncreaseDays(400);
    root.History()->IncreaseAct();
    Act("m1", "a1", "clerk", 70);
  }

  // Logs one event of each kind. The digit in the mission and achievement names is the number of
  // the act, which lets the table of cases list suffixes alone.
  void Act(const std::string& mission, const std::string& achievement, const std::string& character,
           int law) {
    auto& root = Root();
    root.Mission(mission)->Accomplish(true);
    root.Achievement(achievement)->Accomplish(true);
    // The style is set before the character is marked as seen; the revealed name is expected to
    // carry it, as in "mayor:default".
    root.Character(character)->SetStyle("default", false);
    root.Character(character)->SetAsSeen();
    // One change of the rate per act: 50 to 60 in act 0 and 60 to 70 in act 1, so the whole log
    // counts 2.
    root.Indicator("law")->SetRate(law);
  }
};

TEST_F(CoreKeeperLogTest, ActPagesTakeTheCurrentActForANegativeActAndOtherPagesIgnoreTheAct) {
  // One row is checked against missions, achievements, revealed characters and law changes alike,
  // since the same act rule applies to all of them.
  struct Case {
    std::string page;
    int act;
    Strings entries;  // the suffixes 0 and 1 of what was logged in acts 0 and 1
    int count;
    int lawChanges;
  };
  // Act 1 is running, so -1 and 1 must select the same page. In the last three rows the act is a
  // number that would change the result if it were used: for "Reboot" it has to become offset 0,
  // which covers both acts. The "Round" row expects two names but a count of 0, because names and
  // counts come from different sources.
  const std::vector<Case> cases = {
      {"Act", -1, {"1"}, 1, 1},         // the current act, 1
      {"Act", 0, {"0"}, 1, 1},          //
      {"Act", 1, {"1"}, 1, 1},          //
      {"Act", 2, {}, 0, 0},             // not begun
      {"Reboot", 1, {"0", "1"}, 2, 2},  // the reboot page, not the act-0 page (Reboot + 1)
      {"Round", 3, {"0", "1"}, 0, 0},   // the round page (its statistics stay as the round began)
      {"", 4, {"0", "1"}, 2, 2},        // the whole log
  };
  // Builds the expected names from a row: prefix "m" with suffixes {"0", "1"} gives {"m0", "m1"}.
  auto with = [](const std::string& prefix, const Strings& suffixes, const std::string& tail = "") {
    Strings out;
    for (const auto& s : suffixes) out.push_back(prefix + s + tail);
    return out;
  };
  for (const Case& c : cases) {
    // Adds the page and act to a failure message, as the checks in this loop share the same lines
    // for all rows.
    SCOPED_TRACE("page \"" + c.page + "\", act " + std::to_string(c.act));
    EXPECT_EQ(keeper.GetAccomplishedMissions(c.page, c.act), with("m", c.entries));
    EXPECT_EQ(keeper.GetNumAccomplishedMissions(c.page, c.act), c.count);
    EXPECT_EQ(keeper.GetAccomplishedAchievements(c.page, c.act), with("a", c.entries));
    EXPECT_EQ(keeper.GetNumAccomplishedAchievements(c.page, c.act), c.count);
    EXPECT_EQ(keeper.GetNumRevealedCards(c.page, c.act), c.count);
    EXPECT_EQ(keeper.GetNumLawChanges(c.page, c.act), c.lawChanges);
  }
  // Checked outside the loop because these names hold characters, not the numbered suffixes of the
  // table.
  EXPECT_EQ(keeper.GetRevealedCardNames("Act", 0), Strings{"mayor:default"});
  EXPECT_EQ(keeper.GetRevealedCardNames("Act", -1), Strings{"clerk:default"});
}

TEST_F(CoreKeeperLogTest, ReadsTheCalendarDurationsAndLawAverage) {
  EXPECT_EQ(keeper.GetAct(), 1);
  EXPECT_EQ(keeper.GetYear(), 2051);
  // Day 0 lies in 2050 and day 400, more than a year later, in 2051. The end of act 0 and the
  // start of act 1 are that same day, so both give 2051.
  EXPECT_EQ(keeper.GetStartYearOfAct(0), 2050);
  EXPECT_EQ(keeper.GetEndYearOfAct(0), 2051) << "day 400";
  EXPECT_EQ(keeper.GetStartYearOfAct(1), 2051);
  EXPECT_EQ(keeper.GetStartYearOfAct(5), 2050) << "an act not begun starts nowhere: the start year";
  EXPECT_EQ(keeper.GetDuration("", 0), 400);
  EXPECT_EQ(keeper.GetDuration("Act", 0), 400);
  // Act -1 stands for act 1 here, which began on day 400, and no day has passed since.
  EXPECT_EQ(keeper.GetDuration("Act", -1), 0);
  // 50 at the start, then 60 for 400 days.
  EXPECT_EQ(keeper.GetLawRateAverage("", 0), 60);
}

TEST_F(CoreKeeperLogTest, CountsDeathsByReasonAndPassesTheDeathCountsActUnchanged) {
  EXPECT_EQ(keeper.RebootCount(), 3);
  // These counts come from the log of one reason, while RebootCount reads the log above them.
  EXPECT_EQ(keeper.GetGameoverDeathCountForReason("ex"), 2);
  EXPECT_EQ(keeper.GetGameoverDeathCountForReason("an"), 1);
  // No reboot was logged for this reason. Its log is made from the AutoChild template of
  // Log.Reboot, so the answer is 0 and not an error.
  EXPECT_EQ(keeper.GetGameoverDeathCountForReason("ai"), 0);
  EXPECT_EQ(keeper.GetDeathCount("Act", 0), 3);
  EXPECT_EQ(keeper.GetDeathCount("Act", 1), 0);
  EXPECT_EQ(keeper.GetDeathCount("Act", -1), 3)
      << "page Act - 1, the reboot page, not the current act";
  EXPECT_EQ(keeper.GetDeathCount("Round", 5), 0) << "page Round + 5, act 2";
  // A misspelt page name is reported as a bad argument, not as a missing log.
  EXPECT_THROW(keeper.GetDeathCount("Acts", 0), std::invalid_argument);
}

TEST_F(CoreKeeperLogTest, ReadsThePastHistoryAcrossMatches) {
  // Undoes the achievement in the current match. The record in the past history has to survive
  // this, so the two queries must now disagree.
  Root().Achievement("a0")->UnAccomplish();
  EXPECT_FALSE(keeper.IsAchievementAccomplished("a0"));
  EXPECT_TRUE(keeper.IsAchievementAccomplishedInPast("a0"));
  EXPECT_TRUE(keeper.IsAchievementAccomplished("a1"));
  EXPECT_FALSE(keeper.IsAchievementAccomplishedInPast("a9"));

  // True although this match has not ended: the past history is already filled while the match
  // runs.
  EXPECT_TRUE(keeper.IsCardRevealedInPast("mayor"));
  EXPECT_FALSE(keeper.IsCardRevealedInPast("nobody"));
  // Asks for act 0 but expects the names of both acts.
  EXPECT_EQ(keeper.GetRevealedCardNamesInPast("Act", 0),
            (Strings{"mayor:default", "clerk:default"}))
      << "the arguments are ignored";
}

// ----- responses -----

TEST_F(CoreKeeperTest, SetResponsePlaysTheRoundAndEndsOnlyAfterTheSaveHasBeenPumped) {
  // Creating the task plays nothing. Start runs the body up to the point where it waits for the
  // save, so the round is over by then although the task is not.
  Task<void> task = keeper.SetResponse("0");
  task.Start();
  EXPECT_EQ(keeper.getTableCard(), "c2") << "the round is played at once";
  EXPECT_FALSE(task.IsDone()) << "waiting for the save's file work";

  // Each turn lets the file work finish and then advances the scheduler, which resumes the waiting
  // task on this thread. The limit of 100 turns makes a save that does not end fail at the
  // assertion below instead of hanging the test.
  for (int frame = 0; frame < 100 && !task.IsDone(); ++frame) {
    scheduler.WaitForWorkers();
    scheduler.Advance(16);
  }
  ASSERT_TRUE(task.IsDone());
  task.GetResult();
  auto saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CardTable()->TableCard, "c2");
  EXPECT_FALSE(std::filesystem::exists(saves.GetPastFilePath())) << "the state alone";

  // Answers c2, whose response 1 is blocked, with one that is not. A second round shows that
  // saving is not limited to the first.
  Play("2");
  EXPECT_EQ(Saved()->CardTable()->TableCard, "c3") << "every response saves";
}

// The observer hears each response with the card it answers, before the round is played, so a
// response the engine refuses is heard too.
TEST_F(CoreKeeperTest, TheResponseObserverHearsEachResponseWithTheCardItAnswers) {
  std::vector<std::string> heard;
  // Asks for the table card from inside the observer. If it were called after the round, the first
  // entry would read "c1:0 on c2".
  keeper.SetResponseObserver([&](const std::string& card, const std::string& response) {
    heard.push_back(card + ":" + response + " on " + keeper.getTableCard());
  });
  Play("0");
  Play("2");
  Play("0");
  // The engine throws while playing this response, yet the entry "c1:1 on c1" is expected, since
  // the observer runs first.
  EXPECT_THROW(Play("1"), std::runtime_error);
  EXPECT_EQ(heard, (Strings{"c1:0 on c1", "c2:2 on c2", "c3:0 on c3", "c1:1 on c1"}));
  // An empty function removes the observer, so the round played next must leave the list at 4
  // entries.
  keeper.SetResponseObserver({});
  Play("0");
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(CoreKeeperTest, AFailedResponseEndsTheTaskWithItsErrorAndSavesNothing) {
  EXPECT_THROW(Play("1"), std::runtime_error);
  // The folder is new and no round was saved before, so the missing file shows that the failed
  // response wrote nothing.
  EXPECT_FALSE(std::filesystem::exists(saves.GetFilePath()));
}

// A save that fails does not end the round: the keeper reports it for the front-end's notice
// and the next response saves again.
TEST_F(CoreKeeperTest, AFailedSaveIsReportedAndTheNextResponseSavesAgain) {
  Play("0");
  EXPECT_FALSE(keeper.LastSaveError());
  // Puts a directory that is not empty where the save system keeps its backup, which makes the
  // next save fail while the earlier file stays in place.
  std::filesystem::create_directories(saves.GetFilePath().string() + "_bkp/in the way");
  // The failure must not come out of the task. The live match moves on to c3 while the file still
  // holds c2.
  EXPECT_NO_THROW(Play("2"));
  ASSERT_TRUE(keeper.LastSaveError());
  EXPECT_EQ(keeper.LastSaveError()->folder, folder.Path());
  EXPECT_EQ(Saved()->CardTable()->TableCard, "c2") << "the last good save stays";

  // With the obstacle gone, the following response has to save normally and clear the reported
  // error.
  std::filesystem::remove_all(saves.GetFilePath().string() + "_bkp");
  // Takes whatever response the current card lists first, so the test need not name the card. The
  // temporary set lives until the end of the statement, which keeps the string valid while Play
  // runs.
  Play(*keeper.GetCardResponses(keeper.getTableCard()).begin());
  EXPECT_FALSE(keeper.LastSaveError());
  EXPECT_EQ(Saved()->CardTable()->TableCard, keeper.getTableCard());
}

TEST_F(CoreKeeperTest, ForceNextCardPutsTheRequestedCardOnTheTable) {
  // The request is stored at once but takes effect with the next deal, so c1 is still on the table
  // and has to be answered first.
  keeper.ForceNextCard("c3");
  EXPECT_EQ(Root().TableCardRequest()->RequestData, "c3");
  Play("0");
  EXPECT_EQ(keeper.getTableCard(), "c3") << "instead of c2";
}

// ----- the blocked-response cache -----

TEST_F(CoreKeeperTest, TheBlockedCacheFollowsTheCardDealtByTheLastResponse) {
  // c1 has a card state with nothing blocked, so this call fills the cache with an empty set. The
  // round below must replace it.
  EXPECT_EQ(keeper.GetBlockedResponses("c1").size(), 0u);
  EXPECT_FALSE(keeper.IsResponseBlocked("c1", "1"));

  Play("0");  // deals c2, whose pickup blocks its response 1
  EXPECT_EQ(keeper.GetBlockedResponses("c2").Items(), Strings{"1"});
  EXPECT_EQ(keeper.GetBlockedResponses("c1").Items(), Strings{"1"}) << "whatever card is named";
  EXPECT_TRUE(keeper.IsResponseBlocked("c1", "1"));
  EXPECT_FALSE(keeper.IsResponseBlocked("c2", "0"));

  // Changes the card state behind the cache's back; the keeper goes on answering from the set it
  // read when c2 was dealt.
  Root().Card("c2")->BlockedResponses.Add("2");
  EXPECT_FALSE(keeper.IsResponseBlocked("c2", "2")) << "a cache: read again only after a response";
}

TEST_F(CoreKeeperTest, ACardWithoutStateKeepsThePreviousCacheAndLogsAWarning) {
  Play("0");  // c2
  // Created after the first round, so the count below covers the warnings of the second one alone.
  LogCapture log;
  Play("0");  // c3, which has no card state
  EXPECT_EQ(keeper.getTableCard(), "c3");
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"c3\""), 1u);
  EXPECT_EQ(keeper.GetBlockedResponses("c3").Items(), Strings{"1"}) << "still c2's";
  EXPECT_EQ(Saved()->CardTable()->TableCard, "c3") << "saved all the same";
}

TEST_F(CoreKeeperTest, BeforeTheFirstResponseTheFirstCardNamedFillsTheCache) {
  LogCapture log;
  // The read fails, so the empty set is an answer for this call and is not stored. Storing it
  // would make the query for c2 below return nothing.
  EXPECT_EQ(keeper.GetBlockedResponses("c3").size(), 0u)
      << "no card state: nothing, and not filled";
  EXPECT_EQ(log.Count(LogLevel::Warning, "\"c3\""), 1u);

  // Blocks a response of a card that is not on the table, which gives c2 a set that c1 does not
  // have.
  Root().Card("c2")->BlockedResponses.Add("2");
  EXPECT_EQ(keeper.GetBlockedResponses("c2").Items(), Strings{"2"});
  // c1 has nothing blocked itself, so {"2"} can only come from the set that the query for c2
  // stored.
  EXPECT_EQ(keeper.GetBlockedResponses("c1").Items(), Strings{"2"}) << "filled once";
}

TEST_F(CoreKeeperTest, ANewCoreDropsTheCacheAndTheSameCoreKeepsIt) {
  Play("0");  // c2, blocked {1}
  keeper.SetCoreAttributes(service, service->GameState());
  EXPECT_EQ(keeper.GetBlockedResponses("c2").Items(), Strings{"1"}) << "the same tree again";

  auto next = NewService();  // a new launch: c1 on the table, nothing blocked
  // The state pointer differs this time, so the cache is dropped. A cache that had been kept would
  // still hold one blocked response here.
  keeper.SetCoreAttributes(next, next->GameState());
  EXPECT_EQ(keeper.GetGameService(), next);
  EXPECT_EQ(keeper.getTableCard(), "c1");
  EXPECT_EQ(keeper.GetBlockedResponses("c1").size(), 0u) << "not the old tree's c2";
}

TEST(CoreKeeperInstance, IsTheKeeperSetOrOneMadeOnFirstUse) {
  TempFolder folder;
  SaveSystem saves{ZeltUtility::SaveSystemSettings{folder.Path(), std::string("device")}};
  // This local pointer keeps the first keeper alive after SetInstance(nullptr), so the keeper made
  // later cannot be given the same address and the EXPECT_NE on the two addresses is meaningful.
  auto mine = std::make_shared<CoreKeeper>(saves);
  CoreKeeper::SetInstance(mine);
  EXPECT_EQ(&CoreKeeper::instance(), mine.get());
  CoreKeeper::SetInstance(nullptr);
  CoreKeeper& made = CoreKeeper::instance();
  EXPECT_NE(&made, mine.get());
  EXPECT_FALSE(made.HasCore());
  EXPECT_EQ(&CoreKeeper::instance(), &made);
  // Leaves no keeper behind in the process-wide slot, so a later test in this program starts
  // without one.
  CoreKeeper::SetInstance(nullptr);
}

}  // namespace
}  // namespace ZeltController
