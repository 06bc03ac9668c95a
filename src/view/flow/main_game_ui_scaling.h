// MainGameUIScaling: keeps the main game interface as tall as its canvas, whatever the window's
// aspect, keeping its own width. It takes both rectangles when it starts and sets its height
// every frame. Scene settings: "canvasRect" (default: the root of its object), "mainGameUIRect"
// (default: its own object). Thread: main only.
#pragma once

#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {
class GameObject;
}

namespace ZeltViewGraphics {

class MainGameUIScaling : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<Kelo::Platform::GameObject> canvasRect;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> mainGameUIRect;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Start() override;
  void Update() override;
};

}  // namespace ZeltViewGraphics
