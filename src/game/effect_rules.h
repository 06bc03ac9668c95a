// The rules that switch effects on and off, tick them each round and grant a random
// bonus effect.
//
// Effects live in groups under "Effects", one group per indicator ID (see
// effect_states.h). An effect ID in a rule's Effects list is looked up
// under "Effects" and may be a "." path of group and effect ("ex.boost"); a missing
// effect (that no template can create) is a RuleError naming the rule. An absent
// Effects list acts on nothing.
//
// One thread at a time, like the whole engine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/kelo_game_rule.h"

namespace ZeltCardKeloGame {

// Enables each listed effect (EffectState::Enable: siblings it names are switched off,
// its duration restarts, its level rises by one up to its maximum).
class EnableEffectRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> Effects;

 protected:
  void RuleLogic() override;
};

// Disables each listed effect (level 0, no rounds left, then its own disable reaction).
class DisableEffectRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  std::optional<std::vector<std::string>> Effects;

 protected:
  void RuleLogic() override;
};

// Disables every effect of every group.
class DisableAllEffectsRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override;
};

// Fires while some effect has rounds left; then every effect of every group ticks once,
// group by group in tree order (an effect that is not enabled ignores its tick).
class HandleEffectsRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override;
  bool RuleCondition() override;
};

// Fires while some effect can be obtained as a bonus; then one of those, picked
// uniformly from KeloGameRule::Rand() in tree order, is obtained: a positive effect is
// enabled, a negative one disabled.
class ObtainRandomBonusEffectRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override;
  bool RuleCondition() override;
};

}  // namespace ZeltCardKeloGame
