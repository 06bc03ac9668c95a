#include "view/flow/object_screen.h"

#include <utility>

#include "platform/game_object.h"
#include "platform/settings.h"
#include "runtime/log.h"

namespace ZeltViewGraphics {

ObjectScreen::ObjectScreen(std::string objectsKey, std::string defaultNext)
    : next(std::move(defaultNext)), objectsKey_(std::move(objectsKey)) {}

void ObjectScreen::Load(Kelo::Platform::Settings& settings) {
  settings.BindList(objectsKey_, objects);
  next = settings.String("next", next);
}

void ObjectScreen::OnStart() {
  for (const auto& object : objects)
    if (object) object->SetActive(true);
  OnShown();
}

void ObjectScreen::End() {
  for (const auto& object : objects)
    if (object) object->SetActive(false);
  OnHidden();
}

void ObjectScreen::ActivateNextScreen() {
  Request(next.empty() ? std::nullopt : std::optional<std::string>(next));
}

void ObjectScreen::Request(const std::optional<std::string>& screen) {
  if (!registeredAction_) {
    ZeltUtility::LogError(typeName() + ": no screen manager to change to " + screen.value_or("the next screen"));
    return;
  }
  registeredAction_(screen);
}

}  // namespace ZeltViewGraphics
