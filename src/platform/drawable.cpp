#include "platform/drawable.h"

#include "platform/game_object.h"
#include "platform/settings.h"

namespace Kelo::Platform {

void Drawable::Load(Settings& s) {
  color = s.GetColor("color", color);
  sortingOrder = s.Int("sortingOrder", sortingOrder);
  const std::string mode = s.String("blend", "alpha");
  if (mode == "alpha")
    blend = BlendMode::Alpha;
  else if (mode == "additive")
    blend = BlendMode::Additive;
  else
    s.Fail("blend", "expected \"alpha\" or \"additive\"");
}

Rect Graphic::RaycastRect() const {
  return gameObject().LocalRect();
}

void Graphic::Load(Settings& s) {
  Drawable::Load(s);
  raycastTarget = s.Bool("raycastTarget", raycastTarget);
}

}  // namespace Kelo::Platform
