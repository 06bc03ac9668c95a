/*
 * Runs composite tasks inside small game trees and compares their checklists, generated tasks and
 * logs with what the configuration asks for. A typical test adds a composite, sets its groups,
 * changes the watched states or the day count, and calls Check(), because progress moves at a
 * check and not when a state changes. The first part covers the job rules, the ways of naming
 * watched states, skippable tasks and configuration errors. The later part takes a tree with
 * half-finished composites and verifies that deep copies and saved trees carry that progress on
 * independently.
 */
#include "game/composite_task_state.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/engine_classes.h"
#include "game/task_states.h"
#include "game/task_test_support.h"
#include "reflect/graph_io.h"

namespace ZeltCardKeloGame::testing {
namespace {

using Strings = std::vector<std::string>;
using Job = CompositeTaskState::Job;
using ZeltUtility::ConfigError;

// The jobs of one group, or nullptr when the group is not stored.
const CompositeTaskState::JobList* Group(const CompositeTaskState& task, int index) {
  // A null result means the group was never stored, while an empty list means its jobs have all
  // passed; the tests rely on the difference.
  return task.Checklist ? task.Checklist->Find(index) : nullptr;
}

// Lists the paths still pending, in checklist order. A group that is not stored also gives an
// empty list, so tests that care use Group() instead.
Strings Watched(const CompositeTaskState& task, int index) {
  Strings out;
  if (const auto* jobs = Group(task, index))
    for (const auto& job : *jobs) out.push_back(job->StateFullID);
  return out;
}

std::shared_ptr<IndicatorTaskState> LawAbove80(TaskTree& tree, std::vector<int> accomplishments,
                                               std::vector<int> days) {
  // Code 1 demands a rate strictly above 80. There is one group with one indicator, so the
  // composite holds a single job whose counts the scenarios can follow.
  auto task = tree.AddComposite<IndicatorTaskState>("E");
  task->Indicators = {"law"};
  task->RequiredRates = {{80}};
  task->Comparisons = {{1}};
  task->RequiredAccomplishments = std::move(accomplishments);
  task->RequiredDays = std::move(days);
  return task;
}

// One check of a scenario: the days that pass before it, the law rate at it, and what
// is expected after it.
struct Step {
  // Added to the history before the check, so this is the PassedDays value the job receives,
  // except at the first check, where Init() makes it 0.
  int days;
  int rate;
  bool passes;
  int accomplishments;   // of the job, when it has not passed
  int accomplishedDays;  // of the job, when it has not passed
};

// Each scenario must end with a passing step, since the composite is expected to be accomplished
// after the last one.
struct Scenario {
  const char* name;
  std::vector<int> requiredAccomplishments;
  std::vector<int> requiredDays;
  std::vector<Step> steps;
};

TEST(CompositeTaskJobs, DurationAndCountingJobsPassAsTheirCountsSay) {
  // In the first scenario the rate of 80 clears the 10 days collected so far; the count then
  // climbs 10, 25, 30 and passes on reaching 30. In the fourth, 4 and 6 days add up to 10, which
  // closes the window and clears two successes, so three new ones are needed.
  const Scenario scenarios[] = {
      {"duration: above 80 at every check for 30 counted days",
       {},
       {30},
       {{0, 85, false, 0, 0},
        {10, 85, false, 0, 10},
        {10, 80, false, 0, 0},  // 80 is not above 80: the count starts again
        {10, 81, false, 0, 10},
        {15, 100, false, 0, 25},
        {5, 81, true, 0, 0}}},
      {"duration of 0 days: the first passing check",
       {0},
       {},
       {{3, 50, false, 0, 0}, {3, 90, true, 0, 0}}},
      {"counting: the third passing check within 10 days",
       {3},
       {10},
       {{0, 85, false, 1, 0},
        {3, 70, false, 1, 3},  // a failing check after counting began counts its days only
        {3, 90, false, 2, 6},
        {3, 90, true, 0, 0}}},
      {"counting: the window runs out and counting starts again",
       {3},
       {10},
       {{0, 85, false, 1, 0},
        {4, 85, false, 2, 4},
        {6, 85, false, 0, 0},  // 10 days counted: this success is not counted
        {1, 85, false, 1, 1},
        {1, 85, false, 2, 2},
        {1, 85, true, 0, 0}}},
      {"counting without a window", {2}, {0}, {{0, 85, false, 1, 0}, {400, 85, true, 0, 0}}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    // A new tree per scenario keeps days, rates and accomplished tasks from carrying over.
    TaskTree tree;
    auto task = LawAbove80(tree, s.requiredAccomplishments, s.requiredDays);
    auto law = tree.root->Indicator("law");
    int n = 0;
    for (const Step& step : s.steps) {
      SCOPED_TRACE("check " + std::to_string(n++));
      // The days must pass and the rate must be set before the check, because the job reads both
      // at that moment.
      tree.History()->IncreaseDays(step.days);
      law->Rate = step.rate;
      EXPECT_EQ(task->Check(true), step.passes);
      EXPECT_EQ(task->LastCheckDay, tree.History()->Days);
      // A passed job has been removed from the list, so there are no counts left to compare.
      if (step.passes) break;
      const auto* jobs = Group(*task, 0);
      // The reads below use front(), so the test stops here if the job is gone.
      ASSERT_TRUE(jobs && jobs->size() == 1u);
      EXPECT_EQ(jobs->front()->Accomplishments, step.accomplishments);
      EXPECT_EQ(jobs->front()->AccomplishedDays, step.accomplishedDays);
    }
    EXPECT_TRUE(task->Accomplished);
    EXPECT_TRUE(tree.root->Achievement("E_0")->Accomplished) << "the group task";
    EXPECT_EQ(tree.Logged("Achievements"), Strings{"E_0"})
        << "the composite itself is never logged";
    EXPECT_TRUE(task->Check(true)) << "accomplished: checked no more";
  }
}

TEST(CompositeTaskJobs, IndicatorGroupsWatchEveryIndicatorAndAnyPositionPasses) {
  TaskTree tree;
  auto task = tree.AddComposite<IndicatorTaskState>("E");
  task->Indicators = {"law", "ex"};
  // Each inner list holds alternative rates for one group. Codes are matched to rates by position,
  // and 60 and 95 have none, so they are tested for equality.
  task->RequiredRates = {{10, 60}, {95}};
  task->Comparisons = {{-1}};  // group 0: below 10, or (no code: equal) 60; group 1: equal 95
  task->Init();
  EXPECT_EQ(Watched(*task, 0), (Strings{"Indicators.law", "Indicators.ex"}));
  EXPECT_EQ(Watched(*task, 1), (Strings{"Indicators.law", "Indicators.ex"}));

  tree.root->Indicator("law")->Rate = 60;
  tree.root->Indicator("ex")->Rate = 5;
  // law equals 60 and ex, at 5, is below 10, so both jobs of group 0 pass. Neither rate is 95, so
  // group 1 keeps both jobs and the composite stays open.
  EXPECT_FALSE(task->Check(false));
  EXPECT_TRUE(Watched(*task, 0).empty()) << "both passed, by different positions";
  EXPECT_TRUE(tree.root->Achievement("E_0")->Accomplished);
  EXPECT_TRUE(tree.Logged("Achievements").empty()) << "LogEvent false";
  // Jobs pass one by one: ex leaves group 1 now, and law may follow at a later check without ex
  // having to hold its value.
  tree.root->Indicator("ex")->Rate = 95;
  EXPECT_FALSE(task->Check(false));
  EXPECT_EQ(Watched(*task, 1), Strings{"Indicators.law"});
  tree.root->Indicator("law")->Rate = 95;
  EXPECT_TRUE(task->Check(false));
  EXPECT_TRUE(tree.root->Achievement("E_1")->Accomplished);
}

TEST(CompositeTaskJobs, CharacterGroupsAndPerJobTaskIDs) {
  TaskTree tree;
  // This character is seen before the composite builds its jobs, so its job is refused at that
  // point and b alone is left in group 0.
  auto seen = tree.root->Character("a");
  seen->SetStyle("s", false);
  seen->SetAsSeen();
  auto task = tree.AddComposite<CharacterTaskState>("C");
  task->Characters = {{"a", "b"}, {"c"}};
  EXPECT_FALSE(task->Check(true));
  EXPECT_EQ(Watched(*task, 0), Strings{"Characters.b"})
      << "a character that has seen a style is not watched";
  EXPECT_EQ(Watched(*task, 1), Strings{"Characters.c"});

  auto see = [&](const std::string& id) {
    auto character = tree.root->Character(id);
    character->SetStyle("x", false);
    character->SetAsSeen();
  };
  // One sighting completes group 0 but leaves group 1 pending, which shows that groups are
  // accomplished separately.
  see("b");
  EXPECT_FALSE(task->Check(true));
  EXPECT_TRUE(tree.root->Achievement("C_0")->Accomplished);
  EXPECT_FALSE(tree.root->Achievement("C_1")->Accomplished);
  see("c");
  EXPECT_TRUE(task->Check(true));
  // The composite's own ID is absent, and the entries follow the order in which the groups were
  // completed.
  EXPECT_EQ(tree.Logged("Achievements"), (Strings{"C_0", "C_1"}));

  // One task per job, named after the watched state (and its parent with the prefix).
  struct Case {
    bool prefix;
    const char* id;
  };
  for (const Case& c : {Case{true, "S_Characters_d_0"}, Case{false, "S_d_0"}}) {
    TaskTree single;
    auto s = single.AddComposite<CharacterTaskState>("S");
    s->Characters = {{"d"}};
    s->AccomplishSingleJobs = true;
    s->UseParentIDPrefix = c.prefix;
    // Init() must run before d is seen. Otherwise the job would not be added, and the composite
    // would be accomplished with no per-job task to look at.
    s->Init();
    auto d = single.root->Character("d");
    d->SetStyle("x", false);
    d->SetAsSeen();
    EXPECT_TRUE(s->Check(true));
    EXPECT_TRUE(single.root->Achievement(c.id)->Accomplished) << c.id;
    EXPECT_FALSE(single.root->Achievement("S_0")->Accomplished) << "no group task with single jobs";
    EXPECT_EQ(single.Logged("Achievements"), Strings{c.id});
  }
}

TEST(CompositeTaskJobs, PatternsWatchTheMatchingChildrenInOrder) {
  TaskTree tree;
  // The order of creation is the order expected in the checklist. "ahh" does not begin with "he"
  // and "h" is too short, so two of the four match.
  for (const char* id : {"hero", "ahh", "heron", "h"}) tree.root->Character(id);
  auto task = tree.AddComposite<CharacterTaskState>("C");
  task->Characters = {{"^he"}, {"^zz"}};
  // Without this flag "^he" would be looked up as a literal state ID.
  task->UseRegex = true;
  task->Init();
  EXPECT_EQ(Watched(*task, 0), (Strings{"Characters.hero", "Characters.heron"}));
  EXPECT_EQ(Group(*task, 1), nullptr) << "a pattern that matches nothing leaves its group empty";
}

TEST(CompositeTaskJobs, LogStatisticsAbsoluteAndRelative) {
  TaskTree tree;
  auto log = tree.root->MissionLog();
  auto relative = tree.AddComposite<LogBasedTaskState>("R");
  relative->Log = "Missions";
  relative->StatProperty = "EntryCount";
  relative->StatValues = {2};
  relative->CheckRelativeValue = {true};
  auto absolute = tree.AddComposite<LogBasedTaskState>("A");
  absolute->Log = "Missions";
  absolute->StatProperty = "EntryCount";
  absolute->StatValues = {4};

  // These first checks build the jobs while the log is empty, which gives the relative job its
  // starting point of 0 entries.
  EXPECT_FALSE(relative->Check(false));
  EXPECT_FALSE(absolute->Check(false));
  EXPECT_EQ(Watched(*relative, 0), Strings{"Log.Missions"});
  // Values are compared for equality, so a growth of 3 overshoots the wanted 2 and does not pass.
  // The failed check still moves the relative job's reference to 3 entries.
  for (int i = 0; i < 3; ++i) log->NewEntry("m", 0, false);
  EXPECT_FALSE(relative->Check(false)) << "a growth of 3";
  EXPECT_FALSE(absolute->Check(false)) << "3 entries";
  // Only the absolute composite is checked at 4 entries. The relative one still refers to 3, so
  // the fifth entry below makes its growth 5 - 3 = 2.
  log->NewEntry("m", 0, false);
  EXPECT_TRUE(absolute->Check(false)) << "exactly 4 entries";
  log->NewEntry("m", 0, false);
  EXPECT_TRUE(relative->Check(false)) << "a growth of exactly 2 since the previous check";
  EXPECT_TRUE(tree.root->Achievement("R_0")->Accomplished);
}

TEST(CompositeTaskJobs, LogPathsFromSectionsAndSubSections) {
  TaskTree tree;
  auto reboot = ContainerLog("Reboot");
  // With a template log applied at every depth, paths such as Log.Reboot.ex.over can be reached
  // without creating each section by hand.
  reboot->SetAutoChild(std::make_shared<LogState>("tmpl"));
  reboot->DeepAutoChild = true;
  tree.root->Logs()->Set(reboot);

  struct Case {
    const char* log;
    Strings sections;
    Strings subSections;
    Strings watched;
  };
  // Sections and subsections extend the log's path level by level. In the last case there is no
  // section for the subsection to hang from, so the log itself is watched.
  const Case cases[] = {
      {"Indicators", {"law", "ex"}, {}, {"Log.Indicators.law", "Log.Indicators.ex"}},
      {"Reboot", {"ex"}, {"over", "under"}, {"Log.Reboot.ex.over", "Log.Reboot.ex.under"}},
      {"Achievements", {}, {"ignored"}, {"Log.Achievements"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    auto task = tree.AddComposite<LogBasedTaskState>(std::string("L") + c.log);
    task->Log = c.log;
    task->Sections = c.sections;
    task->SubSections = c.subSections;
    task->StatProperty = "Average";
    // Two values make two groups, which is why both group 0 and group 1 are inspected below.
    task->StatValues = {1, 2};
    task->Init();
    EXPECT_EQ(Watched(*task, 0), c.watched);
    EXPECT_EQ(Watched(*task, 1), c.watched) << "every group watches the same logs";
  }

  // Without a log, a statistic or values there are no groups: accomplished at once.
  auto none = tree.AddComposite<LogBasedTaskState>("N");
  // Log is left unset here; the statistic and the value alone produce no group.
  none->StatProperty = "EntryCount";
  none->StatValues = {1};
  EXPECT_TRUE(none->Check(true));

  auto wrong = tree.AddComposite<LogBasedTaskState>("W");
  wrong->Log = "Missions";
  // The name must be one of the log's statistics, and an unknown one is rejected when the jobs are
  // made, not at a later check.
  wrong->StatProperty = "Entries";
  wrong->StatValues = {1};
  EXPECT_THROW(wrong->Init(), ConfigError) << "not a statistic";
}

TEST(CompositeTaskJobs, OtherTasksAccomplishedOrAttemptedOften) {
  TaskTree tree;
  // Accomplished before the composite exists, so its job is never added and group 2 comes out
  // empty.
  tree.root->Mission("m3")->Accomplish(false);
  auto task = tree.AddComposite<MultipleTaskState>("M");
  task->Section = "Missions";
  task->Tasks = {{"m1", "m2"}, {"m4"}, {"m3"}};
  // The single entry belongs to group 0. Groups 1 and 2 have none, so attempts cannot complete
  // them.
  task->RequiredAttempts = {2};
  EXPECT_FALSE(task->Check(true));
  EXPECT_EQ(Watched(*task, 0), (Strings{"Tasks.Missions.m1", "Tasks.Missions.m2"}));
  EXPECT_EQ(Group(*task, 2), nullptr) << "every task of the group was accomplished before";

  // One attempt is short of the required 2, so m1 stays, while m2 passes by being accomplished,
  // whatever its attempts.
  tree.root->Mission("m1")->IncreaseAttempts();
  tree.root->Mission("m2")->Accomplish(false);
  EXPECT_FALSE(task->Check(true));
  EXPECT_EQ(Watched(*task, 0), Strings{"Tasks.Missions.m1"});
  tree.root->Mission("m1")->IncreaseAttempts();
  // The second attempt completes m1 and with it group 0. Five attempts on m4 change nothing, since
  // its group has no attempt requirement.
  for (int i = 0; i < 5; ++i) tree.root->Mission("m4")->IncreaseAttempts();
  EXPECT_FALSE(task->Check(true)) << "m4's group takes no attempts into account";
  EXPECT_TRUE(tree.root->Achievement("M_0")->Accomplished);
  tree.root->Mission("m4")->Accomplish(false);
  EXPECT_TRUE(task->Check(true));
  EXPECT_TRUE(tree.root->Achievement("M_1")->Accomplished);
  EXPECT_FALSE(tree.root->Achievement("M_2")->Accomplished)
      << "an empty group's task is never accomplished";

  // Without a section, the composite's own type group; with every group empty, the
  // composite is accomplished at its first check.
  auto own = tree.AddComposite<MultipleTaskState>("O", "Missions");
  // Both missions were accomplished earlier in this test, so neither group gets a job.
  own->Tasks = {{"m3"}, {"m2"}};
  EXPECT_TRUE(own->Check(true));
  EXPECT_TRUE(own->Accomplished);
  EXPECT_TRUE(own->Checklist && own->Checklist->empty());
  EXPECT_FALSE(tree.root->Mission("O_0")->Accomplished);
}

TEST(CompositeTaskJobs, SkippableGeneratedTasksDropTheirGroupsAndJobs) {
  TaskTree tree;
  for (const char* id : {"E_0", "S_ex_0"}) {
    // A task becomes skippable through this flag together with an accomplished twin in the past
    // history. E_0 is a group task and S_ex_0 a per-job task, so both ways of dropping work are
    // covered.
    tree.root->Achievement(id)->SkipIfPastAccomplished = true;
    tree.Past()->Achievement(id)->Accomplished = true;
  }
  auto groups = tree.AddComposite<IndicatorTaskState>("E");
  groups->Indicators = {"law"};
  groups->RequiredRates = {{90}, {50}};
  groups->Init();
  EXPECT_EQ(Group(*groups, 0), nullptr) << "its group task was accomplished in an earlier match";
  EXPECT_EQ(Watched(*groups, 1), Strings{"Indicators.law"});
  // The remaining group wants a rate equal to 50, which is the law rate the tree starts with, so
  // the first check finishes the composite.
  EXPECT_TRUE(groups->Check(true));

  auto single = tree.AddComposite<IndicatorTaskState>("S");
  single->Indicators = {"law", "ex"};
  single->RequiredRates = {{50}};
  // The per-job IDs are S_law_0 and S_ex_0; the second one is skippable, so that job is left out
  // while the group itself remains.
  single->AccomplishSingleJobs = true;
  single->Init();
  EXPECT_EQ(Watched(*single, 0), Strings{"Indicators.law"})
      << "the job for ex has a skippable task";
}

TEST(CompositeTaskJobs, PastHistoryTwinsAndMissingStates) {
  TaskTree tree;
  auto past = tree.AddComposite<IndicatorTaskState>("P");
  past->Indicators = {"law"};
  past->RequiredRates = {{0}};
  past->UsePastHistory = true;
  // A required rate of 0 with no comparison code means equality, so the check can pass only if the
  // job reads the twin.
  EXPECT_TRUE(past->Check(false)) << "the twin's rate is 0, the match's 50";
  EXPECT_TRUE(tree.root->Achievement("P_0")->Accomplished);

  struct Case {
    const char* what;
    std::function<void(TaskTree&)> configure;
    const char* message;
  };
  // The three failures arise at different points: the state lookup, the twin lookup made as the
  // job is added, and the parent lookup that comes before either.
  const Case cases[] = {
      {"missing indicator",
       [](TaskTree& t) {
         auto e = t.AddComposite<IndicatorTaskState>("X");
         e->Indicators = {"nope"};
         e->RequiredRates = {{1}};
       },
       "watched state \"Indicators.nope\" not found"},
      {"missing twin",
       [](TaskTree& t) {
         auto e = t.AddComposite<IndicatorTaskState>("X");
         e->Indicators = {"ex"};
         e->RequiredRates = {{1}};
         e->UsePastHistory = true;
       },
       "past-history twin of the watched state \"Indicators.ex\" not found"},
      {"missing parent",
       [](TaskTree& t) {
         auto e = t.AddComposite<LogBasedTaskState>("X");
         e->Log = "Nope";
         e->Sections = {"a"};
         e->StatProperty = "EntryCount";
         e->StatValues = {1};
       },
       "parent \"Log.Nope\" of watched states not found"},
  };
  for (const Case& c : cases) {
    // Each case uses the ID X, so each needs its own tree.
    TaskTree t;
    c.configure(t);
    auto task = t.root->CompositeTask("Achievements.X");
    try {
      // There is no checklist yet, so Check() builds one and the error surfaces here, not while
      // the composite is being configured.
      task->Check(true);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ConfigError& e) {
      // The error must carry the composite's path, not the watched state's, so that the faulty
      // configuration can be found.
      EXPECT_EQ(e.Path(), "CompositeTasks.Achievements.X") << c.what;
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(CompositeTaskJobs, ResetForgetsTheChecklist) {
  TaskTree tree;
  auto task = LawAbove80(tree, {3}, {});
  // One success out of three leaves a job with progress, and day 7 gives LastCheckDay a value
  // other than 0, so the reset has something to clear.
  tree.root->Indicator("law")->Rate = 90;
  tree.History()->Days = 7;
  EXPECT_FALSE(task->Check(true));
  tree.root->CompositeTasks()->RestoreDefault();
  EXPECT_FALSE(task->Checklist);
  EXPECT_EQ(task->LastCheckDay, 0);
  EXPECT_EQ(task->RequiredAccomplishments, std::vector<int>{3})
      << "configuration is no run-time data";
}

// A tree whose composite tasks are in the middle of their work.
TaskTree TreeInProgress() {
  // Leaves three kinds of job unfinished: E has 1 of 3 successes, L has last looked at a log of 1
  // entry and waits for a growth of 2, and M waits for m1 to be accomplished or attempted 3 times.
  TaskTree tree;
  auto counting = LawAbove80(tree, {3}, {10});
  tree.root->Indicator("law")->Rate = 90;
  EXPECT_FALSE(counting->Check(true));
  auto logs = tree.AddComposite<LogBasedTaskState>("L");
  logs->Log = "QuizAnswer";
  logs->StatProperty = "EntryCount";
  logs->StatValues = {2};
  logs->CheckRelativeValue = {true};
  tree.root->QuizAnswerLog()->NewEntry("m", 0, false);
  EXPECT_FALSE(logs->Check(true));
  auto multiple = tree.AddComposite<MultipleTaskState>("M", "Missions");
  multiple->Tasks = {{"m1"}};
  multiple->RequiredAttempts = {3};
  EXPECT_FALSE(multiple->Check(true));
  return tree;
}

TEST(CompositeTaskCopies, DeepCopiesOwnTheirJobs) {
  TaskTree tree = TreeInProgress();
  auto copy = StateAs<KeloRootState>(tree.root->DeepClone());
  for (const char* path : {"Achievements.E", "Achievements.L", "Missions.M"}) {
    SCOPED_TRACE(path);
    auto original = tree.root->CompositeTask(path);
    auto cloned = copy->CompositeTask(path);
    ASSERT_TRUE(cloned && cloned->Checklist);
    const auto& jobs = *Group(*original, 0);
    const auto& copies = *Group(*cloned, 0);
    ASSERT_EQ(copies.size(), jobs.size());
    EXPECT_NE(copies.front(), jobs.front()) << "no job is shared";
    EXPECT_EQ(copies.front()->Container.lock(), cloned);
    EXPECT_EQ(jobs.front()->Container.lock(), original);
    // Jobs are cloned through their base class, so this confirms that the copy has the subclass's
    // type and not merely the same counts.
    EXPECT_EQ(copies.front()->GetClassInfo().QualifiedName(),
              jobs.front()->GetClassInfo().QualifiedName());
  }
  EXPECT_EQ(ZeltCardGameEngine::DumpState(*copy), ZeltCardGameEngine::DumpState(*tree.root));

  // Progress in the copy stays in the copy.
  auto originalJob = Group(*tree.root->CompositeTask("Achievements.E"), 0)->front();
  // No day has passed and the rate is still 90 in the copy, so its count goes from 1 to 2 while
  // the original's stays at 1.
  EXPECT_FALSE(copy->CompositeTask("Achievements.E")->Check(true));
  EXPECT_EQ(Group(*copy->CompositeTask("Achievements.E"), 0)->front()->Accomplishments, 2);
  EXPECT_EQ(originalJob->Accomplishments, 1);
  // The copied job remembers 1 entry, so two more give exactly the growth of 2 it needs.
  copy->QuizAnswerLog()->NewEntry("m", 0, false);
  copy->QuizAnswerLog()->NewEntry("m", 0, false);
  EXPECT_TRUE(copy->CompositeTask("Achievements.L")->Check(true))
      << "grew by 2 since the copied check";
  EXPECT_FALSE(tree.root->CompositeTask("Achievements.L")->Accomplished);
  EXPECT_FALSE(tree.root->Achievement("L_0")->Accomplished);
}

TEST(CompositeTaskCopies, JobsSurviveASaveAndKeepWorking) {
  TaskTree tree = TreeInProgress();
  // The jobs belong to the saved graph, so subclass data, counts and the link back to the
  // composite must all come through.
  const std::string bytes = ZeltUtility::WriteGraph(*tree.root);
  auto restored = ZeltUtility::ReadGraph<KeloRootState>(bytes, GameClasses());
  EXPECT_EQ(ZeltCardGameEngine::DumpState(*restored), ZeltCardGameEngine::DumpState(*tree.root));

  auto e = restored->CompositeTask("Achievements.E");
  const auto& job = Group(*e, 0)->front();
  EXPECT_EQ(job->Container.lock(), e) << "the back link points to the restored composite";
  // The cast succeeds only if the job was rebuilt as its concrete class; its required rate is then
  // read as proof that the subclass's own data was kept.
  auto indicatorJob = std::dynamic_pointer_cast<IndicatorTaskState::IndicatorJob>(job);
  ASSERT_TRUE(indicatorJob);
  EXPECT_EQ(indicatorJob->RequiredRates, std::vector<int>{80});
  EXPECT_EQ(indicatorJob->Accomplishments, 1);

  // Both trees play on alike.
  for (const auto& root : {tree.root, restored}) {
    // Two days keep E inside its window of 10, so its second success counts. The two entries
    // complete L and the accomplished m1 completes M.
    root->History()->IncreaseDays(2);
    root->QuizAnswerLog()->NewEntry("m", 0, false);
    root->QuizAnswerLog()->NewEntry("m", 0, false);
    root->Mission("m1")->Accomplish(false);
    for (auto& task : root->CompositeTaskList()) task->Check(true);
  }
  // Equal dumps after the same moves show that no hidden progress was lost in the save, which
  // comparing the trees before playing on could not reveal.
  EXPECT_EQ(ZeltCardGameEngine::DumpState(*restored), ZeltCardGameEngine::DumpState(*tree.root));
  EXPECT_TRUE(restored->CompositeTask("Missions.M")->Accomplished);
  EXPECT_TRUE(restored->CompositeTask("Achievements.L")->Accomplished)
      << "grew by 2 since the saved check";
  EXPECT_EQ(Group(*e, 0)->front()->Accomplishments, 2) << "counting went on from the saved count";
}

}  // namespace
}  // namespace ZeltCardKeloGame::testing
