// KeyTargets: which shown panel the keys belong to. A panel (ButtonKeys, button_keys.h) says
// that it is shown when it is enabled and hidden when it is disabled; the newest shown panel is
// the open one and takes both the confirm key (Enter, Space, a controller's A) and the back key
// (Escape, Android's back, a controller's B), so a panel opened over another one — the menu over
// the die, the stamps' info panel over the achievements — hides the keys of what lies beneath.
// Each key acts once a frame: a press that opens another panel does not reach that panel in the
// same frame.
//
// What lies beneath every panel and takes keys of its own (the card) asks ReachesBeneath before
// it acts on a key: it answers only while no panel is shown, and never to a key that a panel
// took in the same frame (the Escape that closed the menu does not also send the card back).
//
// The engine owns one (Engine::keyTargets). Panels are not owned; a panel must say it is hidden
// before it goes away (OnDisable always precedes destruction). Thread: main only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Kelo::Platform {

class Component;

enum class KeyRole { Confirm, Back };

class KeyTargets {
 public:
  // `panel` becomes the newest shown panel; `handlesBack` says whether the back key does
  // anything on it. Showing a panel that is shown moves it to the top.
  void Shown(const Component& panel, bool handlesBack);
  // Forgets `panel`; nothing happens when it is not shown.
  void Hidden(const Component& panel);

  // The open panel: the newest shown one, or null.
  const Component* top() const { return shown_.empty() ? nullptr : shown_.back().panel; }
  // True when some shown panel handles the back key: the back key then closes a panel and must
  // do nothing else (quit the game on a phone).
  bool backHandled() const;

  // Claims `role`'s key for `panel` in frame `frame` (Clock::frame): true only when `panel` is
  // the open one and nothing claimed that key in that frame.
  bool Take(const Component& panel, KeyRole role, std::uint64_t frame);
  // True when some panel claimed `role`'s key in frame `frame`.
  bool Claimed(KeyRole role, std::uint64_t frame) const;
  // Whether a key pressed in frame `frame` reaches what lies beneath every panel: no panel is
  // shown and, for a confirm or back key, none took it in that frame. `role` empty: a key that
  // no panel takes (an arrow, a digit, a stick).
  bool ReachesBeneath(std::optional<KeyRole> role, std::uint64_t frame) const;

 private:
  struct Entry {
    const Component* panel;
    bool handlesBack;
  };
  std::vector<Entry> shown_;  // oldest first
  // The frame in which each role was last claimed, plus one (0: never).
  std::uint64_t claimed_[2] = {0, 0};
};

}  // namespace Kelo::Platform
