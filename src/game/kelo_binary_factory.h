// Restores the persisted engine (the binary configuration): the dealer with its registry,
// every rule and condition with their flags, the context, the pool with its cards and tags,
// and the real state tree of the match it was persisted in.
//
// The persisted form holds the engine in parts, so that a start-up reads only what it needs:
//   "KELOENGN" + u32 format (2) + u64 length + engine graph
//              + u64 length + card pages + u64 length + state graph
// (integers little-endian). The engine graph's context holds no state tree: its real tree is
// the last part, which a start-up that resumes a saved state never reads, and the prediction
// tree is not kept (every prediction builds a new one first). The Pickup and Response pages
// (most of the rules) are archived apart from the engine graph (engine/card_page_archive.h),
// and the restored registry reads a card's lists when the card first needs them. Format 1
// (those pages inside the engine graph, no middle part) and a single dealer graph with its
// trees inside ("KELOGRPH") are still read.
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
  // engine throws ZeltUtility::GraphError (a damaged card of the archived pages throws when the
  // card is first used). Registry (default GameClasses()) must outlive the factory and the
  // dealer it makes.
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

// The persisted engine of a dealer, as the binary factory reads it (the layout above). The
// registry's cards still deferred are restored first, and its per-card pages are out of it
// while the engine graph is written (RuleRegistry::CardPagesOut): the dealer must not be in
// use meanwhile.
std::string SerializeCardDealer(const ZeltCardGameEngine::CardDealer& Dealer);

}  // namespace ZeltCardKeloGame
