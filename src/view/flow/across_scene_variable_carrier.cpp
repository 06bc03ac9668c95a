#include "view/flow/across_scene_variable_carrier.h"

#include "persistence/game_core.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace ZeltViewGraphics {

Kelo::Platform::Ref<AcrossSceneVariableCarrier> AcrossSceneVariableCarrier::instance_;

void AcrossSceneVariableCarrier::Awake() {
  if (instance_ && instance_.get() != this) {
    gameObject().scene().Destroy(gameObject());
    return;
  }
  instance_ = this;
}

}  // namespace ZeltViewGraphics
