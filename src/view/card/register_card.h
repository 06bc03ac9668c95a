// Registers the card's components: the swipe, the beacons, the deformation, the card change,
// the black holes, the texts, the die and the developer scene's director.
#pragma once

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace ZeltViewGraphics {

void RegisterCardComponents(Kelo::Platform::ComponentRegistry& registry);

}  // namespace ZeltViewGraphics
