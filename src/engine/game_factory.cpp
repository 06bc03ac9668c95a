/*
 * Assembles the engine in dependency order: state tree, card pool, context, rule registry, then
 * the dealer. Each step takes the shared pointers made before it, so the order cannot be changed
 * freely. GameService keeps the finished dealer and reaches cards and state through the dealer's
 * context.
 */
#include "engine/game_factory.h"

namespace ZeltCardGameEngine {

CardDealerPtr GameFactory::CreateCardDealer(GameStatePtr State) {
  // Must be read before State is moved from on the next line.
  const bool fresh = !State;
  GameStatePtr tree = fresh ? CreateGameState() : std::move(State);
  auto pool = std::make_shared<CardPool>();
  FillCardPool(pool);
  // Built only after FillCardPool, which may point pool at another object; a context made earlier
  // would keep the old one. The dealer waits for FillRuleRegistry for the same reason.
  auto context = std::make_shared<GameContext>(tree, pool);
  auto registry = std::make_shared<RuleRegistry>(context);
  FillRuleRegistry(registry);
  auto dealer = std::make_shared<CardDealer>(registry, fresh);
  dealer->Initiated = !fresh;
  return dealer;
}

GameStatePtr GameFactory::CreateGameState() {
  GameStatePtr root = std::make_shared<GameState>("root");
  FillGameState(root);
  return root;
}

GameService::GameService(GameFactory& Factory, GameStatePtr State)
    : dealer_(Factory.CreateCardDealer(std::move(State))) {}

void GameService::CatchResponse(const std::string& CardID, const std::string& ResponseID) {
  dealer_->PlayRound(CardID, ResponseID);
}

GameCardPtr GameService::CardData(const std::string& CardID) const {
  return dealer_->GetGameContext()->GetCardPool()->GetCard(CardID);
}

GameStatePtr GameService::GetGameState() const { return dealer_->GetGameContext()->GetRealState(); }

}  // namespace ZeltCardGameEngine
