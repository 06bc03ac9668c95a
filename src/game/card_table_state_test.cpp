#include "game/card_table_state.h"

#include <gtest/gtest.h>

#include "game/model_test_support.h"

namespace ZeltCardKeloGame::testing {
namespace {

using Strings = std::vector<std::string>;

TEST(CardTableDeck, AddUpdatesInPlaceAndRemoveReports) {
  CardTableState table("CardTable");
  EXPECT_TRUE(table.AddCardToDeck("a", 10));
  EXPECT_TRUE(table.AddCardToDeck("b", 20));
  EXPECT_TRUE(table.AddCardToDeck("a", 30));
  EXPECT_TRUE(table.AddCardToDeck("b", 20));
  EXPECT_EQ(table.DeckCards.Keys(), (Strings{"a", "b"}))
      << "a weight change keeps the card's place";
  EXPECT_EQ(*table.DeckCards.Find("a"), 30);
  EXPECT_TRUE(table.RemoveCardFromDeck("a"));
  EXPECT_FALSE(table.RemoveCardFromDeck("a"));
  EXPECT_EQ(table.DeckCards.Keys(), (Strings{"b"}));
}

// The root keeps the table it found; a copy of the root (a prediction tree) must find
// its own, and a table set in place of the first must be found instead.
TEST(CardTableLookup, EachTreeFindsItsOwnCurrentTable) {
  auto root = std::make_shared<KeloRootState>("root");
  root->Set(std::make_shared<CardTableState>("CardTable"));
  const auto first = root->CardTable();
  ASSERT_NE(first, nullptr);
  auto copy = StateAs<KeloRootState>(root->DeepClone());
  ASSERT_NE(copy->CardTable(), nullptr);
  EXPECT_NE(copy->CardTable(), first);
  EXPECT_EQ(copy->CardTable()->ParentState(), copy);
  auto second = std::make_shared<CardTableState>("CardTable");
  root->Set(second);
  EXPECT_EQ(root->CardTable(), second);
  root->UnSet("CardTable");
  EXPECT_EQ(root->CardTable(), nullptr);
}

TEST(CardTableFrozen, NewestFirstBoundedByMaxFrozenDeckCards) {
  struct Case {
    int max;
    Strings frozen, expected;
  } cases[] = {
      {2, {"a", "b", "c"}, {"c", "b"}},
      {2, {"a", "b", "c", "c"}, {"c", "c"}},  // no check for duplicates
      {3, {"a", "b"}, {"b", "a"}},
      {0, {"a"}, {}},  // frozen and released at once
  };
  for (const auto& c : cases) {
    CardTableState table("CardTable");
    table.MaxFrozenDeckCards = c.max;
    for (const auto& id : c.frozen) table.FreezeDeckCard(id);
    EXPECT_EQ(Strings(table.FrozenDeckCards.begin(), table.FrozenDeckCards.end()), c.expected)
        << c.max;
    for (const auto& id : c.expected) EXPECT_TRUE(table.IsFrozenDeckCard(id));
  }
  CardTableState table("CardTable");
  table.MaxFrozenDeckCards = 2;
  table.FreezeDeckCard("a");
  EXPECT_FALSE(table.IsFrozenDeckCard("b"));
}

TEST(CardTableReset, RestoreDefaultClearsThePlayAndKeepsTheConfiguration) {
  ModelTree tree;
  auto table = tree.root->CardTable();
  ASSERT_NE(table, nullptr);
  auto configured = std::make_shared<CardTableState>("CardTable");
  configured->MaxFrozenDeckCards = 3;
  table->AddDefaultParameters(NameSet{"MaxFrozenDeckCards"}, configured);
  table->RestoreDefault();
  table->DealCard("a", "random");
  EXPECT_EQ(table->TableCard, "a");
  EXPECT_EQ(table->LastDealType, "random");
  table->AddCardToDeck("b", 1);
  table->FreezeDeckCard("a");
  table->MaxFrozenDeckCards = 9;

  table->RestoreDefault();
  EXPECT_EQ(table->TableCard, "");
  EXPECT_EQ(table->LastDealType, "");
  EXPECT_TRUE(table->DeckCards.empty());
  EXPECT_TRUE(table->FrozenDeckCards.empty());
  EXPECT_EQ(table->MaxFrozenDeckCards, 3);

  tree.root->Set(Node("CardTable"));
  EXPECT_THROW(tree.root->CardTable(), StateClassError);
  tree.root->UnSet("CardTable");
  EXPECT_EQ(tree.root->CardTable(), nullptr);
}

}  // namespace
}  // namespace ZeltCardKeloGame::testing
