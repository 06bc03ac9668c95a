// Effects: timed modifiers of an indicator. They live in groups under "Effects", one
// group per indicator ID, and every effect acts on the indicator whose ID is the ID of
// its group (Effects.<indicator>.<effect>).
//
// An effect is disabled (Rounds 0, Level 0) until enabled. Each enabling restarts its
// duration and raises its level up to MaxLevel. It ends when its rounds run out, when it
// acts on a tick with AutoDisable set, when a sibling that lists it in DisableEffects is
// enabled, or when it is obtained as a bonus while negative.
//
// The configuration must keep these: every ID in DisableEffects names an effect of the
// same group, every group ID names an indicator, MinRounds <= MaxRounds. A breach found
// while running is thrown as ZeltUtility::ConfigError naming the effect.
//
// One thread at a time, like the whole tree.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/kelo_root_state.h"

namespace ZeltCardKeloGame {

class EffectState : public KeloGameState {
  KELO_STATE(EffectState)

 public:
  explicit EffectState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  // When the tick action reports that it acted, the effect ends at once.
  bool AutoDisable = false;
  // Whether the effect helps the player: decides bonuses and the sign of the
  // transformer's share of the duration.
  bool IsPositive = false;
  // Sibling effects switched off when this one is enabled.
  std::vector<std::string> DisableEffects;
  // The duration, or the upper bound of a random one. Enable sets an absent value to
  // 2147483646 (one less than the largest int, so the inclusive draw cannot overflow).
  std::optional<int> MaxRounds;
  // The lower bound of a random duration; absent: the duration is MaxRounds.
  std::optional<int> MinRounds;
  int Rounds = 0;  // rounds left
  int MaxLevel = 1;
  int Level = 0;  // 0 while disabled

  bool Enabled() const { return Rounds > 0; }

  // Disables the siblings named in DisableEffects (in order), draws the duration,
  // raises the level (up to MaxLevel), then OnEnable(). The duration is d = MaxRounds,
  // or uniform in [MinRounds, MaxRounds] from KeloGameState::Rand(); when a transformer
  // has the group's ID, its Transform(d) is added for a positive effect and subtracted
  // for a negative one, saturating at the int range. A duration of 0 or less leaves the
  // effect not enabled, though its level was raised and OnEnable ran.
  void Enable();
  // Level 0, Rounds 0, OnDisable().
  void Disable();
  // Once per round: nothing while not enabled; otherwise OnTick(), then either the end
  // (acted with AutoDisable) or one round less, ending at 0.
  void Tick();
  // A positive effect is enabled; a negative one disabled.
  void ObtainAsBonus();
  // BonusCondition() and: positive and not enabled, positive and enabled below
  // MaxLevel, or negative and enabled (obtaining it removes it).
  bool IsObtainableAsBonus();

  // The sibling of that ID as an effect (created from the group's template if it has
  // one); nullptr without a parent or sibling. Throws StateClassError for a sibling of
  // another class.
  std::shared_ptr<EffectState> GetSibling(const std::string& StateID);
  // The indicator of the group; throws ZeltUtility::ConfigError when there is none.
  std::shared_ptr<IndicatorState> TargetIndicator();

  // Hooks, in this order after those of GameState.
  virtual bool BonusCondition() { return true; }
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Whether the effect acted this round.
  virtual bool OnTick() { return true; }

 protected:
  // Disabled, AutoDisable and IsPositive false, MaxLevel 1, no bounds, no DisableEffects.
  void OnReset() override;

 private:
  int Duration();
};

// Each tick moves its indicator by Value (AlterRate) and reports that it acted.
class AlterEffectState : public EffectState {
  KELO_STATE(AlterEffectState)

 public:
  explicit AlterEffectState(std::string StateID) : EffectState(std::move(StateID)) {}

  int Value = 0;

  bool OnTick() override;

 protected:
  void OnReset() override {
    Value = 0;
    EffectState::OnReset();
  }
};

// Pulls its indicator back to the balance point when it strays outside the balance
// band of Tollerance percent; only then is it worth obtaining as a bonus.
class BalanceEffectState : public EffectState {
  KELO_STATE(BalanceEffectState)

 public:
  explicit BalanceEffectState(std::string StateID) : EffectState(std::move(StateID)) {}

  int Tollerance = 0;  // a percentage

  bool OnTick() override;
  bool BonusCondition() override;

 protected:
  void OnReset() override {
    Tollerance = 0;
    EffectState::OnReset();
  }
};

// Freezes its indicator for exactly the time that it is enabled.
class FreezeEffectState : public EffectState {
  KELO_STATE(FreezeEffectState)

 public:
  explicit FreezeEffectState(std::string StateID) : EffectState(std::move(StateID)) {}

  void OnEnable() override;
  void OnDisable() override;
};

// Rescues its indicator from an extreme: when the rate reaches MinRate or MaxRate it is
// set to the balance point and the tick counts as acted.
class SafeEffectState : public EffectState {
  KELO_STATE(SafeEffectState)

 public:
  explicit SafeEffectState(std::string StateID) : EffectState(std::move(StateID)) {}

  bool OnTick() override;
};

}  // namespace ZeltCardKeloGame
