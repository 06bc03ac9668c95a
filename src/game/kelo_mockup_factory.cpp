#include "game/kelo_mockup_factory.h"

#include "engine/rule_registry.h"
#include "game/card_table_state.h"
#include "game/deal_rules.h"
#include "game/deck_rules.h"
#include "game/kelo_card_pool.h"
#include "game/kelo_cards.h"

namespace ZeltCardKeloGame {

void KeloMockupFactory::FillCardPool(ZeltCardGameEngine::CardPoolPtr& Pool) {
  auto pool = std::make_shared<KeloCardPool>();
  for (int i = 0; i < kCards; ++i) pool->AddCard(std::make_shared<KeloGameCard>(std::to_string(i), pool.get()));
  Pool = pool;
}

void KeloMockupFactory::FillRuleRegistry(ZeltCardGameEngine::RuleRegistryPtr& Registry) {
  using Page = ZeltCardGameEngine::RuleRegistry::Page;
  Registry->AddRule(std::make_shared<DealWeightedRandomCardRule>("", ""), Page::Deal);
  for (int i = 0; i < kCards; ++i) Registry->AddRule(std::make_shared<PutInDeckRule>(std::to_string(i), ""), Page::Deck);
}

void KeloMockupFactory::FillGameState(ZeltCardGameEngine::GameStatePtr& State) {
  auto root = std::make_shared<KeloRootState>(State->ID());
  auto table = std::make_shared<CardTableState>("CardTable");
  table->DealCard("1", "");
  root->Set(table);
  State = root;
}

}  // namespace ZeltCardKeloGame
