#include "transitions/animation_driven_interlude.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/settings.h"
#include "transitions/screen_manager_behaviour.h"

namespace ZeltTransitionEngine {

void AnimationDrivenInterlude::Load(Kelo::Platform::Settings& s) {
  s.BindList("targetObject", targetObject);
  s.Bind("animator", animator);
  triggerName = s.String("triggerName", triggerName);
  interludeDuration = s.Double("interludeDuration", interludeDuration);
}

void AnimationDrivenInterlude::onStart() {
  for (const auto& target : targetObject)
    if (target) target->SetActive(true);
  startTime = static_cast<float>(engine().clock().time());
  if (animator) animator->SetTrigger(triggerName);
}

void AnimationDrivenInterlude::onEnd() {
  for (const auto& target : targetObject)
    if (target) target->SetActive(false);
  startTime = -1;
}

void AnimationDrivenInterlude::Update() {
  // Any start time from 0 on counts as running: an interlude started in a frame at game time 0
  // must end as well.
  if (startTime < 0) return;
  const float elapsed = static_cast<float>(engine().clock().time()) - startTime;
  if (static_cast<double>(elapsed) > interludeDuration)
    ScreenManagerBehaviour::EndInterlude(engine());
}

}  // namespace ZeltTransitionEngine
