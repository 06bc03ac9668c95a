// Restores the persisted engine graph (the binary configuration): the dealer with its
// registry, every rule and condition with their flags, the context with the real and
// prediction trees, and the pool with its cards and tags.
#pragma once

#include <istream>
#include <string_view>

#include "engine/game_factory.h"
#include "reflect/reflect.h"

namespace ZeltCardKeloGame {

class KeloBinaryFactory : public ZeltCardGameEngine::GameFactory {
 public:
  // Reads the graph at once; a damaged graph throws ZeltUtility::GraphError.
  explicit KeloBinaryFactory(std::string_view Bytes, const ZeltUtility::ClassRegistry* Registry = nullptr);
  explicit KeloBinaryFactory(std::istream& Config, const ZeltUtility::ClassRegistry* Registry = nullptr);

  // The restored dealer; with a saved tree, that tree becomes its real state. No rule runs.
  ZeltCardGameEngine::CardDealerPtr CreateCardDealer(ZeltCardGameEngine::GameStatePtr State) override;

  void FillCardPool(ZeltCardGameEngine::CardPoolPtr&) override {}
  void FillRuleRegistry(ZeltCardGameEngine::RuleRegistryPtr&) override {}
  void FillGameState(ZeltCardGameEngine::GameStatePtr&) override {}

 private:
  ZeltCardGameEngine::CardDealerPtr dealer_;
};

// The persisted engine graph of a dealer, as the binary factory reads it.
std::string SerializeCardDealer(const ZeltCardGameEngine::CardDealer& Dealer);

}  // namespace ZeltCardKeloGame
