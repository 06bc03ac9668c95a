#include "runtime/run_on_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "runtime/scheduler.h"

namespace ZeltUtility {
namespace {

struct Observed {
  std::thread::id worker;
  std::thread::id resumedOn;
  int result = 0;
  bool resumed = false;
};

Task<void> ReadOnWorker(Observed* seen) {
  seen->result = co_await RunOnWorker([seen] {
    seen->worker = std::this_thread::get_id();
    return 41 + 1;
  });
  seen->resumedOn = std::this_thread::get_id();
  seen->resumed = true;
}

TEST(RunOnWorker, RunsOffTheMainThreadAndResumesOnItAtTheNextAdvance) {
  Scheduler scheduler;
  Observed seen;
  scheduler.Spawn(ReadOnWorker(&seen), "read");
  scheduler.WaitForWorkers();
  EXPECT_FALSE(seen.resumed) << "a finished job waits for the next Advance";
  EXPECT_FALSE(scheduler.HasWorkInFlight());
  scheduler.Advance(0);
  ASSERT_TRUE(seen.resumed);
  EXPECT_EQ(seen.result, 42);
  EXPECT_NE(seen.worker, std::this_thread::get_id());
  EXPECT_EQ(seen.resumedOn, std::this_thread::get_id());
}

Task<std::string> FailingWrite() {
  try {
    co_await RunOnWorker([] { throw std::runtime_error("No space left on device"); });
  } catch (const std::runtime_error& error) {
    co_return std::string(error.what()) + (Scheduler::TryCurrent() ? " (main)" : " (worker)");
  }
  co_return "no error";
}

Task<std::unique_ptr<int>> MoveOnlyResult() {
  co_return co_await RunOnWorker([] { return std::make_unique<int>(9); });
}

TEST(RunOnWorker, CarriesExceptionsAndMoveOnlyResultsBack) {
  Scheduler scheduler;
  EXPECT_EQ(scheduler.RunUntilComplete(FailingWrite()), "No space left on device (main)");
  EXPECT_EQ(*scheduler.RunUntilComplete(MoveOnlyResult()), 9);
  EXPECT_EQ(scheduler.FrameCount(), 2u) << "each result arrives at the first frame after it";
}

Task<void> Steps(int id, std::vector<int>* order, std::atomic<int>* running, int* overlaps) {
  for (int step = 0; step < 3; ++step) {
    co_await RunOnWorker([=] {
      if (running->fetch_add(1) != 0) ++*overlaps;
      order->push_back(id * 10 + step);
      running->fetch_sub(1);
    });
  }
}

// Two sequences interleave frame by frame, but their jobs never run at the same time and run
// in the order they were asked for.
TEST(RunOnWorker, JobsRunOneAtATimeInSubmissionOrder) {
  Scheduler scheduler;
  std::vector<int> order;
  std::atomic<int> running{0};
  int overlaps = 0;
  scheduler.Spawn(Steps(1, &order, &running, &overlaps), "one");
  scheduler.Spawn(Steps(2, &order, &running, &overlaps), "two");
  while (scheduler.SpawnedCount() > 0) {
    scheduler.WaitForWorkers();
    scheduler.Advance(16);
  }
  EXPECT_EQ(order, (std::vector<int>{10, 20, 11, 21, 12, 22}));
  EXPECT_EQ(overlaps, 0);
}

// An asset load runs beside file work, not behind it: the load finishes while a file job
// that started first is still blocked.
TEST(RunOnWorker, AssetLoadsRunBesideFileWork) {
  Scheduler scheduler;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> loaded{false};
  std::thread::id fileThread, assetThread;
  auto file = [&]() -> Task<void> {
    auto job = [&] {
      fileThread = std::this_thread::get_id();
      released.wait();
    };
    co_await RunOnWorker(job);
  };
  auto asset = [&]() -> Task<void> {
    auto job = [&] {
      assetThread = std::this_thread::get_id();
      loaded = true;
    };
    co_await RunOnAssetLoader(job);
  };
  scheduler.Spawn(file(), "file");
  scheduler.Spawn(asset(), "asset");
  while (!loaded) std::this_thread::yield();  // would never end were the load queued behind the file job
  release.set_value();
  while (scheduler.SpawnedCount() > 0) {
    scheduler.WaitForWorkers();
    scheduler.Advance(16);
  }
  EXPECT_NE(fileThread, assetThread);
  EXPECT_NE(assetThread, std::this_thread::get_id());
}

Task<int> ThenWait(Scheduler* scheduler) {
  const int value = co_await RunOnWorker([] { return 3; });
  co_await scheduler->Delay(100);
  co_return value;
}

TEST(RunOnWorker, RunUntilCompleteWaitsForJobsSoFramesAreDeterministic) {
  Scheduler scheduler;
  EXPECT_EQ(scheduler.RunUntilComplete(ThenWait(&scheduler), 1000, 10), 3);
  EXPECT_EQ(scheduler.FrameCount(), 11u);  // worker result at frame 1 (10 ms), due at 110 ms
}

Task<void> Blocked(std::shared_future<void> gate, std::atomic<bool>* started,
                   std::atomic<bool>* finished, bool* resumed) {
  auto job = [=] {  // owns a shared_future: named, see run_on_worker.h
    started->store(true);
    gate.wait();
    finished->store(true);
  };
  co_await RunOnWorker(job);
  *resumed = true;
}

Task<void> Marks(std::atomic<bool>* ran, bool* resumed) {
  co_await RunOnWorker([ran] { ran->store(true); });
  *resumed = true;
}

// A coroutine destroyed while its job is queued or running: the queued job is skipped, the
// running one is waited for (it may use the coroutine's locals), and neither is resumed.
TEST(RunOnWorker, DestroyingTheAwaitingTaskIsSafe) {
  Scheduler scheduler;
  std::promise<void> open;
  std::shared_future<void> gate = open.get_future().share();
  std::atomic<bool> started{false}, finished{false}, queuedRan{false};
  bool blockedResumed = false, queuedResumed = false;

  auto blocked = std::make_unique<Task<void>>(Blocked(gate, &started, &finished, &blockedResumed));
  blocked->Start();
  auto queued = std::make_unique<Task<void>>(Marks(&queuedRan, &queuedResumed));
  queued->Start();
  while (!started.load()) std::this_thread::yield();

  queued.reset();  // still behind the blocked job
  std::thread opener([&] { open.set_value(); });
  blocked.reset();  // returns only once the running job has finished
  EXPECT_TRUE(finished.load());
  opener.join();

  scheduler.WaitForWorkers();
  scheduler.Advance(16);
  EXPECT_FALSE(queuedRan.load());
  EXPECT_FALSE(blockedResumed);
  EXPECT_FALSE(queuedResumed);
}

}  // namespace
}  // namespace ZeltUtility
