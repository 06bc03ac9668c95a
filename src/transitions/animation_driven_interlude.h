// AnimationDrivenInterlude: an interlude played by an animator for a fixed time.
//
// onStart shows every target object, notes the game time and fires the trigger on the
// animator; once more than interludeDuration seconds have passed (checked each frame while it
// runs) it finishes itself through ScreenManagerBehaviour::EndInterlude; onEnd hides the
// targets. The component must sit on an object that stays active while it runs, or it cannot
// see the time pass.
//
// Scene settings: {"type": "AnimationDrivenInterlude", "targetObject": ["Canvas/Fade", ...],
//   "animator": "Canvas/Fade", "triggerName": "Play", "interludeDuration": 0.8}
// Thread: main only.
#pragma once

#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/object.h"
#include "transitions/interlude.h"

namespace ZeltTransitionEngine {

class AnimationDrivenInterlude : public Kelo::Platform::Component, public Interlude {
 public:
  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> targetObject;
  Kelo::Platform::Ref<Kelo::Platform::Animator> animator;
  std::string triggerName;
  double interludeDuration = 0;
  // Game time of the start in seconds; -1 while not running.
  float startTime = -1;

  void onStart() override;
  void onEnd() override;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Update() override;
};

}  // namespace ZeltTransitionEngine
