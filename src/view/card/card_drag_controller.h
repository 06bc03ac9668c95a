// CardDragController: the card under the finger. The player answers a card by dragging it
// towards the corner of a response and letting go.
//
// While the card is held it follows the finger (clamped to +-28 x +-48 world units, +-12..13 x
// -10..12 for a dice card), its surface is pulled towards a corner (CardDistorsion), and a
// corner whose pull passes beaconsThreshold becomes the selected response: its beacon lights,
// its text replaces the question and the board previews it. A weaker pull never clears the
// selection; a pull of exactly 0 (a quadrant whose corner has no response) does, and brings
// the question back. Corners: 0 upper left, 1 upper right, 2 lower right, 3 lower left, by the
// response's position in the table card's model.
//
// On release, with the selected response:
// - a fast release (over swapSpeedThreshold world units per second) is a swipe: the card goes
//   on in the direction it was moving for waitingTime seconds (0.405 s for a pull of 0 or
//   more, up to 0.45 s for a pull near -0.3), to `multiplier` (4.4 .. 5) times its
//   displacement; the response is announced 0.05 s before that and the card flies out;
// - a slow release with a pull over chooseStrengthThreshold confirms: the card flies out over
//   cardChange.transitionsTiming and the response is announced at once;
// - anything else sends the card back to rest over 0.3 x cardChange.transitionsTiming.
// A confirmed response is announced exactly once, as GameEvents::CardAnswerConfirm with its
// response identifier; the card then ignores touches until ReadyForTouch (which the card's
// appear animation calls once the next card has appeared).
//
// SimulateRelease plays a scripted drag and release towards a corner (the dice roll answers
// dice cards with it). Keys and game controllers hold the card through BeginKeyHold, KeyDrag,
// KeyRelease and KeyCancel (card_keyboard.h), which are down, drag and release by another
// hand.
//
// Scene settings (paths): "cardText", "beaconControllers" (4, by corner), "cardChange",
// "meshVisibleCard" (CardDistorsion), "indicatorSwitchBoard", "cardSprite" (SpriteRenderer:
// its world bounds are the touch area), "backgroundLayerActionHandler"; numbers
// "beaconsThreshold" (0.3), "chooseStrengthThreshold" (0.5), "swapSpeedThreshold" (125).
// The scene's InputManager is found when the component is enabled ("Input Manager is missing"
// is logged without one). Operations: "EnableCardDrag", "DisableCardDrag", "ReadyForTouch",
// "LaunchCardInPlaceTransition".
// Thread: main only; its sequences run on this component.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "runtime/task.h"
#include "transitions/input_drag_listener.h"
#include "view/card/card_shape.h"
#include "view/flow/card_loop_ports.h"

namespace Kelo::Platform {
class Settings;
class SpriteRenderer;
}  // namespace Kelo::Platform

namespace ZeltTransitionEngine {
class InputManager;
}

namespace ZeltViewModel {
class CardModel;
}

namespace ZeltViewGraphics {

class BackgroundLayerActionHandler;
class BeaconController;
class CardChangeTransition;
class CardDistorsion;
class CardText;
class IndicatorSwitchBoard;

// The swipe's continuation for the pull reached before the release.
struct SwipeTiming {
  float waitingTime = 0;  // seconds the card goes on before it is announced (+ 0.05 s)
  float multiplier = 0;   // how far it goes, as a multiple of its displacement at the release
};
// c = clamp((strength + 0.3) / 0.295, 0, 1) for a negative strength, else 0.3;
// waitingTime = 0.45 - 0.15 c, multiplier = 5 - 2 c.
SwipeTiming ComputeSwipeTiming(float actualStrength);

class CardDragController : public Kelo::Platform::Component,
                           public ZeltTransitionEngine::InputDragListener,
                           public ICardDrag {
 public:
  // Settings.
  Kelo::Platform::Ref<CardText> cardText;
  std::vector<Kelo::Platform::Ref<BeaconController>> beaconControllers;
  Kelo::Platform::Ref<CardChangeTransition> cardChange;
  Kelo::Platform::Ref<CardDistorsion> meshVisibleCard;
  Kelo::Platform::Ref<IndicatorSwitchBoard> indicatorSwitchBoard;
  float beaconsThreshold = 0.3f;
  float chooseStrengthThreshold = 0.5f;
  float swapSpeedThreshold = 125;
  Kelo::Platform::Ref<Kelo::Platform::SpriteRenderer> cardSprite;
  Kelo::Platform::Ref<BackgroundLayerActionHandler> backgroundLayerActionHandler;

  // ---- Operations of the card screen, the menu and the dice ----

  // Listens to the input manager again; drag enabled; not held.
  void EnableCardDrag() override;
  // Stops listening to the input manager; drag disabled.
  void DisableCardDrag() override;
  // The card may be picked up.
  void ReadyForTouch() { readyForTouch = true; }
  void SetSimulationModeOn() { isInSimulationMode = true; }
  // The scripted drag from downPoint to releasePoint (drag coordinates) over 0.3 s and the
  // release that confirms `answer` (0..3 a corner; 4 and 5 answer the lower-left corner with
  // the responses "4" and "5"). The task ends 1 s after the release, once the card's text is
  // shown again. Expects this component to outlive the task (the caller's sequence owns it).
  ZeltUtility::Task<void> SimulateRelease(int answer, Kelo::Platform::Vec2 downPoint,
                                          Kelo::Platform::Vec2 releasePoint);
  // Sends a held card back to rest (nothing when it is not held).
  void LaunchCardInPlaceTransition();

  // ---- The deformer's callbacks ----

  // The pull reached exactly 0: the selected response, if any, is dropped.
  void HandleInactiveCornerReach();
  // The pull of `corner` is `strength`.
  void ReceiveCorner(int corner, float strength);

  // ---- Drag listener (points relative to getPosition() at pick-up) ----

  bool isIn(Kelo::Platform::Vec2 worldCoordinates) override;
  Kelo::Platform::Vec2 getPosition() override;
  void down(Kelo::Platform::Vec2 world) override;
  void drag(Kelo::Platform::Vec2 world) override;
  void release(Kelo::Platform::Vec2 world) override;

  // ---- Keys and game controllers (CardKeyboard) ----
  // A held card without a pointer: the same pick-up, move and release as a drag, from and to
  // the card's centre at pick-up; the pointer path is untouched.

  // Picks the card up as a touch at its centre would (nothing while it may not be touched:
  // held, not ready, drag disabled, in a simulation, no picture). True when the keys hold it.
  bool BeginKeyHold();
  // Moves the key-held card to `displacement` (world units from where it was picked up).
  void KeyDrag(Kelo::Platform::Vec2 displacement);
  // Lets the key-held card go where it is: a release, which confirms a strong enough pull.
  void KeyRelease();
  // Sends the key-held card back without answering, as a weak release does (the question
  // comes back, the black hole sounds for none).
  void KeyCancel();
  // The card is held by the keys (and not let go since).
  bool keyHeld() const { return keyHold_ && ondrag; }
  Kelo::Platform::Vec2 keyDisplacement() const { return keyDisplacement_; }
  // The displacement that pulls the card towards `corner` for a key: 0.85 of the way from the
  // picture's centre to its corner, in world units (a pull of about 0.7).
  Kelo::Platform::Vec2 KeyReach(int corner) const;

  // ---- State (read by tests and the scripted player) ----

  std::array<bool, 4> activeCorners{};
  Kelo::Platform::Vec2 dragStartPosition;
  Kelo::Platform::Vec3 startPosition;
  Kelo::Platform::Vec2 sentDisplacement;
  int activeAnswer = -1;
  float actualStrength = 0;
  bool ondrag = false;
  bool questionToggled = false;
  bool cardDrawn = false;
  bool isDiceCard = false;
  bool cardDragEnabled = true;
  bool isInSimulationMode = false;
  bool isInSwipeSimulationMode = false;
  double dragStartTime = 0;
  float swipeSpeed = 0;
  bool readyForTouch = false;
  bool isReadyToShowQuestion = true;
  BeaconController* lastActiveBeacon() const { return lastActiveBeacon_.get(); }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const ZeltViewModel::CardModel* Model() const;
  BeaconController* Beacon(int index) const;
  void ResetBeacons();
  double Now() const;
  void PlaceCard(Kelo::Platform::Vec2 displacement);
  void UpdateShape(Kelo::Platform::Vec2 displacement, bool activeFeedback);
  void DeactivateDeformer();
  void MenuInteractable(bool on);
  void Announce(const std::string& value);

  void OnNewCardDraw();
  void UpdateBeaconStatus();
  void ShowCardQuestion(const std::string& operation);
  ZeltUtility::Task<void> ShowQuestionWhenReady();
  void SetActiveAnswer(int newActive);
  void LaunchCardChosenTransition();
  ZeltUtility::Task<void> SwipedCard(float waitingTime, std::string value);
  ZeltUtility::Task<void> SwipeContinuation(float waitingTime, float multiplier);

  Kelo::Platform::Ref<ZeltTransitionEngine::InputManager> inputManager_;
  bool keyHold_ = false;
  Kelo::Platform::Vec2 keyOrigin_;
  Kelo::Platform::Vec2 keyDisplacement_;
  Kelo::Platform::Ref<BeaconController> lastActiveBeacon_;
};

}  // namespace ZeltViewGraphics
