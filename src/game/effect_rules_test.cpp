#include "game/effect_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "game/rule_test_support.h"

namespace ZeltCardKeloGame::ruletest {
namespace {

struct EffectBench : RuleBench {
  std::shared_ptr<AlterEffectState> boost = tree.AddEffect<AlterEffectState>("ex", "boost");
  std::shared_ptr<AlterEffectState> drain = tree.AddEffect<AlterEffectState>("an", "drain");
  EffectBench() {
    boost->Value = 2;
    boost->MaxRounds = 2;
    boost->IsPositive = true;
    drain->Value = -3;
    drain->MaxRounds = 5;
  }
};

TEST(EffectSwitchRules, EnableAndDisableByGroupPathAndDisableAll) {
  EffectBench bench;
  auto enable = bench.Make<EnableEffectRule>();
  enable->Effects = std::vector<std::string>{"ex.boost", "an.drain"};
  bench.Run(*enable);
  EXPECT_EQ(bench.boost->Rounds, 2);
  EXPECT_EQ(bench.boost->Level, 1);
  EXPECT_EQ(bench.drain->Rounds, 5);

  auto disable = bench.Make<DisableEffectRule>();
  disable->Effects = std::vector<std::string>{"ex.boost"};
  bench.Run(*disable);
  EXPECT_EQ(bench.boost->Rounds, 0);
  EXPECT_EQ(bench.boost->Level, 0);
  EXPECT_TRUE(bench.drain->Enabled());

  bench.Run(*bench.Make<DisableAllEffectsRule>());
  EXPECT_FALSE(bench.drain->Enabled());
  EXPECT_EQ(bench.drain->Level, 0);

  auto absent = bench.Make<EnableEffectRule>();
  EXPECT_NO_THROW(bench.Run(*absent)) << "no list: nothing";
  absent->Effects = std::vector<std::string>{"ex.nope"};
  EXPECT_THROW(bench.Run(*absent), RuleError);
}

TEST(HandleEffectsRule, TicksEveryEffectWhileAnyHasRoundsLeft) {
  EffectBench bench;
  auto handle = bench.Make<HandleEffectsRule>();
  handle->BreakSignal = 0;  // reports whether it fired
  EXPECT_TRUE(bench.Run(*handle)) << "nothing enabled: does not fire";

  bench.boost->Enable();
  bench.drain->Enable();
  EXPECT_FALSE(bench.Run(*handle));
  EXPECT_EQ(bench.tree.Ex()->Rate, 52);
  EXPECT_EQ(bench.tree.root->Indicator("an")->Rate, 47);
  bench.Run(*handle);
  EXPECT_FALSE(bench.boost->Enabled()) << "its two rounds are over";
  EXPECT_EQ(bench.tree.Ex()->Rate, 54);
  bench.Run(*handle);
  EXPECT_EQ(bench.tree.Ex()->Rate, 54) << "a disabled effect ignores the tick";
  EXPECT_EQ(bench.tree.root->Indicator("an")->Rate, 41);
}

TEST(ObtainRandomBonusEffectRule, ObtainsOnlyEffectsThatCanBeObtained) {
  KeloGameRule::Rand().Seed(9);
  EffectBench bench;
  auto second = bench.tree.AddEffect<AlterEffectState>("an", "shield");
  second->IsPositive = true;
  auto rule = bench.Make<ObtainRandomBonusEffectRule>();
  rule->BreakSignal = 0;

  // Obtainable now: boost and shield (positive, not enabled). drain (negative, not
  // enabled) never is.
  std::set<std::string> obtained;
  for (int i = 0; i < 40; ++i) {
    bench.boost->Disable();
    second->Disable();
    ASSERT_FALSE(bench.Run(*rule));
    ASSERT_NE(bench.boost->Enabled(), second->Enabled()) << "exactly one of them";
    obtained.insert(bench.boost->Enabled() ? "boost" : "shield");
    ASSERT_FALSE(bench.drain->Enabled());
  }
  EXPECT_EQ(obtained, (std::set<std::string>{"boost", "shield"}));

  // Both positive ones at their maximum level; the enabled negative one is the only
  // bonus left, and obtaining it removes it.
  bench.boost->Enable();
  second->Disable();
  second->Enable();
  bench.drain->Enable();
  ASSERT_FALSE(bench.Run(*rule));
  EXPECT_FALSE(bench.drain->Enabled());
  EXPECT_TRUE(bench.Run(*rule)) << "nothing left to obtain: does not fire";
}

}  // namespace
}  // namespace ZeltCardKeloGame::ruletest
