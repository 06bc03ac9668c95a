/*
 * Runs the calendar rules on a RuleBench and checks what they leave in History, the logs and the
 * table-card request. A test puts a card on the table where the rule needs one, adds the rule,
 * sets its fields and calls Run, often several times on the same bench, so state carries over
 * between runs. DrawInclusive is also tested alone, with its own generator, at the limits of int.
 */
#include "game/calendar_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "game/flow_test_support.h"

namespace ZeltCardKeloGame::flowtest {
namespace {

TEST(IncreaseDaysRule, DrawsBetweenTheBoundsWithTheTableCardsOverrides) {
  struct Case {
    const char* name;
    int ruleMin, ruleMax;
    std::optional<int> cardMin, cardMax;
    bool prioritize;
    int low, high;  // every draw inside, both ends reached
  } cases[] = {
      {"the rule's bounds", 2, 5, std::nullopt, std::nullopt, false, 2, 5},
      {"equal bounds", 4, 4, std::nullopt, std::nullopt, false, 4, 4},
      {"zero", 0, 0, std::nullopt, std::nullopt, false, 0, 0},
      {"card bounds ignored", 2, 5, 10, 12, false, 2, 5},
      {"card bounds first", 2, 5, 10, 12, true, 10, 12},
      {"card sets only MaxDays", 2, 5, std::nullopt, 8, true, 2, 8},
      {"card sets only MinDays", 2, 5, 3, std::nullopt, true, 3, 5},
      {"lower above upper", 6, 3, std::nullopt, std::nullopt, false, 6, 6},
  };
  // The rules share this generator, so a fixed seed makes the draws repeatable. It is seeded once
  // for all cases: adding or moving a case changes the draws of those after it.
  KeloGameRule::Rand().Seed(5);
  for (const auto& c : cases) {
    RuleBench bench;
    auto card = bench.AddCard("a");
    card->MinDays = c.cardMin;
    card->MaxDays = c.cardMax;
    bench.OnTable("a");
    auto rule = bench.Add<IncreaseDaysRule>();
    rule->MinDays = c.ruleMin;
    rule->MaxDays = c.ruleMax;
    rule->PrioritizeTableCard = c.prioritize;
    auto history = bench.root->History();
    std::set<int> seen;
    // The widest range here, 2 to 8, has seven values, so 300 draws are ample to reach both ends.
    for (int i = 0; i < 300; ++i) {
      const int before = history->Days;
      bench.Run(rule);
      // Days accumulate over the runs, so the difference gives the single draw.
      const int added = history->Days - before;
      ASSERT_GE(added, c.low) << c.name;
      ASSERT_LE(added, c.high) << c.name;
      seen.insert(added);
    }
    // A std::set is sorted: its first element is the smallest draw and its last the largest.
    EXPECT_EQ(*seen.begin(), c.low) << c.name;
    EXPECT_EQ(*seen.rbegin(), c.high) << c.name;
  }
}

TEST(IncreaseDaysRule, NeedsATableCardOfThePoolAndThePassingDealType) {
  RuleBench bench;
  bench.AddCard("a");
  auto rule = bench.Add<IncreaseDaysRule>();
  // Equal bounds make the draw certain, so one successful run adds exactly 3.
  rule->MinDays = rule->MaxDays = 3;
  rule->DealTypes = Strings{"deck"};
  auto history = bench.root->History();

  bench.Run(rule);
  bench.OnTable("ghost");
  bench.Run(rule);
  bench.OnTable("a", "request");
  bench.Run(rule);
  // One check covers the three runs above, since any of them adding days would leave a total above
  // 0.
  EXPECT_EQ(history->Days, 0) << "no table card, a card outside the pool, another deal type";
  bench.OnTable("a", "deck");
  bench.Run(rule);
  EXPECT_EQ(history->Days, 3);
}

// The rule keeps its default bounds of 0 and so adds nothing, yet Start moves from -1 to 0.
TEST(IncreaseDaysRule, ZeroDaysStillRefreshesTheLogs) {
  RuleBench bench;
  bench.AddCard("a");
  bench.OnTable("a");
  auto rule = bench.Add<IncreaseDaysRule>();
  auto log = bench.root->CharacterLog();
  ASSERT_EQ(log->Statistics(LogState::kAll).Start, -1) << "never started";
  bench.Run(rule);
  EXPECT_EQ(bench.root->History()->Days, 0);
  EXPECT_EQ(log->Statistics(LogState::kAll).Start, 0) << "the refresh started the log's pages";
}

TEST(DrawInclusive, CoversTheWholeIntRange) {
  ZeltCardGameEngine::Random rand(1);
  // The cases take each path of DrawInclusive: shifted draw, equal bounds, plain draw at INT_MIN,
  // whole range, and a plain draw across zero.
  struct Case {
    int lower, upper;
  } cases[] = {{INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN + 1}, {INT_MIN, INT_MAX}, {-3, 3}};
  for (const auto& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      const int v = DrawInclusive(rand, c.lower, c.upper);
      ASSERT_GE(v, c.lower);
      ASSERT_LE(v, c.upper);
      seen.insert(v);
    }
    // Widened first, because INT_MAX - INT_MIN overflows int. Up to seven values, both ends must
    // turn up in 200 draws.
    if (static_cast<long long>(c.upper) - c.lower <= 6) {
      EXPECT_EQ(*seen.begin(), c.lower);
      EXPECT_EQ(*seen.rbegin(), c.upper);
    } else {
      // Among 2^32 values, 200 draws hardly ever repeat; many repeats would mean that only part of
      // the range is used.
      EXPECT_GT(seen.size(), 190u);
    }
  }
}

TEST(CalendarRules, RoundsAndActsMoveTheLogPages) {
  RuleBench bench;
  auto history = bench.root->History();
  auto log = bench.root->CharacterLog();
  bench.root->Logs()->UpdateStats();  // the pages of a started match
  auto round = bench.Add<IncreaseRoundRule>();
  auto act = bench.Add<MoveToNextActRule>();

  bench.Run(round);
  bench.Run(round);
  EXPECT_EQ(history->Round, 2);
  EXPECT_TRUE(log->Stats.Find(LogState::kRound)) << "the round in progress became the previous round";

  bench.Run(act);
  EXPECT_EQ(history->Act, 1);
  // Act pages are keyed by kAct plus the act number, so kAct itself is the page of act 0.
  EXPECT_TRUE(log->SealedPages.Contains(LogState::kAct)) << "act 0 sealed";
  EXPECT_TRUE(log->Indexes.Find(LogState::kAct + 1)) << "act 1 opened";
}

TEST(HandleMaxYearRule, RequestsItsCardEveryRunOnceTheYearIsReached) {
  RuleBench bench;
  auto history = bench.root->History();
  history->SetYear(2000);
  auto request = bench.root->TableCardRequest();
  auto rule = bench.Add<HandleMaxYearRule>();
  rule->Year = 2001;
  rule->RequestCard = "end";

  // Counting from 2000, day 364 is still in that year and day 365 is in 2001, which tests both
  // sides of the limit.
  history->Days = 364;
  bench.Run(rule);
  EXPECT_EQ(request->RequestData, "");
  history->Days = 365;
  bench.Run(rule);
  EXPECT_EQ(request->RequestData, "end");
  // Emptied so that the next "end" can come only from a new request.
  request->Reset();
  history->Days = 800;
  bench.Run(rule);
  EXPECT_EQ(request->RequestData, "end") << "asked again after the first request was served";

  rule->Year = 0;
  rule->RequestCard.reset();
  history->Days = 0;
  bench.Run(rule);
  // The request still held "end" before this run, so the empty value shows that it was
  // overwritten.
  EXPECT_EQ(request->RequestData, "") << "year 0 always passes; no card withdraws the request";
}

// The table card is needed: without it IncreaseDaysRule returns before it asks for History, and
// nothing is thrown. HandleMaxYearRule already throws in its condition.
TEST(CalendarRules, WithoutHistoryTheyAreRuleErrors) {
  RuleBench bench;
  bench.AddCard("a");
  bench.OnTable("a");
  bench.root->UnSet("History");
  EXPECT_THROW(bench.Run(bench.Add<IncreaseDaysRule>()), RuleError);
  EXPECT_THROW(bench.Run(bench.Add<IncreaseRoundRule>()), RuleError);
  EXPECT_THROW(bench.Run(bench.Add<MoveToNextActRule>()), RuleError);
  EXPECT_THROW(bench.Run(bench.Add<HandleMaxYearRule>()), RuleError);
}

}  // namespace
}  // namespace ZeltCardKeloGame::flowtest
