/*
 * Turns lists of task IDs from the configuration into calls on the task states of the tree a rule
 * runs on. The rules for plain tasks look up each ID and change the TaskState found, while the two
 * composite rules work on the tasks under CompositeTasks. InitCompositeTasksRule initialises
 * those, and HandleCompositeTasksRule then keeps a list of pending paths that shrinks as tasks
 * report completion. Each class describes its fields for reflection, and RegisterTaskRules hands
 * these descriptions to the registry.
 */
#include "game/task_rules.h"

#include <algorithm>

#include "engine/extensions.h"
#include "game/composite_task_state.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

namespace {

// Runs Action on each listed task of the type group, which must exist.
template <class Action>
void ForEachTask(const KeloGameRule& Rule, const std::optional<std::vector<std::string>>& IDs,
                 const char* Type, const char* What, Action&& act) {
  if (!IDs) return;
  auto root = Rule.GameState();
  // Lookup and action alternate, so with {"m1", "x"} and no possible "x", m1 has already been
  // changed when Require raises the error. An ID listed twice is acted on twice: {"m1", "m1"} adds
  // two attempts.
  for (const auto& id : *IDs) act(*Rule.Require(root->Task(Type, id), What, id));
}

}  // namespace

// ---- class descriptions ----

const ClassInfo& AccomplishMissionRule::StaticClassInfo() {
  // The description is built on the first call and the same object is returned afterwards. The
  // field names are the keys a document uses under "Parameters", so renaming one breaks the
  // documents that set it.
  static const ClassInfo info =
      ClassBuilder<AccomplishMissionRule>("ZeltCardKeloGame.AccomplishMissionRule", ClassKind::Rule,
                                          &KeloGameRule::StaticClassInfo())
          .Field("Missions", &AccomplishMissionRule::Missions)
          .Field("LogEvent", &AccomplishMissionRule::LogEvent)
          .RuleFactory()
          .Build();
  return info;
}

const ClassInfo& AccomplishAchievementRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<AccomplishAchievementRule>("ZeltCardKeloGame.AccomplishAchievementRule",
                                              ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .Field("Achievements", &AccomplishAchievementRule::Achievements)
          .RuleFactory()
          .Build();
  return info;
}

const ClassInfo& AttemptMissionRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<AttemptMissionRule>("ZeltCardKeloGame.AttemptMissionRule", ClassKind::Rule,
                                       &KeloGameRule::StaticClassInfo())
          .Field("Missions", &AttemptMissionRule::Missions)
          .RuleFactory()
          .Build();
  return info;
}

const ClassInfo& AttemptAchievementRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<AttemptAchievementRule>("ZeltCardKeloGame.AttemptAchievementRule",
                                           ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .Field("Achievements", &AttemptAchievementRule::Achievements)
          .RuleFactory()
          .Build();
  return info;
}

const ClassInfo& UnAccomplishMissionRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<UnAccomplishMissionRule>("ZeltCardKeloGame.UnAccomplishMissionRule",
                                            ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .Field("Missions", &UnAccomplishMissionRule::Missions)
          .RuleFactory()
          .Build();
  return info;
}

const ClassInfo& UnAccomplishRandomMissionRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<UnAccomplishRandomMissionRule>("ZeltCardKeloGame.UnAccomplishRandomMissionRule",
                                                  ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .Field("Missions", &UnAccomplishRandomMissionRule::Missions)
          .RuleFactory()
          .Build();
  return info;
}

const ClassInfo& InitCompositeTasksRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<InitCompositeTasksRule>("ZeltCardKeloGame.InitCompositeTasksRule",
                                           ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .RuleFactory()
          .Build();
  return info;
}

const ClassInfo& HandleCompositeTasksRule::StaticClassInfo() {
  // Tasks is the rule's own progress and not a parameter, hence the Internal access. It is still
  // described here, as a restored match has to go on with the same pending list.
  static const ClassInfo info =
      ClassBuilder<HandleCompositeTasksRule>("ZeltCardKeloGame.HandleCompositeTasksRule",
                                             ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .Field("Tasks", &HandleCompositeTasksRule::Tasks, Access::Internal)
          .RuleFactory()
          .Build();
  return info;
}

// ---- logic ----

void AccomplishMissionRule::RuleLogic() {
  ForEachTask(*this, Missions, "Missions", "mission",
              [this](TaskState& t) { t.Accomplish(LogEvent); });
}

void AccomplishAchievementRule::RuleLogic() {
  // Achievements have no LogEvent parameter: the log entry is always asked for.
  ForEachTask(*this, Achievements, "Achievements", "achievement",
              [](TaskState& t) { t.Accomplish(true); });
}

void AttemptMissionRule::RuleLogic() {
  ForEachTask(*this, Missions, "Missions", "mission", [](TaskState& t) { t.IncreaseAttempts(); });
}

void AttemptAchievementRule::RuleLogic() {
  ForEachTask(*this, Achievements, "Achievements", "achievement",
              [](TaskState& t) { t.IncreaseAttempts(); });
}

void UnAccomplishMissionRule::RuleLogic() {
  ForEachTask(*this, Missions, "Missions", "mission", [](TaskState& t) { t.UnAccomplish(); });
}

void UnAccomplishRandomMissionRule::RuleLogic() {
  // Returning before the draw leaves the shared generator where it was, so later random rules get
  // the same numbers as if this rule had not run.
  if (!Missions || Missions->empty()) return;
  // The draw is over list positions, so an ID listed twice has twice the chance.
  const std::string id = Extensions::NextItem(Rand(), *Missions);
  Require(GameState()->Mission(id), "mission", id)->UnAccomplish();
}

void InitCompositeTasksRule::RuleLogic() {
  for (const auto& task : GameState()->CompositeTaskList()) task->Init();
}

// Has to run before RuleCondition is asked, because an empty list keeps the rule from firing. The
// clear drops paths left pending by the previous match, which would otherwise be listed twice.
void HandleCompositeTasksRule::OnFirstExecution() {
  Tasks.clear();
  auto root = GameState();
  auto container = root->CompositeTasks();
  // Paths are kept instead of pointers, so the list can be saved and looked up again in a restored
  // tree. Task E in group Achievements gives "Achievements.E".
  for (const auto& task : root->CompositeTaskList()) Tasks.push_back(task->FullID(container->ID()));
}

void HandleCompositeTasksRule::RuleLogic() {
  auto root = GameState();
  // Check does the work and its result decides the removal: true drops the path, false keeps it
  // for the next run. The predicate is applied exactly once per path, so no task is checked twice
  // in one run.
  std::erase_if(Tasks, [&](const std::string& path) {
    return Require(root->CompositeTask(path), "composite task", path)->Check(true);
  });
}

// A new rule class needs its own line here as well as its StaticClassInfo, or the registry does
// not receive it from this function.
void RegisterTaskRules(ZeltUtility::ClassRegistry& Registry) {
  Registry.Add(AccomplishMissionRule::StaticClassInfo());
  Registry.Add(AccomplishAchievementRule::StaticClassInfo());
  Registry.Add(AttemptMissionRule::StaticClassInfo());
  Registry.Add(AttemptAchievementRule::StaticClassInfo());
  Registry.Add(UnAccomplishMissionRule::StaticClassInfo());
  Registry.Add(UnAccomplishRandomMissionRule::StaticClassInfo());
  Registry.Add(InitCompositeTasksRule::StaticClassInfo());
  Registry.Add(HandleCompositeTasksRule::StaticClassInfo());
}

}  // namespace ZeltCardKeloGame
