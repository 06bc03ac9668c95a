/*
 * Maps between world units (y up) and screen pixels (y down). Both point conversions use a matrix
 * rebuilt on every call from the object's position and the engine's screen size, so movement and
 * resizing need no invalidation.
 */
#include "platform/camera.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/settings.h"

namespace Kelo::Platform {

Affine2 WorldToScreenMatrix(Vec2 position, float orthographicSize, Vec2 screenSize) {
  // For a 1080 x 1920 screen, size 5 and position (1, 2), ppu is 192 and the offsets are 348 and
  // 1344, so the camera's own position lands on the centre, (540, 960).
  const float ppu = screenSize.y / (2 * orthographicSize);
  return {
      ppu, 0, 0, -ppu, screenSize.x / 2 - ppu * position.x, screenSize.y / 2 + ppu * position.y};
}

Affine2 Camera::WorldToScreen() const {
  return WorldToScreenMatrix(gameObject().WorldPosition().xy(), orthographicSize,
                             engine().screenSize());
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, float z) const {
  const auto inverse = WorldToScreen().Inverse();
  // Without an inverse, the result is the default Vec2 at depth z.
  return {inverse ? inverse->Apply(screen) : Vec2{}, z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  return WorldToScreen().Apply(world.xy());
}

void Camera::Load(Settings& s) {
  orthographicSize = s.Float("orthographicSize", orthographicSize);
  // WorldToScreenMatrix divides by this value.
  if (orthographicSize <= 0) s.Fail("orthographicSize", "must be above 0");
  backgroundColor = s.GetColor("backgroundColor", backgroundColor);
  main = s.Bool("main", main);
}

void Camera::OnEnable() {
  engine().RegisterCamera(*this);
}
void Camera::OnDisable() {
  engine().UnregisterCamera(*this);
}

}  // namespace Kelo::Platform
