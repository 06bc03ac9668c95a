// MenuScreen: the menu as a screen of the screen graph: its objects are shown while it is
// active; the rest is ObjectScreen's (view/flow/object_screen.h).
//
// Scene settings: "objects" (list of objects), "next" (a screen name). Operations:
// ActivateNextScreen, ActivateCardScreen. Thread: main only.
#pragma once

#include "view/flow/object_screen.h"

namespace ZeltViewGraphics {

class MenuScreen : public ObjectScreen {};

}  // namespace ZeltViewGraphics
