// ButtonKeys: presses the Button on its object when Enter, Space (or the keypad's Enter) or a
// game controller's A goes down, while the button is shown and interactable, so a player at a
// keyboard or a controller can press the one button a screen waits for (tap to continue, roll
// the die). A scene gives it to that screen's main button only: every ButtonKeys shown at once
// is pressed by the same key. Thread: main only.
#pragma once

#include "platform/component.h"

namespace Kelo::Platform {

class ButtonKeys : public Component {
 protected:
  void Update() override;
};

}  // namespace Kelo::Platform
