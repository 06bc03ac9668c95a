/*
 * Provides a rule that writes a configured text into one token of the game state, and does nothing
 * when no token is named.
 */
#include "game/token_rules.h"

#include "game/request_states.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& SetTokenRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<SetTokenRule>("ZeltCardKeloGame.SetTokenRule", ClassKind::Rule,
                                 &KeloGameRule::StaticClassInfo())
          .Field("Token", &SetTokenRule::Token)
          .Field("Value", &SetTokenRule::Value)
          .RuleFactory()
          .Build();
  return info;
}

void SetTokenRule::RuleLogic() {
  if (!Token) return;
  // An unset Value writes an empty string, so the token's old text is cleared, not kept.
  Require(GameState()->Token(*Token), "token", *Token)->Value = Value.value_or(std::string());
}

}  // namespace ZeltCardKeloGame
