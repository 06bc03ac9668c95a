// A closing game waits while SaveSystem::WritesInProgress() is above 0: the count must cover a
// save from its start to its end, and drop when the task is destroyed half-way (as a quitting
// game's sequences are), so that a wait on it neither ends early nor lasts forever.
#include <gtest/gtest.h>

#include "persistence/save_system.h"
#include "persistence/test_support.h"
#include "runtime/test_support.h"
#include "runtime/scheduler.h"
#include "runtime/task.h"

namespace ZeltUtility {
namespace {

TEST(SaveWritesInProgress, CountASaveAndAGameOverFromStartToEndOrDestruction) {
  testing::TempFolder folder;
  Scheduler scheduler;
  SaveSystem save{SaveSystemSettings{folder.Path(), "5f1c0ffee0ddba11"}};
  scheduler.RunUntilComplete(save.SaveGameState(testing::MakeStateTree(1), false, false));
  EXPECT_EQ(save.WritesInProgress(), 0);

  for (bool gameOver : {false, true}) {
    // Started and left at its first file step: under way, then done.
    Task<void> task = gameOver ? save.DeleteGameState(true)
                               : save.SaveGameState(testing::MakeStateTree(2), false, false);
    task.Start();
    EXPECT_EQ(save.WritesInProgress(), 1) << "game over " << gameOver;
    for (int frame = 0; frame < 100 && !task.IsDone(); ++frame) {
      scheduler.WaitForWorkers();
      scheduler.Advance(16);
    }
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(save.WritesInProgress(), 0) << "game over " << gameOver;
    scheduler.RunUntilComplete(save.SaveGameState(testing::MakeStateTree(3), false, false));
  }

  // Destroyed between two file steps.
  {
    Task<void> task = save.SaveGameState(testing::MakeStateTree(4), false, false);
    task.Start();
    scheduler.WaitForWorkers();
    scheduler.Advance(16);
    ASSERT_FALSE(task.IsDone());
    EXPECT_EQ(save.WritesInProgress(), 1);
  }
  scheduler.WaitForWorkers();
  EXPECT_EQ(save.WritesInProgress(), 0);
}

}  // namespace
}  // namespace ZeltUtility
