#include "view/flow/card_screen.h"

#include "platform/game_object.h"
#include "platform/settings.h"
#include "runtime/log.h"

namespace ZeltViewGraphics {

void CardScreen::Load(Kelo::Platform::Settings& settings) {
  settings.BindList("elementRects", elementRects);
  settings.BindList("elementTransforms", elementTransforms);
  PortRef<ICardDrag>::Bind(settings, "cardDragController", cardDragController, "card drag");
  deathScreenName = settings.String("deathScreenName", deathScreenName);
  lawScreenName = settings.String("lawScreenName", lawScreenName);
}

void CardScreen::OnStart() {
  if (cardDragController) cardDragController->EnableCardDrag();
  SetZPosition(0);
}

void CardScreen::End() {
  SetZPosition(kHiddenZ);
  if (cardDragController) cardDragController->DisableCardDrag();
}

void CardScreen::ActivateNextScreen(std::string screenName) {
  if (!registeredAction_) {
    ZeltUtility::LogError("CardScreen: no screen manager to change to " + screenName);
    return;
  }
  registeredAction_(screenName);
}

void CardScreen::SetZPosition(float z) {
  for (const auto& element : elementRects)
    if (element) element->transform.position.z = z;
  for (const auto& element : elementTransforms)
    if (element) element->transform.position.z = z;
}

}  // namespace ZeltViewGraphics
