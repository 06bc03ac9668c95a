// SetTokenRule: sets a named token, a free string under "Tokens" that other rules and
// the configuration's conditions read.
//
// The token named Token gets Value; an absent Value clears it (empty string). An absent
// Token acts on nothing; a token state that cannot exist (no child and no template
// under "Tokens") is a RuleError naming the rule. One thread at a time.
#pragma once

#include <optional>
#include <string>

#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

class SetTokenRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::string> Token;
  std::optional<std::string> Value;

 protected:
  void RuleLogic() override;
};

}  // namespace ZeltCardKeloGame
