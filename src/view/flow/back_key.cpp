#include "view/flow/back_key.h"

#include "platform/engine.h"

namespace ZeltViewGraphics {

void CheckBackKey(Kelo::Platform::Engine& engine, bool quits) {
  if (!quits || !engine.input().backKeyDown()) return;
  const auto& panels = engine.keyTargets();
  if (panels.backHandled() || panels.Claimed(Kelo::Platform::KeyRole::Back, engine.clock().frame)) return;
  engine.RequestQuit();
}

}  // namespace ZeltViewGraphics
