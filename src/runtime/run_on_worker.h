// RunOnWorker: file work off the main thread, awaited from a coroutine.
//
//   Task<std::string> ReadSave(std::filesystem::path path) {
//     auto read = [&path] { return ReadWholeFile(path); };
//     std::string bytes = co_await RunOnWorker(read);
//     ...  // back on the main thread
//   }
//
// `fn` runs on the scheduler's worker thread; the awaiting coroutine is resumed on the main
// thread during the next Advance after fn has returned, with fn's result, or with fn's
// exception rethrown from the co_await. Jobs of one scheduler's worker run one at a time in the
// order they were awaited, so the file operations of one sequence never overlap (asset loads,
// RunOnAssetLoader below, run in the same way on a thread of their own).
//
// The job starts when the awaitable is awaited (creating it runs nothing). If the awaiting
// coroutine is destroyed before the result arrives, a job not yet started is skipped, a
// running one is waited for (so fn may safely reference the coroutine's locals), and nothing
// is resumed.
//
// Compiler fault (g++ 12): a temporary closure or braced aggregate with a non-trivial
// destructor written inside a co_await expression is destroyed twice, which corrupts the heap
// (a lambda capturing a std::string path, for example). So with g++ before 13 a job that owns
// such captures must be an lvalue, which RunOnWorker copies:
//     auto job = [path, bytes] { WriteFile(path, bytes); };
//     co_await RunOnWorker(job);
// A compile-time check enforces this; jobs capturing only pointers, references and numbers
// may be written in place. The same fault applies to any awaitable: never build such
// temporaries inside co_await with this compiler.
//
// Thread: call and await on the scheduler's thread. fn must be safe to run on another thread:
// it must not touch what the main thread changes meanwhile (the main thread is normally
// waiting for this very result), and it must not wait for the main thread, which may itself
// be blocked in Scheduler::WaitForWorkers. No lock is needed by callers.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "runtime/scheduler.h"
#include "runtime/worker_pool.h"

namespace ZeltUtility {
namespace detail {

template <typename F>
class WorkItemFor final : public WorkItem {
 public:
  using Result = std::invoke_result_t<F&>;

  WorkItemFor(Scheduler& scheduler, F fn) : WorkItem(scheduler), fn_(std::move(fn)) {}

  Result TakeResult() {
    if (error_) std::rethrow_exception(error_);
    if constexpr (!std::is_void_v<Result>) return std::move(*result_);
  }

 private:
  void Invoke() noexcept override {
    try {
      if constexpr (std::is_void_v<Result>) {
        fn_();
      } else {
        result_.emplace(fn_());
      }
    } catch (...) {
      error_ = std::current_exception();
    }
  }

  F fn_;
  std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result_{};
  std::exception_ptr error_;
};

}  // namespace detail

// Awaitable of RunOnWorker. Not copyable or movable: await it where it is made.
template <typename F>
class [[nodiscard]] WorkerAwaiter {
  using Item = detail::WorkItemFor<F>;

 public:
  WorkerAwaiter(Scheduler& scheduler, F fn, WorkerLane lane = WorkerLane::Files)
      : item_(std::make_shared<Item>(scheduler, std::move(fn))), lane_(lane) {}
  WorkerAwaiter(const WorkerAwaiter&) = delete;
  WorkerAwaiter& operator=(const WorkerAwaiter&) = delete;
  ~WorkerAwaiter() {
    if (submitted_ && !resumed_) item_->Abandon();
  }

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    item_->SetWaiting(handle);
    item_->Owner().SubmitToWorker(item_, lane_);
    submitted_ = true;
  }
  typename Item::Result await_resume() {
    resumed_ = true;
    return item_->TakeResult();
  }

 private:
  std::shared_ptr<Item> item_;
  WorkerLane lane_;
  bool submitted_ = false;
  bool resumed_ = false;
};

namespace detail {

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
inline constexpr bool kAwaitTemporariesDestroyedTwice = true;
#else
inline constexpr bool kAwaitTemporariesDestroyedTwice = false;
#endif

template <typename F>
constexpr bool kSafeJobArgument =
    !kAwaitTemporariesDestroyedTwice || std::is_lvalue_reference_v<F> ||
    std::is_trivially_destructible_v<std::decay_t<F>>;

}  // namespace detail

// On the thread's current scheduler (Scheduler::Current()).
template <typename F>
WorkerAwaiter<std::decay_t<F>> RunOnWorker(F&& fn) {
  static_assert(detail::kSafeJobArgument<F>,
                "g++ 12 destroys this temporary twice inside co_await: name the job first "
                "(auto job = [...] {...}; co_await RunOnWorker(job);)");
  return WorkerAwaiter<std::decay_t<F>>(Scheduler::Current(), std::forward<F>(fn));
}

template <typename F>
WorkerAwaiter<std::decay_t<F>> RunOnWorker(Scheduler& scheduler, F&& fn) {
  static_assert(detail::kSafeJobArgument<F>,
                "g++ 12 destroys this temporary twice inside co_await: name the job first "
                "(auto job = [...] {...}; co_await RunOnWorker(scheduler, job);)");
  return WorkerAwaiter<std::decay_t<F>>(scheduler, std::forward<F>(fn));
}

// An asset load: as RunOnWorker, on the current scheduler's asset loader (WorkerLane::Assets),
// whose jobs run one at a time in submission order beside the file work, never behind it.
template <typename F>
WorkerAwaiter<std::decay_t<F>> RunOnAssetLoader(F&& fn) {
  static_assert(detail::kSafeJobArgument<F>,
                "g++ 12 destroys this temporary twice inside co_await: name the job first "
                "(auto job = [...] {...}; co_await RunOnAssetLoader(job);)");
  return WorkerAwaiter<std::decay_t<F>>(Scheduler::Current(), std::forward<F>(fn), WorkerLane::Assets);
}

}  // namespace ZeltUtility
