// LanguageChangedEvent: the argument-less event raised after the player picks another language,
// so that every text on screen can be read again.
//
// Listeners are components that live and die with their scene, so a registration is a handle
// (LanguageChangedSubscription) owned by the listener: destroying or resetting the handle
// unregisters the listener at once. The guarantee that matters is that a listener whose handle
// is gone is never called again, even when it disappears in the middle of a Raise (a listener
// that destroys another component, or itself). Listeners registered during a Raise are first
// called by the next Raise.
//
// Handles may outlive the event: they then do nothing when destroyed.
//
// Thread: main thread only; not synchronised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ZeltLocalization {

namespace detail {
struct LanguageChangedListeners;
}

// Move-only ownership of one registration. An empty handle (default-constructed, moved from,
// or reset) owns nothing.
class [[nodiscard]] LanguageChangedSubscription {
 public:
  LanguageChangedSubscription() noexcept = default;
  LanguageChangedSubscription(LanguageChangedSubscription&& other) noexcept;
  LanguageChangedSubscription& operator=(LanguageChangedSubscription&& other) noexcept;
  LanguageChangedSubscription(const LanguageChangedSubscription&) = delete;
  LanguageChangedSubscription& operator=(const LanguageChangedSubscription&) = delete;
  ~LanguageChangedSubscription() { Reset(); }

  // Unregisters the listener (idempotent). Safe during a Raise, also from the listener itself.
  void Reset() noexcept;
  // Whether this handle still holds a registration of a live event.
  bool IsActive() const noexcept;

 private:
  friend class LanguageChangedEvent;
  LanguageChangedSubscription(std::weak_ptr<detail::LanguageChangedListeners> listeners,
                              std::uint64_t id) noexcept
      : listeners_(std::move(listeners)), id_(id) {}

  std::weak_ptr<detail::LanguageChangedListeners> listeners_;
  std::uint64_t id_ = 0;
};

class LanguageChangedEvent {
 public:
  using Listener = std::function<void()>;

  LanguageChangedEvent();
  LanguageChangedEvent(const LanguageChangedEvent&) = delete;
  LanguageChangedEvent& operator=(const LanguageChangedEvent&) = delete;

  // Registers `listener` after those already registered. Expects a callable listener
  // (std::invalid_argument otherwise). The listener stays registered as long as the returned
  // handle holds it; keep the handle in the object the listener refers to.
  LanguageChangedSubscription Subscribe(Listener listener);

  // Calls, in registration order, every listener registered when the raise began and still
  // registered when its turn comes. An exception escaping a listener is logged as an error and
  // the remaining listeners are still called. A listener may raise the event again; that inner
  // raise runs in full before the outer one goes on.
  void Raise();

  std::size_t ListenerCount() const noexcept;

 private:
  std::shared_ptr<detail::LanguageChangedListeners> listeners_;
};

}  // namespace ZeltLocalization
