// AchievementsContentHandler: the badges of the achievements.
//
// Today this is its place in the game scene and the operations that the scene flow calls; they
// do nothing yet and complete at once.
#pragma once

#include "platform/component.h"
#include "runtime/task.h"

namespace ZeltViewGraphics {

class AchievementsContentHandler : public Kelo::Platform::Component {
 public:
  // Builds the badge pages; awaited by the scene flow once the engine is ready.
  virtual ZeltUtility::Task<void> Initialize() { co_return; }
  // Shows or hides the marker of achievements the player has not looked at (after a reboot).
  virtual void ToggleNotificationBeacon() {}
};

}  // namespace ZeltViewGraphics
