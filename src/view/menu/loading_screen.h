// LoadingScreen: the screen of the screen graph shown while the game scene loads its views: its
// objects are shown while it is active, and ActivateScreen asks for the change to `next` (the
// screen's only next one when empty); see view/flow/object_screen.h.
//
// Scene settings: "objects" (list of objects), "next" (a screen name). Operation:
// ActivateScreen. Thread: main only.
#pragma once

#include "view/flow/object_screen.h"

namespace ZeltViewGraphics {

class LoadingScreen : public ObjectScreen {
 public:
  void ActivateScreen() { ActivateNextScreen(); }
};

}  // namespace ZeltViewGraphics
