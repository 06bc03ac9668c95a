// The rules of missions and achievements: accomplishing, attempting and undoing plain
// tasks (Tasks.Missions.<ID>, Tasks.Achievements.<ID>), and initialising and checking
// the composite tasks under "CompositeTasks".
//
// An absent task list acts on no task. A listed task that cannot exist (no such child
// and no template to create it) is a RuleError naming the rule.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/kelo_game_rule.h"
#include "reflect/reflect.h"

namespace ZeltCardKeloGame {

// Accomplish(LogEvent) on each listed mission.
class AccomplishMissionRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;
  std::optional<std::vector<std::string>> Missions;
  bool LogEvent = false;

 protected:
  void RuleLogic() override;
};

// Accomplish(true) on each listed achievement.
class AccomplishAchievementRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;
  std::optional<std::vector<std::string>> Achievements;

 protected:
  void RuleLogic() override;
};

// IncreaseAttempts() on each listed mission.
class AttemptMissionRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;
  std::optional<std::vector<std::string>> Missions;

 protected:
  void RuleLogic() override;
};

// IncreaseAttempts() on each listed achievement.
class AttemptAchievementRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;
  std::optional<std::vector<std::string>> Achievements;

 protected:
  void RuleLogic() override;
};

// UnAccomplish() on each listed mission.
class UnAccomplishMissionRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;
  std::optional<std::vector<std::string>> Missions;

 protected:
  void RuleLogic() override;
};

// UnAccomplish() on one listed mission drawn uniformly (Rand), accomplished or not; an
// empty or absent list changes nothing and draws nothing.
class UnAccomplishRandomMissionRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;
  std::optional<std::vector<std::string>> Missions;

 protected:
  void RuleLogic() override;
};

// Init() on every composite task, in CompositeTaskList() order.
class InitCompositeTasksRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override;
};

// Checks the pending composite tasks each time it runs and drops those that are
// accomplished. The list of pending tasks (paths "<group>.<task>" below
// "CompositeTasks") is filled afresh on the first execution, also after every gameover
// restart; the rule fires only while it is not empty.
class HandleCompositeTasksRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;
  std::vector<std::string> Tasks;  // internal: kept between runs and persisted

 protected:
  void OnFirstExecution() override;
  bool RuleCondition() override { return !Tasks.empty(); }
  void RuleLogic() override;
};

// Registers the rules above (called by RegisterTaskClasses).
void RegisterTaskRules(ZeltUtility::ClassRegistry& Registry);

}  // namespace ZeltCardKeloGame
