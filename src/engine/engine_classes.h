// Registration of the engine's classes with a class registry, and the state dump.
#pragma once

#include "engine/game_state.h"
#include "reflect/reflect.h"

namespace ZeltCardGameEngine {

// Adds every class of the engine: the creatable ones a configuration may name
// (GameState, GameCard, CardPool), the abstract bases (GameRule, RuleCondition), and
// the persisted engine graph (CardDealer, RuleRegistry, GameContext).
void RegisterEngineClasses(ZeltUtility::ClassRegistry& Registry);

// The tree below State as JSON: {"ID", "Class" (without namespace), "Properties" (every
// dumped property but the ID, in declaration order), "Children" (in map order)}.
// Templates and default snapshots are not dumped.
ZeltUtility::Json DumpState(const GameState& State);

}  // namespace ZeltCardGameEngine
