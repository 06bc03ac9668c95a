// LineRenderer: a UI graphic drawing a thick poly-line through points of its object's space
// (canvas units), in its colour. Each segment is a quad of the line's width centred on the
// segment, and each inner point is covered by a square of that width so that bends show no
// notch. Points are plain data set from code or "points" in the scene file; the vertex buffers
// grow only when the number of points grows, so drawing allocates nothing from frame to frame.
// Not a raycast target unless "raycastTarget" is set.
#pragma once

#include <vector>

#include <SDL.h>

#include "platform/drawable.h"

namespace Kelo::Platform {

class LineRenderer : public Graphic {
 public:
  LineRenderer() { raycastTarget = false; }

  float width = 8;

  int positionCount() const { return static_cast<int>(points_.size()); }
  // Keeps the first `count` points (new ones at the origin).
  void SetPositionCount(int count);
  // Expects 0 <= index < positionCount().
  void SetPosition(int index, Vec2 point) { points_.at(static_cast<size_t>(index)) = point; }
  Vec2 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)); }

  void Draw(Renderer& renderer, const DrawState& state) override;

 protected:
  // Adds "width" and "points" (a list of [x, y]).
  void Load(Settings& settings) override;

 private:
  std::vector<Vec2> points_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace Kelo::Platform
