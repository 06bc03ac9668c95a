// CanvasSpriteScaling: keeps a world sprite the same size relative to the user interface.
//
// The canvas scales with the screen, world sprites do not; each frame this object takes the
// uniform scale canvasScaler's x scale / refscale, so a sprite laid out at the reference screen
// (where the scaler's scale is refscale) grows and shrinks with the canvas.
//
// Scene settings: "canvasScaler" (an object whose scale follows the screen; without one the
// scale is left alone), "refscale" (default 0.5263158, i.e. 1 / 1.9; a value of 0 leaves the
// scale alone). Thread: main only.
#pragma once

#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {
class GameObject;
}

namespace Midvale {

class CanvasSpriteScaling : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<Kelo::Platform::GameObject> canvasScaler;
  double refscale = 0.5263158;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Update() override;
};

}  // namespace Midvale
