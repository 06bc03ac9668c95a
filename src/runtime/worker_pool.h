// WorkerPool: a thread that work off the main thread runs on (the scheduler keeps one per
// WorkerLane), and the item handed between it and the main thread. Internal plumbing of
// Scheduler and RunOnWorker; callers use RunOnWorker or RunOnAssetLoader.
//
// One thread per lane is enough: file work is short, and running jobs strictly in submission
// order means two file operations of the game can never overlap or reorder.
#pragma once

#include <condition_variable>
#include <coroutine>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace ZeltUtility {

class Scheduler;

namespace detail {

struct ScopeState;

// One job: created on the main thread, run on the worker, completed back on the main thread.
// The awaiting coroutine may be destroyed at any point; Abandon() makes that safe: a job not
// yet started is skipped, a running one is waited for (its function may reference the
// coroutine's locals), and a finished one is never resumed.
class WorkItem : public std::enable_shared_from_this<WorkItem> {
 public:
  explicit WorkItem(Scheduler& scheduler) : scheduler_(scheduler) {}
  virtual ~WorkItem() = default;
  WorkItem(const WorkItem&) = delete;
  WorkItem& operator=(const WorkItem&) = delete;

  // Remembers the coroutine to resume and the cancel scope it waits in (see scheduler.h).
  void SetWaiting(std::coroutine_handle<> waiting);
  Scheduler& Owner() const { return scheduler_; }

  // Worker thread: runs the job unless cancelled, then posts the completion.
  void Execute() noexcept;
  // Main thread, from the scheduler: resumes the waiting coroutine unless abandoned.
  void Complete();
  // Main thread, from the awaiter's destructor.
  void Abandon() noexcept;

 protected:
  // Runs the job's function, storing its result or exception. Never throws.
  virtual void Invoke() noexcept = 0;

 private:
  enum class State { Queued, Running, Done, Cancelled };

  Scheduler& scheduler_;
  std::mutex mutex_;
  std::condition_variable finished_;
  State state_ = State::Queued;
  bool abandoned_ = false;  // main thread only
  std::coroutine_handle<> waiting_;
  std::shared_ptr<ScopeState> scope_;
};

class WorkerPool {
 public:
  WorkerPool() = default;
  // Runs every job still queued (a queued save must not be dropped), then joins the thread.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Any thread. Starts the thread on first use; jobs run one at a time in submission order.
  void Submit(std::shared_ptr<WorkItem> item);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<WorkItem>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace detail
}  // namespace ZeltUtility
