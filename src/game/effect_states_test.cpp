#include "game/effect_states.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "game/model_test_support.h"

namespace ZeltCardKeloGame::testing {
namespace {

// An effect that counts its hooks and acts as told.
class ProbeEffect : public EffectState {
  KELO_STATE(ProbeEffect)
 public:
  using EffectState::EffectState;
  bool acts = true;
  bool bonus = true;
  int ticks = 0, enables = 0, disables = 0;
  bool OnTick() override {
    ++ticks;
    return acts;
  }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  bool BonusCondition() override { return bonus; }
};
const ZeltUtility::ClassInfo& ProbeEffect::StaticClassInfo() {
  static const ZeltUtility::ClassInfo info =
      ZeltUtility::ClassBuilder<ProbeEffect>("Test.ProbeEffect", ZeltUtility::ClassKind::State,
                                             &EffectState::StaticClassInfo())
          .StateFactory()
          .Build();
  return info;
}

TEST(EffectDurations, FixedRandomAndUnbounded) {
  ModelTree tree;
  auto e = tree.AddEffect<ProbeEffect>("ex", "e");
  e->Enable();
  EXPECT_EQ(e->Rounds, INT_MAX - 1) << "no MaxRounds: as good as forever";
  EXPECT_EQ(e->MaxRounds, INT_MAX - 1);
  EXPECT_EQ(e->Level, 1);
  EXPECT_EQ(e->enables, 1);

  e->MaxRounds = 3;
  e->Enable();
  EXPECT_EQ(e->Rounds, 3);

  KeloGameState::Rand().Seed(7);
  e->MinRounds = 2;
  e->MaxRounds = 4;
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    e->Enable();
    seen.insert(e->Rounds);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4})) << "both bounds included";

  e->MinRounds = 5;
  EXPECT_THROW(e->Enable(), ZeltUtility::ConfigError) << "MinRounds above MaxRounds";
}

TEST(EffectDurations, TransformerOfTheGroupStretchesOrShortens) {
  struct Case {
    float coefficient;
    bool positive;
    int maxRounds, rounds;
  } cases[] = {{1.0f, false, 5, 0}, {1.0f, true, 5, 10}, {0.5f, true, 3, 4}, {0.5f, false, 3, 2}};
  for (const auto& c : cases) {
    ModelTree tree;
    tree.AddTransformer("ex", c.coefficient);
    auto e = tree.AddEffect<ProbeEffect>("ex", "e");
    e->IsPositive = c.positive;
    e->MaxRounds = c.maxRounds;
    e->Enable();
    EXPECT_EQ(e->Rounds, c.rounds) << c.coefficient << (c.positive ? " positive" : " negative");
    EXPECT_EQ(e->Level, 1) << "the level rises whatever the duration";
    EXPECT_EQ(e->enables, 1);
    EXPECT_EQ(e->Enabled(), c.rounds > 0);
  }
  ModelTree unbounded;
  unbounded.AddTransformer("ex", 1.0f);
  auto forever = unbounded.AddEffect<ProbeEffect>("ex", "forever");
  forever->IsPositive = true;
  forever->Enable();
  EXPECT_EQ(forever->Rounds, INT_MAX) << "stretching an unbounded effect saturates";

  ModelTree other;
  other.AddTransformer("an", 1.0f);
  auto e = other.AddEffect<ProbeEffect>("ex", "e");
  e->MaxRounds = 5;
  e->Enable();
  EXPECT_EQ(e->Rounds, 5) << "only the transformer of the effect's own group counts";
}

TEST(EffectLevels, RiseUpToMaxLevelAndDropToZeroOnDisable) {
  ModelTree tree;
  auto e = tree.AddEffect<ProbeEffect>("ex", "e");
  e->MaxLevel = 2;
  e->MaxRounds = 3;
  for (int i = 0; i < 3; ++i) e->Enable();
  EXPECT_EQ(e->Level, 2);
  EXPECT_EQ(e->Rounds, 3) << "each enabling restarts the duration";
  e->Disable();
  EXPECT_EQ(e->Level, 0);
  EXPECT_EQ(e->Rounds, 0);
  EXPECT_EQ(e->disables, 1);
}

TEST(EffectTicks, CountDownAndEnd) {
  struct Case {
    int rounds;
    bool autoDisable, acts;
    int ticksToEnd;
  } cases[] = {{1, false, true, 1}, {3, false, true, 3}, {3, true, true, 1}, {3, true, false, 3}};
  for (const auto& c : cases) {
    ModelTree tree;
    auto e = tree.AddEffect<ProbeEffect>("ex", "e");
    e->MaxRounds = c.rounds;
    e->AutoDisable = c.autoDisable;
    e->acts = c.acts;
    e->Enable();
    int ticks = 0;
    while (e->Enabled() && ticks < 10) {
      e->Tick();
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticksToEnd)
        << c.rounds << " rounds, AutoDisable " << c.autoDisable << ", acts " << c.acts;
    EXPECT_EQ(e->ticks, c.ticksToEnd);
    EXPECT_EQ(e->Level, 0);
    EXPECT_EQ(e->disables, 1);
    e->Tick();
    EXPECT_EQ(e->ticks, c.ticksToEnd) << "a disabled effect does not tick";
  }
}

TEST(EffectTicks, AlterSafeAndBalanceActOnTheirGroupsIndicator) {
  ModelTree tree;
  auto alter = tree.AddEffect<AlterEffectState>("ex", "alter");
  alter->Value = -10;
  alter->MaxRounds = 2;
  alter->Enable();
  alter->Tick();
  alter->Tick();
  EXPECT_EQ(tree.Logged("ex"), (std::vector<int>{40, 30}));
  EXPECT_FALSE(alter->Enabled());
  alter->AutoDisable = true;
  alter->Enable();
  alter->Tick();
  EXPECT_FALSE(alter->Enabled()) << "an alter effect always acts, so AutoDisable ends it at once";
  EXPECT_EQ(tree.Ex()->Rate, 20);
  EXPECT_EQ(tree.root->Indicator("an")->Rate, 50);

  auto safe = tree.AddEffect<SafeEffectState>("ex", "safe");
  safe->AutoDisable = true;
  safe->Enable();
  safe->Tick();
  EXPECT_TRUE(safe->Enabled()) << "20 is strictly inside the range";
  EXPECT_EQ(tree.Ex()->Rate, 20);
  tree.Ex()->Rate = 100;
  safe->Tick();
  EXPECT_EQ(tree.Ex()->Rate, 50);
  EXPECT_FALSE(safe->Enabled());

  auto balance = tree.AddEffect<BalanceEffectState>("ex", "balance");
  balance->Tollerance = 10;
  balance->MaxRounds = 5;
  balance->Enable();
  tree.Ex()->Rate = 55;
  EXPECT_FALSE(balance->BonusCondition());
  balance->Tick();
  EXPECT_EQ(tree.Ex()->Rate, 55);
  tree.Ex()->Rate = 70;
  EXPECT_TRUE(balance->BonusCondition());
  balance->Tick();
  EXPECT_EQ(tree.Ex()->Rate, 50);
  EXPECT_EQ(balance->Rounds, 3);

  tree.root->Effects()->Set(Node("nobody"));
  auto orphan = tree.AddEffect<AlterEffectState>("nobody", "e");
  orphan->Enable();
  EXPECT_THROW(orphan->Tick(), ZeltUtility::ConfigError) << "the group must name an indicator";
}

TEST(EffectTicks, FreezeHoldsTheIndicatorExactlyWhileEnabled) {
  ModelTree tree;
  auto freeze = tree.AddEffect<FreezeEffectState>("ex", "freeze");
  freeze->MaxRounds = 2;
  freeze->Enable();
  EXPECT_TRUE(tree.Ex()->Frozen);
  tree.Ex()->AlterRate(10);
  EXPECT_EQ(tree.Ex()->Rate, 50);
  freeze->Tick();
  EXPECT_TRUE(tree.Ex()->Frozen);
  freeze->Tick();
  EXPECT_FALSE(tree.Ex()->Frozen);
  EXPECT_FALSE(tree.root->Indicator("an")->Frozen);
}

TEST(EffectSiblings, EnablingSwitchesOffTheListedOnes) {
  ModelTree tree;
  auto a = tree.AddEffect<ProbeEffect>("ex", "a");
  auto b = tree.AddEffect<ProbeEffect>("ex", "b");
  auto c = tree.AddEffect<ProbeEffect>("ex", "c");
  a->Enable();
  b->Enable();
  c->DisableEffects = {"a", "b"};
  c->Enable();
  EXPECT_FALSE(a->Enabled());
  EXPECT_EQ(a->Level, 0);
  EXPECT_EQ(a->disables, 1);
  EXPECT_EQ(b->disables, 1);
  EXPECT_TRUE(c->Enabled());
  EXPECT_EQ(c->GetSibling("a"), a);

  c->DisableEffects = {"missing"};
  EXPECT_THROW(c->Enable(), ZeltUtility::ConfigError);
  EXPECT_EQ(EffectState("detached").GetSibling("a"), nullptr);
}

TEST(EffectBonuses, WhoCanBeObtainedAndWhatObtainingDoes) {
  struct Case {
    bool positive, enabled;
    int level, maxLevel;
    bool condition, obtainable;
  } cases[] = {
      {true, false, 0, 1, true, true},   {true, true, 1, 1, true, false},
      {true, true, 1, 2, true, true},    {false, true, 1, 1, true, true},
      {false, false, 0, 1, true, false}, {true, false, 0, 1, false, false},
      {false, true, 1, 1, false, false},
  };
  for (const auto& c : cases) {
    ModelTree tree;
    auto e = tree.AddEffect<ProbeEffect>("ex", "e");
    e->IsPositive = c.positive;
    e->MaxLevel = c.maxLevel;
    e->MaxRounds = 3;
    if (c.enabled)
      for (int i = 0; i < c.level; ++i) e->Enable();
    e->bonus = c.condition;
    EXPECT_EQ(e->IsObtainableAsBonus(), c.obtainable)
        << c.positive << c.enabled << " level " << c.level << "/" << c.maxLevel << " condition "
        << c.condition;
  }

  ModelTree tree;
  auto good = tree.AddEffect<ProbeEffect>("ex", "good");
  good->IsPositive = true;
  good->MaxLevel = 3;
  good->ObtainAsBonus();
  good->ObtainAsBonus();
  EXPECT_EQ(good->Level, 2);
  EXPECT_TRUE(good->Enabled());
  auto bad = tree.AddEffect<ProbeEffect>("ex", "bad");
  bad->MaxRounds = 4;
  bad->Enable();
  bad->ObtainAsBonus();
  EXPECT_FALSE(bad->Enabled());
  EXPECT_EQ(bad->disables, 1);

  auto balance = tree.AddEffect<BalanceEffectState>("ex", "balance");
  balance->IsPositive = true;
  balance->Tollerance = 10;
  EXPECT_FALSE(balance->IsObtainableAsBonus()) << "the indicator is balanced: nothing to gain";
  tree.Ex()->Rate = 90;
  EXPECT_TRUE(balance->IsObtainableAsBonus());
}

TEST(EffectReset, RestoreDefaultDisablesAndForgetsTheDrawnBound) {
  ModelTree tree;
  auto e = tree.AddEffect<AlterEffectState>("ex", "e");
  auto configured = std::make_shared<AlterEffectState>("e");
  configured->Value = 4;
  configured->IsPositive = true;
  e->AddDefaultParameters(NameSet{"Value", "IsPositive", "MaxRounds"}, configured);
  e->RestoreDefault();
  e->DisableEffects = {"x"};
  e->DisableEffects.clear();
  e->Enable();
  ASSERT_EQ(e->MaxRounds, INT_MAX - 1);
  e->Value = 9;
  e->RestoreDefault();
  EXPECT_EQ(e->Rounds, 0);
  EXPECT_EQ(e->Level, 0);
  EXPECT_EQ(e->MaxRounds, std::nullopt) << "the bound Enable filled in is not configuration";
  EXPECT_EQ(e->Value, 4);
  EXPECT_TRUE(e->IsPositive);
}

TEST(EffectAccessors, ByGroupByPathAndInOrder) {
  ModelTree tree;
  auto e1 = tree.AddEffect<EffectState>("ex", "e1");
  auto e2 = tree.AddEffect<AlterEffectState>("ex", "e2");
  auto e3 = tree.AddEffect<FreezeEffectState>("an", "e3");
  EXPECT_EQ(tree.root->Effect("e1", "ex"), e1);
  EXPECT_EQ(tree.root->Effect("ex.e1"), e1);
  EXPECT_EQ(tree.root->Effect("e1"), nullptr) << "without a group the ID is read below \"Effects\"";
  EXPECT_EQ(tree.root->Effect("e1", "nogroup"), nullptr);
  EXPECT_EQ(tree.root->EffectList(), (std::vector<std::shared_ptr<EffectState>>{e1, e2, e3}));
  EXPECT_EQ(tree.root->EffectList(), tree.root->EffectList())
      << "a new list per call, same content";

  tree.Group("an")->Set(Node<TokenState>("odd"));
  EXPECT_THROW(tree.root->EffectList(), StateClassError);
  EXPECT_THROW(tree.root->Effect("odd", "an"), StateClassError);
  tree.root->Set(std::make_shared<GameState>("Effects"));
  EXPECT_THROW(tree.root->Effects(), StateClassError) << "\"Effects\" must be a KeloGameState";
}

}  // namespace
}  // namespace ZeltCardKeloGame::testing
