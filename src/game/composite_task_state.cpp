/*
 * Turns the configured groups of watched states into jobs, checks those jobs as days pass and
 * accomplishes the generated tasks. Check() builds the Checklist through Init() when there is
 * none, hands each pending job the days since LastCheckDay, drops the jobs that pass and
 * accomplishes the composite once none remain. A job stores its watched state as a path and looks
 * it up through its owner's root each time, so it needs a living container inside a game tree. A
 * reset discards the Checklist, and a deep copy gets jobs of its own.
 */
#include "game/composite_task_state.h"

#include <algorithm>

#include "engine/extensions.h"
#include "game/history_state.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;
using ZeltUtility::ConfigError;

const ClassInfo& CompositeTaskState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<CompositeTaskState>("ZeltCardKeloGame.CompositeTaskState", ClassKind::State,
                                       &TaskState::StaticClassInfo())
          .Field("UseRegex", &CompositeTaskState::UseRegex)
          .Field("RequiredAccomplishments", &CompositeTaskState::RequiredAccomplishments)
          .Field("RequiredDays", &CompositeTaskState::RequiredDays)
          .Field("AccomplishSingleJobs", &CompositeTaskState::AccomplishSingleJobs)
          .Field("UseParentIDPrefix", &CompositeTaskState::UseParentIDPrefix)
          .Field("UsePastHistory", &CompositeTaskState::UsePastHistory)
          .Field("Checklist", &CompositeTaskState::Checklist, Access::Internal)
          .Field("LastCheckDay", &CompositeTaskState::LastCheckDay, Access::Internal)
          .Build();
  return info;
}

const ClassInfo& CompositeTaskState::Job::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<Job>("ZeltCardKeloGame.CompositeTaskState.Job", ClassKind::Other)
          .Field("Container", &Job::Container, Access::Structural)
          .Field("StateFullID", &Job::StateFullID, Access::ReadOnly)
          .Field("PastHistory", &Job::PastHistory, Access::ReadOnly)
          .Field("RequiredAccomplishments", &Job::RequiredAccomplishments, Access::ReadOnly)
          .Field("RequiredDays", &Job::RequiredDays, Access::ReadOnly)
          .Field("Accomplishments", &Job::Accomplishments, Access::ReadOnly)
          .Field("AccomplishedDays", &Job::AccomplishedDays, Access::ReadOnly)
          .Build();
  return info;
}

// ---- the composite ----

void CompositeTaskState::Init() {
  // Starting from today means the check that triggers Init() passes 0 days to the jobs, so time
  // before the checklist existed never counts.
  LastCheckDay = CurrentDay();
  InitChecklist();
}

void CompositeTaskState::InitChecklist() {
  // The checklist exists even if every group turns out empty; Check() then finds nothing remaining
  // and accomplishes the composite instead of running Init() again.
  Checklist.emplace();
  IDsConfig groups;
  AddStateIDs(groups);
  auto root = RootState();
  if (!root) ThrowConfig("the composite task is not in a game tree");
  for (size_t g = 0; g < groups.size(); ++g) {
    const int listIndex = static_cast<int>(g);
    // A skippable group task drops the whole group. The index comes from the configuration, so
    // later groups keep theirs: if group 0 is dropped, group 1 still generates <ID>_1.
    if (!AddCondition(AccomplishmentID(listIndex, nullptr))) continue;
    JobList jobs;
    for (size_t c = 0; c < groups[g].size(); ++c) {
      const auto& [parentPath, stateID] = groups[g][c];
      const int configIndex = static_cast<int>(c);
      GameStatePtr parent = root->Get(parentPath);
      if (!parent) ThrowConfig("parent \"" + parentPath + "\" of watched states not found");
      // A pattern may match no child and simply adds no job, whereas a plain ID must lead to a
      // state or the configuration is rejected.
      if (UseRegex) {
        for (const auto& child : parent->GetChildren(stateID))
          AddNewJob(jobs, listIndex, configIndex, child);
      } else {
        GameStatePtr state = parent->Get(stateID);
        if (!state) ThrowConfig("watched state \"" + parentPath + "." + stateID + "\" not found");
        AddNewJob(jobs, listIndex, configIndex, state);
      }
    }
    // Empty groups are not stored, so Check() never visits them and their group task is not
    // accomplished.
    if (!jobs.empty()) Checklist->Set(listIndex, std::move(jobs));
  }
}

void CompositeTaskState::AddNewJob(JobList& Jobs, int ListIndex, int ConfigIndex,
                                   const GameStatePtr& State) {
  JobPtr job = NewJob();
  // The back link must be set before State() or AccomplishmentID() is used, since both reach the
  // tree through the owner.
  job->Container = std::static_pointer_cast<CompositeTaskState>(shared_from_this());
  job->StateFullID = State->FullID();
  job->PastHistory = UsePastHistory;
  // A group beyond the end of a list keeps the job's default of 0. With both requirements 0, the
  // job passes at the first check where its condition holds.
  if (Extensions::ContainsIndex(RequiredAccomplishments, ListIndex))
    job->RequiredAccomplishments = RequiredAccomplishments[static_cast<size_t>(ListIndex)];
  if (Extensions::ContainsIndex(RequiredDays, ListIndex))
    job->RequiredDays = RequiredDays[static_cast<size_t>(ListIndex)];
  // The subclass's data goes in before AddCondition(), which may depend on it.
  OnJobAdd(ListIndex, ConfigIndex, *job);
  job->State();  // the watched state, or its twin, must exist
  if (!job->AddCondition()) return;
  if (AccomplishSingleJobs && !AddCondition(AccomplishmentID(ListIndex, job.get()))) return;
  Jobs.push_back(std::move(job));
}

bool CompositeTaskState::Check(bool LogEvent) {
  if (Accomplished) return true;
  if (!Checklist) Init();
  size_t remaining = 0;
  for (auto& [listIndex, jobs] : *Checklist) {
    // A list emptied by an earlier check stays in the Checklist; skipping it keeps its group task
    // from being accomplished again.
    if (jobs.empty()) continue;
    const int g = listIndex;
    // Every job is checked once per check, in list order, passing or not.
    std::erase_if(jobs, [&](const JobPtr& job) { return CheckJob(g, *job, LogEvent); });
    if (jobs.empty() && !AccomplishSingleJobs)
      if (auto task = GeneratedTask(AccomplishmentID(g, nullptr))) task->Accomplish(LogEvent);
    remaining += jobs.size();
  }
  // Moved on after the loop, so that every job in this check is given the same number of passed
  // days.
  LastCheckDay = CurrentDay();
  if (remaining > 0) return false;
  Accomplish(false);
  return true;
}

bool CompositeTaskState::CheckJob(int ListIndex, Job& CheckedJob, bool LogEvent) {
  const bool passed = CheckedJob.Check(CurrentDay() - LastCheckDay);
  if (passed && AccomplishSingleJobs)
    if (auto task = GeneratedTask(AccomplishmentID(ListIndex, &CheckedJob)))
      task->Accomplish(LogEvent);
  return passed;
}

// Lets a group or job in unless its generated task exists and is skippable; a missing task is no
// reason to drop it.
bool CompositeTaskState::AddCondition(const std::string& AccompID) {
  auto task = GeneratedTask(AccompID);
  return !task || !task->IsSkippable();
}

// Builds the ID from left to right. For composite S, group 0 and a watched Characters.d, the job's
// ID is S_d_0, or S_Characters_d_0 with the parent prefix, and the group's ID is S_0.
std::string CompositeTaskState::AccomplishmentID(int ListIndex, const Job* ForJob) const {
  std::string id = ID() + "_";
  if (ForJob) {
    auto state = ForJob->State();
    if (UseParentIDPrefix) {
      // The qualified call selects GameState's own ParentState, whatever a derived class declares
      // under that name.
      auto parent = state->GameState::ParentState();
      id += (parent ? parent->ID() : std::string()) + "_";
    }
    id += state->ID() + "_";
  }
  return id + std::to_string(ListIndex);
}

std::shared_ptr<TaskState> CompositeTaskState::GeneratedTask(const std::string& AccompID) {
  auto root = RootState();
  return root ? root->Task(Type(), AccompID) : nullptr;
}

int CompositeTaskState::CurrentDay() {
  auto root = RootState();
  auto history = root ? root->History() : nullptr;
  return history ? history->Days : 0;
}

void CompositeTaskState::ThrowConfig(const std::string& Message) const {
  throw ConfigError(FullID(), GetClassInfo().ShortName() + ": " + Message);
}

void CompositeTaskState::OnReset() {
  TaskState::OnReset();
  // An absent Checklist is what makes the next Check() run Init() again and rebuild the jobs from
  // the configuration.
  Checklist.reset();
  LastCheckDay = 0;
}

void CompositeTaskState::OnDeepClone(GameState& Clone) const {
  TaskState::OnDeepClone(Clone);
  auto& copy = static_cast<CompositeTaskState&>(Clone);
  if (!copy.Checklist) return;
  auto container = std::static_pointer_cast<CompositeTaskState>(copy.shared_from_this());
  // Copying the map member by member would share the job pointers, and progress in one tree would
  // then show in the other. Each job is cloned and linked to the copy, keeping list order and
  // group indexes.
  copy.Checklist = Checklist->MapValues([&container](const int&, const JobList& jobs) {
    JobList copies;
    copies.reserve(jobs.size());
    for (const auto& job : jobs) copies.push_back(job->DeepClone(container));
    return copies;
  });
}

// ---- jobs ----

std::shared_ptr<CompositeTaskState> CompositeTaskState::Job::Owner() const {
  // The link is weak because the composite owns the job; a shared pointer here would form a cycle
  // and keep both alive.
  auto owner = Container.lock();
  if (!owner) throw ConfigError(StateFullID, "a composite task's job has no composite task");
  return owner;
}

std::shared_ptr<KeloGameState> CompositeTaskState::Job::State() const {
  auto owner = Owner();
  auto root = owner->RootState();
  GameStatePtr base = root;
  // The twin has the same relative path below the past history, so only the starting node changes.
  if (PastHistory) base = root ? root->PastHistory() : nullptr;
  auto state = base ? StateAs<KeloGameState>(base->Get(StateFullID)) : nullptr;
  if (!state)
    owner->ThrowConfig(std::string(PastHistory ? "past-history twin of the watched state \""
                                               : "watched state \"") +
                       StateFullID + "\" not found");
  return state;
}

CompositeTaskState::JobPtr CompositeTaskState::Job::DeepClone(
    const std::shared_ptr<CompositeTaskState>& NewContainer) const {
  // MemberwiseClone() keeps the subclass's type, data and progress; the copied link would still
  // point to the old composite, so it is replaced.
  JobPtr copy = MemberwiseClone();
  copy->Container = NewContainer;
  return copy;
}

bool CompositeTaskState::Job::Check(int PassedDays) {
  const bool condition = AccomplishCondition();
  // Once a counting job has a success, a failing check no longer clears its progress. A duration
  // job never counts successes, so any failing check restarts its days.
  if (!condition && Accomplishments == 0) {
    AccomplishedDays = 0;
    return false;
  }
  // Days are added before the limits are tested, and include the gap before this check: after a
  // restart, a success 10 days later already stands at 10 days.
  AccomplishedDays += PassedDays;
  if (RequiredAccomplishments <= 0) return AccomplishedDays >= RequiredDays;
  // The window is open strictly below RequiredDays: with 10 required, a check that brings the
  // count to 9 can still count, while one that reaches 10 restarts both counts.
  if (RequiredDays <= 0 || AccomplishedDays < RequiredDays) {
    if (condition) ++Accomplishments;
    return Accomplishments >= RequiredAccomplishments;
  }
  Accomplishments = 0;
  AccomplishedDays = 0;
  return false;
}

// ---- the root's accessors ----

std::shared_ptr<KeloGameState> KeloRootState::CompositeTasks() {
  return Container("CompositeTasks");
}

// The ID is relative to the CompositeTasks container, group first, as in "Achievements.X".
std::shared_ptr<CompositeTaskState> KeloRootState::CompositeTask(const std::string& FullID) {
  auto tasks = CompositeTasks();
  return tasks ? StateAs<CompositeTaskState>(tasks->Get(FullID)) : nullptr;
}

std::vector<std::shared_ptr<CompositeTaskState>> KeloRootState::CompositeTaskList() {
  std::vector<std::shared_ptr<CompositeTaskState>> out;
  auto tasks = CompositeTasks();
  if (!tasks) return out;
  // Composites sit exactly two levels down, in type groups, so the groups themselves are not
  // listed.
  for (const auto& [groupID, group] : tasks->Children())
    for (const auto& [taskID, task] : group->Children())
      out.push_back(StateAs<CompositeTaskState>(task));
  return out;
}

}  // namespace ZeltCardKeloGame
