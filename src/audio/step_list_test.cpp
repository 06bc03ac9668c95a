/*
 * Steps lists by hand through a FadeRunner and checks when each step is called and how much time
 * it is given. One test follows a single list through instant, ramp and wait steps. The other runs
 * several lists side by side and covers stopping, empty handles and a list started from inside a
 * step.
 */
#include "audio/step_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ZeltAudio {
namespace {

TEST(StepListTest, InstantStepsRunWhereReachedAndTimedStepsSeeOnlyLaterFrames) {
  std::vector<std::string> trace;
  FadeRunner runner;
  StepList steps;
  steps.Do([&] { trace.push_back("set"); })
      .Then([&, frames = 0](double dt) mutable {
        trace.push_back("ramp " + std::to_string(static_cast<int>(dt * 1000)));
        return ++frames == 3;  // the reaching call and two frames
      })
      .Wait(0.05)
      .Do([&] { trace.push_back("done"); });
  const Fade fade = runner.Run(std::move(steps));
  EXPECT_EQ(trace, (std::vector<std::string>{"set", "ramp 0"})) << "runs up to its first wait";
  EXPECT_TRUE(fade.running());

  runner.Advance(0.02);
  runner.Advance(0.02);  // the ramp ends; the wait is reached, without this frame's time
  EXPECT_EQ(trace.back(), "ramp 20");
  // Four frames bring the wait to 40 ms. The fifth reaches 50 ms, where the list's small tolerance
  // absorbs any rounding left by adding 0.01 five times.
  for (int i = 0; i < 4; ++i) runner.Advance(0.01);
  EXPECT_TRUE(fade.running()) << "40 ms of a 50 ms wait";
  runner.Advance(0.01);
  EXPECT_EQ(trace.back(), "done");
  EXPECT_FALSE(fade.running());
  EXPECT_EQ(runner.runningCount(), 0u);
}

TEST(StepListTest, StoppedListsRunNoFurtherAndListsStartedByAStepWaitForTheNextFrame) {
  FadeRunner runner;
  int ticks = 0, childTicks = 0;
  StepList counting;
  counting.Then([&](double dt) {
    // The reaching call passes 0 and is not counted, so the number is that of real frames seen.
    if (dt > 0) ++ticks;
    return false;
  });
  Fade counter = runner.Run(std::move(counting));

  StepList parent;
  // The wait ends on the first 10 ms frame, so the child is started while the runner is walking
  // its lists.
  parent.Wait(0.01).Do([&] {
    StepList child;
    child.Then([&](double dt) {
      if (dt > 0) ++childTicks;
      return false;
    });
    runner.Run(std::move(child));
  });
  runner.Run(std::move(parent));

  runner.Advance(0.01);  // the parent starts the child during this frame
  EXPECT_EQ(childTicks, 0);
  runner.Advance(0.01);
  EXPECT_EQ(childTicks, 1);
  EXPECT_EQ(ticks, 2);

  counter.Stop();
  counter.Stop();
  runner.Advance(0.01);
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(counter.running());
  EXPECT_EQ(runner.runningCount(), 1u) << "the child goes on";

  Fade empty;
  empty.Stop();
  EXPECT_FALSE(empty.running());
  // StopAll only flags the lists; the next Advance drops them without calling their steps.
  runner.StopAll();
  runner.Advance(0.01);
  EXPECT_EQ(childTicks, 2) << "one frame before StopAll";
  EXPECT_EQ(runner.runningCount(), 0u);
}

}  // namespace
}  // namespace ZeltAudio
