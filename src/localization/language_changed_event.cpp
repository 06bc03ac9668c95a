#include "localization/language_changed_event.h"

#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "runtime/log.h"

namespace ZeltLocalization {

namespace detail {

// Ids grow with each registration, so the map's order is the registration order. Listeners are
// held by shared_ptr so that one which unregisters itself while running is not destroyed under
// its own feet.
struct LanguageChangedListeners {
  std::uint64_t nextId = 1;
  std::map<std::uint64_t, std::shared_ptr<LanguageChangedEvent::Listener>> byId;
};

}  // namespace detail

LanguageChangedSubscription::LanguageChangedSubscription(
    LanguageChangedSubscription&& other) noexcept
    : listeners_(std::move(other.listeners_)), id_(std::exchange(other.id_, 0)) {
  other.listeners_.reset();
}

LanguageChangedSubscription& LanguageChangedSubscription::operator=(
    LanguageChangedSubscription&& other) noexcept {
  if (this != &other) {
    Reset();
    listeners_ = std::move(other.listeners_);
    other.listeners_.reset();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void LanguageChangedSubscription::Reset() noexcept {
  if (auto listeners = listeners_.lock()) listeners->byId.erase(id_);
  listeners_.reset();
  id_ = 0;
}

bool LanguageChangedSubscription::IsActive() const noexcept {
  const auto listeners = listeners_.lock();
  return listeners && listeners->byId.contains(id_);
}

LanguageChangedEvent::LanguageChangedEvent()
    : listeners_(std::make_shared<detail::LanguageChangedListeners>()) {}

LanguageChangedSubscription LanguageChangedEvent::Subscribe(Listener listener) {
  if (!listener) throw std::invalid_argument("LanguageChangedEvent::Subscribe: empty listener");
  const std::uint64_t id = listeners_->nextId++;
  listeners_->byId.emplace(id, std::make_shared<Listener>(std::move(listener)));
  return LanguageChangedSubscription(listeners_, id);
}

void LanguageChangedEvent::Raise() {
  // Kept alive locally: a listener may destroy the object that owns this event.
  const auto listeners = listeners_;
  std::vector<std::uint64_t> ids;
  ids.reserve(listeners->byId.size());
  for (const auto& entry : listeners->byId) ids.push_back(entry.first);

  for (const std::uint64_t id : ids) {
    const auto found = listeners->byId.find(id);
    if (found == listeners->byId.end()) continue;  // unregistered by an earlier listener
    const std::shared_ptr<Listener> listener = found->second;
    try {
      (*listener)();
    } catch (const std::exception& error) {
      ZeltUtility::LogError(std::string("A language-changed listener failed: ") + error.what());
    } catch (...) {
      ZeltUtility::LogError("A language-changed listener failed with an unknown exception");
    }
  }
}

std::size_t LanguageChangedEvent::ListenerCount() const noexcept {
  return listeners_->byId.size();
}

}  // namespace ZeltLocalization
