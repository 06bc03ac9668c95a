/*
 * Ties an interlude's start and end to the active flag of one scene object, testing the reference
 * each time.
 */
#include "transitions/interlude_behaviour.h"

#include "platform/game_object.h"
#include "platform/settings.h"

namespace ZeltTransitionEngine {

void InterludeBehaviour::Load(Kelo::Platform::Settings& s) {
  s.Bind("target", target);
}

void InterludeBehaviour::onStart() {
  if (target) target->SetActive(true);
}

void InterludeBehaviour::onEnd() {
  if (target) target->SetActive(false);
}

}  // namespace ZeltTransitionEngine
