/*
 * Keeps whether a task is accomplished and how often it was attempted, and copies both to a twin
 * under PastHistory. Accomplish consults the twin to skip tasks or tell a first success from a
 * repeated one.
 */
#include "game/task_state.h"

#include "game/log_state.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& TaskState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TaskState>("ZeltCardKeloGame.TaskState", ClassKind::State,
                              &KeloGameState::StaticClassInfo())
          .Field("Accomplished", &TaskState::Accomplished, Access::ReadOnly)
          .Field("Attempts", &TaskState::Attempts, Access::ReadOnly)
          .Field("SkipIfPastAccomplished", &TaskState::SkipIfPastAccomplished)
          .StateFactory()
          .Build();
  return info;
}

std::string TaskState::Type() const {
  // The group node's ID serves as the type, such as "Missions", and also selects the log in
  // Accomplish.
  auto parent = GameState::ParentState();
  return parent ? parent->ID() : std::string();
}

std::shared_ptr<TaskState> TaskState::PastHistory() {
  return StateAs<TaskState>(PastHistoryState());
}

bool TaskState::IsSkippable() {
  if (!SkipIfPastAccomplished) return false;
  auto twin = PastHistory();
  return twin && twin->Accomplished;
}

void TaskState::Accomplish(bool LogEvent) {
  if (Accomplished || IsSkippable()) return;
  Accomplished = true;
  bool accomplishedBefore = false;
  if (auto twin = PastHistory()) {
    // Read before the twin is overwritten, or no accomplishment would ever count as the first.
    accomplishedBefore = twin->Accomplished;
    twin->Accomplished = true;
  }
  if (!LogEvent) return;
  auto root = RootState();
  if (auto log = root ? root->Log(Type()) : nullptr) log->NewEntry(ID(), 0, !accomplishedBefore);
}

void TaskState::IncreaseAttempts() {
  ++Attempts;
  // A task inside "PastHistory" is its own twin and is counted once.
  auto twin = PastHistory();
  if (twin && twin.get() != this) ++twin->Attempts;
}

// The twin is left alone, so past results outlast the reset. SkipIfPastAccomplished is
// configuration and stays as well.
void TaskState::OnReset() {
  Accomplished = false;
  Attempts = 0;
}

std::shared_ptr<KeloGameState> KeloRootState::Tasks() {
  return Container("Tasks");
}

std::shared_ptr<TaskState> KeloRootState::Task(const std::string& Type, const std::string& ID) {
  auto tasks = Tasks();
  // A missing container or group gives nullptr, which callers such as the task rules turn into an
  // error.
  GameStatePtr group = tasks ? tasks->Get(Type) : nullptr;
  return group ? StateAs<TaskState>(group->Get(ID)) : nullptr;
}

}  // namespace ZeltCardKeloGame
