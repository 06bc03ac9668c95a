// LawScreen: the law screen of the screen graph — the city under the current law, its title
// and description. Its objects are shown while it is active (the city view wakes with them);
// the rest is ObjectScreen's (object_screen.h).
//
// Scene settings: "objects" (list of objects), "next" (a screen name). Operations:
// ActivateNextScreen, ActivateCardScreen. Thread: main only.
#pragma once

#include "view/flow/object_screen.h"

namespace ZeltViewGraphics {

class LawScreen : public ObjectScreen {};

}  // namespace ZeltViewGraphics
