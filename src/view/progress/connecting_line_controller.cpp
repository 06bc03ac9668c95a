/*
 * Runs a line renderer through the world positions of a stored list of objects: setting the list
 * fixes the number of points, and later passes just move them.
 */
#include "view/progress/connecting_line_controller.h"

#include "platform/game_object.h"
#include "platform/line_renderer.h"
#include "platform/settings.h"

namespace ZeltViewGraphics {

void ConnectingLineController::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("lineRenderer", lineRenderer);
}

void ConnectingLineController::Awake() {
  if (!lineRenderer) lineRenderer = GetComponent<Kelo::Platform::LineRenderer>();
}

void ConnectingLineController::SetUpLine(
    const std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>>& points) {
  points_ = points;
  // Repeats the lookup made in Awake, so a call that comes before Awake still finds the renderer.
  if (!lineRenderer) lineRenderer = GetComponent<Kelo::Platform::LineRenderer>();
  if (!lineRenderer) return;
  lineRenderer->SetPositionCount(static_cast<int>(points_.size()));
  FollowPoints();
}

void ConnectingLineController::FollowPoints() {
  if (!lineRenderer) return;
  const auto toLine = lineRenderer->gameObject().WorldMatrix().Inverse();
  if (!toLine) return;
  // The smaller count keeps the index within both the line and the list.
  const int count = std::min(lineRenderer->positionCount(), static_cast<int>(points_.size()));
  for (int i = 0; i < count; ++i) {
    const Kelo::Platform::GameObject* point = points_[static_cast<size_t>(i)].get();
    if (!point) continue;
    lineRenderer->SetPosition(i, toLine->Apply(point->WorldMatrix().Apply({0, 0})));
  }
}

}  // namespace ZeltViewGraphics
