#include "runtime/scheduler.h"

#include <cmath>
#include <limits>

#include "runtime/log.h"

namespace ZeltUtility {
namespace {

thread_local Scheduler* tCurrent = nullptr;
thread_local std::shared_ptr<detail::ScopeState> tScope;

// Resets the re-entrancy flag however Advance leaves.
class AdvancingGuard {
 public:
  explicit AdvancingGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~AdvancingGuard() { flag_ = false; }
  AdvancingGuard(const AdvancingGuard&) = delete;
  AdvancingGuard& operator=(const AdvancingGuard&) = delete;

 private:
  bool& flag_;
};

// The wrapper coroutine of a spawned task: it owns the task, logs what escapes it, and
// destroys its own frame at the end after leaving the scheduler's set of spawned frames.
struct DetachedPromise;

struct DetachedHandle {
  using promise_type = DetachedPromise;
  std::coroutine_handle<DetachedPromise> handle;
};

struct DetachedPromise {
  std::unordered_set<void*>* spawned = nullptr;

  DetachedHandle get_return_object() noexcept {
    return {std::coroutine_handle<DetachedPromise>::from_promise(*this)};
  }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<DetachedPromise> self) noexcept {
      self.promise().spawned->erase(self.address());
      self.destroy();
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept {}  // the body catches everything itself
};

DetachedHandle RunDetached(Task<void> task, std::string name) {
  try {
    co_await std::move(task);
  } catch (const std::exception& error) {
    LogError("Unhandled exception in task \"" + name + "\": " + error.what());
  } catch (...) {
    LogError("Unhandled exception in task \"" + name + "\": unknown exception");
  }
}

}  // namespace

// ----- cancel scopes -----

namespace detail {

const std::shared_ptr<ScopeState>& CurrentScope() noexcept {
  return tScope;
}

ScopeGuard::ScopeGuard(std::shared_ptr<ScopeState> scope) noexcept
    : previous_(std::exchange(tScope, std::move(scope))) {}

ScopeGuard::~ScopeGuard() {
  tScope = std::move(previous_);
}

void ResumeInScope(std::coroutine_handle<> handle, const std::shared_ptr<ScopeState>& scope) {
  if (scope && scope->cancelled) return;
  ScopeGuard guard(scope);
  handle.resume();
}

}  // namespace detail

// ----- awaiters -----

FrameAwaiter::~FrameAwaiter() {
  if (waiter_.queued && waiter_.scheduler) waiter_.scheduler->RemoveFrameWaiter(waiter_);
}

void FrameAwaiter::await_suspend(std::coroutine_handle<> handle) {
  waiter_.handle = handle;
  waiter_.scope = detail::CurrentScope();
  waiter_.scheduler->AddFrameWaiter(waiter_);
}

DelayAwaiter::~DelayAwaiter() {
  if (waiter_.queued && waiter_.scheduler) waiter_.scheduler->RemoveTimer(waiter_, due_);
}

void DelayAwaiter::await_suspend(std::coroutine_handle<> handle) {
  waiter_.handle = handle;
  waiter_.scope = detail::CurrentScope();
  due_ = waiter_.scheduler->Now() + std::max(milliseconds_, 0.0);
  waiter_.scheduler->AddTimer(waiter_, due_);
}

// ----- scheduler -----

Scheduler::Scheduler() : owner_(std::this_thread::get_id()) {
  if (tCurrent == nullptr) tCurrent = this;
}

Scheduler::~Scheduler() {
  // Destroying a spawned frame destroys the tasks it owns, whose awaiters withdraw their waits
  // from the maps below, so those must still be intact here.
  while (!spawned_.empty()) {
    void* frame = *spawned_.begin();
    spawned_.erase(spawned_.begin());
    std::coroutine_handle<>::from_address(frame).destroy();
  }
  workers_.reset();
  assetLoader_.reset();
  for (auto& [ticket, waiter] : frameWaiters_) waiter->scheduler = nullptr;
  for (auto& [key, waiter] : timers_) waiter->scheduler = nullptr;
  if (tCurrent == this) tCurrent = nullptr;
}

Scheduler& Scheduler::Current() {
  if (tCurrent == nullptr) throw std::logic_error("no Scheduler exists on this thread");
  return *tCurrent;
}

Scheduler* Scheduler::TryCurrent() noexcept {
  return tCurrent;
}

void Scheduler::RequireOwnerThread(const char* operation) const {
  if (std::this_thread::get_id() != owner_) {
    throw std::logic_error(std::string("Scheduler::") + operation +
                           " called outside the scheduler's thread");
  }
}

DelayAwaiter Scheduler::Delay(double milliseconds) {
  if (std::isnan(milliseconds)) throw std::invalid_argument("Scheduler::Delay: NaN milliseconds");
  return DelayAwaiter(*this, milliseconds);
}

void Scheduler::AddFrameWaiter(detail::Waiter& waiter) {
  RequireOwnerThread("NextFrame");
  waiter.ticket = nextTicket_++;
  frameWaiters_.emplace(waiter.ticket, &waiter);
  waiter.queued = true;
}

void Scheduler::AddTimer(detail::Waiter& waiter, double due) {
  RequireOwnerThread("Delay");
  waiter.ticket = nextTicket_++;
  timers_.emplace(std::pair(due, waiter.ticket), &waiter);
  waiter.queued = true;
}

void Scheduler::RemoveFrameWaiter(detail::Waiter& waiter) noexcept {
  frameWaiters_.erase(waiter.ticket);
  waiter.queued = false;
}

void Scheduler::RemoveTimer(detail::Waiter& waiter, double due) noexcept {
  timers_.erase(std::pair(due, waiter.ticket));
  waiter.queued = false;
}

void Scheduler::Advance(double deltaMs) {
  RequireOwnerThread("Advance");
  if (!std::isfinite(deltaMs) || deltaMs < 0) {
    throw std::invalid_argument("Scheduler::Advance: the delta must be finite and not negative");
  }
  if (advancing_) throw std::logic_error("Scheduler::Advance is not re-entrant");
  AdvancingGuard guard(advancing_);

  now_ += deltaMs;
  ++frame_;
  const std::uint64_t limit = nextTicket_;  // waits asked from here on belong to later frames
  RunWorkerCompletions();
  RunFrameWaiters(limit);
  RunTimers(limit);
}

void Scheduler::RunWorkerCompletions() {
  std::vector<std::shared_ptr<detail::WorkItem>> ready;
  {
    std::lock_guard lock(inboxMutex_);
    ready.swap(inbox_);
  }
  for (auto& item : ready) item->Complete();
}

void Scheduler::RunFrameWaiters(std::uint64_t limit) {
  // Keys are tickets, so everything asked during this call sorts after `limit`.
  while (!frameWaiters_.empty() && frameWaiters_.begin()->first < limit) {
    detail::Waiter* waiter = frameWaiters_.begin()->second;
    frameWaiters_.erase(frameWaiters_.begin());
    waiter->queued = false;
    detail::ResumeInScope(waiter->handle, waiter->scope);
  }
}

void Scheduler::RunTimers(std::uint64_t limit) {
  // A cursor rather than an iterator: a resumed coroutine may add or withdraw any timer.
  std::pair<double, std::uint64_t> cursor(-std::numeric_limits<double>::infinity(), 0);
  for (;;) {
    auto it = timers_.upper_bound(cursor);
    if (it == timers_.end() || it->first.first > now_) return;
    cursor = it->first;
    if (it->first.second >= limit) continue;  // asked during this call
    detail::Waiter* waiter = it->second;
    timers_.erase(it);
    waiter->queued = false;
    detail::ResumeInScope(waiter->handle, waiter->scope);
  }
}

void Scheduler::Spawn(Task<void> task, std::string name) {
  RequireOwnerThread("Spawn");
  if (!task.IsValid()) throw std::invalid_argument("Scheduler::Spawn: empty task");
  auto wrapper = RunDetached(std::move(task), std::move(name)).handle;
  wrapper.promise().spawned = &spawned_;
  spawned_.insert(wrapper.address());
  detail::ScopeGuard outside(nullptr);  // a spawned task belongs to no caller's scope
  wrapper.resume();                     // may finish, and free itself, right here
}

void Scheduler::WaitForWorkers() {
  std::unique_lock lock(inboxMutex_);
  inboxChanged_.wait(lock, [this] { return jobsInFlight_ == 0; });
}

bool Scheduler::HasWorkInFlight() const {
  std::lock_guard lock(inboxMutex_);
  return jobsInFlight_ > 0;
}

void Scheduler::SubmitToWorker(std::shared_ptr<detail::WorkItem> item, WorkerLane lane) {
  RequireOwnerThread("RunOnWorker");
  std::unique_ptr<detail::WorkerPool>& pool = lane == WorkerLane::Assets ? assetLoader_ : workers_;
  if (!pool) pool = std::make_unique<detail::WorkerPool>();
  {
    std::lock_guard lock(inboxMutex_);
    ++jobsInFlight_;
  }
  pool->Submit(std::move(item));
}

void Scheduler::PostWorkerCompletion(std::shared_ptr<detail::WorkItem> item) {
  {
    std::lock_guard lock(inboxMutex_);
    inbox_.push_back(std::move(item));
    --jobsInFlight_;
  }
  inboxChanged_.notify_all();
}

}  // namespace ZeltUtility
