// Scheduler: the one main-thread loop that resumes waiting coroutines.
//
// Written by hand because what the game needs is small and must be deterministic: a coroutine
// waits for the next frame, for some milliseconds of game time, for another task (plain
// co_await on the Task, see task.h), or for file work on the worker (RunOnWorker). The app
// loop calls Advance(deltaMs) once per frame with the frame's game-time delta; nothing else
// moves the clock, so tests drive timed sequences frame by frame, without sleeping.
//
// Advance(delta) adds delta to the clock and then resumes, in this order:
//   1. coroutines whose worker job finished before this call, in completion order;
//   2. coroutines that awaited NextFrame() before this call, in the order they asked;
//   3. coroutines whose Delay is due (due time <= the new clock) and that asked before this
//      call, by due time, ties in the order they asked.
// Anything a resumed coroutine asks for during the call waits for a later Advance, even
// Delay(0), so one Advance never loops on its own work. A delay counts from the clock at the
// moment it is asked (lateness of one frame is not carried into the next wait).
//
// Current scheduler: the first Scheduler constructed on a thread becomes that thread's
// current one until it is destroyed; the free functions NextFrame(), Delay() and RunOnWorker()
// use it. All members except PostWorkerCompletion must be called on the scheduler's thread.
//
// Lifetime: tasks given to Spawn belong to the scheduler and are destroyed with it. A task
// owned elsewhere should end, or be destroyed, before the scheduler; if it is not, its waits
// are detached on destruction and it is simply never resumed.
//
// Cancel scopes: a coroutine runs inside the scope that was current when it was started
// (StartInScope) and every wait it makes remembers that scope. Once a scope is cancelled the
// scheduler never resumes a wait made in it again: the coroutine stays suspended until its
// owner destroys it. This is what lets an owner cancel its coroutines from anywhere, even from
// inside one of them, where destroying the running frame at once is not possible: it cancels
// the scope at once (nothing more of it runs, even if a wait of it is due later in the same
// Advance) and destroys the frames once control is back outside them.
#pragma once

#include <condition_variable>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/task.h"
#include "runtime/worker_pool.h"

namespace ZeltUtility {

class Scheduler;

namespace detail {

// What a suspended coroutine leaves in the scheduler's queues. Lives inside the awaiting
// coroutine's frame (as the awaiter), so its destructor can withdraw the wait when the frame
// is destroyed early.
// The shared flag of one cancel scope.
struct ScopeState {
  bool cancelled = false;
};

struct Waiter {
  Scheduler* scheduler = nullptr;
  std::coroutine_handle<> handle;
  std::uint64_t ticket = 0;
  bool queued = false;
  std::shared_ptr<ScopeState> scope;  // the scope the wait was made in; null: none
};

// The scope of the coroutine running on this thread now (null outside any scope).
const std::shared_ptr<ScopeState>& CurrentScope() noexcept;

// Makes `scope` current for its lifetime, then restores the previous one.
class ScopeGuard {
 public:
  explicit ScopeGuard(std::shared_ptr<ScopeState> scope) noexcept;
  ~ScopeGuard();
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

 private:
  std::shared_ptr<ScopeState> previous_;
};

// Resumes `handle` inside `scope`, unless the scope has been cancelled (then nothing happens).
void ResumeInScope(std::coroutine_handle<> handle, const std::shared_ptr<ScopeState>& scope);

}  // namespace detail

// A group of coroutines that can be cancelled together (see "Cancel scopes" above). Owned by
// whoever starts them, typically a component with its sequences. Thread: the scheduler's.
class CancelScope {
 public:
  CancelScope() : state_(std::make_shared<detail::ScopeState>()) {}

  // Starts `task` (it runs up to its first wait before this returns) inside this scope.
  template <typename T>
  void StartInScope(Task<T>& task) {
    detail::ScopeGuard guard(state_);
    task.Start();
  }
  // From now on no wait made in this scope is resumed. Idempotent.
  void Cancel() noexcept { state_->cancelled = true; }
  bool cancelled() const noexcept { return state_->cancelled; }
  // True while a coroutine of this scope is running (the caller is inside one of them).
  bool IsRunning() const noexcept { return detail::CurrentScope() == state_; }

 private:
  std::shared_ptr<detail::ScopeState> state_;
};

// Awaitable of Scheduler::NextFrame. Not copyable or movable: await it where it is made.
class FrameAwaiter {
 public:
  explicit FrameAwaiter(Scheduler& scheduler) noexcept { waiter_.scheduler = &scheduler; }
  FrameAwaiter(const FrameAwaiter&) = delete;
  FrameAwaiter& operator=(const FrameAwaiter&) = delete;
  ~FrameAwaiter();

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle);
  void await_resume() const noexcept {}

 private:
  detail::Waiter waiter_;
};

// Awaitable of Scheduler::Delay. Not copyable or movable: await it where it is made.
class DelayAwaiter {
 public:
  DelayAwaiter(Scheduler& scheduler, double milliseconds) noexcept : milliseconds_(milliseconds) {
    waiter_.scheduler = &scheduler;
  }
  DelayAwaiter(const DelayAwaiter&) = delete;
  DelayAwaiter& operator=(const DelayAwaiter&) = delete;
  ~DelayAwaiter();

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle);
  void await_resume() const noexcept {}

 private:
  detail::Waiter waiter_;
  double milliseconds_;
  double due_ = 0;
};

// The threads that work runs on off the main thread. Files: the save system's file operations,
// one at a time in submission order. Assets: asset loads, on a loader thread of their own as a
// game engine's asset system has, so a load never waits behind file work (nor file work behind
// a load) and the order of the file operations is untouched.
enum class WorkerLane { Files, Assets };

class Scheduler {
 public:
  static constexpr std::size_t kDefaultMaxFrames = 100000;
  static constexpr double kDefaultFrameMs = 1000.0 / 60.0;

  // The clock starts at 0 ms, frame 0. Becomes the thread's current scheduler if it has none.
  Scheduler();
  // Destroys spawned tasks (withdrawing their waits, waiting for their running worker jobs),
  // finishes queued worker jobs, joins the worker, and detaches any remaining waits.
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The thread's current scheduler. Throws std::logic_error when there is none.
  static Scheduler& Current();
  static Scheduler* TryCurrent() noexcept;

  // `co_await scheduler.NextFrame()`: resumes during the next Advance.
  FrameAwaiter NextFrame() { return FrameAwaiter(*this); }
  // `co_await scheduler.Delay(ms)`: resumes during the first Advance that brings the clock to
  // at least now + ms; ms <= 0 means the next Advance. Throws std::invalid_argument for NaN.
  DelayAwaiter Delay(double milliseconds);

  // The per-frame operation. Expects: deltaMs finite and >= 0 (else std::invalid_argument);
  // not called from a coroutine it is resuming (std::logic_error: not re-entrant).
  void Advance(double deltaMs);

  double Now() const noexcept { return now_; }                  // game time, ms
  std::uint64_t FrameCount() const noexcept { return frame_; }  // Advance calls so far

  // Fire and forget: starts `task` now (it runs up to its first suspension before Spawn
  // returns) and keeps it until it ends. An exception escaping it is logged as an error
  // naming `name`, never lost and never propagated.
  void Spawn(Task<void> task, std::string name);

  // For tools and tests: starts `task` and advances frames of `frameMs` until it has ended,
  // returning its result or rethrowing its exception. Before each frame it waits (blocking,
  // on a condition, not a timer) for worker jobs in flight, so worker results arrive at a
  // deterministic frame. Throws std::runtime_error after `maxFrames` frames without an end
  // (the task is then destroyed), so a task that never ends cannot hang the caller.
  template <typename T>
  T RunUntilComplete(Task<T> task, std::size_t maxFrames = kDefaultMaxFrames,
                     double frameMs = kDefaultFrameMs);

  // Blocks until no worker job (of either lane) is queued or running. Any completions are then
  // waiting for the next Advance.
  void WaitForWorkers();
  bool HasWorkInFlight() const;

  std::size_t WaitingCount() const noexcept { return frameWaiters_.size() + timers_.size(); }
  std::size_t SpawnedCount() const noexcept { return spawned_.size(); }

  // Plumbing of RunOnWorker. SubmitToWorker: scheduler's thread. PostWorkerCompletion: any
  // thread (the worker).
  void SubmitToWorker(std::shared_ptr<detail::WorkItem> item, WorkerLane lane = WorkerLane::Files);
  void PostWorkerCompletion(std::shared_ptr<detail::WorkItem> item);

 private:
  friend class FrameAwaiter;
  friend class DelayAwaiter;

  void RequireOwnerThread(const char* operation) const;
  void AddFrameWaiter(detail::Waiter& waiter);
  void AddTimer(detail::Waiter& waiter, double due);
  void RemoveFrameWaiter(detail::Waiter& waiter) noexcept;
  void RemoveTimer(detail::Waiter& waiter, double due) noexcept;
  void RunWorkerCompletions();
  void RunFrameWaiters(std::uint64_t limit);
  void RunTimers(std::uint64_t limit);

  std::thread::id owner_;
  double now_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t nextTicket_ = 1;
  bool advancing_ = false;
  std::map<std::uint64_t, detail::Waiter*> frameWaiters_;
  std::map<std::pair<double, std::uint64_t>, detail::Waiter*> timers_;
  std::unordered_set<void*> spawned_;  // frames of the detached wrappers of spawned tasks

  mutable std::mutex inboxMutex_;
  std::condition_variable inboxChanged_;
  std::vector<std::shared_ptr<detail::WorkItem>> inbox_;
  std::size_t jobsInFlight_ = 0;
  std::unique_ptr<detail::WorkerPool> workers_;      // WorkerLane::Files
  std::unique_ptr<detail::WorkerPool> assetLoader_;  // WorkerLane::Assets
};

// The current scheduler's waits (see Scheduler::Current).
inline FrameAwaiter NextFrame() {
  return Scheduler::Current().NextFrame();
}
inline DelayAwaiter Delay(double milliseconds) {
  return Scheduler::Current().Delay(milliseconds);
}

template <typename T>
T Scheduler::RunUntilComplete(Task<T> task, std::size_t maxFrames, double frameMs) {
  RequireOwnerThread("RunUntilComplete");
  task.Start();
  for (std::size_t frames = 0; !task.IsDone(); ++frames) {
    if (frames == maxFrames) {
      throw std::runtime_error("the task did not complete within " + std::to_string(maxFrames) +
                               " frames");
    }
    WaitForWorkers();
    Advance(frameMs);
  }
  return task.GetResult();
}

}  // namespace ZeltUtility
