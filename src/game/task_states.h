// The four kinds of composite task (composite_task_state.h), each with its own job:
//
//   CharacterTaskState  one group per inner list of Characters, watching those
//                       characters; a job passes once its character has seen a style.
//   IndicatorTaskState  one group per inner list of RequiredRates, each watching all of
//                       Indicators; a job passes when the rate compares with some
//                       required rate as that position's comparison code says.
//   LogBasedTaskState   one group per entry of StatValues, each watching the same logs;
//                       a job passes when a statistic of the log's "All" page (or its
//                       growth since the job's previous check) equals the group's value.
//   MultipleTaskState   one group per inner list of Tasks, watching those tasks; a job
//                       passes when its task is accomplished or attempted often enough.
//
// Lists are paired by position with the groups; a group beyond the end of a list takes
// that list's default (stated per property).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/composite_task_state.h"

namespace ZeltCardKeloGame {

class CharacterTaskState : public CompositeTaskState {
  KELO_STATE(CharacterTaskState)

 public:
  explicit CharacterTaskState(std::string StateID) : CompositeTaskState(std::move(StateID)) {}

  // Per group, character IDs under "Characters".
  std::vector<std::vector<std::string>> Characters;

  // Passes once the character has seen any style; not added when it already has.
  class CharacterJob : public Job {
    KELO_TASK_JOB(CharacterJob)

   public:
    bool AccomplishCondition() override;
    bool AddCondition() override { return !AccomplishCondition(); }
  };

 protected:
  JobPtr NewJob() const override { return std::make_shared<CharacterJob>(); }
  void AddStateIDs(IDsConfig& Groups) override;
};

class IndicatorTaskState : public CompositeTaskState {
  KELO_STATE(IndicatorTaskState)

 public:
  explicit IndicatorTaskState(std::string StateID) : CompositeTaskState(std::move(StateID)) {}

  std::vector<std::string> Indicators;          // watched by every group
  std::vector<std::vector<int>> RequiredRates;  // one inner list per group
  std::vector<std::vector<int>> Comparisons;    // per group and position; missing: 0 (equal)

  // Passes when, for some position i, the rate compared with RequiredRates[i] gives
  // Comparisons[i] (-1 less, 0 equal, 1 greater; a missing entry counts as 0).
  class IndicatorJob : public Job {
    KELO_TASK_JOB(IndicatorJob)

   public:
    std::vector<int> RequiredRates;
    std::vector<int> Comparisons;
    bool AccomplishCondition() override;
  };

 protected:
  JobPtr NewJob() const override { return std::make_shared<IndicatorJob>(); }
  void AddStateIDs(IDsConfig& Groups) override;
  void OnJobAdd(int ListIndex, int ConfigIndex, Job& NewJob) override;
};

class LogBasedTaskState : public CompositeTaskState {
  KELO_STATE(LogBasedTaskState)

 public:
  explicit LogBasedTaskState(std::string StateID) : CompositeTaskState(std::move(StateID)) {}

  // The watched logs, below "Log": Log itself when Sections is empty; otherwise
  // Log.<section> for each section, or, with SubSections, Log.<section>.<sub-section>
  // for each section and sub-section. Without Log, StatProperty or StatValues there
  // are no groups.
  std::optional<std::string> Log;
  std::vector<std::string> Sections;
  std::vector<std::string> SubSections;
  std::optional<std::string> StatProperty;  // a statistic name of LogState::Stat::Item
  std::vector<int> StatValues;              // one group per entry: the required value
  std::vector<bool> CheckRelativeValue;     // per group: compare the growth; missing: false

  class LogBasedJob : public Job {
    KELO_TASK_JOB(LogBasedJob)

   public:
    std::string StatProperty;
    int RequiredValue = 0;
    bool RelativeCheck = false;
    int LastCheckedValue = 0;  // the statistic at the previous check
    // Reads the statistic (a name that is not a statistic is a ConfigError) and
    // remembers it for the next relative check.
    bool AccomplishCondition() override;
  };

 protected:
  JobPtr NewJob() const override { return std::make_shared<LogBasedJob>(); }
  void AddStateIDs(IDsConfig& Groups) override;
  void OnJobAdd(int ListIndex, int ConfigIndex, Job& NewJob) override;
};

class MultipleTaskState : public CompositeTaskState {
  KELO_STATE(MultipleTaskState)

 public:
  explicit MultipleTaskState(std::string StateID) : CompositeTaskState(std::move(StateID)) {}

  std::optional<std::string> Section;  // the type group under "Tasks"; none: the composite's own
  std::vector<std::vector<std::string>> Tasks;  // per group, task IDs
  std::vector<int> RequiredAttempts;            // per group; missing: -1 (attempts do not count)

  // Passes when the task is accomplished, or RequiredAttempts is not -1 and the task's
  // Attempts reaches it; not added when the task is already accomplished.
  class MultipleJob : public Job {
    KELO_TASK_JOB(MultipleJob)

   public:
    int RequiredAttempts = -1;
    bool AccomplishCondition() override;
    bool AddCondition() override;
  };

 protected:
  JobPtr NewJob() const override { return std::make_shared<MultipleJob>(); }
  void AddStateIDs(IDsConfig& Groups) override;
  void OnJobAdd(int ListIndex, int ConfigIndex, Job& NewJob) override;
};

}  // namespace ZeltCardKeloGame
