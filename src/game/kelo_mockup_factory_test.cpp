#include "game/kelo_mockup_factory.h"

#include <gtest/gtest.h>

#include "game/card_table_state.h"
#include "game/kelo_game_service.h"

namespace ZeltCardKeloGame {
namespace {

TEST(KeloMockupFactory, DealsFromTheFullDeckEveryRound) {
  KeloMockupFactory factory;
  KeloGameService service(factory, nullptr);
  auto dealer = service.GetCardDealer();
  EXPECT_EQ(dealer->GetGameContext()->GetCardPool()->Count(), KeloMockupFactory::kCards);
  EXPECT_EQ(dealer->GetRuleRegistry()->Count(), KeloMockupFactory::kCards + 1);
  auto table = service.GameState()->CardTable();
  // "1" was on the table when the first round began, so it stayed out of the deck.
  EXPECT_EQ(table->DeckCards.size(), static_cast<size_t>(KeloMockupFactory::kCards - 1));
  EXPECT_FALSE(table->DeckCards.Contains("1"));
  std::string before = table->TableCard;
  ASSERT_FALSE(before.empty());
  service.CatchResponse(before, "0");
  EXPECT_FALSE(table->DeckCards.Contains(table->TableCard) && table->TableCard == before);
  EXPECT_EQ(table->LastDealType, "");
}

}  // namespace
}  // namespace ZeltCardKeloGame
