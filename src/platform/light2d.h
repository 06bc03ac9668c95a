// Light2D: a light for a flat scene, as an overlay. The renderer has no lights, so a light is a
// picture of what it lights (glows, lit windows) drawn over the unlit scene, and its intensity
// is that picture's opacity.
//
// Each target's first drawable (an Image, a sprite) gets the colour alpha `intensity` × its
// alpha as loaded, so an overlay authored at 60 % stays at 60 % at full intensity. Targets
// default to the light's own object. The alpha is written when the intensity is set and when
// the light wakes, whether or not the targets are shown, so a hidden overlay shows the right
// light when it is shown again.
//
// Scene settings: "intensity" (0..1, default 1), "targets" (list of object paths). Operation:
// SetIntensity (float). Thread: main only.
#pragma once

#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {

class Drawable;

class Light2D : public Component {
 public:
  std::vector<Ref<GameObject>> targets;

  float intensity() const { return intensity_; }
  // Clamps to 0..1 and applies it to every target at once.
  void SetIntensity(float intensity);

 protected:
  void Load(Settings& settings) override;
  void Awake() override;

 private:
  void Apply();
  // Remembers each target's authored alpha the first time it is seen.
  float BaseAlpha(Drawable& drawable);

  float intensity_ = 1;
  std::vector<std::pair<Ref<Drawable>, float>> bases_;
};

}  // namespace Kelo::Platform
