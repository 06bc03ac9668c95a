/*
 * Plays tiny matches through KeloGameService and looks at the task states, the logs and the
 * pending list afterwards. Only card "a" is dealt, and each of its responses triggers the rules
 * under test, so a test is a sequence of CatchResponse calls with expectations in between. The
 * steps of a test build on each other: the nodes fetched at the start are kept and show the effect
 * of every earlier response. Document and States supply the common configuration, to which a test
 * adds its card, rules and extra states.
 */
#include "game/task_rules.h"

#include <gtest/gtest.h>

#include "engine/engine_classes.h"
#include "game/kelo_binary_factory.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "game/task_states.h"
#include "game/task_test_support.h"

namespace ZeltCardKeloGame::testing {
namespace {

using Strings = std::vector<std::string>;
using ZeltCardGameEngine::DumpState;

// The states every document below needs, then Extra.
Json States(const Json& Extra) {
  // No mission or achievement is listed: the AutoChild templates create m1 or a1 when it is first
  // looked up. The PastHistory branch mirrors Tasks and Log to give each task a twin. Only
  // achievements are skipped once accomplished in the past, so missions can be accomplished again.
  Json states = Json::parse(R"([
    {"StateID": "CardTable", "Class": "CardTable"},
    {"StateID": "GameRequests"},
    {"StateID": "GameRequests.TableCard", "Class": "GameRequest"},
    {"StateID": "GameRequests.Gameover", "Class": "GameRequest"},
    {"StateID": "GameRequests.Reboot", "Class": "GameRequest"},
    {"StateID": "History", "Class": "History"},
    {"StateID": "Log", "Class": "Log", "Parameters": {"IsContainer": true}},
    {"StateID": "Log.Missions", "Class": "Log"},
    {"StateID": "Log.Achievements", "Class": "Log"},
    {"StateID": "Indicators"},
    {"StateID": "Indicators.law", "Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
    {"StateID": "Tasks"},
    {"StateID": "Tasks.Missions", "AutoChild": {"Class": "Task"}},
    {"StateID": "Tasks.Achievements", "AutoChild": {"Class": "Task", "Parameters": {"SkipIfPastAccomplished": true}}},
    {"StateID": "CompositeTasks"},
    {"StateID": "CompositeTasks.Achievements"},
    {"StateID": "PastHistory", "Class": "PastHistory"},
    {"StateID": "PastHistory.Tasks"},
    {"StateID": "PastHistory.Tasks.Missions", "AutoChild": {"Class": "Task"}},
    {"StateID": "PastHistory.Tasks.Achievements", "AutoChild": {"Class": "Task"}},
    {"StateID": "PastHistory.Log", "Class": "Log", "Parameters": {"IsContainer": true}},
    {"StateID": "PastHistory.Log.Missions", "Class": "Log"},
    {"StateID": "PastHistory.Log.Achievements", "Class": "Log"}
  ])");
  // Extra goes last because a test may repeat a StateID from above and count on its own entry
  // taking effect.
  for (const auto& s : Extra) states.push_back(s);
  return states;
}

Json Document(const char* Rest, const Json& ExtraStates = Json::array()) {
  Json doc = Json::parse(Rest);
  // These keys are assigned after parsing, so a "Default", "DealRules" or "States" in Rest would
  // be overwritten. Extra states have to come in through ExtraStates.
  doc["Default"] = Json::parse(R"({"Namespace": "ZeltCardKeloGame", "Class": "KeloCardPool",
      "CardClass": "KeloGame", "StateClass": "KeloGame", "RootState": {"Class": "KeloRoot"}})");
  doc["DealRules"] = Json::parse(
      R"([{"Class": "TaskTest.Deal", "Parameters": {"Cards": ["a"], "BreakSignal": 1}}])");
  doc["States"] = States(ExtraStates);
  return doc;
}

Strings Logged(const std::shared_ptr<LogState>& log) {
  Strings out;
  // An entry without a name shows up as "?", which makes the comparison fail visibly and keeps the
  // positions of the others.
  for (const auto& e : log->Records()) out.push_back(e.Name.value_or("?"));
  return out;
}

TEST(TaskRules, AccomplishAttemptAndUndoListedTasks) {
  KeloJsonFactory factory(Document(R"({"Cards": [{"CardID": "a", "ResponseRules": [
      {"ResponseIDs": ["0"], "Class": "AccomplishMission", "Parameters": {"Missions": ["m1", "m2"], "LogEvent": true}},
      {"ResponseIDs": ["0"], "Class": "AccomplishAchievement", "Parameters": {"Achievements": ["a1"]}},
      {"ResponseIDs": ["1"], "Class": "AttemptMission", "Parameters": {"Missions": ["m1", "m2"]}},
      {"ResponseIDs": ["1"], "Class": "AttemptAchievement", "Parameters": {"Achievements": ["a1"]}},
      {"ResponseIDs": ["2"], "Class": "UnAccomplishMission", "Parameters": {"Missions": ["m1"]}},
      {"ResponseIDs": ["3"], "Class": "UnAccomplishRandomMission", "Parameters": {"Missions": ["m1", "m2"]}},
      {"ResponseIDs": ["4"], "Class": "AttemptMission"},
      {"ResponseIDs": ["4"], "Class": "UnAccomplishRandomMission", "Parameters": {"Missions": []}},
      {"ResponseIDs": ["4"], "Class": "AccomplishMission", "Parameters": {"Missions": ["m3"]}}]}]})"),
                          &TaskTestClasses());
  KeloGameService service(factory, nullptr);
  auto root = service.GameState();
  auto m1 = root->Mission("m1");
  auto m2 = root->Mission("m2");
  auto a1 = root->Achievement("a1");
  EXPECT_FALSE(m1->Accomplished) << "the predictions of the first card changed only their copies";

  service.CatchResponse("a", "1");
  EXPECT_EQ(m1->Attempts, 1);
  EXPECT_EQ(m2->Attempts, 1);
  EXPECT_EQ(a1->Attempts, 1);
  // The attempt is counted on the twin under PastHistory too.
  EXPECT_EQ(m1->PastHistory()->Attempts, 1);

  service.CatchResponse("a", "0");
  EXPECT_TRUE(m1->Accomplished && m2->Accomplished && a1->Accomplished);
  EXPECT_EQ(Logged(root->MissionLog()), (Strings{"m1", "m2"}));
  EXPECT_EQ(Logged(root->AchievementLog()), Strings{"a1"}) << "achievements are always logged";
  EXPECT_EQ(Logged(root->PastHistory()->AchievementLog()), Strings{"a1"});

  service.CatchResponse("a", "2");
  EXPECT_FALSE(m1->Accomplished);
  // Undoing clears the flag of the current match only, and the twin keeps its record. The next
  // step depends on that.
  EXPECT_TRUE(m1->PastHistory()->Accomplished);

  service.CatchResponse("a", "0");
  // m2 and a1 are still accomplished, so Accomplish returns early for them and only m1 adds an
  // entry. Its twin was already accomplished, so the past log stays at two entries.
  EXPECT_EQ(Logged(root->MissionLog()), (Strings{"m1", "m2", "m1"}));
  EXPECT_EQ(Logged(root->PastHistory()->MissionLog()), (Strings{"m1", "m2"}))
      << "not a first accomplishment";

  // A second generator set to the same state foretells the rule's draw without advancing the real
  // one. The state has to be copied right before the response, since a draw in between would shift
  // the result.
  ZeltCardGameEngine::Random expected;
  expected.SetState(KeloGameRule::Rand().GetState());
  const std::string drawn = expected.Next(2) == 0 ? "m1" : "m2";
  service.CatchResponse("a", "3");
  EXPECT_FALSE(root->Mission(drawn)->Accomplished) << drawn;
  // Both missions were accomplished before the draw, so exactly one of them must have changed.
  EXPECT_TRUE(root->Mission(drawn == "m1" ? "m2" : "m1")->Accomplished);

  service.CatchResponse("a", "4");
  EXPECT_EQ(m1->Attempts, 1) << "an absent list acts on nothing";
  EXPECT_TRUE(root->Mission("m3")->Accomplished);
}

TEST(TaskRules, AListedTaskThatCannotExistIsARuleError) {
  // The extra state redefines the achievements group without an AutoChild template, so "x" is
  // neither present nor can it be created.
  KeloJsonFactory factory(
      Document(R"({"Cards": [{"CardID": "a", "ResponseRules": [
      {"ResponseIDs": ["0"], "Class": "AttemptAchievement", "Parameters": {"Achievements": ["x"]}}]}]})",
               Json::parse(R"([{"StateID": "Tasks.Achievements", "Class": "KeloGame"}])")),
      &TaskTestClasses());
  try {
    // The first round predicts the dealt card's responses, which runs the rule.
    KeloGameService service(factory, nullptr);
    ADD_FAILURE() << "accepted";
  } catch (const RuleError& e) {
    // The full text is compared, which pins the rule, page, card, response and missing ID that the
    // message names.
    EXPECT_EQ(std::string(e.what()),
              "AttemptAchievementRule on page Response (card \"a\", response \"0\"): achievement "
              "\"x\" not found");
  }
}

// A composite achievement: the law rate above 80 at every check for 2 days. The
// calendar moves one day per round; the tasks are checked at the end of each round.
// Response "0" sets the rate to 90, "1" to 10; "9" ends the match.
Json CompositeDocument() {
  // The task's parameters are parallel lists with one entry per group task. With a single entry
  // here, the only one is E_0, an ordinary achievement.
  return Document(
      R"({
        "Cards": [{"CardID": "a", "ResponseRules": [
          {"ResponseIDs": ["0"], "Class": "TaskTest.SetRate", "Parameters": {"Indicator": "law", "Rate": 90}},
          {"ResponseIDs": ["1"], "Class": "TaskTest.SetRate", "Parameters": {"Indicator": "law", "Rate": 10}},
          {"ResponseIDs": ["9"], "Class": "TaskTest.EndMatch"}]}],
        "InitRules": [{"Class": "InitCompositeTasks"}],
        "RoundRules": [{"Class": "TaskTest.AddDays", "Parameters": {"Days": 1}}],
        "WrapupRules": [{"Class": "HandleCompositeTasks"}]})",
      Json::parse(R"([{"StateID": "CompositeTasks.Achievements.E", "Class": "IndicatorTask",
                      "Parameters": {"Indicators": ["law"], "RequiredRates": [[80]], "Comparisons": [[1]],
                                     "RequiredDays": [2]}}])"));
}

// Returns the live rule, so its list can be watched between rounds. The cast gives nullptr if the
// first wrap-up rule is of another class.
std::shared_ptr<HandleCompositeTasksRule> CompositeRule(const KeloGameService& Service) {
  return std::dynamic_pointer_cast<HandleCompositeTasksRule>(
      Service.GetCardDealer()->GetRuleRegistry()->GetWrapupRules().front());
}

TEST(TaskRules, CompositeTasksAreCheckedEveryRoundAndAgainInANewMatch) {
  KeloJsonFactory factory(CompositeDocument(), &TaskTestClasses());
  KeloGameService service(factory, nullptr);
  auto root = service.GameState();
  auto composite = root->CompositeTask("Achievements.E");
  auto rule = CompositeRule(service);
  ASSERT_TRUE(composite && rule);
  // The constructor has already taken the match through its first round, so the list is filled
  // before any response is given. The rate was still 50, so the task stays pending.
  EXPECT_EQ(rule->Tasks, Strings{"Achievements.E"});
  EXPECT_EQ(composite->LastCheckDay, 1);

  struct Round {
    const char* response;
    bool accomplished;
  };
  // The rates at the checks of days 2 to 5 are 90, 10, 90 and 90. The 10 on day 3 restarts the
  // count: were it only skipped, day 4 would be the second good day and the task would be done one
  // round too early.
  for (const Round& r :
       {Round{"0", false}, Round{"1", false}, Round{"0", false}, Round{"0", true}}) {
    service.CatchResponse("a", r.response);
    EXPECT_EQ(composite->Accomplished, r.accomplished) << "day " << root->History()->Days;
  }
  EXPECT_TRUE(root->Achievement("E_0")->Accomplished);
  EXPECT_EQ(Logged(root->AchievementLog()), Strings{"E_0"});
  EXPECT_TRUE(rule->Tasks.empty()) << "an accomplished composite is checked no more";

  // A new match: the group task was accomplished in an earlier match and is skippable,
  // so the composite has nothing to watch and is accomplished at its first check.
  service.CatchResponse("a", "9");
  // The nodes fetched before the restart are still the ones in use, so root, composite and rule
  // need not be looked up again.
  EXPECT_EQ(root->History()->Days, 1) << "the new match played its first round";
  EXPECT_TRUE(composite->Accomplished);
  ASSERT_TRUE(composite->Checklist);
  EXPECT_TRUE(composite->Checklist->empty());
  // The reset cleared the flag, and the skippable task was not accomplished again. Only its twin
  // still records the success.
  EXPECT_FALSE(root->Achievement("E_0")->Accomplished);
  EXPECT_TRUE(root->Achievement("E_0")->PastHistory()->Accomplished);
  EXPECT_TRUE(Logged(root->AchievementLog()).empty());
  EXPECT_EQ(Logged(root->PastHistory()->AchievementLog()), Strings{"E_0"});
}

TEST(TaskRules, CompositeProgressAndTheRulesListSurviveASave) {
  KeloJsonFactory factory(CompositeDocument(), &TaskTestClasses());
  KeloGameService original(factory, nullptr);
  // One qualifying day out of two is done before the save, so the progress is neither empty nor
  // complete.
  original.CatchResponse("a", "0");
  KeloBinaryFactory binary(SerializeCardDealer(*original.GetCardDealer()), &TaskTestClasses());
  KeloGameService restored(binary, nullptr);
  EXPECT_EQ(DumpState(*restored.GameState()), DumpState(*original.GameState()));
  // The pending list belongs to the rule and not to a state node, so equal state dumps do not
  // prove that it was restored.
  EXPECT_EQ(CompositeRule(restored)->Tasks, Strings{"Achievements.E"});
  auto composite = restored.GameState()->CompositeTask("Achievements.E");
  auto job = composite->Checklist->Find(0)->front();
  EXPECT_EQ(job->AccomplishedDays, 1);
  // The job's link back to its composite has to point at the restored object, not at the original
  // one.
  EXPECT_EQ(job->Container.lock(), composite);

  // Both matches get the same response, so their dumps must still agree afterwards. The restored
  // day plus this one makes the required two.
  for (KeloGameService* service : {&original, &restored}) service->CatchResponse("a", "0");
  EXPECT_TRUE(composite->Accomplished) << "the second day above 80";
  EXPECT_TRUE(CompositeRule(restored)->Tasks.empty());
  EXPECT_EQ(DumpState(*restored.GameState()), DumpState(*original.GameState()));
}

}  // namespace
}  // namespace ZeltCardKeloGame::testing
