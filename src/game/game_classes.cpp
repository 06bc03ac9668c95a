/*
 * Builds the one registry through which a configuration's class names are resolved. GameClasses
 * fills it on first use, engine classes first and then each family in turn, and hands out the same
 * const object from then on. The core and log families are defined here; the others are defined
 * beside their classes.
 */
#include "game/game_classes.h"

#include "engine/engine_classes.h"
#include "game/history_state.h"
#include "game/init_logs_rule.h"
#include "game/kelo_card_pool.h"
#include "game/kelo_game_rule.h"
#include "game/log_state.h"

namespace ZeltCardKeloGame {

void RegisterCoreGameClasses(ZeltUtility::ClassRegistry& Registry) {
  Registry.Add(KeloGameState::StaticClassInfo());
  Registry.Add(KeloRootState::StaticClassInfo());
  Registry.Add(KeloGameRule::StaticClassInfo());
  Registry.Add(KeloRuleCondition::StaticClassInfo());
  Registry.Add(KeloCardPool::StaticClassInfo());
}

void RegisterLogClasses(ZeltUtility::ClassRegistry& Registry) {
  Registry.Add(HistoryState::StaticClassInfo());
  Registry.Add(PastHistoryState::StaticClassInfo());
  Registry.Add(LogState::StaticClassInfo());
  Registry.Add(IndicatorLogState::StaticClassInfo());
  Registry.Add(InitLogsRule::StaticClassInfo());
}

const ZeltUtility::ClassRegistry& GameClasses() {
  // A function-local static is built once, on the first call, so no other file's static
  // initialisation has to run earlier. A test needing more classes extends a copy.
  static const ZeltUtility::ClassRegistry registry = [] {
    ZeltUtility::ClassRegistry r;
    ZeltCardGameEngine::RegisterEngineClasses(r);
    RegisterCoreGameClasses(r);
    RegisterLogClasses(r);
    RegisterModelClasses(r);
    RegisterFlowRules(r);
    RegisterConditions(r);
    RegisterIndicatorRules(r);
    RegisterTaskClasses(r);
    RegisterQuizClasses(r);
    return r;
  }();
  return registry;
}

}  // namespace ZeltCardKeloGame
