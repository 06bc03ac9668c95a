#include "view/progress/roadmap_screen.h"

#include "platform/settings.h"
#include "view/progress/roadmap_content_handler.h"

namespace ZeltViewGraphics {

void RoadmapScreen::Load(Kelo::Platform::Settings& settings) {
  ObjectScreen::Load(settings);
  settings.Bind("roadmapContentHandler", roadmapContentHandler);
}

void RoadmapScreen::OnShown() {
  if (roadmapContentHandler) roadmapContentHandler->OnShown();
}

void RoadmapScreen::OnHidden() {
  if (roadmapContentHandler) roadmapContentHandler->ToggleNotificationBeacon();
}

}  // namespace ZeltViewGraphics
