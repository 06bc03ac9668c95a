// The camera: an orthographic view of the world, looking along +z from its position.
//
// The main camera (Engine::mainCamera) is the first enabled camera marked "main". Its
// orthographicSize is half the view's height in world units; the view keeps the screen's
// aspect. It converts between screen points (pixels, y down) and world points. Objects whose
// depth is at or behind the camera's z are not drawn.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace Kelo::Platform {

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0, 0, 0, 1};
  bool main = true;

  // World point under a screen point, at depth `z`.
  Vec3 ScreenToWorldPoint(Vec2 screen, float z = 0) const;
  // Screen point of a world point (its depth is ignored).
  Vec2 WorldToScreenPoint(Vec3 world) const;
  // World units to screen pixels.
  Affine2 WorldToScreen() const;

 protected:
  void Load(Settings& settings) override;
  void OnEnable() override;
  void OnDisable() override;
};

// The world-to-screen matrix of a camera at `position` with `orthographicSize` on a screen of
// `screenSize` pixels.
Affine2 WorldToScreenMatrix(Vec2 position, float orthographicSize, Vec2 screenSize);

}  // namespace Kelo::Platform
