#include "view/progress/roadmap_screen.h"

#include "platform/game_object.h"
#include "platform/settings.h"
#include "runtime/log.h"
#include "view/progress/roadmap_content_handler.h"

namespace ZeltViewGraphics {

void RoadmapScreen::Load(Kelo::Platform::Settings& settings) {
  settings.BindList("objects", objects);
  next = settings.String("next", next);
  settings.Bind("roadmapContentHandler", roadmapContentHandler);
}

void RoadmapScreen::OnStart() {
  for (const auto& object : objects)
    if (object) object->SetActive(true);
  if (roadmapContentHandler) roadmapContentHandler->OnShown();
}

void RoadmapScreen::End() {
  for (const auto& object : objects)
    if (object) object->SetActive(false);
  if (roadmapContentHandler) roadmapContentHandler->ToggleNotificationBeacon();
}

void RoadmapScreen::ActivateNextScreen() { Request(next); }

void RoadmapScreen::ActivateCardScreen() { Request("CardScreen"); }

void RoadmapScreen::Request(const std::string& name) {
  if (!registeredAction_) {
    ZeltUtility::LogError("RoadmapScreen: no screen manager to change to " + name);
    return;
  }
  registeredAction_(name);
}

}  // namespace ZeltViewGraphics
