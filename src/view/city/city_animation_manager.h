// CityAnimationManager: the city view of the law screen — the city as it looks under the
// current law level, the law's title and description, the city music and two skylights that
// brighten when the view opens.
//
// Law levels and their names and city triggers:
//   -2 "wokeopolis" "AI 2", -1 "liberal" "AI 1", 0 "neutral" "NEUTRAL",
//    1 "conservative" "HM 1", 2 "fundamentalist" "HM 2".
// A level outside -2..2 (a configuration whose law indicator has a wider range) is shown as the
// nearest one, with a warning, rather than leaving the view without texts or city.
//
// Initialize (the scene flow calls it when the engine is ready and again when the loading
// animation ends): listens to the new card and to the language change (once, however often it
// is called), reads the law level, clears newCityLawAnimationLoaded and sets the texts: title =
// translation of "law.title_" + name, description = "law.descr_" + name; the title takes the
// level's colour when "levelColors" is set.
// On a new card, a level that differs from currentLawLevel is remembered, the new animation is
// marked as not played, the texts change at once, "Law changed!" is logged and the audio keeper
// plays the law music of the new level.
// The component lives on the view's object, so opening and closing the view are its enable and
// disable. Opening runs three sequences side by side: after 0.4 s the city music starts
// (ToggleCityPlay(true)); one frame later, either the saved state of the city animator's layer
// 0 is restored (when the current level's animation has been played) or the level's trigger
// fires and, 200 ms later, the animation counts as played; over 1 s the first two skylights go
// linearly from 0 to 1. Closing stops the city music, saves the animator's layer-0 state, hides
// the law button's notification and puts every skylight at 0. Closing within 200 ms of opening
// leaves the animation not played, so the next opening fires the trigger again.
//
// The law animations cross-fade the new city over the old one: just before a trigger fires,
// every image under "cityPrevious" takes the picture of the same-named image under
// "cityCurrent" (the city as last shown), and the animation then changes and fades in the
// current one over it. A restored view has the old pictures still in place under the new ones.
//
// Scene settings: "cityAnimator" (Animator), "lawBtnBalanceAnimationManager", "title",
// "description" (Text), "citySkylights" (list of objects with a Light2D), "levelColors" (five
// colours for -2..2, optional), "cityCurrent" and "cityPrevious" (objects, optional).
// Operation: Initialize. Thread: main only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "localization/language_changed_event.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "runtime/task.h"

class LawBtnBalanceAnimationManager;

namespace Kelo::Platform {
class GameObject;
class Light2D;
class Text;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class CityAnimationManager : public Kelo::Platform::Component {
 public:
  static constexpr double kMusicDelayMs = 400;
  static constexpr double kAnimationPlayedMs = 200;
  static constexpr double kLightUpSeconds = 1;

  Kelo::Platform::Ref<Kelo::Platform::Animator> cityAnimator;
  Kelo::Platform::Ref<LawBtnBalanceAnimationManager> lawBtnBalanceAnimationManager;
  Kelo::Platform::Ref<Kelo::Platform::Text> title;
  Kelo::Platform::Ref<Kelo::Platform::Text> description;
  std::vector<Kelo::Platform::Ref<Kelo::Platform::Light2D>> citySkylights;
  std::vector<Kelo::Platform::Color> levelColors;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> cityCurrent;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> cityPrevious;

  bool newCityLawAnimationLoaded = false;
  int currentLawLevel = 0;
  std::optional<Kelo::Platform::AnimatorStateInfo> savedState;

  virtual void Initialize();
  void OnNewCardDraw();
  void SetTexts();

  // The name and the city trigger of a level; a level outside -2..2 gives the nearest one's.
  static const char* LawLevelName(int level);
  static const char* CityTrigger(int level);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  ZeltUtility::Task<void> StartCityMusic();
  ZeltUtility::Task<void> PlayCityAnimation();
  ZeltUtility::Task<void> LightUp();
  // The core keeper's law level, or the current one when the keeper cannot tell.
  int ReadLawLevel() const;
  void SetSkylights(float intensity, std::size_t count);
  void KeepTheCityShownUnderTheNewOne();

  bool subscribed_ = false;
  ZeltLocalization::LanguageChangedSubscription languageSubscription_;
};

}  // namespace ZeltViewGraphics
