#include "view/card/dice_roll_controller.h"

#include <chrono>
#include <string>

#include "audio/audio_manager.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/settings.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "runtime/scheduler.h"
#include "view/card/card_drag_controller.h"
#include "view/menu/background_layer_action_handler.h"

namespace ZeltViewGraphics {

using Kelo::Platform::GameObject;
using Kelo::Platform::Ref;
using ZeltUtility::Task;

std::optional<std::uint32_t> DiceRollController::seed_;

ScriptedDrag ScriptedDragOf(int position) {
  switch (position) {
    case 0: return {{-5, 6}, {-14, 36}};
    case 1: return {{5, 6}, {14, 36}};
    case 2: return {{5, -6}, {14, -36}};
    default: return {{-5, -6}, {-14, -36}};
  }
}

void DiceRollController::SetSeed(std::uint32_t seed) { seed_ = seed; }
void DiceRollController::ClearSeed() { seed_.reset(); }

DiceRollController::DiceRollController()
    : rnd(seed_ ? *seed_
                : static_cast<std::uint32_t>(
                      std::chrono::steady_clock::now().time_since_epoch().count())) {}

void DiceRollController::Load(Kelo::Platform::Settings& s) {
  s.Bind("animator", animator);
  s.Bind("cardAnimator", cardAnimator);
  s.Bind("cardDragController", cardDragController);
  s.Bind("backgroundLayerActionHandler", backgroundLayerActionHandler);
  s.Bind("diceRollBtn", diceRollBtn);
  s.Bind("cardPlayBtnObj", cardPlayBtnObj);
  s.Bind("cardTextWrapper", cardTextWrapper);
  s.Bind("diceNumberField", diceNumberField);
  s.Bind("dieObject", dieObject);
  s.Bind("audioManager", audioManager);
  diceIdle = s.String("diceIdle", diceIdle);
  diceRollStart = s.String("diceRollStart", diceRollStart);
  diceRollEnd = s.String("diceRollEnd", diceRollEnd);
  s.Bind("dieFace", dieFace);
  dieFaces = s.Strings("dieFaces");
}

void DiceRollController::Awake() {
  if (!animator) animator = GetComponent<Kelo::Platform::Animator>();
  diceAnimator_ = animator;
  if (cardPlayBtnObj) playBtnAnimator_ = cardPlayBtnObj->GetComponentInChildren<Kelo::Platform::Animator>(true);
}

void DiceRollController::Show(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

void DiceRollController::PlayIdleLoop() {
  if (audioManager) audioManager->PlayWithSfxAlt(audioManager->FindClip(diceIdle), true, true);
}

void DiceRollController::StopIdleLoop() {
  if (audioManager) audioManager->PlayWithSfxAlt(nullptr, false, false);
}

void DiceRollController::StartDice() {
  diceInAction = true;
  diceRolled = false;
  Show(cardPlayBtnObj, false);
  Show(diceRollBtn, true);
  Show(dieObject, true);
  if (animator) animator->SetTrigger("Idle");
  StartSequence(IdleLater(), "dice idle");
}

Task<void> DiceRollController::IdleLater() {
  co_await ZeltUtility::Delay(500);
  PlayIdleLoop();
}

void DiceRollController::RollDice() {
  Show(diceRollBtn, false);
  if (backgroundLayerActionHandler) backgroundLayerActionHandler->ToggleMenuButtonInteractability(false);
  diceRolled = true;
  Show(cardTextWrapper, false);
  if (animator) animator->SetTrigger("Roll");
  if (audioManager) audioManager->Play(diceRollStart);
}

void DiceRollController::ShowRandomNumber() {
  if (cardDragController) {
    cardDragController->DisableCardDrag();
    cardDragController->LaunchCardInPlaceTransition();
  }
  if (audioManager) audioManager->Play(diceRollEnd);
  randomNumber = std::uniform_int_distribution<int>(0, 5)(rnd);
  if (dieFace && randomNumber < static_cast<int>(dieFaces.size()))
    dieFace->SetSprite(dieFaces[randomNumber]);
  if (diceNumberField) {
    diceNumberField->SetText(std::to_string(randomNumber + 1));
    diceNumberField->gameObject().SetActive(true);
  }
}

void DiceRollController::HideCard() {
  if (cardAnimator) cardAnimator->SetTrigger("Deactivate");
}

void DiceRollController::HideDice() {
  Show(dieObject, false);
  if (diceNumberField) diceNumberField->gameObject().SetActive(false);
  StartSequence(HideDiceSteps(), "dice answer");
}

Task<void> DiceRollController::HideDiceSteps() {
  co_await PostAnswer();
  Show(cardPlayBtnObj, true);
  diceInAction = false;
}

Task<void> DiceRollController::PostAnswer() {
  const ScriptedDrag scripted = ScriptedDragOf(randomNumber);
  if (cardDragController)
    co_await cardDragController->SimulateRelease(randomNumber, scripted.down, scripted.release);
  if (backgroundLayerActionHandler) backgroundLayerActionHandler->ToggleMenuButtonInteractability(true);
  if (cardDragController) cardDragController->EnableCardDrag();
}

void DiceRollController::ToggleDice(std::string status) {
  if (!diceInAction || diceRolled) return;
  if (status == "hide") {
    StopIdleLoop();
    if (diceAnimator_) diceAnimator_->SetTrigger("Hide");
    Show(cardPlayBtnObj, true);
    if (playBtnAnimator_) playBtnAnimator_->SetTrigger("TakeOff");
    return;
  }
  Show(cardPlayBtnObj, false);
  if (diceAnimator_) diceAnimator_->SetTrigger("Idle");
  StartSequence(IdleLater(), "dice idle");
}

}  // namespace ZeltViewGraphics
