/*
 * Turns the configuration of four kinds of composite task into watched states and the tests
 * applied to them. AddStateIDs lists, group by group, pairs of parent path and ID; OnJobAdd then
 * copies the settings for that group into the job; the job's AccomplishCondition finally judges
 * its state. The group's position is the only link between these steps, so AddStateIDs must keep
 * groups in the order of the configured lists. The class descriptions make the states and jobs
 * known to the registry, which RegisterTaskClasses fills.
 */
#include "game/task_states.h"

#include "engine/extensions.h"
#include "game/character_state.h"
#include "game/comparisons.h"
#include "game/game_classes.h"
#include "game/indicator_state.h"
#include "game/log_state.h"
#include "game/task_rules.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

namespace {
// Gives the entry at Index, or Default when the list is too short, which lets optional lists be
// shorter than the number of groups. For example, RequiredAttempts {3} with Default -1 gives 3 for
// group 0 and -1 for group 1. The result is a copy, so a job keeps its own values.
template <class List>
auto EntryOr(const List& Items, int Index, typename List::value_type Default) {
  return Extensions::ContainsIndex(Items, Index) ? Items[static_cast<size_t>(Index)] : Default;
}
}  // namespace

// ---- CharacterTaskState ----

const ClassInfo& CharacterTaskState::StaticClassInfo() {
  // Built on the first call and shared by later ones; the parent's description is fetched during
  // the build, so it exists first.
  static const ClassInfo info =
      ClassBuilder<CharacterTaskState>("ZeltCardKeloGame.CharacterTaskState", ClassKind::State,
                                       &CompositeTaskState::StaticClassInfo())
          .Field("Characters", &CharacterTaskState::Characters)
          .StateFactory()
          .Build();
  return info;
}

const ClassInfo& CharacterTaskState::CharacterJob::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<CharacterJob>("ZeltCardKeloGame.CharacterTaskState.CharacterJob",
                                 ClassKind::Other, &Job::StaticClassInfo())
          .DefaultFactory()
          .Build();
  return info;
}

// An empty inner list still adds an empty group, which keeps later groups at their configured
// positions. {{"a", "b"}, {"c"}} gives group 0 the characters a and b, and group 1 the character
// c.
void CharacterTaskState::AddStateIDs(IDsConfig& Groups) {
  for (const auto& ids : Characters) {
    auto& group = Groups.emplace_back();
    for (const auto& id : ids) group.emplace_back("Characters", id);
  }
}

// AddCondition negates this same check, so a change here also changes which characters get a job.
bool CharacterTaskState::CharacterJob::AccomplishCondition() {
  return StateAs<CharacterState>(State())->IsSeen();
}

// ---- IndicatorTaskState ----

const ClassInfo& IndicatorTaskState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<IndicatorTaskState>("ZeltCardKeloGame.IndicatorTaskState", ClassKind::State,
                                       &CompositeTaskState::StaticClassInfo())
          .Field("Indicators", &IndicatorTaskState::Indicators)
          .Field("RequiredRates", &IndicatorTaskState::RequiredRates)
          .Field("Comparisons", &IndicatorTaskState::Comparisons)
          .StateFactory()
          .Build();
  return info;
}

// The two lists are read-only here because OnJobAdd fills them from the owning task.
const ClassInfo& IndicatorTaskState::IndicatorJob::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<IndicatorJob>("ZeltCardKeloGame.IndicatorTaskState.IndicatorJob",
                                 ClassKind::Other, &Job::StaticClassInfo())
          .Field("RequiredRates", &IndicatorJob::RequiredRates, Access::ReadOnly)
          .Field("Comparisons", &IndicatorJob::Comparisons, Access::ReadOnly)
          .DefaultFactory()
          .Build();
  return info;
}

// RequiredRates alone sets the number of groups. Two inner lists with Indicators {"law", "ex"}
// give two groups of two, each watching both indicators.
void IndicatorTaskState::AddStateIDs(IDsConfig& Groups) {
  for (size_t g = 0; g < RequiredRates.size(); ++g) {
    auto& group = Groups.emplace_back();
    for (const auto& id : Indicators) group.emplace_back("Indicators", id);
  }
}

// The cast is unchecked and relies on NewJob creating an IndicatorJob. ConfigIndex is unused
// because the settings are the same for every indicator in a group.
void IndicatorTaskState::OnJobAdd(int ListIndex, int /*ConfigIndex*/, Job& NewJob) {
  auto& job = static_cast<IndicatorJob&>(NewJob);
  job.RequiredRates = EntryOr(RequiredRates, ListIndex, {});
  job.Comparisons = EntryOr(Comparisons, ListIndex, {});
}

// The positions are alternatives, and one match is enough. With RequiredRates {50, 80} and
// Comparisons {1}, a rate of 60 passes as greater than 50; a rate of 50 fails both, being neither
// above 50 nor equal to 80. An empty list of required rates can't pass.
bool IndicatorTaskState::IndicatorJob::AccomplishCondition() {
  const int rate = StateAs<IndicatorState>(State())->Rate;
  for (size_t i = 0; i < RequiredRates.size(); ++i)
    if (ComparisonPasses(rate, RequiredRates[i], EntryOr(Comparisons, static_cast<int>(i), 0)))
      return true;
  return false;
}

// ---- LogBasedTaskState ----

const ClassInfo& LogBasedTaskState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<LogBasedTaskState>("ZeltCardKeloGame.LogBasedTaskState", ClassKind::State,
                                      &CompositeTaskState::StaticClassInfo())
          .Field("Log", &LogBasedTaskState::Log)
          .Field("Sections", &LogBasedTaskState::Sections)
          .Field("SubSections", &LogBasedTaskState::SubSections)
          .Field("StatProperty", &LogBasedTaskState::StatProperty)
          .Field("StatValues", &LogBasedTaskState::StatValues)
          .Field("CheckRelativeValue", &LogBasedTaskState::CheckRelativeValue)
          .StateFactory()
          .Build();
  return info;
}

const ClassInfo& LogBasedTaskState::LogBasedJob::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<LogBasedJob>("ZeltCardKeloGame.LogBasedTaskState.LogBasedJob", ClassKind::Other,
                                &Job::StaticClassInfo())
          .Field("StatProperty", &LogBasedJob::StatProperty, Access::ReadOnly)
          .Field("RequiredValue", &LogBasedJob::RequiredValue, Access::ReadOnly)
          .Field("RelativeCheck", &LogBasedJob::RelativeCheck, Access::ReadOnly)
          .Field("LastCheckedValue", &LogBasedJob::LastCheckedValue, Access::ReadOnly)
          .DefaultFactory()
          .Build();
  return info;
}

void LogBasedTaskState::AddStateIDs(IDsConfig& Groups) {
  // This must come first, since Log is dereferenced below and OnJobAdd relies on StatProperty
  // being set.
  if (!Log || !StatProperty || StatValues.empty()) return;
  // The same logs for every group: the root log's path to Log, then the sections.
  std::vector<std::pair<std::string, std::string>> logs;
  const std::string base = "Log." + *Log;
  // With Log "A", no sections gives the pair ("Log", "A"), and SubSections is then ignored.
  // Section "x" gives ("Log.A", "x"); adding sub-sections "s" and "t" gives ("Log.A.x", "s") and
  // ("Log.A.x", "t") instead.
  if (Sections.empty()) {
    logs.emplace_back("Log", *Log);
  } else {
    for (const auto& section : Sections) {
      if (SubSections.empty()) {
        logs.emplace_back(base, section);
        continue;
      }
      for (const auto& sub : SubSections) logs.emplace_back(base + "." + section, sub);
    }
  }
  for (size_t g = 0; g < StatValues.size(); ++g) Groups.push_back(logs);
}

// Looks the name up on a default statistic, so a wrong one is reported when the job is added,
// before any log is read.
void LogBasedTaskState::OnJobAdd(int ListIndex, int /*ConfigIndex*/, Job& NewJob) {
  // StatProperty is set: without it there are no groups.
  if (!LogState::Stat{}.Item(*StatProperty))
    ThrowConfig("\"" + *StatProperty + "\" is not a log statistic");
  auto& job = static_cast<LogBasedJob&>(NewJob);
  job.StatProperty = *StatProperty;
  // Indexed directly because there is exactly one group per entry of StatValues.
  job.RequiredValue = StatValues[static_cast<size_t>(ListIndex)];
  job.RelativeCheck = EntryOr(CheckRelativeValue, ListIndex, false);
}

// Calling this has a side effect: it moves the baseline for relative checks. With a relative check
// and readings of 5, then 8, the compared values are 5 and 3, as the baseline starts at 0; a
// further call on an unchanged log compares 0.
bool LogBasedTaskState::LogBasedJob::AccomplishCondition() {
  auto log = StateAs<LogState>(State());
  auto value = log->Statistics(LogState::kAll).Item(StatProperty);
  if (!value) Owner()->ThrowConfig("\"" + StatProperty + "\" is not a log statistic");
  const int compared = RelativeCheck ? *value - LastCheckedValue : *value;
  // Stored only after the comparison, which needs the previous value, and whether or not the check
  // passes.
  LastCheckedValue = *value;
  return compared == RequiredValue;
}

// ---- MultipleTaskState ----

const ClassInfo& MultipleTaskState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<MultipleTaskState>("ZeltCardKeloGame.MultipleTaskState", ClassKind::State,
                                      &CompositeTaskState::StaticClassInfo())
          .Field("Section", &MultipleTaskState::Section)
          .Field("Tasks", &MultipleTaskState::Tasks)
          .Field("RequiredAttempts", &MultipleTaskState::RequiredAttempts)
          .StateFactory()
          .Build();
  return info;
}

const ClassInfo& MultipleTaskState::MultipleJob::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<MultipleJob>("ZeltCardKeloGame.MultipleTaskState.MultipleJob", ClassKind::Other,
                                &Job::StaticClassInfo())
          .Field("RequiredAttempts", &MultipleJob::RequiredAttempts, Access::ReadOnly)
          .DefaultFactory()
          .Build();
  return info;
}

// Without Section the composite watches tasks of its own type: one under "Missions" looks in
// "Tasks.Missions".
void MultipleTaskState::AddStateIDs(IDsConfig& Groups) {
  const std::string parent = "Tasks." + Section.value_or(Type());
  for (const auto& ids : Tasks) {
    auto& group = Groups.emplace_back();
    for (const auto& id : ids) group.emplace_back(parent, id);
  }
}

void MultipleTaskState::OnJobAdd(int ListIndex, int /*ConfigIndex*/, Job& NewJob) {
  static_cast<MultipleJob&>(NewJob).RequiredAttempts = EntryOr(RequiredAttempts, ListIndex, -1);
}

// The test for -1 is needed because any attempt count from 0 up would reach it. A requirement of 0
// passes at once.
bool MultipleTaskState::MultipleJob::AccomplishCondition() {
  auto task = StateAs<TaskState>(State());
  return (RequiredAttempts != -1 && task->Attempts >= RequiredAttempts) || task->Accomplished;
}

// Looks only at Accomplished: a task that already has enough attempts still gets a job, which can
// then pass.
bool MultipleTaskState::MultipleJob::AddCondition() {
  return !StateAs<TaskState>(State())->Accomplished;
}

// ---- registration ----

void RegisterTaskClasses(ZeltUtility::ClassRegistry& Registry) {
  // A new kind of composite needs two entries here, one for its state and one for its job.
  Registry.Add(TaskState::StaticClassInfo());
  Registry.Add(CompositeTaskState::StaticClassInfo());
  Registry.Add(CharacterTaskState::StaticClassInfo());
  Registry.Add(IndicatorTaskState::StaticClassInfo());
  Registry.Add(LogBasedTaskState::StaticClassInfo());
  Registry.Add(MultipleTaskState::StaticClassInfo());
  Registry.Add(CompositeTaskState::Job::StaticClassInfo());
  Registry.Add(CharacterTaskState::CharacterJob::StaticClassInfo());
  Registry.Add(IndicatorTaskState::IndicatorJob::StaticClassInfo());
  Registry.Add(LogBasedTaskState::LogBasedJob::StaticClassInfo());
  Registry.Add(MultipleTaskState::MultipleJob::StaticClassInfo());
  RegisterTaskRules(Registry);
}

}  // namespace ZeltCardKeloGame
