// DebugToggle: the debug row's switch. ToggleDebugInfo (bound to its button) raises the bus's
// onDebugInfoToggle for the views that show developer details; nothing happens without a bus.
// Thread: main only.
#pragma once

#include "platform/component.h"

namespace Midvale {

class DebugToggle : public Kelo::Platform::Component {
 public:
  void ToggleDebugInfo();
};

}  // namespace Midvale
