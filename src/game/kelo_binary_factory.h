// Restores the persisted engine (the binary configuration): the dealer with its registry,
// every rule and condition with their flags, the context, the pool with its cards and tags,
// and the real state tree of the match it was persisted in.
//
// The persisted form holds two object graphs, so that a start-up that resumes a saved state
// never reads the tree that the saved one replaces:
//   "KELOENGN" + u32 format (1) + u64 length + engine graph + u64 length + state graph
// (integers little-endian). The engine graph's context holds no state tree: its real tree is
// the second graph, and the prediction tree is not kept (every prediction builds a new one
// first). A single dealer graph with its trees inside ("KELOGRPH", as written before) is still
// read.
#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "engine/game_factory.h"
#include "reflect/reflect.h"

namespace ZeltCardKeloGame {

class KeloBinaryFactory : public ZeltCardGameEngine::GameFactory {
 public:
  // Reads the engine at once and keeps the state tree's bytes for CreateCardDealer; a damaged
  // engine throws ZeltUtility::GraphError. Registry (default GameClasses()) must outlive the
  // factory.
  explicit KeloBinaryFactory(std::string_view Bytes, const ZeltUtility::ClassRegistry* Registry = nullptr);
  explicit KeloBinaryFactory(std::istream& Config, const ZeltUtility::ClassRegistry* Registry = nullptr);

  // The restored dealer. With a saved tree, that tree becomes its real state and the persisted
  // one is never read; without, the persisted tree is read now (a damaged one throws
  // ZeltUtility::GraphError). No rule runs.
  ZeltCardGameEngine::CardDealerPtr CreateCardDealer(ZeltCardGameEngine::GameStatePtr State) override;

  void FillCardPool(ZeltCardGameEngine::CardPoolPtr&) override {}
  void FillRuleRegistry(ZeltCardGameEngine::RuleRegistryPtr&) override {}
  void FillGameState(ZeltCardGameEngine::GameStatePtr&) override {}

 private:
  const ZeltUtility::ClassRegistry& registry_;
  ZeltCardGameEngine::CardDealerPtr dealer_;
  std::string stateGraph_;  // empty once read, or when the engine held its tree itself
};

// The persisted engine of a dealer, as the binary factory reads it (the layout above).
std::string SerializeCardDealer(const ZeltCardGameEngine::CardDealer& Dealer);

}  // namespace ZeltCardKeloGame
