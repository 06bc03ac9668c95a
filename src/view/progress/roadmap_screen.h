// RoadmapScreen: the roadmap as a screen of the screen graph ("RoadmapScreen"). Starting it
// shows its objects and tells the roadmap it was opened (the latest milestone selected, the
// line redrawn); ending it hides them — which unselects every milestone — and lets the roadmap
// decide whether its beacon stays lit. The rest is ObjectScreen's (view/flow/object_screen.h).
//
// Scene settings: "objects" (list of objects), "next" (a screen name, default "CardScreen"),
// "roadmapContentHandler". Operations: ActivateNextScreen, ActivateCardScreen. Thread: main only.
#pragma once

#include "platform/object.h"
#include "view/flow/object_screen.h"

namespace ZeltViewGraphics {

class RoadmapContentHandler;

class RoadmapScreen : public ObjectScreen {
 public:
  Kelo::Platform::Ref<RoadmapContentHandler> roadmapContentHandler;

  RoadmapScreen() : ObjectScreen("objects", kCardScreenName) {}

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace ZeltViewGraphics
