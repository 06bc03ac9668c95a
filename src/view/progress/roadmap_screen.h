// RoadmapScreen: the roadmap as a screen of the screen graph ("RoadmapScreen"). Starting it
// shows its objects and tells the roadmap it was opened (the latest milestone selected, the
// line redrawn); ending it hides them — which unselects every milestone — and lets the roadmap
// decide whether its beacon stays lit.
//
// Scene settings: "objects" (list of objects), "next" (a screen name, default "CardScreen"),
// "roadmapContentHandler". Operations: ActivateNextScreen, ActivateCardScreen. Thread: main only.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "transitions/screen.h"

namespace Kelo::Platform {
class GameObject;
}

namespace ZeltViewGraphics {

class RoadmapContentHandler;

class RoadmapScreen : public Kelo::Platform::Component, public ZeltTransitionEngine::Screen {
 public:
  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> objects;
  std::string next = "CardScreen";
  Kelo::Platform::Ref<RoadmapContentHandler> roadmapContentHandler;

  void OnStart() override;
  void onEnd(ScreenReadyToChange action) override { registeredAction_ = std::move(action); }
  void End() override;
  void ActivateNextScreen();
  void ActivateCardScreen();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  void Request(const std::string& name);

  ScreenReadyToChange registeredAction_;
};

}  // namespace ZeltViewGraphics
