// RoadmapContentHandler: the roadmap of acts and their milestones.
//
// Today this is its place in the game scene and the operations that the scene flow calls once
// the engine is ready; they do nothing yet and complete at once.
#pragma once

#include "platform/component.h"
#include "runtime/task.h"

namespace ZeltViewGraphics {

class RoadmapContentHandler : public Kelo::Platform::Component {
 public:
  // Builds the roadmap's pages; awaited by the scene flow.
  virtual ZeltUtility::Task<void> Initialize() { co_return; }
  // Shows the markers of the milestones the player has not looked at yet.
  virtual void RestoreMissionNotifications() {}
};

}  // namespace ZeltViewGraphics
