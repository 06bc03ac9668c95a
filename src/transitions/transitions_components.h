// Registers the layer's scene components under their class names, so scene files create them:
// ScreenManagerBehaviour, InterludeBehaviour, AnimationDrivenInterlude,
// TransitionsEngineComponent, InputManager, MoveTransitionLauncher (operation "Launch").
// Call once per engine, before its scenes load. Throws std::logic_error when called twice on
// the same registry. Thread: main only.
#pragma once

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace ZeltTransitionEngine {

void RegisterTransitionComponents(Kelo::Platform::ComponentRegistry& registry);

}  // namespace ZeltTransitionEngine
