// ConnectingLineController: keeps a poly-line through a list of objects, wherever they move.
//
// SetUpLine gives the line one point per object and keeps the list; after every frame's
// updates each point is placed at its object's origin, seen from the line's object, so the line
// follows milestones as they scroll, grow and shrink. An object that is gone keeps its point
// where it was last seen.
//
// Scene settings: "lineRenderer" (default: the LineRenderer on this object). Thread: main only.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {
class GameObject;
class LineRenderer;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class ConnectingLineController : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<Kelo::Platform::LineRenderer> lineRenderer;

  void SetUpLine(const std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>>& points);
  const std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>>& points() const {
    return points_;
  }
  // Places every point now (also done after each frame's updates).
  void FollowPoints();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;
  void LateUpdate() override { FollowPoints(); }

 private:
  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> points_;
};

}  // namespace ZeltViewGraphics
