// Registers every component of the game's scenes with the engine's registry, one function per
// screen folder (flow, card, death, board, city, menu, progress).
#pragma once

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace ZeltViewGraphics {

void RegisterViewComponents(Kelo::Platform::ComponentRegistry& registry);

}  // namespace ZeltViewGraphics
