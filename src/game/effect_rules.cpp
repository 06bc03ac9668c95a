/*
 * Switches effects on and off, counts them down and grants a random bonus, always by calling the
 * EffectState objects found through GameState(). The rules keep no effect state of their own: the
 * listed IDs are resolved at each run, and the other rules walk EffectList() afresh. What
 * enabling, disabling or ticking does to an effect is decided in EffectState.
 */
#include "game/effect_rules.h"

#include <algorithm>

#include "engine/extensions.h"
#include "game/effect_states.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& EnableEffectRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<EnableEffectRule>("ZeltCardKeloGame.EnableEffectRule", ClassKind::Rule,
                                     &KeloGameRule::StaticClassInfo())
          .Field("Effects", &EnableEffectRule::Effects)
          .RuleFactory()
          .Build();
  return info;
}

void EnableEffectRule::RuleLogic() {
  if (!Effects) return;
  auto state = GameState();
  // Effects are enabled in list order, so a later entry that switches off its siblings can undo an
  // earlier one. A missing ID throws at its turn, when the entries before it have already been
  // enabled.
  for (const std::string& id : *Effects) Require(state->Effect(id), "effect", id)->Enable();
}

const ClassInfo& DisableEffectRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<DisableEffectRule>("ZeltCardKeloGame.DisableEffectRule", ClassKind::Rule,
                                      &KeloGameRule::StaticClassInfo())
          .Field("Effects", &DisableEffectRule::Effects)
          .RuleFactory()
          .Build();
  return info;
}

void DisableEffectRule::RuleLogic() {
  if (!Effects) return;
  auto state = GameState();
  // As with enabling, a missing ID stops the loop after the earlier entries have been disabled.
  for (const std::string& id : *Effects) Require(state->Effect(id), "effect", id)->Disable();
}

const ClassInfo& DisableAllEffectsRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<DisableAllEffectsRule>("ZeltCardKeloGame.DisableAllEffectsRule", ClassKind::Rule,
                                          &KeloGameRule::StaticClassInfo())
          .RuleFactory()
          .Build();
  return info;
}

void DisableAllEffectsRule::RuleLogic() {
  for (const auto& effect : GameState()->EffectList()) effect->Disable();
}

const ClassInfo& HandleEffectsRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<HandleEffectsRule>("ZeltCardKeloGame.HandleEffectsRule", ClassKind::Rule,
                                      &KeloGameRule::StaticClassInfo())
          .RuleFactory()
          .Build();
  return info;
}

bool HandleEffectsRule::RuleCondition() {
  // Holding the list in a local makes begin and end refer to the same container.
  auto effects = GameState()->EffectList();
  return std::any_of(effects.begin(), effects.end(),
                     [](const auto& effect) { return effect->Rounds > 0; });
}

void HandleEffectsRule::RuleLogic() {
  // The condition needs just one running effect: with rounds of 0, 2 and 0 it passes, and Tick is
  // called on all three.
  for (const auto& effect : GameState()->EffectList()) effect->Tick();
}

const ClassInfo& ObtainRandomBonusEffectRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<ObtainRandomBonusEffectRule>("ZeltCardKeloGame.ObtainRandomBonusEffectRule",
                                                ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .RuleFactory()
          .Build();
  return info;
}

bool ObtainRandomBonusEffectRule::RuleCondition() {
  auto effects = GameState()->EffectList();
  return std::any_of(effects.begin(), effects.end(),
                     [](const auto& effect) { return effect->IsObtainableAsBonus(); });
}

void ObtainRandomBonusEffectRule::RuleLogic() {
  // The condition only reports that a candidate exists, so the candidates are gathered again here.
  // Collecting them first gives each the same chance, for example one in three with three
  // candidates, however many other effects lie between them.
  std::vector<std::shared_ptr<EffectState>> candidates;
  for (const auto& effect : GameState()->EffectList())
    if (effect->IsObtainableAsBonus()) candidates.push_back(effect);
  // NextItem needs something to pick from; returning here also leaves the shared generator where
  // it was.
  if (candidates.empty()) return;
  Extensions::NextItem(Rand(), candidates)->ObtainAsBonus();
}

}  // namespace ZeltCardKeloGame
