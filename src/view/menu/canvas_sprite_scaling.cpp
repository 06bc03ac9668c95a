/*
 * Sets this object's scale from the canvas scaler's every frame.
 */
#include "view/menu/canvas_sprite_scaling.h"

#include "platform/game_object.h"
#include "platform/settings.h"

namespace Midvale {

void CanvasSpriteScaling::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("canvasScaler", canvasScaler);
  refscale = settings.Double("refscale", refscale);
}

void CanvasSpriteScaling::Update() {
  // A zero refscale would make the division below meaningless.
  if (!canvasScaler || refscale == 0) return;
  // With the default refscale, a canvas scale of 1.0526316 gives 2.
  const float scale = static_cast<float>(canvasScaler->transform.scale.x / refscale);
  gameObject().transform.scale = {scale, scale, scale};
}

}  // namespace Midvale
