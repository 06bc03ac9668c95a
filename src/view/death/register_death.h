// Registers the death screen's components (the screen, its loader, the reboot and game-over
// panels).
#pragma once

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace ZeltViewGraphics {

void RegisterDeathComponents(Kelo::Platform::ComponentRegistry& registry);

}  // namespace ZeltViewGraphics
