#include "runtime/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace ZeltUtility {
namespace {

Task<int> Value(int value) {
  co_return value;
}

Task<int> Flagging(bool* ran) {
  *ran = true;
  co_return 7;
}

TEST(Task, IsLazyUntilStartedOrAwaited) {
  bool ran = false;
  {
    Task<int> never = Flagging(&ran);
    EXPECT_FALSE(never.IsStarted());
  }
  EXPECT_FALSE(ran) << "a task destroyed unstarted never runs";

  Task<int> task = Flagging(&ran);
  EXPECT_FALSE(ran);
  task.Start();
  EXPECT_TRUE(ran);
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.GetResult(), 7);
}

Task<int> Failing() {
  throw std::runtime_error("rule failed in Cards[3]");
  co_return 0;
}

Task<int> PassesThrough() {
  const int value = co_await Failing();  // not caught here
  co_return value + 1;
}

Task<std::string> Catches() {
  try {
    co_await PassesThrough();
  } catch (const std::runtime_error& error) {
    co_return std::string("caught: ") + error.what();
  }
  co_return "nothing thrown";
}

TEST(Task, ExceptionsPropagateToTheAwaiterThroughEveryLevel) {
  Task<std::string> caught = Catches();
  caught.Start();
  EXPECT_EQ(caught.GetResult(), "caught: rule failed in Cards[3]");

  Task<int> uncaught = PassesThrough();
  uncaught.Start();
  EXPECT_THROW(uncaught.GetResult(), std::runtime_error);
}

Task<std::unique_ptr<int>> MakeBox(int value) {
  co_return std::make_unique<int>(value);
}

Task<int> UsesResults() {
  std::unique_ptr<int> box = co_await MakeBox(40);  // move-only, taken by move
  Task<int> kept = Value(2);
  int& inPlace = co_await kept;  // an lvalue await leaves the result in the task
  inPlace += 0;
  const int again = co_await kept;  // awaiting a finished task returns at once
  co_return *box + again;
}

TEST(Task, DeliversMoveOnlyAndInPlaceResults) {
  Task<int> task = UsesResults();
  task.Start();
  EXPECT_EQ(task.GetResult(), 42);
}

Task<long> CountTo(int count) {
  long sum = 0;
  for (int i = 0; i < count; ++i) sum += co_await Value(1);
  co_return sum;
}

// A long loop of tasks that finish without suspending must not grow the stack per await.
TEST(Task, LongSynchronousChainsDoNotExhaustTheStack) {
  Task<long> task = CountTo(200000);
  task.Start();
  EXPECT_EQ(task.GetResult(), 200000);
}

TEST(Task, MisuseIsReported) {
  Task<int> empty;
  EXPECT_FALSE(empty.IsValid());
  EXPECT_THROW(empty.Start(), std::logic_error);

  Task<int> unfinished = Value(1);
  EXPECT_THROW(unfinished.GetResult(), std::logic_error);
}

}  // namespace
}  // namespace ZeltUtility
