// Registers the menu layer's components (the background layer, the loading animation, the
// loading screen, the debug panel's place).
#pragma once

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace ZeltViewGraphics {

void RegisterMenuComponents(Kelo::Platform::ComponentRegistry& registry);

}  // namespace ZeltViewGraphics
