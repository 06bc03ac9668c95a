/*
 * State changes only write a flag and notify. The look is brought in line with that flag once a
 * frame in LateUpdate, so a change made without notifying shows as well.
 */
#include "platform/toggle.h"

#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/settings.h"

namespace Kelo::Platform {

void Toggle::Load(Settings& s) {
  Selectable::Load(s);
  isOn_ = s.Bool("isOn", isOn_);
  s.Bind("graphic", graphic);
  onSprite = s.String("onSprite", "");
  offSprite = s.String("offSprite", "");
  LoadBindings(s, "onValueChanged", onValueChangedBindings);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // A listener may destroy this toggle, so the bindings, which are a member, are read only while
  // the reference still holds.
  const Ref<Toggle> self(this);
  onValueChanged.Invoke(isOn_);
  if (self) CallAll(onValueChangedBindings, isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  if (GameObject* g = graphic.get(); g && g->activeSelf() != isOn_) g->SetActive(isOn_);
  const std::string& sprite = isOn_ ? onSprite : offSprite;
  if (sprite.empty()) return;
  if (auto* image = dynamic_cast<Image*>(targetGraphic.get())) image->SetSprite(sprite);
}

}  // namespace Kelo::Platform
