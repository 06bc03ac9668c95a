/*
 * Passes a press on to the event bus, if there is one.
 */
#include "view/menu/debug_toggle.h"

#include "view/flow/game_events.h"

namespace Midvale {

void DebugToggle::ToggleDebugInfo() {
  if (auto* events = ZeltEventSystem::GameEvents::current) events->DebugInfoToggle();
}

}  // namespace Midvale
