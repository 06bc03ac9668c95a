/*
 * Checks the order in which the engine starts, applies and disposes of its transitions, and what
 * its clocks show afterwards. Recording transitions write their calls to one log shared by the
 * fixture, so a single comparison covers the order across several of them. The engine is stepped
 * with absolute times, not with differences, and enqueue itself already applies the running
 * transition, which is why the expected logs hold more applies than there are steps.
 */
#include "transitions/transitions_engine.h"

#include <functional>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "transitions/fixed_transition_adapter.h"
#include "transitions/recording_transition_test_support.h"

namespace ZeltTransitionEngine {
namespace {

using Testing::Apply;
using Testing::CallLog;
using Testing::Dispose;
using Testing::RecordingTransition;
using Testing::Start;

class TransitionsEngineTest : public ::testing::Test {
 protected:
  std::shared_ptr<RecordingTransition> Make(const std::string& name, float duration,
                                            int appliesToFinish = 0) {
    return std::make_shared<RecordingTransition>(log_, name, duration, appliesToFinish);
  }

  // Declared before the engine and so destroyed after it: transitions the engine still holds when
  // a test ends do not outlive the log they write to.
  CallLog log_;
  TransitionsEngine engine_;
};

TEST_F(TransitionsEngineTest, EnqueueOnAnIdleEngineStartsAndAppliesAtZeroBeforeReturning) {
  engine_.enqueue(Make("a", 1));
  EXPECT_EQ(log_, (CallLog{Start("a"), Apply("a", 0)}));
  EXPECT_TRUE(engine_.isRunning());

  // A second one waits; the running one is applied once more at its current time.
  engine_.updateTime(0.25f);
  log_.clear();
  engine_.enqueue(Make("b", 1));
  EXPECT_EQ(log_, (CallLog{Apply("a", 0.25f)}));
  EXPECT_EQ(engine_.queued(), 1u);
}

TEST_F(TransitionsEngineTest, AFixedLengthIsAppliedLastAtExactlyItsEndAndEndsInThatFrame) {
  std::vector<float> shown;
  int ends = 0;
  engine_.enqueue(std::make_shared<FixedTransitionAdapter>(
      0.3f, [&](float t) { shown.push_back(t); }, [&] { ++ends; }));
  engine_.updateTime(0.2f);
  EXPECT_EQ(ends, 0);
  // The step from 0.2 to 0.4 passes the end at 0.3, so the last apply is cut to 0.3 while the
  // engine's own clock keeps 0.4.
  engine_.updateTime(0.4f);
  EXPECT_EQ(shown, (std::vector<float>{0, 0.2f, 0.3f}));
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(engine_.isRunning());
  EXPECT_EQ(engine_.transitionTime(), 0);
  EXPECT_EQ(engine_.time(), 0.4f);
}

TEST_F(TransitionsEngineTest, ANextTransitionStartsInTheSameStepAtZeroWithoutTheLeftOver) {
  engine_.enqueue(Make("a", 0.1f));
  engine_.enqueue(Make("b", 0.1f));
  // "a" needs only 0.1 of the 0.25, but the other 0.15 is not handed on: "b" starts at 0 and
  // counts from engine time 0.25.
  engine_.updateTime(0.25f);
  // The second enqueue applied "a" once more at 0.
  EXPECT_EQ(log_, (CallLog{Start("a"), Apply("a", 0), Apply("a", 0), Apply("a", 0.1f), Dispose("a"),
                           Start("b"), Apply("b", 0)}));
  log_.clear();
  engine_.updateTime(0.3f);  // 0.05 s: not yet
  engine_.updateTime(0.4f);  // 0.15 s: done at exactly 0.1
  // An assertion, since the next lines index the log. Its first entry is the unfinished apply of
  // "b" at 0.05.
  ASSERT_EQ(log_.size(), 3u);
  EXPECT_EQ(log_[1], Apply("b", 0.1f));
  EXPECT_EQ(log_[2], Dispose("b"));
  EXPECT_FALSE(engine_.isRunning());
}

TEST_F(TransitionsEngineTest, WithoutALengthATransitionRunsUntilItReportsItFinished) {
  // The four applies are one from each enqueue and one from each of the two steps, so "open"
  // finishes at 7 and not at 5.
  engine_.enqueue(Make("open", -1, 4));
  engine_.enqueue(Make("zero", 0));
  engine_.updateTime(5);
  EXPECT_TRUE(engine_.isRunning());
  engine_.updateTime(7);
  // A zero-length transition is applied at 0 and finished in the same step.
  EXPECT_EQ(log_, (CallLog{Start("open"), Apply("open", 0), Apply("open", 0), Apply("open", 5),
                           Apply("open", 7), Dispose("open"), Start("zero"), Apply("zero", 0),
                           Dispose("zero")}));
  EXPECT_FALSE(engine_.isRunning());
}

TEST_F(TransitionsEngineTest, ResetDropsEverythingWithoutDisposing) {
  engine_.enqueue(Make("a", 1));
  engine_.enqueue(Make("b", 1));
  engine_.updateTime(0.5f);
  engine_.reset();
  EXPECT_FALSE(engine_.isRunning());
  EXPECT_EQ(engine_.queued(), 0u);
  EXPECT_EQ(engine_.time(), 0);
  EXPECT_EQ(engine_.transitionTime(), 0);
  EXPECT_EQ(log_, (CallLog{Start("a"), Apply("a", 0), Apply("a", 0), Apply("a", 0.5f)}));
  // The stored time is 0 again: the next step measures from there.
  engine_.enqueue(Make("c", 1));
  engine_.updateTime(0.75f);
  EXPECT_EQ(log_.back(), Apply("c", 0.75f));
}

TEST_F(TransitionsEngineTest, ATransitionLaunchedFromAnEndCallbackRunsOnceInTheSameStep) {
  auto first = Make("a", 0.1f);
  // The hook enqueues while updateTime is still ending "a". "b" must then show one Start and one
  // Apply at 0, not a second apply from the step that is under way.
  first->onDisposeHook = [&] { engine_.enqueue(Make("b", 0.1f)); };
  engine_.enqueue(first);
  engine_.updateTime(0.2f);
  EXPECT_EQ(log_, (CallLog{Start("a"), Apply("a", 0), Apply("a", 0.1f), Dispose("a"), Start("b"),
                           Apply("b", 0)}));
}

TEST_F(TransitionsEngineTest, BadInputFailsLoudly) {
  EXPECT_THROW(engine_.enqueue(nullptr), std::invalid_argument);
  // An adapter without its animation fails at its first apply, which enqueue performs.
  EXPECT_THROW(engine_.enqueue(std::make_shared<FixedTransitionAdapter>(1.0f, nullptr)),
               std::bad_function_call);
}

}  // namespace
}  // namespace ZeltTransitionEngine
