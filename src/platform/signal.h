// A list of listeners called in the order they subscribed: the event type of widgets and
// scroll views. Listeners may subscribe or unsubscribe while the signal is being raised; the
// change takes effect from the next raise. Thread: main only.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Kelo::Platform {

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = std::uint64_t;

  // Expects a callable listener. Returns an id for Remove.
  Id Add(Listener listener) {
    listeners_.emplace_back(++lastId_, std::move(listener));
    return lastId_;
  }
  void Remove(Id id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void Clear() { listeners_.clear(); }
  bool empty() const { return listeners_.empty(); }

  // Calls every listener present when the raise began.
  void Invoke(Args... args) const {
    const auto snapshot = listeners_;
    for (const auto& entry : snapshot) entry.second(args...);
  }

 private:
  std::vector<std::pair<Id, Listener>> listeners_;
  Id lastId_ = 0;
};

}  // namespace Kelo::Platform
