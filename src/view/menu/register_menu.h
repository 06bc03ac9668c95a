// Registers the menu layer's components (the background layer, the loading animation, the
// loading screen, the menu and its screen, the language panel, the sprite scaling, the debug
// panel's place).
#pragma once

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace ZeltViewGraphics {

void RegisterMenuComponents(Kelo::Platform::ComponentRegistry& registry);

}  // namespace ZeltViewGraphics
