// Copy-on-write holder for containers that grow with a match (log entries).
//
// Copying a Cow shares the value; the first write through a shared Cow copies it.
// Deep copies of the state tree (one per predicted response, every round) then cost
// in proportion to the number of nodes, not to the amount of history they hold.
// Not thread-safe: a value is shared only between trees used on one thread.
#pragma once

#include <memory>
#include <utility>

namespace ZeltUtility {

template <class T>
class Cow {
 public:
  Cow() : value_(std::make_shared<T>()) {}
  explicit Cow(T value) : value_(std::make_shared<T>(std::move(value))) {}
  explicit Cow(std::shared_ptr<T> shared) : value_(std::move(shared)) {}

  const T& Get() const { return *value_; }
  const T& operator*() const { return *value_; }
  const T* operator->() const { return value_.get(); }

  // Mutable access: makes the value this holder's own first when it is shared.
  T& Mutable() {
    if (value_.use_count() > 1) value_ = std::make_shared<T>(*value_);
    return *value_;
  }

  // The shared value itself, for serialisers that keep sharing across a save.
  const std::shared_ptr<T>& Shared() const { return value_; }
  void Reset(std::shared_ptr<T> shared) { value_ = std::move(shared); }

  bool operator==(const Cow& o) const { return value_ == o.value_ || *value_ == *o.value_; }

 private:
  std::shared_ptr<T> value_;
};

}  // namespace ZeltUtility
