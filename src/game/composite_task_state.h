// Composite tasks: tasks that watch other states over time and accomplish tasks of
// their own making when groups of those states meet their conditions.
//
// A composite task lives under "CompositeTasks", in a group whose ID is a task type
// ("Missions" or "Achievements"); the tasks it accomplishes are TaskStates in the type
// group of the same name under "Tasks", found (and created where that group has a
// template) by generated IDs:
//   per group  <composite ID>_<group index>
//   per job    <composite ID>_[<watched state's parent ID>_]<watched state's ID>_<group index>
//              (with AccomplishSingleJobs; the parent part with UseParentIDPrefix)
// A generated task that does not exist is neither skippable nor accomplished.
//
// The subclass names the watched states as groups of (parent path, state ID or
// pattern) pairs; Init() turns every group into a list of jobs, one per watched state,
// and stores the non-empty lists in Checklist under the group's index. Each Check()
// removes the jobs that pass; a group whose list empties accomplishes its group task
// (unless AccomplishSingleJobs, where each passing job accomplishes its own task
// instead); once no job remains anywhere the composite itself is accomplished (never
// logged). A composite whose groups all came out empty is accomplished at its first
// check.
//
// A job passes a check when its condition held long enough (RequiredDays days in a row,
// a "duration job") or often enough (RequiredAccomplishments passing checks, within
// RequiredDays days when that is positive, a "counting job"); see Job::Check.
//
// Ownership: the composite owns its jobs (shared pointers in Checklist); a job's
// Container is a non-owning back link. Deep copies copy every job, attached to the
// copy. Jobs are persisted with the state tree.
//
// A watched state (or, with UsePastHistory, its twin) that does not exist, or a parent
// path that leads nowhere, is an error of the configuration (ZeltUtility::ConfigError
// naming the composite task), raised when the jobs are made or checked.
//
// One thread at a time, like the whole tree.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/task_state.h"
#include "reflect/value_traits.h"

namespace ZeltCardKeloGame {

class CompositeTaskState : public TaskState {
  KELO_REFLECTABLE()

 public:
  class Job;
  using JobPtr = std::shared_ptr<Job>;
  using JobList = std::vector<JobPtr>;
  // Per group, the watched states as (parent path from the root, state ID or pattern).
  using IDsConfig = std::vector<std::vector<std::pair<std::string, std::string>>>;

  // Configuration.
  bool UseRegex = false;  // state IDs are patterns searched in the parent's child IDs
  std::vector<int> RequiredAccomplishments;  // per group: passing checks a job needs
  std::vector<int> RequiredDays;             // per group: days to hold, or the window
  bool AccomplishSingleJobs = false;         // one generated task per job, not per group
  bool UseParentIDPrefix = false;            // per-job IDs name the watched state's parent
  bool UsePastHistory = false;               // jobs watch the past-history twins

  // Group index -> the jobs of that group that have not passed yet; absent until
  // Init() (and again after a reset).
  std::optional<OrderedMap<int, JobList>> Checklist;
  int LastCheckDay = 0;  // the history's Days at the last check

  // A fresh Checklist and LastCheckDay = the history's Days.
  void Init();
  // Checks every pending job (running Init() first when there is no Checklist) and
  // returns whether the composite is now accomplished (at once when it already was).
  // LogEvent applies to the generated tasks; the composite itself is never logged.
  bool Check(bool LogEvent);

  // The ID of the generated task of a group (ForJob null) or of a job: see the file
  // comment.
  std::string AccomplishmentID(int ListIndex, const Job* ForJob) const;

 protected:
  explicit CompositeTaskState(std::string StateID) : TaskState(std::move(StateID)) {}
  CompositeTaskState(const CompositeTaskState&) = default;

  // A job of the subclass's kind.
  virtual JobPtr NewJob() const = 0;
  // Appends the subclass's groups.
  virtual void AddStateIDs(IDsConfig& Groups) = 0;
  // Gives a new job the subclass's data for group ListIndex and pair ConfigIndex.
  virtual void OnJobAdd(int /*ListIndex*/, int /*ConfigIndex*/, Job& /*NewJob*/) {}

  // Checklist absent and LastCheckDay 0, after TaskState's reset.
  void OnReset() override;
  // The copy gets copies of the jobs, attached to it.
  void OnDeepClone(GameState& Clone) const override;

  void InitChecklist();
  void AddNewJob(JobList& Jobs, int ListIndex, int ConfigIndex, const GameStatePtr& State);
  bool CheckJob(int ListIndex, Job& CheckedJob, bool LogEvent);
  // Whether the generated task AccompID is not skippable (true when it does not exist).
  bool AddCondition(const std::string& AccompID);

  // The history's Days (0 without a history).
  int CurrentDay();

 public:
  // A configuration error naming this composite task (for its jobs too).
  [[noreturn]] void ThrowConfig(const std::string& Message) const;

 private:
  std::shared_ptr<TaskState> GeneratedTask(const std::string& AccompID);
};

// One watched state of a composite task, with its progress.
class CompositeTaskState::Job : public ZeltUtility::Reflectable {
  KELO_REFLECTABLE()

 public:
  Job() = default;
  Job& operator=(const Job&) = delete;

  std::weak_ptr<CompositeTaskState> Container;  // non-owning: the composite that owns the job
  std::string StateFullID;                      // the watched state's path from the root
  bool PastHistory = false;                     // watch the state's past-history twin
  int RequiredAccomplishments = 0;
  int RequiredDays = 0;
  int Accomplishments = 0;
  int AccomplishedDays = 0;

  // The state at StateFullID, or its twin under "PastHistory" with PastHistory set.
  // Throws ConfigError when it does not exist (or the job has no container).
  std::shared_ptr<KeloGameState> State() const;

  // The subclass's test of the watched state.
  virtual bool AccomplishCondition() = 0;
  // Whether the job is worth adding at all (the state has not met its goal yet).
  virtual bool AddCondition() { return true; }
  // A copy with its own data, attached to Container.
  JobPtr DeepClone(const std::shared_ptr<CompositeTaskState>& NewContainer) const;

  // One check, PassedDays days after the previous one; true when the job passes.
  //  - The condition false with nothing counted: the day count starts again; fail.
  //  - Otherwise the days are counted. A duration job (RequiredAccomplishments <= 0)
  //    passes once RequiredDays days are counted (at once when RequiredDays is 0).
  //  - A counting job counts a passing check while the window of RequiredDays days
  //    (none when RequiredDays <= 0) has not run out, and passes on reaching
  //    RequiredAccomplishments; when the window has run out, both counts start again
  //    and this check's success is not counted.
  bool Check(int PassedDays);

 protected:
  Job(const Job&) = default;
  virtual JobPtr MemberwiseClone() const = 0;
  // The composite, which must still exist.
  std::shared_ptr<CompositeTaskState> Owner() const;
};

}  // namespace ZeltCardKeloGame

// Declares the reflection hooks and the member-by-member copy of a job class.
#define KELO_TASK_JOB(Class)                                                        \
  KELO_REFLECTABLE()                                                                \
 protected:                                                                         \
  ::ZeltCardKeloGame::CompositeTaskState::JobPtr MemberwiseClone() const override { \
    return std::make_shared<Class>(*this);                                          \
  }                                                                                 \
                                                                                    \
 public:
