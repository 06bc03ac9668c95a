#include "game/log_state.h"

#include <gtest/gtest.h>

#include "engine/engine_classes.h"
#include "game/game_classes.h"
#include "game/history_state.h"
#include "game/init_logs_rule.h"
#include "engine/rule_registry.h"
#include "reflect/graph_io.h"

namespace ZeltCardKeloGame {
namespace {

using Entry = LogState::Entry;

// A leaf log whose tracked value is set by the test (an indicator log without the
// indicator).
class ValueLog : public LogState {
  KELO_STATE(ValueLog)
 public:
  using LogState::LogState;
  int value = 0;
  int CurrentValue() override { return value; }
};
const ZeltUtility::ClassInfo& ValueLog::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      ZeltUtility::ClassBuilder<ValueLog>("Test.ValueLog", ZeltUtility::ClassKind::State, &LogState::StaticClassInfo())
          .StateFactory()
          .Build();
  return info;
}

// root: History, Log (container) { Indicators (container) { ex, an }, Reboot (container,
// template log), Characters }, PastHistory { Log { Indicators { ex } } }.
struct Tree {
  std::shared_ptr<KeloRootState> root = std::make_shared<KeloRootState>("root");
  std::shared_ptr<HistoryState> history = std::make_shared<HistoryState>("History");
  std::shared_ptr<LogState> log = std::make_shared<LogState>("Log");
  std::shared_ptr<LogState> indicators = std::make_shared<LogState>("Indicators");
  std::shared_ptr<ValueLog> ex = std::make_shared<ValueLog>("ex");
  std::shared_ptr<ValueLog> an = std::make_shared<ValueLog>("an");
  std::shared_ptr<LogState> characters = std::make_shared<LogState>("Characters");
  std::shared_ptr<PastHistoryState> past = std::make_shared<PastHistoryState>("PastHistory");
  std::shared_ptr<LogState> pastEx = std::make_shared<LogState>("ex");

  explicit Tree(bool withPast = true) {
    root->Set(history);
    log->SetIsContainer(true);
    root->Set(log);
    indicators->SetIsContainer(true);
    log->Set(indicators);
    indicators->Set(ex);
    indicators->Set(an);
    auto reboot = std::make_shared<LogState>("Reboot");
    reboot->SetAutoChild(std::make_shared<LogState>("reason"));
    reboot->DeepAutoChild = true;
    reboot->SetIsContainer(true);
    log->Set(reboot);
    log->Set(characters);
    if (withPast) {
      root->Set(past);
      auto pastLog = std::make_shared<LogState>("Log");
      pastLog->SetIsContainer(true);
      past->Set(pastLog);
      auto pastIndicators = std::make_shared<LogState>("Indicators");
      pastIndicators->SetIsContainer(true);
      pastLog->Set(pastIndicators);
      pastIndicators->Set(pastEx);
    }
  }
  void Day(int n) { history->IncreaseDays(n); }
};

std::vector<int> Values(const std::vector<Entry>& entries) {
  std::vector<int> out;
  for (auto& e : entries) out.push_back(e.Value);
  return out;
}

TEST(LogStats, ChangesCountFromTheStartValue) {
  for (auto [start, changes] : {std::pair{5, 1}, std::pair{0, 2}}) {
    Tree t(false);
    t.ex->value = start;
    t.ex->UpdateStats();
    for (int v : {5, 5, 7}) {
      t.ex->value = v;
      t.ex->NewEntry(std::nullopt, v, true);
    }
    auto st = t.ex->Statistics(LogState::kAll);
    EXPECT_EQ(st.EntryCount, 3);
    EXPECT_EQ(st.ChangeCount, changes) << "start value " << start;
    EXPECT_EQ(st.LastValue, 7);
  }
}

TEST(LogStats, TimeWeightedAverage) {
  Tree t(false);
  t.ex->value = 10;
  t.ex->UpdateStats();  // day 0, value 10
  t.Day(4);
  t.ex->value = 20;
  t.ex->NewEntry(std::nullopt, 20, true);
  t.Day(6);  // refreshed at day 10
  auto st = t.ex->Statistics(LogState::kAll);
  EXPECT_EQ(st.AvgSum, 170);
  EXPECT_EQ(st.AvgCount, 11);
  EXPECT_EQ(st.Average(), 15);
  EXPECT_EQ(st.Start, 0);
  EXPECT_EQ(st.Duration, 10);
  EXPECT_EQ(st.End(), 10);
  EXPECT_EQ(st.Item("Average"), 15);
  EXPECT_EQ(st.Item("End"), 10);
  EXPECT_EQ(st.Item("average"), std::nullopt) << "names are exact";

  // The containers above merged the entry (their LastValue is that of whichever child
  // was refreshed last, so it is not checked).
  EXPECT_EQ(t.log->Statistics(LogState::kAll).EntryCount, 1);
  EXPECT_EQ(t.indicators->Statistics(LogState::kAll).EntryCount, 1);
}

TEST(LogStats, AverageRoundsTiesToEven) {
  struct Case {
    int sum, count, average;
  };
  for (const Case& c : {Case{5, 2, 2}, Case{7, 2, 4}, Case{170, 11, 15}, Case{-5, 2, -2}, Case{3, 0, 0}}) {
    LogState::Stat s;
    s.AvgSum = c.sum;
    s.AvgCount = c.count;
    EXPECT_EQ(s.Average(), c.average) << c.sum << "/" << c.count;
  }
  LogState::Stat empty;
  EXPECT_EQ(empty.Start, -1);
  EXPECT_EQ(empty.End(), -1);
}

TEST(LogPages, GetPageAndYears) {
  EXPECT_EQ(LogState::GetPage("Act", 2), 5);
  EXPECT_EQ(LogState::GetPage(std::nullopt, 0), -1);
  EXPECT_EQ(LogState::GetPage("", 0), -1);
  EXPECT_EQ(LogState::GetPage("Round", 0), 0);
  EXPECT_EQ(LogState::GetPage("NextRound", 0), 1);
  EXPECT_EQ(LogState::GetPage("Reboot", 0), 2);
  EXPECT_THROW(LogState::GetPage("act", 0), std::invalid_argument);

  HistoryState h("History");
  h.SetYear(0);
  for (auto [days, year] : {std::pair{730, 2}, std::pair{729, 1}, std::pair{0, 0}}) {
    h.Days = days;
    EXPECT_EQ(h.Year(), year) << days;
  }
  h.SetYear(2040);
  h.Days = 400;
  EXPECT_EQ(h.Year(), 2041);
}

TEST(LogPages, ActPagesSealWhenTheNextActBegins) {
  Tree t(false);
  t.log->UpdateStats();
  t.ex->NewEntry(std::nullopt, 1, true);
  t.ex->NewEntry(std::nullopt, 2, true);
  t.history->IncreaseAct();  // act 1
  t.ex->NewEntry(std::nullopt, 3, true);
  t.Day(5);
  EXPECT_EQ(Values(t.ex->Entries("Act", 0)), (std::vector<int>{1, 2}));
  EXPECT_EQ(Values(t.ex->Entries("Act", 1)), (std::vector<int>{3}));
  EXPECT_EQ(Values(t.ex->Entries(std::nullopt, 0)), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(t.ex->SealedPages.Contains(LogState::kAct));
  auto act0 = t.ex->Statistics("Act", 0);
  EXPECT_EQ(act0.EntryCount, 2) << "a sealed page no longer counts";
  EXPECT_EQ(act0.Duration, 0) << "nor ages";
  EXPECT_EQ(t.ex->Statistics("Act", 1).EntryCount, 1);
  EXPECT_EQ(t.ex->Statistics("Act", 1).Duration, 5);
  EXPECT_EQ(t.ex->Statistics("Act", 2).Start, -1) << "a page never started has empty statistics";
  EXPECT_TRUE(t.ex->Entries("Act", 2).empty());
}

// A leaf that first appears in a later act (a reboot reason seen for the first time)
// starts on that act's page: its entries count in the act in which they happen, and the
// act-0 page of the logs above it stays as it was when act 0 ended.
TEST(LogPages, ALeafStartedInALaterActOpensThatActsPage) {
  struct Case {
    const char* name;
    bool byEntry;  // started by its first entry, or by the day's refresh before it
  } cases[] = {{"first entry", true}, {"day's refresh", false}};
  for (const Case& c : cases) {
    Tree t;
    t.log->UpdateStats();
    t.ex->NewEntry(std::nullopt, 1, true);
    t.Day(10);
    t.history->IncreaseAct();  // act 1 from day 10
    t.Day(5);
    t.history->IncreaseAct();  // act 2 from day 15
    t.Day(5);
    auto reboot = t.root->Log("Reboot");
    auto late = t.root->RebootLog({std::string("late")});
    ASSERT_TRUE(late);
    if (!c.byEntry) t.Day(0);
    late->NewEntry(std::nullopt, 0, true);
    t.Day(4);
    late->NewEntry(std::nullopt, 0, true);
    t.Day(6);  // day 30

    for (int act : {0, 1}) {
      EXPECT_FALSE(late->Indexes.Contains(LogState::kAct + act)) << c.name << ": act " << act;
      EXPECT_TRUE(late->Entries("Act", act).empty()) << c.name << ": act " << act;
      EXPECT_EQ(late->Statistics("Act", act).Start, -1) << c.name << ": act " << act;
      EXPECT_EQ(reboot->Statistics("Act", act).EntryCount, 0) << c.name << ": act " << act;
    }
    EXPECT_EQ(late->Entries("Act", 2).size(), 2u) << c.name;
    EXPECT_EQ(late->Statistics("Act", 2).EntryCount, 2) << c.name;
    EXPECT_EQ(late->Statistics("Act", 2).Start, 20) << c.name;
    EXPECT_EQ(reboot->Statistics("Act", 2).EntryCount, 2) << c.name;
    EXPECT_EQ(reboot->Statistics(LogState::kAll).EntryCount, 2) << c.name;
    EXPECT_EQ(late->Statistics("Reboot", 0).EntryCount, 2) << c.name;
    EXPECT_EQ(late->Statistics("NextRound", 0).EntryCount, 2) << c.name;

    EXPECT_EQ(t.log->Statistics("Act", 0).End(), 10) << c.name << ": act 0 ended on day 10";
    EXPECT_EQ(t.log->Statistics("Act", 1).End(), 15) << c.name << ": act 1 ended on day 15";
    EXPECT_EQ(t.log->Statistics("Act", 2).End(), 30) << c.name;
    EXPECT_EQ(t.log->Statistics("Act", 0).EntryCount, 1) << c.name;

    // The next act seals the late leaf's first page like any other.
    t.history->IncreaseAct();
    late->NewEntry(std::nullopt, 0, true);
    EXPECT_EQ(late->Entries("Act", 2).size(), 2u) << c.name;
    EXPECT_EQ(late->Entries("Act", 3).size(), 1u) << c.name;
    EXPECT_EQ(reboot->Statistics("Act", 2).EntryCount, 2) << c.name;
    EXPECT_EQ(reboot->Statistics("Act", 3).EntryCount, 1) << c.name;
  }
}

TEST(LogPages, RoundPagesMoveOnEachRound) {
  Tree t(false);
  t.log->UpdateStats();
  t.log->InitPage(LogState::kNextRound);  // what the match's first rule does
  t.ex->NewEntry(std::nullopt, 1, true);
  t.history->IncreaseRound();
  t.ex->NewEntry(std::nullopt, 2, true);
  EXPECT_EQ(t.ex->Statistics("Round", 0).EntryCount, 1) << "the completed round";
  EXPECT_EQ(t.ex->Statistics("NextRound", 0).EntryCount, 1) << "the round in progress";
  EXPECT_EQ(Values(t.ex->Entries("Round", 0)), (std::vector<int>{1, 2}))
      << "the previous round's entries run on to the end";
  EXPECT_EQ(Values(t.ex->Entries("NextRound", 0)), (std::vector<int>{2}));
  EXPECT_EQ(t.indicators->Statistics("Round", 0).EntryCount, 1);
}

TEST(LogPages, InitLogsRuleStartsEveryLeafAndTheRound) {
  Tree t(false);
  ZeltCardGameEngine::RuleRegistry registry(std::make_shared<ZeltCardGameEngine::GameContext>(t.root, nullptr));
  auto rule = std::make_shared<InitLogsRule>("", "");
  registry.AddRule(rule, ZeltCardGameEngine::RuleRegistry::Page::Init);
  registry.Execute(registry.GetInitRules(), false);
  for (auto& leaf : {std::static_pointer_cast<LogState>(t.ex), std::static_pointer_cast<LogState>(t.an), t.characters}) {
    for (auto pg : {LogState::kAll, LogState::kRound, LogState::kNextRound, LogState::kReboot, LogState::kAct})
      EXPECT_TRUE(leaf->Indexes.Contains(pg)) << leaf->ID() << " page " << pg;
    EXPECT_TRUE(leaf->Stats.Contains(LogState::kRound));
    EXPECT_TRUE(leaf->Stats.Contains(LogState::kNextRound));
  }
}

TEST(LogEntries, MaxEntriesAndContainers) {
  Tree t(false);
  t.ex->MaxEntries = 0;
  for (int v : {1, 2, 3}) t.ex->NewEntry(std::nullopt, v, true);
  EXPECT_TRUE(t.ex->Records().empty());
  EXPECT_EQ(t.ex->Statistics(LogState::kAll).EntryCount, 3);

  t.an->MaxEntries = 2;
  for (int v : {4, 5, 6}) t.an->NewEntry("n" + std::to_string(v), v, true);
  EXPECT_EQ(Values(t.an->Records()), (std::vector<int>{5, 6}));

  t.characters->NewEntry("c:s", 0, true);
  EXPECT_EQ(Values(t.log->Entries(LogState::kAll)), (std::vector<int>{5, 6, 0}))
      << "a container lists its children's entries in their order";
  EXPECT_EQ(t.log->Statistics(LogState::kAll).EntryCount, 7);
  t.log->NewEntry(std::nullopt, 9, true);
  EXPECT_TRUE(t.log->Records().empty()) << "a container keeps no entries";

  auto misc = t.root->RebootLog({std::string("misc")});
  ASSERT_TRUE(misc);
  EXPECT_TRUE(misc->HasContainer) << "automatic children of a container are marked";
  misc->NewEntry(std::nullopt, 0, true);
  // A two-part reason counts in its first part when that part is a container.
  auto ex = t.root->RebootLog({std::string("ex")});
  ex->SetIsContainer(true);
  auto over = t.root->RebootLog({std::string("ex"), std::string("over")});
  EXPECT_TRUE(over->HasContainer);
  over->NewEntry(std::nullopt, 0, true);
  EXPECT_EQ(ex->Statistics(LogState::kAll).EntryCount, 1);
  EXPECT_EQ(t.root->Log("Reboot")->Statistics(LogState::kAll).EntryCount, 2);
  EXPECT_EQ(t.root->Log(std::nullopt), t.log);
  EXPECT_EQ(t.root->IndicatorLog("ex"), t.root->Log("Indicators", {std::string("ex")}));
}

TEST(LogPastHistory, TwinsReceiveEntriesAndStatisticsAndSurviveAReset) {
  Tree t;
  t.ex->NewEntry(std::nullopt, 4, true);
  t.ex->NewEntry(std::nullopt, 6, false);
  EXPECT_EQ(Values(t.pastEx->Records()), (std::vector<int>{4}));
  EXPECT_EQ(t.ex->PastHistory(), t.pastEx);
  EXPECT_EQ(t.pastEx->PastHistory(), nullptr) << "a past-history log is not its own source";
  EXPECT_GE(t.pastEx->Statistics(LogState::kAll).EntryCount, 1);

  // A new match: everything but the past history back to its reset values.
  t.log->RestoreDefault();
  t.history->RestoreDefault();
  EXPECT_TRUE(t.ex->Records().empty());
  EXPECT_TRUE(t.ex->Stats.empty());
  t.ex->NewEntry(std::nullopt, 8, true);
  EXPECT_EQ(Values(t.pastEx->Records()), (std::vector<int>{4, 8}));
}

TEST(LogCopies, DeepCopiesShareRecordsUntilWritten) {
  Tree t(false);
  for (int v : {1, 2, 3}) t.ex->NewEntry(std::nullopt, v, true);
  auto copy = t.root->DeepClone();
  auto cex = std::dynamic_pointer_cast<LogState>(copy->Get("Log.Indicators.ex"));
  ASSERT_TRUE(cex);
  EXPECT_EQ(&cex->Records(), &t.ex->Records()) << "shared while nobody writes";
  cex->NewEntry(std::nullopt, 4, true);
  EXPECT_EQ(Values(t.ex->Records()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Values(cex->Records()), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(t.ex->Statistics(LogState::kAll).EntryCount, 3);
  EXPECT_EQ(std::dynamic_pointer_cast<LogState>(copy->Get("Log"))->Statistics(LogState::kAll).EntryCount, 4);
}

TEST(LogCopies, SerialisedLogsComeBackEqual) {
  Tree t;
  t.log->UpdateStats();
  t.ex->NewEntry("a", 1, true);
  t.history->IncreaseAct();
  t.Day(3);
  t.ex->NewEntry(std::nullopt, 2, true);
  ZeltUtility::ClassRegistry registry;
  ZeltCardGameEngine::RegisterEngineClasses(registry);
  RegisterCoreGameClasses(registry);
  RegisterLogClasses(registry);
  registry.Add(ValueLog::StaticClassInfo());
  auto back = ZeltUtility::ReadGraph<KeloRootState>(ZeltUtility::WriteGraph(*t.root), registry);
  EXPECT_EQ(ZeltCardGameEngine::DumpState(*back), ZeltCardGameEngine::DumpState(*t.root));
  auto bex = std::dynamic_pointer_cast<LogState>(back->Get("Log.Indicators.ex"));
  EXPECT_TRUE(bex->HasContainer);
  EXPECT_EQ(bex->Records(), t.ex->Records());
  EXPECT_EQ(std::dynamic_pointer_cast<HistoryState>(back->Get("History"))->Act, 1);
}

}  // namespace
}  // namespace ZeltCardKeloGame
