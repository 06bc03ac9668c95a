#include "game/match_rules.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/effect_states.h"
#include "game/flow_test_support.h"
#include "game/quiz_state.h"
#include "game/request_rules.h"

namespace ZeltCardKeloGame::flowtest {
namespace {

using ZeltUtility::Json;

// A state whose restore fails, to see what a failed gameover leaves behind.
class BrokenState : public KeloGameState {
  KELO_STATE(BrokenState)
 public:
  using KeloGameState::KeloGameState;

 protected:
  void OnReset() override { throw std::runtime_error("broken"); }
};

const ZeltUtility::ClassInfo& BrokenState::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      ZeltUtility::ClassBuilder<BrokenState>("FlowTest.BrokenState", ZeltUtility::ClassKind::State,
                                             &KeloGameState::StaticClassInfo())
          .StateFactory()
          .Build();
  return info;
}

size_t EntryCount(const std::shared_ptr<LogState>& log) { return log ? log->Records().size() : 0; }

// A match in progress on the configured tree: days passed, an indicator moved, cards
// on the table and in the deck, a reboot filed in the past history.
struct Match {
  RuleBench bench{FlowTree()};
  std::shared_ptr<KeloRootState> root = bench.root;

  Match() {
    root->History()->IncreaseDays(400);
    root->Indicator("ex")->SetRate(80);
    root->CardTable()->DealCard("a", "deck");
    root->CardTable()->AddCardToDeck("b", 100);
    root->CardTable()->FreezeDeckCard("a");
    StateAs<LogState>(root->Get("PastHistory.Log.Reboot.old"))->NewEntry(std::nullopt, 0, false);
  }
};

TEST(HandleGameoverRule, CountsTheMatchAndRestoresEverythingButThePastHistory) {
  Match m;
  auto past = m.root->PastHistory();
  auto pastLog = m.root->Get("PastHistory.Log");
  auto gameover = m.bench.Add<HandleGameoverRule>();
  auto after = m.bench.Add<RequestCardRule>();
  after->RequestedCard = "never";

  EXPECT_EQ(m.bench.registry->Execute(ZeltCardGameEngine::RuleList{gameover, after}, false), "");
  EXPECT_FALSE(gameover->AskForGameover) << "no request: nothing happens";
  EXPECT_EQ(past->TotalMatches, 0);
  m.root->TableCardRequest()->Reset();

  m.root->GameoverRequest()->RequestData = "end";
  m.bench.registry->Execute(ZeltCardGameEngine::RuleList{gameover, after}, false);
  EXPECT_TRUE(gameover->AskForGameover);
  EXPECT_TRUE(m.bench.registry->IsGameover);
  EXPECT_EQ(m.root->TableCardRequest()->RequestData, "") << "the page stopped at the gameover";

  EXPECT_EQ(past->TotalMatches, 1);
  EXPECT_EQ(past->TotalDays, 400);
  EXPECT_EQ(m.root->PastHistory(), past) << "the same state, attached again";
  EXPECT_EQ(past->RootState(), m.root);
  EXPECT_EQ(m.root->Get("PastHistory.Log"), pastLog);
  EXPECT_EQ(EntryCount(StateAs<LogState>(m.root->Get("PastHistory.Log.Reboot.old"))), 1u) << "untouched";
  EXPECT_EQ(m.root->Children().Keys().back(), "PastHistory") << "in its old place";

  EXPECT_EQ(m.root->GameoverRequest()->RequestData, "");
  EXPECT_EQ(m.root->History()->Days, 0);
  EXPECT_EQ(m.root->History()->Year(), 2000) << "the configured start year again";
  EXPECT_EQ(m.root->Indicator("ex")->Rate, 50);
  auto table = m.root->CardTable();
  EXPECT_EQ(table->TableCard, "");
  EXPECT_TRUE(table->DeckCards.empty());
  EXPECT_TRUE(table->FrozenDeckCards.empty());
  EXPECT_EQ(table->MaxFrozenDeckCards, 2) << "configured";

  // The next match's gameover adds up.
  m.bench.registry->Restart();
  gameover->Restart();
  m.root->History()->IncreaseDays(30);
  m.root->GameoverRequest()->RequestData = "again";
  m.bench.Run(gameover);
  EXPECT_EQ(past->TotalMatches, 2);
  EXPECT_EQ(past->TotalDays, 430);
}

TEST(HandleGameoverRule, WithoutPastHistoryItCountsNothingAndStillRestores) {
  Match m;
  m.root->UnSet("PastHistory");
  auto gameover = m.bench.Add<HandleGameoverRule>();
  m.root->GameoverRequest()->RequestData = "end";
  m.bench.Run(gameover);
  EXPECT_TRUE(gameover->AskForGameover);
  EXPECT_EQ(m.root->History()->Days, 0);
  EXPECT_EQ(m.root->PastHistory(), nullptr);
}

TEST(HandleGameoverRule, AFailedRestoreKeepsThePastHistory) {
  Match m;
  auto past = m.root->PastHistory();
  m.root->Set(std::make_shared<BrokenState>("Broken"));
  auto gameover = m.bench.Add<HandleGameoverRule>();
  m.root->GameoverRequest()->RequestData = "end";
  EXPECT_THROW(m.bench.Run(gameover), std::runtime_error);
  EXPECT_EQ(m.root->PastHistory(), past);
  EXPECT_EQ(past->RootState(), m.root);
  EXPECT_FALSE(gameover->AskForGameover);
}

TEST(HandleRebootRule, ResetsIndicatorsAndEffectsAndFilesTheReasonOnce) {
  Match m;
  auto ex = m.root->Indicator("ex");
  auto an = m.root->Indicator("an");
  an->SetRate(20);
  auto boost = std::dynamic_pointer_cast<AlterEffectState>(m.root->Effect("boost", "ex"));
  ASSERT_TRUE(boost);
  boost->Enable();
  ASSERT_TRUE(boost->Enabled());
  m.root->History()->IncreaseDays(7);
  auto quiz = m.root->Quiz();
  quiz->Start();

  auto reboot = m.bench.Add<HandleRebootRule>();
  reboot->ResetIndicators = Strings{"ex"};
  m.bench.Run(reboot);
  EXPECT_EQ(ex->Rate, 80) << "no request: nothing happens";
  EXPECT_TRUE(quiz->Running);

  m.root->RebootRequest()->RequestData = "ex:high";
  m.bench.Run(reboot);
  EXPECT_FALSE(reboot->AskForGameover) << "the match goes on";
  EXPECT_EQ(ex->Rate, 50);
  EXPECT_EQ(m.root->IndicatorLog("ex")->Records().back().Value, 50) << "the restored rate is logged";
  EXPECT_EQ(an->Rate, 20) << "not listed";
  EXPECT_FALSE(boost->Enabled());
  EXPECT_EQ(boost->Value, 5) << "the effect's configuration comes back";
  EXPECT_FALSE(quiz->Running) << "the quiz ended";
  EXPECT_EQ(quiz->MaxQuestions, 3) << "ended, not reset";
  EXPECT_EQ(m.root->Logs()->Statistics(LogState::kReboot).Start, 407) << "a new reboot page";

  auto filed = m.root->RebootLog({"ex", "high"});
  ASSERT_EQ(EntryCount(filed), 1u);
  EXPECT_EQ(filed->Records().front(), (LogState::Entry{std::nullopt, 407, 0}));
  EXPECT_EQ(EntryCount(StateAs<LogState>(m.root->Get("PastHistory.Log.Reboot.ex.high"))), 1u) << "and its twin";
  EXPECT_EQ(EntryCount(m.root->RebootLog({"ex"})), 0u) << "two levels below Reboot, not one";
  EXPECT_EQ(m.root->RebootRequest()->RequestData, "") << "consumed";

  m.bench.Run(reboot);
  EXPECT_EQ(EntryCount(filed), 1u) << "a consumed request files nothing";

  m.root->RebootRequest()->RequestData = "an";
  reboot->ResetIndicators.reset();
  an->SetRate(10);
  m.bench.Run(reboot);
  EXPECT_EQ(an->Rate, 10) << "no list resets no indicator";
  EXPECT_EQ(EntryCount(m.root->RebootLog({"an"})), 1u) << "one level below Reboot";
  EXPECT_EQ(EntryCount(StateAs<LogState>(m.root->Get("PastHistory.Log.Reboot.an"))), 1u);
}

// A freeze lasts exactly while its effect is on, so the reboot that ends the effects ends
// their freezes too, whether or not it resets the indicator; the configured values of the
// indicators it resets still win, and an effect that was off undoes nothing.
TEST(HandleRebootRule, EndingTheEffectsEndsTheirFreezes) {
  Json document = FlowDocument();
  for (const char* id : {"ai", "law"})
    document["States"].push_back(Json{{"StateID", std::string("Indicators.") + id},
                                      {"Class", "Indicator"},
                                      {"Parameters", {{"MinRate", 0}, {"MaxRate", 100}, {"Rate", 50}, {"Frozen", true}}}});
  for (const char* id : {"ex", "an", "ai", "law"}) {
    if (std::string(id) != "ex") document["States"].push_back(Json{{"StateID", std::string("Effects.") + id}});
    document["States"].push_back(Json{{"StateID", std::string("Effects.") + id + ".freeze"},
                                      {"Class", "FreezeEffect"},
                                      {"Parameters", {{"MaxRounds", 50}}}});
  }
  RuleBench bench{FlowTree(document)};
  auto root = bench.root;
  struct Case {
    const char* indicator;
    bool effectOn;
    bool frozenAfter;
  } cases[] = {
      {"ex", true, false},   // reset, configured unfrozen
      {"an", true, false},   // not reset: only the end of its effect unfreezes it
      {"ai", true, true},    // reset, configured frozen
      {"law", false, true},  // not reset, frozen by its configuration, effect off
  };
  for (const Case& c : cases)
    if (c.effectOn) root->Effect("freeze", c.indicator)->Enable();
  for (const Case& c : cases) ASSERT_TRUE(root->Indicator(c.indicator)->Frozen) << c.indicator;

  auto reboot = bench.Add<HandleRebootRule>();
  reboot->ResetIndicators = Strings{"ex", "ai"};
  root->RebootRequest()->RequestData = "ex:high";
  bench.Run(reboot);
  for (const Case& c : cases) {
    auto indicator = root->Indicator(c.indicator);
    EXPECT_EQ(indicator->Frozen, c.frozenAfter) << c.indicator;
    EXPECT_FALSE(root->Effect("freeze", c.indicator)->Enabled()) << c.indicator;
    indicator->AlterRate(5);
    EXPECT_EQ(indicator->Rate, c.frozenAfter ? 50 : 55) << c.indicator;
  }
}

TEST(HandleRebootRule, StatesThatCannotExistAreRuleErrors) {
  struct Case {
    const char* reason;
    std::optional<Strings> reset;
    const char* message;
  } cases[] = {
      {"ex", Strings{"zz"}, "HandleRebootRule on page Round (card \"\", response \"\"): indicator \"zz\" not found"},
      {"a:b", std::nullopt, "HandleRebootRule on page Round (card \"\", response \"\"): log \"Log.Reboot.a.b\" not found"},
  };
  for (const auto& c : cases) {
    RuleBench bench;  // the model's tree: no indicator template, no reboot log
    bench.root->Set(std::make_shared<QuizState>("Quiz"));
    auto reboot = bench.Add<HandleRebootRule>();
    reboot->ResetIndicators = c.reset;
    bench.root->RebootRequest()->RequestData = c.reason;
    try {
      bench.Run(reboot);
      ADD_FAILURE() << c.reason;
    } catch (const RuleError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(SplitReason, KeepsEveryPart) {
  using Parts = std::vector<std::optional<std::string>>;
  EXPECT_EQ(SplitReason("ex"), (Parts{"ex"}));
  EXPECT_EQ(SplitReason("ex:high"), (Parts{"ex", "high"}));
  EXPECT_EQ(SplitReason("a::b"), (Parts{"a", "", "b"}));
  EXPECT_EQ(SplitReason(":"), (Parts{"", ""}));
}

}  // namespace
}  // namespace ZeltCardKeloGame::flowtest
