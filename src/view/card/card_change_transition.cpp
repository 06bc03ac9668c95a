#include "view/card/card_change_transition.h"

#include <exception>
#include <string>

#include "controller/audio_keeper.h"
#include "platform/animator.h"
#include "platform/settings.h"
#include "runtime/log.h"
#include "runtime/scheduler.h"
#include "view/card/card_drag_controller.h"
#include "view/card/card_text.h"
#include "view/menu/background_layer_action_handler.h"
#include "view/progress/character_stamp_handler.h"

namespace ZeltViewGraphics {

using ZeltUtility::Delay;
using ZeltUtility::Task;

void CardChangeTransition::Load(Kelo::Platform::Settings& s) {
  s.Bind("cardText", cardText);
  s.Bind("circuitsAnimator", circuitsAnimator);
  s.Bind("cardAppearAnimator", cardAppearAnimator);
  s.Bind("backgroundLayerActionHandler", backgroundLayerActionHandler);
  s.Bind("characterStampHandler", characterStampHandler);
  s.Bind("cardDragController", cardDragController);
  transitionsTiming = s.Float("transitionsTiming", transitionsTiming);
  circuitAnimDelay = s.Float("circuitAnimDelay", circuitAnimDelay);
  cardAppearAnimDelay = s.Float("cardAppearAnimDelay", cardAppearAnimDelay);
}

void CardChangeTransition::Activate() {
  try {
    StartSequence(Appear(++appearGeneration_), "card appear");
  } catch (const std::exception& error) {
    ZeltUtility::LogError(std::string("Card appear could not start: ") + error.what());
  }
}

Task<void> CardChangeTransition::Appear(std::uint64_t generation) {
  co_await Delay(circuitAnimDelay * 1000.0);
  if (generation != appearGeneration_) co_return;
  if (circuitsAnimator) circuitsAnimator->SetTrigger("Activate");
  co_await Delay(cardAppearAnimDelay * 1000.0);
  if (generation != appearGeneration_) co_return;
  ZeltController::AudioKeeper::instance().Play("card_load");
  if (cardAppearAnimator) cardAppearAnimator->SetTrigger("Activate");
  co_await Delay(500);
  if (generation != appearGeneration_) co_return;
  if (cardText) cardText->EnableTextFields();
  if (backgroundLayerActionHandler) backgroundLayerActionHandler->ToggleMenuButtonInteractability(true);
  if (characterStampHandler) characterStampHandler->PlayNewCharacterDiscoverNotification();
  if (cardDragController) cardDragController->ReadyForTouch();
}

void CardChangeTransition::Deactivate() {
  ++appearGeneration_;
  if (cardAppearAnimator) cardAppearAnimator->SetTrigger("Deactivate");
  StartSequence(Disappear(), "card disappear");
}

Task<void> CardChangeTransition::Disappear() {
  co_await Delay(400);
  if (cardText) cardText->DisableTextFields();
}

void CardChangeTransition::QuickActivate() {
  if (circuitsAnimator) circuitsAnimator->SetTrigger("Activate");
  StartSequence(QuickAppear(), "card quick appear");
}

Task<void> CardChangeTransition::QuickAppear() {
  co_await ZeltUtility::NextFrame();
  ZeltController::AudioKeeper::instance().Play("card_load");
  if (cardAppearAnimator) cardAppearAnimator->SetTrigger("Activate");
}

void CardChangeTransition::EnableMenuButtons() {
  if (backgroundLayerActionHandler) backgroundLayerActionHandler->ToggleMenuButtonInteractability(true);
}

}  // namespace ZeltViewGraphics
