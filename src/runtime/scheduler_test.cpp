#include "runtime/scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/log.h"
#include "runtime/run_on_worker.h"

namespace ZeltUtility {
namespace {

using Trace = std::vector<std::string>;

Task<void> TwoFrames(Trace* trace) {
  trace->push_back("start");
  co_await NextFrame();
  trace->push_back("frame 1");
  co_await NextFrame();
  trace->push_back("frame 2");
}

TEST(Scheduler, NextFrameResumesDuringTheFollowingAdvanceOnly) {
  Scheduler scheduler;
  Trace trace;
  scheduler.Spawn(TwoFrames(&trace), "two frames");
  EXPECT_EQ(trace, (Trace{"start"})) << "a spawned task runs up to its first wait at once";
  scheduler.Advance(16);
  EXPECT_EQ(trace, (Trace{"start", "frame 1"}));
  scheduler.Advance(16);
  EXPECT_EQ(trace, (Trace{"start", "frame 1", "frame 2"}));
  EXPECT_EQ(scheduler.SpawnedCount(), 0u);
  EXPECT_EQ(scheduler.WaitingCount(), 0u);
}

Task<void> WaitThenRecord(Scheduler* scheduler, double ms, std::uint64_t* resumedAtFrame) {
  co_await scheduler->Delay(ms);
  *resumedAtFrame = scheduler->FrameCount();
}

TEST(Scheduler, DelaysResumeWhenGameTimeReachesThem) {
  struct Case {
    double delayMs;
    std::uint64_t frame;  // with frames of 10 ms
  };
  const Case cases[] = {{-5, 1}, {0, 1}, {5, 1}, {10, 1}, {10.5, 2}, {30, 3}, {95, 10}};
  for (const auto& c : cases) {
    Scheduler scheduler;
    std::uint64_t resumedAt = 0;
    scheduler.Spawn(WaitThenRecord(&scheduler, c.delayMs, &resumedAt), "delay");
    while (resumedAt == 0 && scheduler.FrameCount() < 20) scheduler.Advance(10);
    EXPECT_EQ(resumedAt, c.frame) << "Delay(" << c.delayMs << ")";
  }
}

Task<void> Named(Scheduler* scheduler, Trace* trace, std::string name, double delayMs) {
  if (delayMs < 0) {
    co_await scheduler->NextFrame();
  } else {
    co_await scheduler->Delay(delayMs);
  }
  trace->push_back(name);
  if (name == "B") {
    co_await scheduler->Delay(0);  // asked during an Advance: the next one resumes it
    trace->push_back("B again");
  }
}

// Worker completions, then next-frame waits in order asked, then due delays by due time with
// ties in the order asked; a wait asked while resuming belongs to the next Advance.
TEST(Scheduler, ResumesInADeterministicOrder) {
  Scheduler scheduler;
  Trace trace;
  scheduler.Spawn(Named(&scheduler, &trace, "A", 20), "A");
  scheduler.Spawn(Named(&scheduler, &trace, "B", 10), "B");
  scheduler.Spawn(Named(&scheduler, &trace, "C", 20), "C");
  scheduler.Spawn(Named(&scheduler, &trace, "D", -1), "D");
  scheduler.Spawn(Named(&scheduler, &trace, "E", 25), "E");
  scheduler.Advance(20);
  EXPECT_EQ(trace, (Trace{"D", "B", "A", "C"}));
  scheduler.Advance(5);
  EXPECT_EQ(trace, (Trace{"D", "B", "A", "C", "B again", "E"}));
}

Task<int> Child(Scheduler* scheduler, Trace* trace) {
  co_await scheduler->NextFrame();
  co_await scheduler->Delay(30);
  trace->push_back("child ends");
  co_return 5;
}

Task<int> Parent(Scheduler* scheduler, Trace* trace) {
  const int value = co_await Child(scheduler, trace);
  trace->push_back("parent resumes at " + std::to_string(scheduler->FrameCount()));
  co_return value * 2;
}

TEST(Scheduler, AnAwaitingTaskResumesInTheFrameItsTaskEnds) {
  Scheduler scheduler;
  Trace trace;
  EXPECT_EQ(scheduler.RunUntilComplete(Parent(&scheduler, &trace), 100, 10), 10);
  EXPECT_EQ(trace, (Trace{"child ends", "parent resumes at 4"}));
}

Task<int> ThrowsLater(Scheduler* scheduler) {
  co_await scheduler->Delay(50);
  throw std::runtime_error("the dealer ran out of cards");
}

Task<std::string> CatchesAcrossWaits(Scheduler* scheduler) {
  std::string message;
  try {
    co_await ThrowsLater(scheduler);
  } catch (const std::exception& error) {
    message = error.what();
  }
  co_await scheduler->NextFrame();  // still a normal coroutine after catching
  co_return message;
}

TEST(Scheduler, ExceptionsCrossWaitsToTheAwaiter) {
  Scheduler scheduler;
  EXPECT_EQ(scheduler.RunUntilComplete(CatchesAcrossWaits(&scheduler)),
            "the dealer ran out of cards");
  EXPECT_THROW(scheduler.RunUntilComplete(ThrowsLater(&scheduler)), std::runtime_error);
}

Task<void> FailsAfterAFrame(Scheduler* scheduler) {
  co_await scheduler->NextFrame();
  throw std::runtime_error("broken sequence");
}

TEST(Scheduler, SpawnLogsAnEscapingExceptionAndCarriesOn) {
  Scheduler scheduler;
  LogCapture log;
  Trace trace;
  scheduler.Spawn(FailsAfterAFrame(&scheduler), "intro");
  scheduler.Spawn(TwoFrames(&trace), "other");
  scheduler.Advance(16);
  scheduler.Advance(16);
  EXPECT_EQ(log.Count(LogLevel::Error, "intro"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "broken sequence"), 1u);
  EXPECT_EQ(trace.back(), "frame 2") << "a failing task does not stop the others";
  EXPECT_EQ(scheduler.SpawnedCount(), 0u);
}

Task<void> Forever(Scheduler* scheduler) {
  for (;;) co_await scheduler->NextFrame();
}

TEST(Scheduler, RunUntilCompleteIsBoundedInFrames) {
  Scheduler scheduler;
  EXPECT_THROW(scheduler.RunUntilComplete(Forever(&scheduler), 50), std::runtime_error);
  EXPECT_EQ(scheduler.FrameCount(), 50u);
  EXPECT_EQ(scheduler.WaitingCount(), 0u) << "the abandoned task withdrew its wait";
}

struct Sentinel {
  bool* destroyed;
  ~Sentinel() { *destroyed = true; }
};

Task<void> HoldsSentinel(Scheduler* scheduler, bool* destroyed, double ms) {
  Sentinel sentinel{destroyed};
  co_await scheduler->Delay(ms);
  co_await scheduler->NextFrame();
}

TEST(Scheduler, DestroyedTasksWithdrawTheirWaits) {
  Scheduler scheduler;
  bool destroyed = false;
  {
    Task<void> task = HoldsSentinel(&scheduler, &destroyed, 10);
    task.Start();
    EXPECT_EQ(scheduler.WaitingCount(), 1u);
  }
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(scheduler.WaitingCount(), 0u);
  scheduler.Advance(100);  // nothing left to resume (the sanitizer build checks this)

  bool spawnedDestroyed = false;
  {
    Scheduler owner;
    owner.Spawn(HoldsSentinel(&owner, &spawnedDestroyed, 1000), "pending");
    EXPECT_EQ(owner.SpawnedCount(), 1u);
  }
  EXPECT_TRUE(spawnedDestroyed) << "a scheduler destroys the tasks it owns";
}

Task<void> AdvancesFromInside(Scheduler* scheduler) {
  co_await scheduler->NextFrame();
  scheduler->Advance(1);
}

Task<void> AwaitsShared(Task<void>* shared) {
  co_await *shared;
}

TEST(Scheduler, RejectsMisuse) {
  Scheduler scheduler;
  EXPECT_THROW(scheduler.Advance(-1), std::invalid_argument);
  EXPECT_THROW(scheduler.Advance(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
  EXPECT_THROW((void)scheduler.Delay(std::nan("")), std::invalid_argument);
  EXPECT_THROW(scheduler.Spawn(Task<void>(), "empty"), std::invalid_argument);

  LogCapture log;
  scheduler.Spawn(AdvancesFromInside(&scheduler), "re-entrant");
  scheduler.Advance(1);
  EXPECT_EQ(log.Count(LogLevel::Error, "not re-entrant"), 1u);

  Task<void> shared = Forever(&scheduler);
  scheduler.Spawn(AwaitsShared(&shared), "first awaiter");
  scheduler.Spawn(AwaitsShared(&shared), "second awaiter");
  EXPECT_EQ(log.Count(LogLevel::Error, "awaited by one coroutine only"), 1u);
}

TEST(Scheduler, TheFirstSchedulerOfAThreadIsItsCurrentOne) {
  EXPECT_EQ(Scheduler::TryCurrent(), nullptr);
  EXPECT_THROW(Scheduler::Current(), std::logic_error);
  {
    Scheduler main;
    Scheduler other;
    EXPECT_EQ(&Scheduler::Current(), &main);
    Trace trace;
    main.Spawn(TwoFrames(&trace), "uses the free NextFrame");
    other.Advance(16);
    EXPECT_EQ(trace.size(), 1u);
    main.Advance(16);
    EXPECT_EQ(trace.size(), 2u);
  }
  EXPECT_EQ(Scheduler::TryCurrent(), nullptr);
}

}  // namespace
}  // namespace ZeltUtility

namespace ZeltUtility {
namespace {

// A cancelled scope's waits are never resumed, whether they wait for a frame, for time or for
// the worker; waits of other scopes and outside any scope go on.
TEST(Scheduler, ACancelledScopeIsNeverResumedAgain) {
  Scheduler scheduler;
  std::vector<std::string> trace;
  auto body = [&](std::string tag) -> Task<void> {
    co_await scheduler.NextFrame();
    trace.push_back(tag + " frame");
    co_await scheduler.Delay(10);
    trace.push_back(tag + " delay");
    auto job = [] { return 1; };
    co_await RunOnWorker(scheduler, job);
    trace.push_back(tag + " worker");
  };
  CancelScope kept, cancelled;
  Task<void> a = body("kept");
  Task<void> b = body("cancelled");
  Task<void> c = body("outside");
  kept.StartInScope(a);
  cancelled.StartInScope(b);
  EXPECT_FALSE(kept.IsRunning());
  c.Start();
  scheduler.Advance(1);
  cancelled.Cancel();
  for (int i = 0; i < 20 && !(a.IsDone() && c.IsDone()); ++i) {
    scheduler.WaitForWorkers();
    scheduler.Advance(10);
  }
  EXPECT_EQ(trace, (std::vector<std::string>{"kept frame", "cancelled frame", "outside frame",
                                             "kept delay", "outside delay", "kept worker",
                                             "outside worker"}));
  EXPECT_FALSE(b.IsDone());
}

}  // namespace
}  // namespace ZeltUtility
