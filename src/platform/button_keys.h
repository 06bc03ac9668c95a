// ButtonKeys: the keys of a panel or of a screen's one button. While it is shown (enabled on an
// active object) and it is the open panel — the newest shown ButtonKeys, see key_targets.h —
// Enter, Space (or the keypad's Enter) or a game controller's A press its confirm button, and
// the back key (Escape, Android's back, a controller's B or Back) presses its back button, each
// only when that button is shown and interactable. A panel whose key has no button, or whose
// button cannot be pressed now, still takes the key: what lies beneath an open panel never
// answers it.
//
// Scene settings: "confirm" (a Button; default the Button on this object, none when it has
// none; null for none), "back" (a Button; default none). A screen's one button carries
// {"type": "ButtonKeys"}; a panel names its close button as "back". Thread: main only.
#pragma once

#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {

class Button;

class ButtonKeys : public Component {
 public:
  Ref<Button> confirm;
  Ref<Button> back;

 protected:
  void Load(Settings& settings) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool ownConfirm_ = true;  // no "confirm" setting: the Button on this object
};

}  // namespace Kelo::Platform
