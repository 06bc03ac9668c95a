/*
 * Checks which cards the deck rules let into the deck, with what weight, and which cards get
 * frozen. Each test arranges the table, the pool or the rule's fields through RuleBench, runs the
 * rule as a round would, and reads the result from the CardTableState. Several tests run the same
 * rule object repeatedly, because it keeps its card between rounds and must notice when the
 * surrounding state changes.
 */
#include "game/deck_rules.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/flow_test_support.h"

namespace ZeltCardKeloGame::flowtest {
namespace {

// Copies the frozen cards in their stored order, front first, so that a comparison also checks
// which card was frozen last.
Strings Frozen(CardTableState& table) { return Strings(table.FrozenDeckCards.begin(), table.FrozenDeckCards.end()); }

TEST(PutInDeckRule, TheCardEntersWithItsAdjustedWeightWhileItMayBeDealt) {
  RuleBench bench;
  bench.AddCard("a")->BaseWeight = 40;
  bench.AddCard("b");
  auto condition = std::make_shared<AnswerCondition>();
  auto a = bench.Add<PutInDeckRule>(Page::Deck, "a", "", {condition});
  a->AlterWeigth = 5;
  auto b = bench.Add<PutInDeckRule>(Page::Deck, "b");
  auto& table = bench.Table();
  // The "frozen" case below needs this room: with a limit of 0 a frozen card would leave at once
  // and the rule would still pass.
  table.MaxFrozenDeckCards = 1;

  bench.Run(a);
  bench.Run(b);
  EXPECT_EQ(table.DeckCards.Keys(), (Strings{"a", "b"}));
  EXPECT_EQ(*table.DeckCards.Find("a"), 45);
  EXPECT_EQ(*table.DeckCards.Find("b"), 100) << "the default base weight";

  // The sum starts from BaseWeight again, not from the weight in the deck: 40 - 30 = 10, where 45
  // - 30 would give 15.
  a->AlterWeigth = -30;
  bench.Run(a);
  EXPECT_EQ(*table.DeckCards.Find("a"), 10) << "weight replaced";
  EXPECT_EQ(table.DeckCards.Keys(), (Strings{"a", "b"})) << "in place";

  struct Case {
    const char* why;
    std::function<void()> arrange;
  } outs[] = {
      {"on the table", [&] { bench.OnTable("a"); }},
      {"frozen", [&] { table.FreezeDeckCard("a"); }},
      {"its configured condition fails", [&] { condition->Answer = false; }},
  };
  for (const auto& out : outs) {
    // Each case starts with the card back in the deck, so that its absence afterwards is due to
    // the arranged reason. The second run after it covers removing a card that is already out.
    bench.Run(a);
    ASSERT_TRUE(table.DeckCards.Find("a"));
    out.arrange();
    bench.Run(a);
    EXPECT_FALSE(table.DeckCards.Find("a")) << out.why;
    bench.Run(a);
    EXPECT_FALSE(table.DeckCards.Find("a")) << out.why << ", and it stays out";
    // Back to a card that may be dealt.
    bench.OnTable("");
    table.FrozenDeckCards.clear();
    condition->Answer = true;
  }
  EXPECT_TRUE(table.DeckCards.Find("b"));
}

TEST(PutInDeckRule, ItsCardMustBeAGameCardOfThePool) {
  RuleBench bench;
  // "ghost" is neither frozen nor on the table, so the condition passes and the error comes from
  // the card lookup in RuleLogic.
  auto rule = bench.Add<PutInDeckRule>(Page::Deck, "ghost");
  try {
    bench.Run(rule);
    FAIL() << "no such card";
  } catch (const RuleError& e) {
    EXPECT_STREQ(e.what(), "PutInDeckRule on page Deck (card \"ghost\", response \"\"): card \"ghost\" not found");
  }
  EXPECT_TRUE(bench.Table().DeckCards.empty());
}

// The rule keeps its card and the root its table between rounds; a card or a table that
// is replaced meanwhile must be the one used next.
TEST(PutInDeckRule, AReplacedCardOrTableIsTheOneUsedNext) {
  RuleBench bench;
  bench.AddCard("a")->BaseWeight = 40;
  auto rule = bench.Add<PutInDeckRule>(Page::Deck, "a");
  bench.Run(rule);
  EXPECT_EQ(*bench.Table().DeckCards.Find("a"), 40);

  bench.AddCard("a")->BaseWeight = 7;  // the same ID: replaces the card in the pool
  // The rule looks its card up again only when the pool's stamp differs from the one it kept, so
  // replacing a card has to change the stamp.
  bench.Run(rule);
  EXPECT_EQ(*bench.Table().DeckCards.Find("a"), 7);

  auto fresh = std::make_shared<CardTableState>("CardTable");
  bench.root->Set(fresh);
  bench.Run(rule);
  EXPECT_EQ(&bench.Table(), fresh.get());
  EXPECT_EQ(*fresh->DeckCards.Find("a"), 7);

  bench.root->UnSet("CardTable");
  EXPECT_THROW(bench.Run(rule), RuleError) << "no table any more";
}

TEST(FreezeTableCardRule, FreezesFreezableTableCardsNewestFirst) {
  RuleBench bench;
  for (const char* id : {"a", "b", "c"}) bench.AddCard(id);
  bench.AddCard("loose")->IsFreezable = false;
  auto rule = bench.Add<FreezeTableCardRule>();
  auto& table = bench.Table();
  table.MaxFrozenDeckCards = 2;

  // With room for two the list goes {a}, {b, a}, {c, b}: the oldest card drops off the back, and
  // "loose" and "ghost" leave it unchanged.
  for (const char* id : {"a", "loose", "b", "ghost", "c"}) {
    bench.OnTable(id);
    bench.Run(rule);
  }
  EXPECT_EQ(Frozen(table), (Strings{"c", "b"})) << "a dropped; loose not freezable; ghost not in the pool";

  bench.OnTable("");
  bench.Run(rule);
  EXPECT_EQ(Frozen(table), (Strings{"c", "b"})) << "no table card";

  // Lowering the limit does not trim the list by itself. From {c, b}, freezing "a" puts it in
  // front and drops only "b", so two entries remain although the limit is now 1.
  table.MaxFrozenDeckCards = 1;
  bench.OnTable("a");
  bench.Run(rule);
  EXPECT_EQ(Frozen(table), (Strings{"a", "c"})) << "a smaller room drops one card per freeze";

  table.FrozenDeckCards.clear();
  table.MaxFrozenDeckCards = 0;
  bench.Run(rule);
  EXPECT_EQ(Frozen(table), Strings{}) << "with room for none, the new card leaves at once";
}

TEST(DealTypeFilter, AbsentPassesEmptyNeverAndEntriesMatchExactly) {
  struct Case {
    std::optional<Strings> dealTypes;
    const char* lastDealType;
    bool passes;
  } cases[] = {
      {std::nullopt, "deck", true},
      {std::nullopt, "", true},
      {Strings{}, "deck", false},
      {Strings{"deck"}, "deck", true},
      {Strings{"request", "deck"}, "deck", true},
      {Strings{"Deck"}, "deck", false},
      {Strings{"deck"}, "", false},
      {Strings{""}, "", true},
  };
  // The filter is observed through its effect: the card can be frozen and there is room for it, so
  // whether it ends up frozen depends on DealTypes alone. An absent list means no filter, an empty
  // one admits nothing, and an entry "" matches an empty last deal type.
  for (const auto& c : cases) {
    RuleBench bench;
    bench.AddCard("a");
    bench.Table().MaxFrozenDeckCards = 1;
    auto rule = bench.Add<FreezeTableCardRule>();
    rule->DealTypes = c.dealTypes;
    bench.OnTable("a", c.lastDealType);
    bench.Run(rule);
    EXPECT_EQ(bench.Table().IsFrozenDeckCard("a"), c.passes)
        << (c.dealTypes ? std::to_string(c.dealTypes->size()) + " types" : "absent") << " vs \"" << c.lastDealType
        << "\"";
  }
}

}  // namespace
}  // namespace ZeltCardKeloGame::flowtest
