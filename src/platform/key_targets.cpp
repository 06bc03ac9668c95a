/*
 * Keeps the shown panels in order of appearance and grants each key role to at most one taker per
 * frame, the newest panel.
 */
#include "platform/key_targets.h"

#include <algorithm>

namespace Kelo::Platform {

void KeyTargets::Shown(const Component& panel, bool handlesBack) {
  // Removing first keeps one entry per panel and moves a panel shown again to the top.
  Hidden(panel);
  shown_.push_back({&panel, handlesBack});
}

void KeyTargets::Hidden(const Component& panel) {
  std::erase_if(shown_, [&](const Entry& entry) { return entry.panel == &panel; });
}

bool KeyTargets::backHandled() const {
  return std::any_of(shown_.begin(), shown_.end(), [](const Entry& entry) { return entry.handlesBack; });
}

bool KeyTargets::Claimed(KeyRole role, std::uint64_t frame) const {
  return claimed_[role == KeyRole::Confirm ? 0 : 1] == frame + 1;
}

bool KeyTargets::ReachesBeneath(std::optional<KeyRole> role, std::uint64_t frame) const {
  return shown_.empty() && !(role && Claimed(*role, frame));
}

bool KeyTargets::Take(const Component& panel, KeyRole role, std::uint64_t frame) {
  std::uint64_t& claimed = claimed_[role == KeyRole::Confirm ? 0 : 1];
  if (top() != &panel || claimed == frame + 1) return false;
  // Frame 0 is stored as 1, distinct from the initial 0.
  claimed = frame + 1;
  return true;
}

}  // namespace Kelo::Platform
