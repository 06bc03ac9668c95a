// A point of a running engine to go back to, so that a policy can try each response on
// "a copy of the engine" and then play the one it chose.
//
// What changes in a round, and how it is kept:
//  - the real state tree: kept as it was (the snapshot holds that tree); each trial runs
//    on a deep copy of it, and Restore without a copy puts the original back;
//  - the latest prediction tree is not kept: each prediction builds its own and only that
//    prediction reads it, so no round depends on the one left over;
//  - every rule's and condition's own data — flags (first execution, gameover request,
//    result) and what rules build for themselves (cut lists, the reboot-card tables, the
//    pending composite tasks, the quiz's card lists): every persisted property that is
//    not a structural link, copied into a shadow object of the same class;
//  - the registry's gameover flag and the dealer's Initiated flag.
// The card pool does not change in play. This is the graph that the serialiser persists,
// minus the links, which rounds never rewire; restoring it is several times cheaper than
// writing and reading that graph (measured on the shipped configuration). A rule or
// condition class with a structural property other than the engine's own links would
// hold a link that a round may change: the constructor refuses it (std::logic_error).
//
// The shared random generators are not part of it: callers save and restore them.
//
// Ownership: the snapshot keeps the dealer and its original tree alive. Thread: the
// engine's.
#pragma once

#include <memory>
#include <vector>

#include "engine/card_dealer.h"

namespace KeloTool {

class EngineSnapshot {
 public:
  // Makes the shadow objects for every rule and condition of the dealer; Take must be
  // called before the first Restore.
  explicit EngineSnapshot(ZeltCardGameEngine::CardDealerPtr Dealer);

  // Records the dealer as it is now.
  void Take();
  // Returns the dealer to the last Take: its rules and flags, and as
  // real tree a deep copy of the recorded one (WithCopy) or the recorded tree itself.
  // After Restore(false), the recorded tree is the live one again: Take before the next
  // Restore.
  void Restore(bool WithCopy);

 private:
  struct Shadow {
    ZeltUtility::Reflectable* live;
    std::shared_ptr<ZeltUtility::Reflectable> copy;
    std::vector<const ZeltUtility::PropertyInfo*> properties;
  };
  void AddShadow(ZeltUtility::Reflectable& live, std::shared_ptr<ZeltUtility::Reflectable> copy);

  ZeltCardGameEngine::CardDealerPtr dealer_;
  std::vector<Shadow> shadows_;
  ZeltCardGameEngine::GameStatePtr real_;
  bool isGameover_ = false;
  bool initiated_ = false;
};

}  // namespace KeloTool
