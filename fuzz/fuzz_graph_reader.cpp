// Plaintext object graphs from outside, as a save file or the configuration asset holds them
// once decrypted (the decryption key derives from fixed material and a device identifier,
// so a crafted graph has to be assumed): restored as a state tree (ReadGraph<KeloRootState>)
// and as an engine (ReadGraph<CardDealer>, through the binary factory), then put to the uses
// the game makes of them.
//
// Documented outcomes: the reader's GraphError for bytes it refuses (the binary factory adds
// its own checks as GraphError); for a restored engine, the engine's errors while it plays a
// round (RuleError, StateClassError, std::runtime_error from rules). Whatever the reader accepts must survive a dump, a deep copy and being written
// and read back: a graph it accepts and then cannot re-read is a finding too.
#include <memory>
#include <string>

#include "engine/card_dealer.h"
#include "engine/engine_classes.h"
#include "fuzz_support.h"
#include "game/game_classes.h"
#include "game/kelo_binary_factory.h"
#include "game/kelo_game_service.h"
#include "game/kelo_game_rule.h"
#include "game/state_cast.h"
#include "reflect/graph_io.h"

namespace {

using ZeltCardGameEngine::CardDealer;
using ZeltCardGameEngine::GameState;
using ZeltCardKeloGame::KeloRootState;
using ZeltUtility::GraphError;

template <class T>
std::shared_ptr<T> TryRead(std::string_view bytes) {
  try {
    return ZeltUtility::ReadGraph<T>(bytes, ZeltCardKeloGame::GameClasses());
  } catch (const GraphError&) {
    return nullptr;
  }
}

// What the save system writes for a tree: the tree itself, or a detached copy when the node
// sits inside a larger tree.
std::string WriteTree(const GameState& state) {
  const auto root = state.RootState();
  const bool inner = state.ParentState() || (root && root.get() != &state);
  return inner ? ZeltUtility::WriteGraph(*state.DeepClone()) : ZeltUtility::WriteGraph(state);
}

void UseTree(const GameState& state) {
  (void)ZeltCardGameEngine::DumpState(state).dump();
  auto clone = state.DeepClone();
  (void)clone->DeepCount();
}

void UseRootState(const std::shared_ptr<KeloRootState>& root) {
  UseTree(*root);
  // Rethrown GraphError here is a finding: the reader accepted what it now refuses.
  auto again = ZeltUtility::ReadGraph<KeloRootState>(WriteTree(*root), ZeltCardKeloGame::GameClasses());
  (void)again;
}

// The engine as start-up restores it (KeloBinaryFactory reads the engine graph, and the state
// graph beside it when no saved state is given, and checks what a dealer must hold), with all
// its per-card pages, played for one round as the first answer plays it.
void UseEngine(std::string_view bytes) {
  std::unique_ptr<ZeltCardKeloGame::KeloBinaryFactory> factory;
  std::unique_ptr<ZeltCardKeloGame::KeloGameService> restored;
  try {
    factory = std::make_unique<ZeltCardKeloGame::KeloBinaryFactory>(bytes);
    restored = std::make_unique<ZeltCardKeloGame::KeloGameService>(*factory, nullptr);
    // The per-card pages are read card by card as the match reaches them: read all of them here.
    restored->GetCardDealer()->GetRuleRegistry()->RestoreDeferredCards();
  } catch (const GraphError&) {
    return;
  }
  auto& service = *restored;
  const auto& dealer = service.GetCardDealer();
  if (const auto& state = dealer->GetGameContext()->GetRealState()) UseTree(*state);
  auto again = ZeltUtility::ReadGraph<CardDealer>(ZeltUtility::WriteGraph(*dealer), ZeltCardKeloGame::GameClasses());
  (void)again;

  try {
    auto root = service.GameState();
    const std::string card = root ? KeloFuzz::TableCard(*root) : std::string();
    service.CatchResponse(card, KeloFuzz::ResponseFor(service.CardData(card), 0));
  } catch (const ZeltCardKeloGame::RuleError&) {
  } catch (const ZeltCardKeloGame::StateClassError&) {
  } catch (const std::runtime_error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeloFuzz::SeedGenerators();
  const std::string_view bytes = KeloFuzz::Bytes(data, size);
  if (auto root = TryRead<KeloRootState>(bytes)) UseRootState(root);
  UseEngine(bytes);
  return 0;
}
