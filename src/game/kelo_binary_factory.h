// Restores the persisted engine (the binary configuration): the dealer with its registry,
// every rule and condition with their flags, the context, the pool with its cards and tags,
// and the real state tree of the match it was persisted in.
//
// The persisted form holds three object graphs, read apart from each other:
//   "KELOENGN" + u32 format (2) + per part: u64 length + graph     (integers little-endian)
// the parts being the engine (dealer, registry, rules, context), the card pool, and the real
// state tree. The engine's context holds neither the pool nor any tree: the pool can be read
// on another thread while the engine is, and a start-up that resumes a saved state never
// reads the tree that the saved one replaces. The prediction tree is not kept (every
// prediction builds a new one first). A single dealer graph with everything inside
// ("KELOGRPH", as written before) is still read.
#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "engine/game_factory.h"
#include "reflect/reflect.h"

namespace ZeltCardKeloGame {

class KeloBinaryFactory : public ZeltCardGameEngine::GameFactory {
 public:
  // Reads the engine and its card pool at once and keeps the state tree's bytes for
  // CreateCardDealer; a damaged engine throws ZeltUtility::GraphError. With LeavePool, the
  // pool is not read: the caller reads it apart (ReadCardPool of PoolPart(Bytes), on another
  // thread, say) and hands it over with SetCardPool before CreateCardDealer; a single-graph
  // engine holds its pool itself and needs none. Registry (default GameClasses()) must
  // outlive the factory.
  explicit KeloBinaryFactory(std::string_view Bytes, const ZeltUtility::ClassRegistry* Registry = nullptr,
                             bool LeavePool = false);
  explicit KeloBinaryFactory(std::istream& Config, const ZeltUtility::ClassRegistry* Registry = nullptr);

  // The card pool's part of a persisted engine; empty when the bytes are a single graph.
  // Throws ZeltUtility::GraphError for damaged bytes. The view points into Bytes.
  static std::string_view PoolPart(std::string_view Bytes);
  // That part restored (any thread; nothing else is touched). Damage throws GraphError.
  static ZeltCardGameEngine::CardPoolPtr ReadCardPool(std::string_view Part,
                                                      const ZeltUtility::ClassRegistry* Registry = nullptr);
  // The pool read apart (see LeavePool). Throws std::logic_error when the engine did not
  // leave its pool, GraphError for no pool.
  void SetCardPool(ZeltCardGameEngine::CardPoolPtr Pool);

  // The restored dealer. With a saved tree, that tree becomes its real state and the persisted
  // one is never read; without, the persisted tree is read now (a damaged one throws
  // ZeltUtility::GraphError). No rule runs. Throws std::logic_error while a pool left for
  // SetCardPool has not been given.
  ZeltCardGameEngine::CardDealerPtr CreateCardDealer(ZeltCardGameEngine::GameStatePtr State) override;

  void FillCardPool(ZeltCardGameEngine::CardPoolPtr&) override {}
  void FillRuleRegistry(ZeltCardGameEngine::RuleRegistryPtr&) override {}
  void FillGameState(ZeltCardGameEngine::GameStatePtr&) override {}

 private:
  const ZeltUtility::ClassRegistry& registry_;
  ZeltCardGameEngine::CardDealerPtr dealer_;
  std::string stateGraph_;  // empty once read, or when the engine held its tree itself
  bool poolLeft_ = false;   // until SetCardPool gives the pool that the constructor left
};

// The persisted engine of a dealer, as the binary factory reads it (the layout above). A
// dealer without a context or pool is written as one graph.
std::string SerializeCardDealer(const ZeltCardGameEngine::CardDealer& Dealer);

}  // namespace ZeltCardKeloGame
