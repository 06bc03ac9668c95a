#include "runtime/worker_pool.h"

#include "runtime/scheduler.h"

namespace ZeltUtility::detail {

void WorkItem::Execute() noexcept {
  bool run = false;
  {
    std::lock_guard lock(mutex_);
    if (state_ == State::Queued) {
      state_ = State::Running;
      run = true;
    }
  }
  if (run) {
    Invoke();
    {
      std::lock_guard lock(mutex_);
      state_ = State::Done;
    }
    finished_.notify_all();
  }
  // Posted even when cancelled, so the scheduler's count of jobs in flight stays exact.
  scheduler_.PostWorkerCompletion(shared_from_this());
}

void WorkItem::SetWaiting(std::coroutine_handle<> waiting) {
  waiting_ = waiting;
  scope_ = CurrentScope();
}

void WorkItem::Complete() {
  if (abandoned_ || !waiting_) return;
  ResumeInScope(std::exchange(waiting_, {}), scope_);
}

void WorkItem::Abandon() noexcept {
  abandoned_ = true;
  std::unique_lock lock(mutex_);
  if (state_ == State::Queued) {
    state_ = State::Cancelled;
    return;
  }
  finished_.wait(lock, [this] { return state_ != State::Running; });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void WorkerPool::Submit(std::shared_ptr<WorkItem> item) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(item));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void WorkerPool::Run() {
  for (;;) {
    std::shared_ptr<WorkItem> item;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to run
      item = std::move(queue_.front());
      queue_.pop_front();
    }
    item->Execute();
  }
}

}  // namespace ZeltUtility::detail
