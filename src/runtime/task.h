// Task<T>: the awaitable result of a coroutine, for everything that waits (frames, game time,
// file work on the worker, other tasks).
//
// Lazily started: calling a coroutine that returns a Task runs nothing. The body starts when
// the Task is first awaited (`co_await task` or `co_await std::move(task)`), when the owner
// calls Start(), or when it is handed to Scheduler::Spawn / RunUntilComplete. Lazy start means
// the awaiter is always attached before the body can finish, so no completion is ever missed,
// and nothing runs before its owner has decided where the result goes.
//
// Completion resumes the awaiting coroutine at once, on the same thread, inside the same call.
// A task that finishes without ever suspending hands control back by returning from the
// awaiter's start rather than by resuming it from inside, so a loop awaiting many such tasks
// runs in constant stack at every optimisation level (g++ makes symmetric transfer a tail call
// only when optimising). An exception escaping the body is stored and rethrown from the
// co_await (or from GetResult) in the awaiter.
//
// Ownership: a Task owns its coroutine frame; destroying a Task destroys the frame, and with it
// every task the frame owns, wherever they are suspended (their waits are withdrawn from the
// scheduler). A Task is move-only. Only one coroutine may await a given Task.
//
// Thread: a Task is driven by one thread at a time, in practice the main thread of its
// scheduler; only RunOnWorker moves work (not coroutines) to another thread.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace ZeltUtility {

template <typename T = void>
class Task;

namespace detail {

class TaskPromiseBase {
 public:
  std::suspend_always initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
      auto& promise = self.promise();
      if (promise.startingInline_) {
        promise.finishedInline_ = true;  // the awaiter's start returns and resumes it
        return std::noop_coroutine();
      }
      const std::coroutine_handle<> next = promise.continuation_;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { exception_ = std::current_exception(); }

  std::coroutine_handle<> continuation_;
  std::exception_ptr exception_;
  bool started_ = false;
  bool startingInline_ = false;  // the body is running inside its awaiter's await_suspend
  bool finishedInline_ = false;  // ...and reached its end there

 protected:
  void RethrowIfFailed() const {
    if (exception_) std::rethrow_exception(exception_);
  }
};

template <typename T>
class TaskPromise : public TaskPromiseBase {
 public:
  Task<T> get_return_object() noexcept;
  template <typename U>
  requires std::is_convertible_v<U&&, T>
  void return_value(U&& value) { value_.emplace(std::forward<U>(value)); }
  T& Result() {
    RethrowIfFailed();
    return *value_;
  }

 private:
  std::optional<T> value_;
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
 public:
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
  void Result() const { RethrowIfFailed(); }
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
  static_assert(!std::is_reference_v<T>, "a Task carries values, not references");

 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() noexcept = default;  // empty: not awaitable
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool IsValid() const noexcept { return static_cast<bool>(handle_); }
  bool IsStarted() const noexcept { return handle_ && handle_.promise().started_; }
  bool IsDone() const noexcept { return handle_ && handle_.done(); }

  // Runs the body now, up to its first suspension, unless it has started already. The Task
  // must then be kept until IsDone(); its result is taken with GetResult() or co_await.
  void Start() {
    RequireValid();
    if (!handle_.promise().started_) {
      handle_.promise().started_ = true;
      handle_.resume();
    }
  }

  // The result of a finished task (moved out), or its exception rethrown.
  // Expects: IsDone().
  T GetResult() {
    RequireValid();
    if (!handle_.done()) throw std::logic_error("Task::GetResult called before the task finished");
    if constexpr (std::is_void_v<T>) {
      handle_.promise().Result();
    } else {
      return std::move(handle_.promise().Result());
    }
  }

  // `co_await task` yields T& (the result stays in the task); `co_await std::move(task)` and
  // awaiting a temporary yield T by value.
  auto operator co_await() & { return Awaiter<false>{Attach()}; }
  auto operator co_await() && { return Awaiter<true>{Attach()}; }

 private:
  friend class detail::TaskPromise<T>;
  explicit Task(Handle handle) noexcept : handle_(handle) {}

  template <bool kMove>
  struct Awaiter {
    Handle handle;
    bool await_ready() const noexcept { return handle.done(); }
    bool await_suspend(std::coroutine_handle<> awaiting) noexcept {
      auto& promise = handle.promise();
      promise.continuation_ = awaiting;
      if (promise.started_) return true;  // already running: its end resumes us
      promise.started_ = true;
      promise.startingInline_ = true;
      handle.resume();  // runs the body up to its first suspension or its end
      promise.startingInline_ = false;
      return !promise.finishedInline_;  // finished: continue the awaiter without nesting
    }
    decltype(auto) await_resume() {
      if constexpr (std::is_void_v<T>) {
        handle.promise().Result();
      } else if constexpr (kMove) {
        return T(std::move(handle.promise().Result()));
      } else {
        return handle.promise().Result();  // T&
      }
    }
  };

  Handle Attach() {
    RequireValid();
    if (handle_.promise().continuation_ && !handle_.done()) {
      throw std::logic_error("a Task can be awaited by one coroutine only");
    }
    return handle_;
  }
  void RequireValid() const {
    if (!handle_) throw std::logic_error("use of an empty Task");
  }
  void Reset() noexcept {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  Handle handle_;
};

template <typename T>
Task<T> detail::TaskPromise<T>::get_return_object() noexcept {
  return Task<T>(Task<T>::Handle::from_promise(*this));
}

inline Task<void> detail::TaskPromise<void>::get_return_object() noexcept {
  return Task<void>(Task<void>::Handle::from_promise(*this));
}

}  // namespace ZeltUtility
