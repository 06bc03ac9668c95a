#include "view/city/law_screen.h"

#include "platform/game_object.h"
#include "platform/settings.h"
#include "runtime/log.h"

namespace ZeltViewGraphics {

void LawScreen::Load(Kelo::Platform::Settings& settings) {
  settings.BindList("objects", objects);
  next = settings.String("next", next);
}

void LawScreen::OnStart() {
  for (const auto& object : objects)
    if (object) object->SetActive(true);
}

void LawScreen::End() {
  for (const auto& object : objects)
    if (object) object->SetActive(false);
}

void LawScreen::ActivateNextScreen() {
  Request(next.empty() ? std::nullopt : std::optional<std::string>(next));
}

void LawScreen::ActivateCardScreen() { Request("CardScreen"); }

void LawScreen::Request(const std::optional<std::string>& screen) {
  if (!registeredAction_) {
    ZeltUtility::LogError("LawScreen: no screen manager to change to " + screen.value_or("the next screen"));
    return;
  }
  registeredAction_(screen);
}

}  // namespace ZeltViewGraphics
