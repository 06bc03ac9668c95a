// Registers the indicator board's components (the board and its tooltips).
#pragma once

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace ZeltViewGraphics {

void RegisterBoardComponents(Kelo::Platform::ComponentRegistry& registry);

}  // namespace ZeltViewGraphics
