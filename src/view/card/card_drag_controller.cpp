#include "view/card/card_drag_controller.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "controller/audio_keeper.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "runtime/log.h"
#include "runtime/scheduler.h"
#include "transitions/fixed_transition_adapter.h"
#include "transitions/input_manager.h"
#include "transitions/transitions_engine_component.h"
#include "view/board/indicator_switch_board.h"
#include "view/card/beacon_controller.h"
#include "view/card/card_change_transition.h"
#include "view/card/card_distorsion.h"
#include "view/card/card_text.h"
#include "view/flow/game_events.h"
#include "view/menu/background_layer_action_handler.h"
#include "viewmodel/view_model.h"

namespace ZeltViewGraphics {

using Kelo::Platform::Ref;
using Kelo::Platform::Vec2;
using Kelo::Platform::Vec3;
using ZeltController::AudioKeeper;
using ZeltTransitionEngine::FixedTransitionAdapter;
using ZeltTransitionEngine::TransitionsEngineComponent;
using ZeltUtility::Task;

SwipeTiming ComputeSwipeTiming(float actualStrength) {
  const float c =
      actualStrength < 0 ? std::clamp((actualStrength + 0.3f) / 0.295f, 0.0f, 1.0f) : 0.3f;
  return {0.45f + (0.3f - 0.45f) * c, 5 - 2 * c};
}

void CardDragController::Load(Kelo::Platform::Settings& s) {
  s.Bind("cardText", cardText);
  s.BindList("beaconControllers", beaconControllers);
  s.Bind("cardChange", cardChange);
  s.Bind("meshVisibleCard", meshVisibleCard);
  s.Bind("indicatorSwitchBoard", indicatorSwitchBoard);
  beaconsThreshold = s.Float("beaconsThreshold", beaconsThreshold);
  chooseStrengthThreshold = s.Float("chooseStrengthThreshold", chooseStrengthThreshold);
  swapSpeedThreshold = s.Float("swapSpeedThreshold", swapSpeedThreshold);
  s.Bind("cardSprite", cardSprite);
  s.Bind("backgroundLayerActionHandler", backgroundLayerActionHandler);
}

// ---------------------------------------------------------------- lifecycle

void CardDragController::Start() {
  startPosition = gameObject().transform.position;
  if (auto* events = ZeltEventSystem::GameEvents::current)
    ZeltEventSystem::GameEvents::Listen(events->onNewCardDraw, *this, [this] { OnNewCardDraw(); });
  else
    ZeltUtility::LogWarning("CardDragController: no GameEvents in the scene; new cards are not followed");
}

void CardDragController::OnEnable() {
  cardDragEnabled = true;
  if (cardDrawn) UpdateBeaconStatus();
  inputManager_ = gameObject().scene().FindObjectOfType<ZeltTransitionEngine::InputManager>();
  if (inputManager_) {
    inputManager_->RemoveListener(*this);
    inputManager_->AddListener(*this);
  } else {
    ZeltUtility::LogError("Input Manager is missing");
  }
}

void CardDragController::OnDisable() {
  cardDragEnabled = false;
  // Disabling cancels a swipe's sequences; what they would have restored is restored here.
  isReadyToShowQuestion = true;
  isInSwipeSimulationMode = false;
  ResetBeacons();
  if (inputManager_) inputManager_->RemoveListener(*this);
}

void CardDragController::EnableCardDrag() {
  // Held once: adding it again would leave a copy behind after the next DisableCardDrag.
  if (inputManager_) {
    inputManager_->RemoveListener(*this);
    inputManager_->AddListener(*this);
  }
  cardDragEnabled = true;
  ondrag = false;
}

void CardDragController::DisableCardDrag() {
  if (inputManager_) inputManager_->RemoveListener(*this);
  cardDragEnabled = false;
}

// ---------------------------------------------------------------- helpers

const ZeltViewModel::CardModel* CardDragController::Model() const {
  return ZeltViewModel::ViewModel::instance().cardModel().get();
}

BeaconController* CardDragController::Beacon(int index) const {
  if (index < 0 || index >= static_cast<int>(beaconControllers.size())) return nullptr;
  return beaconControllers[index].get();
}

void CardDragController::ResetBeacons() {
  for (const auto& beacon : beaconControllers)
    if (beacon) beacon->Reset();
}

double CardDragController::Now() const {
  return engine().clock().time();
}

void CardDragController::PlaceCard(Vec2 displacement) {
  gameObject().transform.position =
      Vec3(startPosition.x + displacement.x, startPosition.y + displacement.y, startPosition.z);
}

void CardDragController::UpdateShape(Vec2 displacement, bool activeFeedback) {
  if (meshVisibleCard) meshVisibleCard->UpdateShape(displacement, activeFeedback);
}

void CardDragController::DeactivateDeformer() {
  if (meshVisibleCard) meshVisibleCard->Deactivate();
}

void CardDragController::MenuInteractable(bool on) {
  if (backgroundLayerActionHandler) backgroundLayerActionHandler->ToggleMenuButtonInteractability(on);
}

void CardDragController::Announce(const std::string& value) {
  if (auto* events = ZeltEventSystem::GameEvents::current) events->CardAnswerConfirm(value);
}

// ---------------------------------------------------------------- new card

void CardDragController::OnNewCardDraw() {
  ondrag = false;
  if (!gameObject().activeInHierarchy()) return;
  ShowCardQuestion("new_card");
  cardDrawn = true;
  ResetBeacons();
  UpdateBeaconStatus();
}

void CardDragController::UpdateBeaconStatus() {
  const auto* model = Model();
  if (!model || model->IsRebootCard()) return;
  if (cardChange) cardChange->Activate();
  for (int i = 0; i < 4; ++i) {
    BeaconController* beacon = Beacon(i);
    if (!beacon) continue;
    if (model->IsResponseBlocked(i))
      beacon->Lock();
    else
      beacon->Unlock();
  }
  isDiceCard = model->IsDiceCard();
}

void CardDragController::ShowCardQuestion(const std::string& operation) {
  questionToggled = false;
  if (indicatorSwitchBoard) indicatorSwitchBoard->DisablePredictions(operation);
  if (isActiveAndEnabled())
    StartSequence(ShowQuestionWhenReady(), "show question");
  else if (isReadyToShowQuestion && cardText)
    cardText->LaunchQuestionInAnswerOutTransition({});
}

Task<void> CardDragController::ShowQuestionWhenReady() {
  while (!isReadyToShowQuestion) co_await ZeltUtility::NextFrame();
  if (cardText) cardText->LaunchQuestionInAnswerOutTransition({});
}

// ---------------------------------------------------------------- drag listener

bool CardDragController::isIn(Vec2 world) {
  if (ondrag || !readyForTouch || isInSimulationMode || !cardSprite) return false;
  return cardSprite->WorldBounds().Contains(world);
}

Vec2 CardDragController::getPosition() {
  if (!cardSprite) return gameObject().WorldPosition().xy();
  return cardSprite->WorldBounds().center();
}

void CardDragController::down(Vec2 world) {
  if (ondrag || !cardDragEnabled || isInSimulationMode) return;
  dragStartPosition = world;
  const auto* model = Model();
  for (int i = 0; i < 4; ++i) activeCorners[i] = model && !model->IsResponseBlocked(i);
  if (meshVisibleCard)
    meshVisibleCard->Activate(gameObject(), [this](int c, float s) { ReceiveCorner(c, s); },
                              activeCorners);
  ondrag = true;
  MenuInteractable(false);
  dragStartTime = Now();
}

void CardDragController::drag(Vec2 world) {
  if (!ondrag || !cardDragEnabled || isInSimulationMode) return;
  Vec2 d = world - dragStartPosition;
  if (!isInSwipeSimulationMode) {
    if (isDiceCard) {
      d.x = std::clamp(d.x, -12.0f, 13.0f);
      d.y = std::clamp(d.y, -10.0f, 12.0f);
    } else {
      d.x = std::clamp(d.x, -28.0f, 28.0f);
      d.y = std::clamp(d.y, -48.0f, 48.0f);
    }
  }
  PlaceCard(d);
  UpdateShape(d * 1.5f, true);
  sentDisplacement = d;
}

void CardDragController::release(Vec2 world) {
  if (!(ondrag && cardDragEnabled) && !isInSimulationMode) return;
  bool answerPosted = false;
  const double elapsed = Now() - dragStartTime;
  // A press and release within one frame has no duration: it is no swipe.
  swipeSpeed = elapsed > 0 ? static_cast<float>((world - dragStartPosition).Length() / elapsed) : 0;

  bool confirm = false;
  bool announced = false;
  if (swipeSpeed > swapSpeedThreshold && activeAnswer >= 0) {
    const SwipeTiming swipe = ComputeSwipeTiming(actualStrength);
    isInSwipeSimulationMode = true;
    const auto* model = Model();
    std::string value = model ? model->GetAnswerValue(activeAnswer) : std::string();
    StartSequence(SwipedCard(swipe.waitingTime, std::move(value)), "swiped card");
    StartSequence(SwipeContinuation(swipe.waitingTime, swipe.multiplier), "swipe continuation");
    confirm = true;
    announced = true;
  } else if (actualStrength > chooseStrengthThreshold && activeAnswer >= 0) {
    confirm = true;
  }
  // The continuation's first step may already have moved the selection.
  if (confirm && activeAnswer < 0) confirm = false;

  if (!confirm) {
    LaunchCardInPlaceTransition();
    AudioKeeper::instance().PlayBlackhole(-1);
  } else {
    if (lastActiveBeacon_) {
      lastActiveBeacon_->Confirm();
      lastActiveBeacon_ = nullptr;
    }
    if (!announced) {
      const auto* model = Model();
      const std::string value = model ? model->GetAnswerValue(activeAnswer) : std::string();
      AudioKeeper::instance().PlayCardSuck();
      LaunchCardChosenTransition();
      Announce(value);
    }
    answerPosted = true;
    if (cardChange) cardChange->Deactivate();
    readyForTouch = false;
  }
  if (questionToggled && !answerPosted) {
    ShowCardQuestion("release");
    SetActiveAnswer(-1);
  }
}

// ---------------------------------------------------------------- keys

bool CardDragController::BeginKeyHold() {
  if (!isActiveAndEnabled() || ondrag || !readyForTouch || !cardDragEnabled || isInSimulationMode ||
      !cardSprite)
    return false;
  keyOrigin_ = getPosition();
  keyDisplacement_ = {};
  down(keyOrigin_);
  keyHold_ = ondrag;
  return keyHold_;
}

void CardDragController::KeyDrag(Vec2 displacement) {
  if (!keyHeld()) return;
  keyDisplacement_ = displacement;
  drag(keyOrigin_ + displacement);
}

void CardDragController::KeyRelease() {
  if (!keyHeld()) return;
  keyHold_ = false;
  release(keyOrigin_ + keyDisplacement_);
}

void CardDragController::KeyCancel() {
  if (!keyHeld()) return;
  keyHold_ = false;
  // A release's "send back" branch: the last pull may still be strong, so a release here could
  // confirm what the player means to take back.
  LaunchCardInPlaceTransition();
  AudioKeeper::instance().PlayBlackhole(-1);
  if (questionToggled) {
    ShowCardQuestion("release");
    SetActiveAnswer(-1);
  }
}

Vec2 CardDragController::KeyReach(int corner) const {
  Vec2 half{23.4f, 35.4f};  // the default picture (1.56 x 2.36 at scale 30)
  if (cardSprite) {
    const auto bounds = cardSprite->WorldBounds();
    half = {bounds.w / 2, bounds.h / 2};
  }
  // Short of the corner itself: there the pull is near 1 and the card's surface all but folds
  // into the corner; at 0.85 it is about 0.7, well past the 0.5 that a release confirms.
  constexpr float kPull = 0.85f;
  const float sx = corner == 1 || corner == 2 ? kPull : -kPull;
  const float sy = corner == 0 || corner == 1 ? kPull : -kPull;
  return {sx * half.x, sy * half.y};
}

// ---------------------------------------------------------------- corners

void CardDragController::ReceiveCorner(int corner, float strength) {
  const auto* model = Model();
  const int responses = model ? static_cast<int>(model->answers.size()) : 0;
  if (corner >= responses) {
    SetActiveAnswer(-1);
    return;
  }
  if (strength == 0 || corner < 0 || corner > 3 || !activeCorners[corner]) return;
  actualStrength = strength;
  if (strength > beaconsThreshold) SetActiveAnswer(corner);
}

void CardDragController::SetActiveAnswer(int newActive) {
  if (activeAnswer < 0) {
    if (newActive < 0) return;
    if (cardText) cardText->LaunchQuestionOutTransition();
  }
  if (newActive != activeAnswer) {
    if (newActive != -1) {
      const auto* model = Model();
      if (cardText && cardText->answer && model && newActive < static_cast<int>(model->answers.size()))
        cardText->answer->SetText(model->answers[newActive]);
      if (cardText) cardText->LaunchAnswerInTransition();
      if (indicatorSwitchBoard) indicatorSwitchBoard->EnablePredictions(newActive);
      questionToggled = true;
      AudioKeeper::instance().PlayBlackhole(newActive);
    }
    if (activeAnswer >= 0 && !isInSimulationMode) {
      try {
        if (BeaconController* old = Beacon(activeAnswer))
          old->Dectivate();
        else
          ResetBeacons();
      } catch (const std::exception& error) {
        ZeltUtility::LogWarning(error.what());
      }
    }
    lastActiveBeacon_ = nullptr;
    if (newActive >= 0) {
      if (BeaconController* beacon = Beacon(newActive)) {
        beacon->Activate();
        lastActiveBeacon_ = beacon;
      }
    }
  }
  activeAnswer = newActive;
}

void CardDragController::HandleInactiveCornerReach() {
  if (activeAnswer < 0 || !questionToggled) return;
  if (BeaconController* beacon = Beacon(activeAnswer)) {
    AudioKeeper::instance().PlayBlackhole(-1);
    ShowCardQuestion("inactive_corner");
    beacon->Dectivate();
  }
  activeAnswer = -1;
}

// ---------------------------------------------------------------- transitions

void CardDragController::LaunchCardChosenTransition() {
  Ref<CardDragController> self(this);
  const float timing = cardChange ? cardChange->transitionsTiming : 0.3f;
  TransitionsEngineComponent::LaunchTransition(std::make_shared<FixedTransitionAdapter>(
      timing,
      [self, timing](float t) {
        if (!self) return;
        const float k = t / timing * 2 + 1;
        self->PlaceCard(self->sentDisplacement * k);
        self->UpdateShape(self->sentDisplacement * k, false);
      },
      [self] {
        if (!self) return;
        self->DeactivateDeformer();
        self->PlaceCard({});
        self->ondrag = false;
        self->SetActiveAnswer(-1);
      }));
}

void CardDragController::LaunchCardInPlaceTransition() {
  if (!ondrag) return;
  Ref<CardDragController> self(this);
  const float timing = (cardChange ? cardChange->transitionsTiming : 0.3f) * 0.3f;
  TransitionsEngineComponent::LaunchTransition(std::make_shared<FixedTransitionAdapter>(
      timing,
      [self, timing](float t) {
        if (!self) return;
        const float k = 1 - t / timing;
        self->PlaceCard(self->sentDisplacement * k);
        self->UpdateShape(self->sentDisplacement * k, false);
      },
      [self] {
        if (!self) return;
        self->DeactivateDeformer();
        self->ondrag = false;
        self->MenuInteractable(true);
      }));
}

Task<void> CardDragController::SwipedCard(float waitingTime, std::string value) {
  co_await ZeltUtility::Delay((waitingTime - 0.05) * 1000.0);
  isReadyToShowQuestion = false;
  AudioKeeper::instance().PlayCardSuck();
  Announce(value);
  Ref<CardDragController> self(this);
  TransitionsEngineComponent::LaunchTransition(std::make_shared<FixedTransitionAdapter>(
      0.7f,
      [self](float t) {
        if (!self) return;
        const Vec2 d = self->sentDisplacement * (t / 0.7f * 2 + 1);
        self->PlaceCard(d);
        self->UpdateShape(d, false);
      },
      [self] {
        if (!self) return;
        self->DeactivateDeformer();
        self->PlaceCard({});
        self->ondrag = false;
      }));
  co_await ZeltUtility::Delay(600);
  SetActiveAnswer(-1);
  isReadyToShowQuestion = true;
}

Task<void> CardDragController::SwipeContinuation(float waitingTime, float multiplier) {
  const Vec2 from = sentDisplacement;
  const Vec2 to = sentDisplacement * multiplier;
  const double start = Now();
  for (;;) {
    const float f =
        waitingTime > 0 ? std::clamp(static_cast<float>((Now() - start) / waitingTime), 0.0f, 1.0f) : 1;
    drag(dragStartPosition + Lerp(from, to, f));
    if (f >= 1) break;
    co_await ZeltUtility::NextFrame();
  }
  isInSwipeSimulationMode = false;
}

Task<void> CardDragController::SimulateRelease(int answer, Vec2 downPoint, Vec2 releasePoint) {
  isInSimulationMode = true;
  MenuInteractable(false);
  const int k = std::clamp(answer, 0, 3);
  if (BeaconController* beacon = Beacon(k)) {
    beacon->Reset();
    beacon->Activate();
  }
  dragStartPosition = downPoint;
  activeCorners[k] = true;
  if (meshVisibleCard)
    meshVisibleCard->Activate(gameObject(), [this](int c, float s) { ReceiveCorner(c, s); },
                              activeCorners);
  ondrag = false;

  const double start = Now();
  for (;;) {
    cardDragEnabled = false;
    const float f = std::clamp(static_cast<float>((Now() - start) / 0.3), 0.0f, 1.0f);
    const Vec2 p = downPoint + (releasePoint - downPoint) * f;
    const Vec2 e = p - dragStartPosition;
    PlaceCard(e);
    UpdateShape(e * 1.5f, true);
    sentDisplacement = e;
    if (f >= 1) break;
    co_await ZeltUtility::NextFrame();
  }

  activeAnswer = answer;
  const auto* model = Model();
  const std::string value = model ? model->GetAnswerValue(answer) : std::to_string(answer);
  AudioKeeper::instance().PlayCardSuck();
  LaunchCardChosenTransition();
  Announce(value);
  if (cardChange) cardChange->Deactivate();
  readyForTouch = false;
  ShowCardQuestion("simulate_release");
  SetActiveAnswer(-1);

  co_await ZeltUtility::Delay(1000);
  if (cardText) cardText->gameObject().SetActive(true);
  isInSimulationMode = false;
}

}  // namespace ZeltViewGraphics
