// Registers the scene flow's components (the event bus, the loading scene, the carrier, the game
// manager, the card manager, the card screen, the UI scaling, the text translator).
#pragma once

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace ZeltViewGraphics {

void RegisterFlowComponents(Kelo::Platform::ComponentRegistry& registry);

}  // namespace ZeltViewGraphics
