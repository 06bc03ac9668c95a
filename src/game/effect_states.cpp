#include "game/effect_states.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/indicator_state.h"
#include "game/transformer_states.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;
using ZeltUtility::ConfigError;

const ClassInfo& EffectState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<EffectState>("ZeltCardKeloGame.EffectState", ClassKind::State,
                                &KeloGameState::StaticClassInfo())
          .Field("AutoDisable", &EffectState::AutoDisable)
          .Field("IsPositive", &EffectState::IsPositive)
          .Field("DisableEffects", &EffectState::DisableEffects)
          .Field("MaxRounds", &EffectState::MaxRounds)
          .Field("MinRounds", &EffectState::MinRounds)
          .Field("Rounds", &EffectState::Rounds, Access::ReadOnly)
          .Field("MaxLevel", &EffectState::MaxLevel)
          .Field("Level", &EffectState::Level, Access::ReadOnly)
          .StateFactory()
          .Build();
  return info;
}

const ClassInfo& AlterEffectState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<AlterEffectState>("ZeltCardKeloGame.AlterEffectState", ClassKind::State,
                                     &EffectState::StaticClassInfo())
          .Field("Value", &AlterEffectState::Value)
          .StateFactory()
          .Build();
  return info;
}

const ClassInfo& BalanceEffectState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<BalanceEffectState>("ZeltCardKeloGame.BalanceEffectState", ClassKind::State,
                                       &EffectState::StaticClassInfo())
          .Field("Tollerance", &BalanceEffectState::Tollerance)
          .StateFactory()
          .Build();
  return info;
}

const ClassInfo& FreezeEffectState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<FreezeEffectState>("ZeltCardKeloGame.FreezeEffectState", ClassKind::State,
                                      &EffectState::StaticClassInfo())
          .StateFactory()
          .Build();
  return info;
}

const ClassInfo& SafeEffectState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<SafeEffectState>("ZeltCardKeloGame.SafeEffectState", ClassKind::State,
                                    &EffectState::StaticClassInfo())
          .StateFactory()
          .Build();
  return info;
}

// ---- EffectState ----

std::shared_ptr<EffectState> EffectState::GetSibling(const std::string& StateID) {
  auto parent = ParentState();
  return parent ? StateAs<EffectState>(parent->Get(StateID)) : nullptr;
}

std::shared_ptr<IndicatorState> EffectState::TargetIndicator() {
  auto root = RootState();
  auto group = ParentState();
  auto indicator = root && group ? root->Indicator(group->ID()) : nullptr;
  if (!indicator) throw ConfigError(FullID(), "the effect's group names no indicator");
  return indicator;
}

int EffectState::Duration() {
  int max = *MaxRounds;
  int d = max;
  if (MinRounds) {
    if (*MinRounds > max)
      throw ConfigError(FullID(), "MinRounds " + std::to_string(*MinRounds) +
                                      " exceeds MaxRounds " + std::to_string(max));
    // The inclusive bound as an exclusive one; at INT_MAX the top value is left out
    // rather than overflowing.
    d = Rand().Next(*MinRounds, max == INT_MAX ? INT_MAX : max + 1);
  }
  auto root = RootState();
  auto group = ParentState();
  if (root && group)
    if (auto transformer = root->IndicatorTransformer(group->ID())) {
      // Saturating, unlike rate sums: an unbounded duration stretched by a transformer
      // must stay unbounded, not wrap round to an effect that is over before it begins.
      int64_t e = transformer->Transform(d);
      int64_t duration = IsPositive ? int64_t{d} + e : int64_t{d} - e;
      return static_cast<int>(std::clamp<int64_t>(duration, INT_MIN, INT_MAX));
    }
  return d;
}

void EffectState::Enable() {
  for (const auto& id : DisableEffects) {
    auto sibling = GetSibling(id);
    if (!sibling)
      throw ConfigError(FullID(),
                        "DisableEffects names \"" + id + "\", which is not an effect of its group");
    sibling->Disable();
  }
  if (!MaxRounds) MaxRounds = INT_MAX - 1;
  Rounds = Duration();
  if (Level < MaxLevel) Level = Level + 1;
  OnEnable();
}

void EffectState::Disable() {
  Level = 0;
  Rounds = 0;
  OnDisable();
}

void EffectState::Tick() {
  if (Rounds <= 0) return;
  bool acted = OnTick();
  if (acted && AutoDisable) {
    Disable();
    return;
  }
  Rounds = Rounds - 1;
  if (Rounds <= 0) Disable();
}

void EffectState::ObtainAsBonus() {
  if (IsPositive)
    Enable();
  else
    Disable();
}

bool EffectState::IsObtainableAsBonus() {
  if (!BonusCondition()) return false;
  if (!IsPositive) return Enabled();
  return !Enabled() || Level < MaxLevel;
}

void EffectState::OnReset() {
  Level = 0;
  AutoDisable = false;
  IsPositive = false;
  Rounds = 0;
  MaxLevel = 1;
  MaxRounds.reset();
  MinRounds.reset();
  DisableEffects.clear();
}

// ---- the effect classes ----

bool AlterEffectState::OnTick() {
  TargetIndicator()->AlterRate(Value);
  return true;
}

bool BalanceEffectState::OnTick() {
  auto indicator = TargetIndicator();
  if (indicator->IsBalancedRate(Tollerance)) return false;
  indicator->BalanceRate();
  return true;
}

bool BalanceEffectState::BonusCondition() {
  return !TargetIndicator()->IsBalancedRate(Tollerance);
}

void FreezeEffectState::OnEnable() {
  TargetIndicator()->Frozen = true;
}

void FreezeEffectState::OnDisable() {
  TargetIndicator()->Frozen = false;
}

bool SafeEffectState::OnTick() {
  auto indicator = TargetIndicator();
  if (indicator->MinRate < indicator->Rate && indicator->Rate < indicator->MaxRate) return false;
  indicator->BalanceRate();
  return true;
}

// ---- accessors ----

std::shared_ptr<KeloGameState> KeloRootState::Effects() {
  return Container("Effects");
}

std::shared_ptr<EffectState> KeloRootState::Effect(const std::string& ID,
                                                   const std::optional<std::string>& GroupID) {
  auto effects = Effects();
  if (!effects) return nullptr;
  GameStatePtr holder = effects;
  if (GroupID) holder = effects->Get(*GroupID);
  return holder ? StateAs<EffectState>(holder->Get(ID)) : nullptr;
}

std::vector<std::shared_ptr<EffectState>> KeloRootState::EffectList() {
  std::vector<std::shared_ptr<EffectState>> out;
  auto effects = Effects();
  if (!effects) return out;
  for (const auto& [groupId, group] : effects->Children())
    for (const auto& [id, effect] : group->Children()) out.push_back(StateAs<EffectState>(effect));
  return out;
}

}  // namespace ZeltCardKeloGame
