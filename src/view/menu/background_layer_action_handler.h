// BackgroundLayerActionHandler: the layer around the card — the button bar ("play", "roadmap",
// "achievement", "law" and the menu button), the play button's landing and take-off, and the
// year.
//
// When the scene starts it listens to the new card and to the mission detector's switch, and
// once the core keeper holds the game (the flow connects it a little after the scene starts)
// it starts the year counter towards the current year.
//
// On a new card: `year` shows the current year (a count still running ends on it) and the
// roadmap button is refreshed.
// Roadmap button (ToggleRoadmapButtonAnimator): while the preference "missionDetector"
// (default 1) is 1 and the table card is a main mission card, its animator (the blink) runs;
// otherwise it stops and the roadmap image takes defaultBtnColor. The mission detector's switch
// refreshes it unless the roadmap is the last tapped tab.
// Menu button (OnMenuButtonClick): shows menuScreen, stops the card drag, plays "tap".
// A bar button (ToggleButtonActions(name), bound to the bar's buttons after their screen
// request):
//   1. "play" while "play" is the last tapped button does nothing;
//   2. "roadmap" stops the roadmap button's animator, any other name refreshes it;
//   3. the achievement and menu buttons are shown unless the name is "law";
//   4. colours (ToggleButtonColors): achievement image topDefaultBtnColor, roadmap and law images
//      defaultBtnColor, then the tapped one's active colour (topActiveBtnColor for the
//      achievement); the tapped tab's highlight is shown, the others hidden;
//   5. play button (TogglePlayBtnAnimation): for "play", when it has taken off, "Land", landed,
//      and the die is shown again (ToggleDice("show")); for another name, when it has landed,
//      the die is hidden (ToggleDice("hide")), "TakeOff", taken off. Then every button of
//      menuButtons is non-interactive for 500 ms (interactive again only once the loading
//      animation has ended);
//   6. the law button's "ACTIVE" flag = (name is "law") (ToggleLawBtnAnimation);
//   7. "tap" is played;
//   8. a second tap on the last tapped tab presses the play button (back to the card);
//      otherwise the name becomes the last tapped one.
// Interactivity (ToggleMenuButtonInteractability): ignored until menuInteractabilityEnabled
// is set (EnableMenuInteractability, when the loading animation ends, which also makes the
// buttons interactive at once). Off cancels a pending re-enable and makes every button of
// menuButtons non-interactive; on (only while this object is active) makes them interactive
// after 0.1 s of game time.
//
// Scene settings: "playBtnanim", "roadmapBtnnanim" (Animator), "lawBtnanimManager", "year"
// (Text), "yearCounter", "diceRollController", "menuScreen" (object), "cardDragController"
// (an object holding the card's drag), "achievementBtnImage", "lawBtnImage", "roadmapBtnImage"
// (Image), "achievementButtonObj", "menuButtonObj" (objects), "playButton" (Button),
// "menuButtons" (list of Buttons), "topActiveBtnColor", "topDefaultBtnColor", "activeBtnColor",
// "defaultBtnColor" (colours), "tabNames" and "tabHighlights" (tab names and, in the same
// order, the objects shown under the tapped tab). Operations: ToggleButtonActions (string),
// OnMenuButtonClick, ToggleMenuButtonInteractability (bool), EnableMenuInteractability,
// ToggleRoadmapButtonAnimator, TogglePlayBtnAnimation, ToggleLawBtnAnimation,
// ToggleButtonColors (string). Thread: main only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "runtime/task.h"
#include "view/flow/card_loop_ports.h"

class LawBtnBalanceAnimationManager;

namespace Kelo::Platform {
class Animator;
class Button;
class GameObject;
class Image;
class Settings;
class Text;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class DiceRollController;
class YearCounter;

class BackgroundLayerActionHandler : public Kelo::Platform::Component {
 public:
  static constexpr double kTabPauseMs = 500;
  static constexpr double kMenuButtonsOnMs = 100;

  Kelo::Platform::Ref<Kelo::Platform::Animator> playBtnanim;
  Kelo::Platform::Ref<Kelo::Platform::Animator> roadmapBtnnanim;
  Kelo::Platform::Ref<LawBtnBalanceAnimationManager> lawBtnanimManager;
  Kelo::Platform::Ref<Kelo::Platform::Text> year;
  Kelo::Platform::Ref<YearCounter> yearCounter;
  Kelo::Platform::Ref<DiceRollController> diceRollController;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> menuScreen;
  PortRef<ICardDrag> cardDragController;
  Kelo::Platform::Ref<Kelo::Platform::Image> achievementBtnImage;
  Kelo::Platform::Ref<Kelo::Platform::Image> lawBtnImage;
  Kelo::Platform::Ref<Kelo::Platform::Image> roadmapBtnImage;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> achievementButtonObj;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> menuButtonObj;
  Kelo::Platform::Ref<Kelo::Platform::Button> playButton;
  std::vector<Kelo::Platform::Ref<Kelo::Platform::Button>> menuButtons;
  Kelo::Platform::Color topActiveBtnColor{1.0f, 0.682f, 0.243f, 1};   // Lamp
  Kelo::Platform::Color topDefaultBtnColor{0.663f, 0.706f, 0.784f, 1};  // Mist
  Kelo::Platform::Color activeBtnColor{1.0f, 0.682f, 0.243f, 1};
  Kelo::Platform::Color defaultBtnColor{0.663f, 0.706f, 0.784f, 1};
  std::vector<std::string> tabNames;
  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> tabHighlights;

  std::optional<std::string> lastTappedBtnName;
  bool playBtnLanded = true;
  // Set when the loading animation ends; until then ToggleMenuButtonInteractability is ignored.
  bool menuInteractabilityEnabled = false;

  void ToggleButtonActions(std::string btnName);
  void OnMenuButtonClick();
  void ToggleMenuButtonInteractability(bool on);
  void EnableMenuInteractability();
  void ToggleRoadmapButtonAnimator();
  void TogglePlayBtnAnimation(std::string btnName);
  void ToggleLawBtnAnimation(std::string btnName);
  void ToggleButtonColors(std::string btnName);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Start() override;

 private:
  void OnNewCardDraw();
  void SetButtonsInteractable(bool on);
  // Makes the buttons interactive after `ms` unless another change comes first.
  void EnableButtonsAfter(double ms);
  ZeltUtility::Task<void> EnableLater(double ms, std::uint64_t ticket);
  ZeltUtility::Task<void> CountToTheCurrentYear();

  // Each change of the buttons' interactivity takes a ticket; a pending re-enable whose
  // ticket is no longer the last one is cancelled.
  std::uint64_t ticket_ = 0;
};

}  // namespace ZeltViewGraphics
