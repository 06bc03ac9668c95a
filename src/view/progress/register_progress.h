// Registers the meta-progression components (the roadmap, the badges, the character stamps).
#pragma once

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace ZeltViewGraphics {

void RegisterProgressComponents(Kelo::Platform::ComponentRegistry& registry);

}  // namespace ZeltViewGraphics
