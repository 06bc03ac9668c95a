// Missions and achievements: tasks that are accomplished once and count how often they
// were attempted. They live under "Tasks", in the type groups "Missions" and
// "Achievements" (Tasks.<type>.<ID>).
//
// Every accomplishment and attempt is mirrored into the task's past-history twin
// (PastHistory.Tasks.<type>.<ID>), which survives gameovers: the twin only ever becomes
// accomplished, so it records whether the task was accomplished in any match. A task
// with SkipIfPastAccomplished whose twin is accomplished can no longer be accomplished.
//
// One thread at a time, like the whole tree.
#pragma once

#include <memory>
#include <string>

#include "game/kelo_root_state.h"

namespace ZeltCardKeloGame {

class TaskState : public KeloGameState {
  KELO_STATE(TaskState)

 public:
  explicit TaskState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  bool Accomplished = false;
  int Attempts = 0;
  // Configuration: once the twin is accomplished, the task is skipped in later matches.
  bool SkipIfPastAccomplished = false;

  // The ID of the parent state: "Missions" or "Achievements" (empty without a parent).
  std::string Type() const;
  // The twin under "PastHistory" as a task (created there when the past history has a
  // template for it); nullptr without one. Throws StateClassError when the twin is of
  // another class.
  std::shared_ptr<TaskState> PastHistory();
  // SkipIfPastAccomplished is set, the task has a twin, and the twin is accomplished.
  bool IsSkippable();

  // Unless already accomplished or skippable: accomplished, and so is the twin. With
  // LogEvent an entry named by the ID (value 0) goes to the log of the task's type
  // ("Log.Missions" or "Log.Achievements"; nothing when the tree has no such log),
  // passed on to the past-history log only when the twin had never been accomplished.
  void Accomplish(bool LogEvent);
  // Not accomplished any more; the twin keeps its state.
  void UnAccomplish() { Accomplished = false; }
  // Attempts + 1 here and on the twin.
  void IncreaseAttempts();

 protected:
  // Not accomplished, no attempts.
  void OnReset() override;
};

}  // namespace ZeltCardKeloGame
