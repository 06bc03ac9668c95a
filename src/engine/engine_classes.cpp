/*
 * Registers the engine's class descriptions and renders a state tree as JSON. The dump handles one
 * node's own properties first, then recurses into its children, so its depth follows the depth of
 * the tree.
 */
#include "engine/engine_classes.h"

#include "engine/card_dealer.h"

namespace ZeltCardGameEngine {

void RegisterEngineClasses(ZeltUtility::ClassRegistry& Registry) {
  Registry.Add(GameState::StaticClassInfo());
  Registry.Add(GameCard::StaticClassInfo());
  Registry.Add(CardPool::StaticClassInfo());
  Registry.Add(GameRule::StaticClassInfo());
  Registry.Add(RuleCondition::StaticClassInfo());
  Registry.Add(GameContext::StaticClassInfo());
  Registry.Add(RuleRegistry::StaticClassInfo());
  Registry.Add(CardDealer::StaticClassInfo());
}

ZeltUtility::Json DumpState(const GameState& State) {
  ZeltUtility::Json node = ZeltUtility::Json::object();
  node["ID"] = State.ID();
  node["Class"] = State.GetClassInfo().ShortName();
  ZeltUtility::Json props = ZeltUtility::PropertiesToJson(State);
  // The ID already stands at the top level of the node, so it is taken out here to avoid listing
  // it twice.
  props.erase("ID");
  node["Properties"] = std::move(props);
  ZeltUtility::Json children = ZeltUtility::Json::array();
  // Each child is dereferenced unchecked and nothing detects cycles, so the tree must hold no null
  // child and no loop.
  for (const auto& [key, child] : State.Children()) children.push_back(DumpState(*child));
  node["Children"] = std::move(children);
  return node;
}

}  // namespace ZeltCardGameEngine
