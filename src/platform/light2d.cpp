#include "platform/light2d.h"

#include <algorithm>

#include "platform/drawable.h"
#include "platform/game_object.h"
#include "platform/settings.h"

namespace Kelo::Platform {

void Light2D::Load(Settings& settings) {
  intensity_ = std::clamp(settings.Float("intensity", intensity_), 0.0f, 1.0f);
  settings.BindList("targets", targets);
}

void Light2D::Awake() { Apply(); }

void Light2D::SetIntensity(float intensity) {
  intensity_ = std::clamp(intensity, 0.0f, 1.0f);
  Apply();
}

float Light2D::BaseAlpha(Drawable& drawable) {
  for (const auto& [known, alpha] : bases_)
    if (known.get() == &drawable) return alpha;
  bases_.emplace_back(Ref<Drawable>(&drawable), drawable.color.a);
  return drawable.color.a;
}

void Light2D::Apply() {
  auto light = [this](GameObject* object) {
    if (!object) return;
    if (auto* drawable = object->GetComponent<Drawable>())
      drawable->color.a = BaseAlpha(*drawable) * intensity_;
  };
  if (targets.empty()) {
    light(&gameObject());
    return;
  }
  for (const auto& target : targets) light(target.get());
}

}  // namespace Kelo::Platform
