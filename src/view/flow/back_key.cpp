#include "view/flow/back_key.h"

#include "platform/engine.h"

namespace ZeltViewGraphics {

void CheckBackKey(Kelo::Platform::Engine& engine, bool quits) {
  if (quits && engine.input().backKeyDown()) engine.RequestQuit();
}

}  // namespace ZeltViewGraphics
