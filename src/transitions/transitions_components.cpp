/*
 * Ties each component class to the type string by which scene files ask for it. The strings are
 * part of the scene format: changing one here breaks the scenes that use it, even though the code
 * still compiles.
 */
#include "transitions/transitions_components.h"

#include "platform/component_registry.h"
#include "transitions/animation_driven_interlude.h"
#include "transitions/input_manager.h"
#include "transitions/interlude_behaviour.h"
#include "transitions/move_transition_launcher.h"
#include "transitions/screen_manager_behaviour.h"
#include "transitions/transitions_engine_component.h"

namespace ZeltTransitionEngine {

void RegisterTransitionComponents(Kelo::Platform::ComponentRegistry& registry) {
  registry.Register<ScreenManagerBehaviour>("ScreenManagerBehaviour");
  registry.Register<InterludeBehaviour>("InterludeBehaviour");
  registry.Register<AnimationDrivenInterlude>("AnimationDrivenInterlude");
  registry.Register<TransitionsEngineComponent>("TransitionsEngineComponent");
  registry.Register<InputManager>("InputManager");
  // The operation makes Launch callable by name on the component, as Invoke("Launch") does.
  registry.Register<MoveTransitionLauncher>("MoveTransitionLauncher")
      .Operation("Launch", &MoveTransitionLauncher::Launch);
}

}  // namespace ZeltTransitionEngine
