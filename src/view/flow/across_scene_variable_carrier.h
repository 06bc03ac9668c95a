// AcrossSceneVariableCarrier: the launch's game core, carried from the loading scene into the
// game scene.
//
// A component of a root object of the loading scene marked "persistent", so it survives the
// change to the game scene. The loading scene stores the core it builds in `core`; the game
// scene takes it from there (or builds its own when it is still empty).
//
// Instance() is the carrier made first and still alive. When the loading scene is loaded again
// (a new game after a game over) its own carrier finds the first one and removes itself, so
// there is only ever one; the loading scene then clears the old core before building the new.
// Thread: main only.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/object.h"

namespace ZeltUtility {
class GameCore;
}

namespace ZeltViewGraphics {

class AcrossSceneVariableCarrier : public Kelo::Platform::Component {
 public:
  // The live carrier, or nullptr.
  static AcrossSceneVariableCarrier* Instance() { return instance_.get(); }

  std::shared_ptr<ZeltUtility::GameCore> core;

 protected:
  void Awake() override;

 private:
  static Kelo::Platform::Ref<AcrossSceneVariableCarrier> instance_;
};

}  // namespace ZeltViewGraphics
