// DiceRollController: the die of a dice card. A dice card cannot be answered by dragging (all
// its corners are blocked); the player rolls the die instead, a number from 1 to 6 is drawn
// and shown, and the card is answered by a scripted drag towards the corner of that number
// (CardDragController::SimulateRelease): the response sent is the drawn position, 0 to 5.
//
// Flow: StartDice (the scene flow, for a new dice card) shows the die and its roll button;
// RollDice (the button) starts the die's roll animation, whose events call ShowRandomNumber,
// HideCard and HideDice in this order; HideDice hides the die and posts the answer. The menu
// button is non-interactive from the roll until the answer has been posted. ToggleDice hides
// and shows the die while the menu covers it, only before the roll.
//
// Objects: this component stays on an object that remains active (its sequences must outlive
// the die's hiding); the die's visuals are the child object `dieObject`, which HideDice hides.
// The animation events come from `animator`, which must be on this component's object.
//
// Scripted drags (down and release points in the card's drag coordinates):
//   0 -> (-5, 6) to (-14, 36), 1 -> (5, 6) to (14, 36), 2 -> (5, -6) to (14, -36),
//   3, 4, 5 -> (-5, -6) to (-14, -36).
//
// Randomness: `rnd` is seeded from the clock, or from SetSeed's seed when one was given
// (the scripted player passes its --seed through it), when the component is created.
//
// Scene settings (paths): "animator" (default this object's), "cardAnimator",
// "cardDragController", "backgroundLayerActionHandler", "diceRollBtn", "cardPlayBtnObj",
// "cardTextWrapper", "diceNumberField" (Text), "dieObject", "audioManager" (AudioManager);
// "diceIdle" (clip name, looped on the alternative effects player), "diceRollStart" and
// "diceRollEnd" (names of sounds of the audio manager), "dieFace" (SpriteRenderer) with
// "dieFaces" (6 sprite paths): the face shown for the drawn number. Operations: "StartDice", "RollDice",
// "ShowRandomNumber", "HideCard", "HideDice", "ToggleDice". Thread: main only.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "runtime/task.h"
#include "view/flow/card_loop_ports.h"

namespace Kelo::Platform {
class Animator;
class GameObject;
class Settings;
class SpriteRenderer;
class Text;
}  // namespace Kelo::Platform

namespace ZeltAudio {
class AudioManager;
}

namespace ZeltViewGraphics {

class BackgroundLayerActionHandler;
class CardDragController;

struct ScriptedDrag {
  Kelo::Platform::Vec2 down, release;
};
// The scripted drag of a drawn position (0..5; others as 5).
ScriptedDrag ScriptedDragOf(int position);

class DiceRollController : public Kelo::Platform::Component, public IDiceRoll {
 public:
  // Seeds every die created from now on with `seed` instead of the clock.
  static void SetSeed(std::uint32_t seed);
  // Back to clock seeds.
  static void ClearSeed();

  Kelo::Platform::Ref<Kelo::Platform::Animator> animator;
  Kelo::Platform::Ref<Kelo::Platform::Animator> cardAnimator;
  Kelo::Platform::Ref<CardDragController> cardDragController;
  Kelo::Platform::Ref<BackgroundLayerActionHandler> backgroundLayerActionHandler;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> diceRollBtn;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> cardPlayBtnObj;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> cardTextWrapper;
  Kelo::Platform::Ref<Kelo::Platform::Text> diceNumberField;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> dieObject;
  Kelo::Platform::Ref<ZeltAudio::AudioManager> audioManager;
  std::string diceIdle = "dice_idle";
  std::string diceRollStart = "dice_roll";
  std::string diceRollEnd = "dice_hit";
  Kelo::Platform::Ref<Kelo::Platform::SpriteRenderer> dieFace;
  std::vector<std::string> dieFaces;

  void StartDice() override;
  void RollDice();
  void ShowRandomNumber();
  void HideCard();
  void HideDice();
  void ToggleDice(std::string status);
  // The scripted answer of randomNumber; ends once the card is answered and draggable again.
  ZeltUtility::Task<void> PostAnswer();

  int randomNumber = 0;
  bool diceInAction = false;
  bool diceRolled = false;
  std::mt19937 rnd;

  DiceRollController();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;

 private:
  ZeltUtility::Task<void> IdleLater();
  ZeltUtility::Task<void> HideDiceSteps();
  void Show(const Kelo::Platform::Ref<Kelo::Platform::GameObject>& object, bool on);
  void PlayIdleLoop();
  void StopIdleLoop();

  Kelo::Platform::Ref<Kelo::Platform::Animator> playBtnAnimator_;
  Kelo::Platform::Ref<Kelo::Platform::Animator> diceAnimator_;
  static std::optional<std::uint32_t> seed_;
};

}  // namespace ZeltViewGraphics
