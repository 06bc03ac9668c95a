/*
 * Checks tasks on a small game tree: accomplishing, logging, skipping, counting attempts and
 * looking tasks up by type group. Each test builds its own TaskTree, so tests share no state, but
 * the steps inside a test build on one another. The logged lists are cumulative, so an inserted
 * step that logs changes the later expectations.
 */
#include "game/task_state.h"

#include <gtest/gtest.h>

#include "game/task_states.h"
#include "game/task_test_support.h"

namespace ZeltCardKeloGame::testing {
namespace {

using Strings = std::vector<std::string>;

TEST(TaskState, AccomplishLogsOnceAndPassesOnlyTheFirstEverToThePast) {
  TaskTree tree;
  auto mission = tree.root->Mission("m");
  ASSERT_TRUE(mission) << "created from the template";
  EXPECT_EQ(mission->Type(), "Missions");
  auto twin = mission->PastHistory();
  ASSERT_TRUE(twin);
  EXPECT_EQ(twin->FullID(), "PastHistory.Tasks.Missions.m");

  // The first call sets both flags and writes to both logs; the second stops at the flag that is
  // already set, so each log still holds one "m".
  mission->Accomplish(true);
  EXPECT_TRUE(mission->Accomplished);
  EXPECT_TRUE(twin->Accomplished);
  mission->Accomplish(true);
  EXPECT_EQ(tree.Logged("Missions"), Strings{"m"}) << "an accomplished task writes no second entry";
  EXPECT_EQ(tree.Logged("Missions", true), Strings{"m"});

  // Undoing clears only the main flag. The next call therefore gets past the already-accomplished
  // check and logs a second "m", while the twin's flag keeps the past log at one entry.
  mission->UnAccomplish();
  EXPECT_FALSE(mission->Accomplished);
  EXPECT_TRUE(twin->Accomplished) << "the twin keeps its state";
  mission->Accomplish(true);
  EXPECT_EQ(tree.Logged("Missions"), (Strings{"m", "m"}))
      << "accomplished again after being undone";
  EXPECT_EQ(tree.Logged("Missions", true), Strings{"m"})
      << "not the first accomplishment in any match";

  auto achievement = tree.root->Achievement("a");
  achievement->Accomplish(false);
  EXPECT_TRUE(achievement->Accomplished);
  EXPECT_TRUE(achievement->PastHistory()->Accomplished);
  EXPECT_TRUE(tree.Logged("Achievements").empty()) << "not logged without LogEvent";
}

TEST(TaskState, SkippableOnceAccomplishedInAnEarlierMatch) {
  TaskTree tree;
  auto mission = tree.root->Mission("m");
  mission->SkipIfPastAccomplished = true;
  EXPECT_FALSE(mission->IsSkippable());
  mission->Accomplish(true);
  ASSERT_TRUE(mission->Accomplished) << "nothing accomplished yet in any match";

  // A new match: the main tree returns to its defaults, the past history stays.
  tree.root->Tasks()->RestoreDefault();
  // The restore clears Accomplished but leaves SkipIfPastAccomplished set, which the skip checked
  // next depends on.
  EXPECT_FALSE(mission->Accomplished);
  EXPECT_TRUE(mission->IsSkippable());
  mission->Accomplish(true);
  EXPECT_FALSE(mission->Accomplished) << "skipped";
  EXPECT_EQ(tree.Logged("Missions"), Strings{"m"}) << "and nothing written";

  // With the option off, the accomplished twin no longer blocks the task. The main log gains its
  // second "m", the past log stays at one.
  mission->SkipIfPastAccomplished = false;
  EXPECT_FALSE(mission->IsSkippable());
  mission->Accomplish(true);
  EXPECT_TRUE(mission->Accomplished);

  // Without "Tasks" in the past history there is nowhere to create a twin, so "n" can't be skipped
  // and counts as new for both logs.
  tree.root->PastHistory()->UnSet("Tasks");
  auto unmirrored = tree.root->Mission("n");
  unmirrored->SkipIfPastAccomplished = true;
  EXPECT_FALSE(unmirrored->IsSkippable()) << "no twin";
  unmirrored->Accomplish(true);
  EXPECT_TRUE(unmirrored->Accomplished);
  EXPECT_EQ(tree.Logged("Missions"), (Strings{"m", "m", "n"}));
  EXPECT_EQ(tree.Logged("Missions", true), (Strings{"m", "n"}))
      << "no twin: a first accomplishment";
}

TEST(TaskState, AttemptsCountHereAndOnTheTwinAndResetToZero) {
  TaskTree tree;
  auto mission = tree.root->Mission("m");
  mission->IncreaseAttempts();
  mission->IncreaseAttempts();
  mission->Accomplish(false);
  EXPECT_EQ(mission->Attempts, 2);
  EXPECT_EQ(mission->PastHistory()->Attempts, 2);

  // The twin already stands at 2 from the mirrored attempts. One more call on it must give 3, not
  // the 4 that mirroring onto itself would produce.
  auto pastOnly = mission->PastHistory();
  pastOnly->IncreaseAttempts();
  EXPECT_EQ(pastOnly->Attempts, 3)
      << "a task inside the past history is its own twin, counted once";

  mission->Reset();
  EXPECT_FALSE(mission->Accomplished);
  EXPECT_EQ(mission->Attempts, 0);
  EXPECT_EQ(pastOnly->Attempts, 3);
}

TEST(TaskAccessors, ResolveTheTaskContainers) {
  TaskTree tree;
  // These compare pointers: both routes must reach the same object, which the group's template
  // creates on first access.
  EXPECT_EQ(tree.root->Task("Missions", "x"), tree.root->Mission("x"));
  EXPECT_EQ(tree.root->Task("Achievements", "x"), tree.root->Achievement("x"));
  EXPECT_NE(tree.root->Mission("x"), tree.root->Achievement("x"));
  EXPECT_EQ(tree.root->Task("Other", "x"), nullptr) << "no such type group";

  tree.root->Tasks()->Get("Missions")->Set(Node("plain"));
  EXPECT_THROW(tree.root->Mission("plain"), StateClassError);

  // E goes to the default group "Achievements" and F to "Missions". F is added later yet listed
  // first, because the tree holds the Missions group ahead of Achievements.
  auto e = tree.AddComposite<IndicatorTaskState>("E");
  auto f = tree.AddComposite<CharacterTaskState>("F", "Missions");
  EXPECT_EQ(tree.root->CompositeTask("Achievements.E"), e);
  EXPECT_EQ(tree.root->CompositeTask("Missions.F"), f);
  EXPECT_EQ(tree.root->CompositeTask("Missions.G"), nullptr);
  const std::vector<std::shared_ptr<CompositeTaskState>> expected{f, e};
  EXPECT_EQ(tree.root->CompositeTaskList(), expected) << "group by group, in map order";
  EXPECT_EQ(e->Type(), "Achievements");

  tree.root->CompositeTasks()->Get("Missions")->Set(Node<TaskState>("plain"));
  EXPECT_THROW(tree.root->CompositeTaskList(), StateClassError)
      << "a plain task among the composites";

  // A root without any children gives null or an empty list, not an exception.
  auto bare = std::make_shared<KeloRootState>("root");
  EXPECT_EQ(bare->Mission("m"), nullptr);
  EXPECT_TRUE(bare->CompositeTaskList().empty());
  EXPECT_EQ(bare->Quiz(), nullptr);
}

}  // namespace
}  // namespace ZeltCardKeloGame::testing
