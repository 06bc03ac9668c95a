// Registers the city view's components.
#pragma once

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace ZeltViewGraphics {

void RegisterCityComponents(Kelo::Platform::ComponentRegistry& registry);

}  // namespace ZeltViewGraphics
