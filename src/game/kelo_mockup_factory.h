// A large synthetic engine for measurements: 10,000 cards "0".."9999", one weighted-random
// deal rule, one put-in-deck rule per card, and a card table with card "1" on it.
// Nothing in the shipped game uses it.
#pragma once

#include "engine/game_factory.h"

namespace ZeltCardKeloGame {

class KeloMockupFactory : public ZeltCardGameEngine::GameFactory {
 public:
  static constexpr int kCards = 10000;

  // The cards are the game's cards with their default weights (the deck rules read them);
  // the root is a KeloRootState, which the game's rules require.
  void FillCardPool(ZeltCardGameEngine::CardPoolPtr& Pool) override;
  void FillRuleRegistry(ZeltCardGameEngine::RuleRegistryPtr& Registry) override;
  void FillGameState(ZeltCardGameEngine::GameStatePtr& State) override;
};

}  // namespace ZeltCardKeloGame
