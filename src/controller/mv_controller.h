// MVController: the controller component placed in the game scene. It has no behaviour of its
// own; it exists so that the scene's layout, which names it, has a component to create. The
// presentation's component wrapper calls these hooks.
//
// Thread: main thread only.
#pragma once

namespace ZeltController {

class MVController {
 public:
  void Start() {}
  void Update() {}
};

}  // namespace ZeltController
