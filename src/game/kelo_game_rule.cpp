#include "game/kelo_game_rule.h"

#include "game/kelo_card_pool.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& KeloGameRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<KeloGameRule>("ZeltCardKeloGame.KeloGameRule", ClassKind::Rule,
                                                           &GameRule::StaticClassInfo())
                                    .Build();
  return info;
}

const ClassInfo& KeloRuleCondition::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<KeloRuleCondition>("ZeltCardKeloGame.KeloRuleCondition",
                                                                ClassKind::Condition, &RuleCondition::StaticClassInfo())
                                    .Build();
  return info;
}

ZeltCardGameEngine::Random& KeloGameRule::Rand() {
  static ZeltCardGameEngine::Random rand;
  return rand;
}

void KeloGameRule::ThrowMissing(const std::string& What, const std::string& ID) const {
  throw RuleError(GetClassInfo().ShortName() + " on page " + (PageName().empty() ? "?" : PageName()) + " (card \"" +
                  CardID() + "\", response \"" + ResponseID() + "\"): " + What + " \"" + ID + "\" not found");
}

std::shared_ptr<KeloCardPool> KeloGameRule::CardPool() const {
  return std::dynamic_pointer_cast<KeloCardPool>(GetCardPool());
}

}  // namespace ZeltCardKeloGame
