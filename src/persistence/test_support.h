// Test support for the persistence layer: state trees shaped like the game's, with a counter
// that tells saves apart, and a whole-tree description to compare a tree read back with the
// one written.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/kelo_root_state.h"

namespace ZeltUtility::testing {

// root { History (HistoryState), Log (container LogState) { section0..3 { log... } },
//        Characters { c0..c<characters-1> { Seen } }, PastHistory (PastHistoryState)
//        { History, Log } }, about 2 * characters + 40 nodes. The counter is the History's
// Round and the past history's TotalMatches; the logs' MaxEntries vary by position.
std::shared_ptr<ZeltCardKeloGame::KeloRootState> MakeStateTree(int counter, int characters = 20);

// The History's Round of a tree, or -1 when it has none.
int Counter(ZeltCardKeloGame::KeloRootState& root);
// The TotalMatches of a past history tree, or -1 when `past` is not a PastHistoryState.
int PastCounter(const std::shared_ptr<ZeltCardKeloGame::KeloRootState>& past);
// Sets the History's Round and the past history's TotalMatches.
void SetCounter(ZeltCardKeloGame::KeloRootState& root, int counter);

// One line per node, depth first in child order: path, concrete class, and the fields the
// sample trees set. Equal descriptions mean the same tree of the same classes.
std::string Describe(const ZeltCardGameEngine::GameState& root);

// The names in `folder`, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

}  // namespace ZeltUtility::testing
