// The rules that change characters: their free state label, and the style (picture
// variant) they are shown in, which may be temporary.
//
// Characters are named by ID under "Characters" (created from its template where
// needed); a character that cannot exist is a RuleError naming the rule. The paired
// lists are cut on the first execution (real or prediction, and again after every
// restart) to the length of the list they are paired with, when longer; an absent list
// of a pair makes the rule act on nothing.
//
// One thread at a time, like the whole engine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

// Gives the character at each position of Characters the States entry at that
// position as its State. Characters is cut to the length of States.
class SetCharacterStateRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> Characters;
  std::optional<std::vector<std::string>> States;

 protected:
  void RuleLogic() override;
  void OnFirstExecution() override;
};

// Shows the character at each position of Characters in the Styles entry at that
// position (CharacterState::SetStyle), temporary when the Temporary entry there is
// true; a missing Temporary list or entry means lasting. Temporary (when present) and
// then Characters are cut to the length of Styles. A temporary style remembers the
// last lasting one, however many temporary styles follow it.
class SetCharacterStyleRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> Characters;
  std::optional<std::vector<std::string>> Styles;
  std::optional<std::vector<bool>> Temporary;

 protected:
  void RuleLogic() override;
  void OnFirstExecution() override;
};

// Ends a temporary style: when the table card is a card of the pool whose character
// shows a temporary style, that character goes back to its last lasting style. A table
// card outside the pool, or one without a character, changes nothing.
class HandleCharacterStyleRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override;
};

}  // namespace ZeltCardKeloGame
