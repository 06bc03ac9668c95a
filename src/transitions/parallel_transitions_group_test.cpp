/*
 * Checks the group both inside a real TransitionsEngine and by calling it directly. Recording
 * members write each start, apply and dispose to a shared log, so the tests pin the order of calls
 * as well as their times.
 */
#include "transitions/parallel_transitions_group.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "transitions/recording_transition_test_support.h"
#include "transitions/transitions_engine.h"

namespace ZeltTransitionEngine {
namespace {

using Testing::Apply;
using Testing::CallLog;
using Testing::Dispose;
using Testing::RecordingTransition;
using Testing::Start;

TEST(ParallelTransitionsGroupTest, MembersRunSideBySideAndLeaveWhenTheirLengthIsReached) {
  CallLog log;
  auto group = std::make_shared<ParallelTransitionsGroup>(
      std::make_shared<RecordingTransition>(log, "long", 0.5f),
      std::make_shared<RecordingTransition>(log, "short", 0.3f));
  EXPECT_EQ(group->maxDuration(), 0.5f);

  TransitionsEngine engine;
  engine.enqueue(group);
  // The first update starts the members and applies time 0 before applying 0.2. Times are
  // absolute, so the next update with 0.35 applies 0.35, not 0.55.
  engine.updateTime(0.2f);
  EXPECT_EQ(log, (CallLog{Start("long"), Start("short"), Apply("long", 0), Apply("short", 0),
                          Apply("long", 0.2f), Apply("short", 0.2f)}));
  log.clear();
  // The first update at or after 0.3: the short one is applied with the group's time (not
  // clamped to its own length), disposed and removed; the long one goes on.
  engine.updateTime(0.35f);
  EXPECT_EQ(log, (CallLog{Apply("long", 0.35f), Apply("short", 0.35f), Dispose("short")}));
  EXPECT_EQ(group->transitions().size(), 1u);
  log.clear();
  // The engine limits the time to the group's length, which is still 0.5 with only the long member
  // left, so 0.6 arrives as 0.5.
  engine.updateTime(0.6f);
  EXPECT_EQ(log, (CallLog{Apply("long", 0.5f), Dispose("long")}));
  EXPECT_FALSE(engine.isRunning());
}

TEST(ParallelTransitionsGroupTest, LengthIsTheLongestOrTheFirstNegativeOne) {
  struct Case {
    std::vector<float> durations;
    float expected;
  };
  // In the third case the walk stops at -1 and never reaches 0.5. The fourth returns -2 because it
  // comes first.
  const std::vector<Case> cases = {
      {{}, 0}, {{0.1f, 0.4f, 0.2f}, 0.4f}, {{0.2f, -1, 0.5f}, -1}, {{-2, -1}, -2}, {{0}, 0}};
  for (const Case& c : cases) {
    CallLog log;
    ParallelTransitionsGroup group;
    for (float d : c.durations) group.Add(std::make_shared<RecordingTransition>(log, "m", d));
    EXPECT_EQ(group.maxDuration(), c.expected) << c.durations.size() << " members";
  }
}

TEST(ParallelTransitionsGroupTest, FinishesWhenNoMemberIsLeftAndDisposesOnlyTheRemaining) {
  CallLog log;
  ParallelTransitionsGroup group(std::make_shared<RecordingTransition>(log, "open", -1),
                                 std::make_shared<RecordingTransition>(log, "fixed", 1));
  // This member would last until 5 but reports itself finished at its second apply, here at time
  // 0.5.
  group.Add(std::make_shared<RecordingTransition>(log, "self", 5, 2));
  // A member without a length leaves after its first apply; one that reports itself finished
  // leaves too, whatever its length.
  EXPECT_FALSE(group.apply(0));
  EXPECT_FALSE(group.apply(0.5f));
  EXPECT_EQ(log, (CallLog{Apply("open", 0), Dispose("open"), Apply("fixed", 0), Apply("self", 0),
                          Apply("fixed", 0.5f), Apply("self", 0.5f), Dispose("self")}));
  log.clear();
  // Only "fixed" is still in the group, as 0.5 is short of its length 1. The other two were
  // disposed when they left and must not be disposed again.
  group.onDispose();
  EXPECT_EQ(log, (CallLog{Dispose("fixed")}));
  EXPECT_TRUE(ParallelTransitionsGroup().apply(0));
}

}  // namespace
}  // namespace ZeltTransitionEngine
