// GameManager: the game scene's start — its views initialised in a fixed order, the core
// keeper connected to the launch's core, the loading animation, and the first card.
//
// When it starts it runs StartGameManager(false) as its own sequence:
//   1. the caption shows the translation of "loading" (or "rebooting") followed by "...";
//   2. the caption's animator is shown and enabled; the loading animation is prepared;
//   3. unless rebooting, the engine is initialised (below);
//   4. "END" on the caption's animator; 1600 ms (2600 ms when rebooting);
//   5. the loading music; 6. when rebooting, 300 ms more;
//   7. the caption's animator is hidden and disabled, and the loading animation started, with
//      OnLoadingAnimationEnd(reboot) to run when it ends.
// Engine initialisation: the carrier's core, or a new one built here when the loading scene
// left none (the player tapped before it was ready); the core keeper takes it, the audio
// keeper takes the scene's audio manager; the badges and the roadmap are awaited, the
// roadmap's notifications restored; then the city, the board, the card manager (not awaited),
// the tooltips and the debug panel; 750 ms. A core that cannot be built ends the start there:
// the caption shows why, in the player's language, and nothing on disk is touched.
// OnLoadingAnimationEnd(reboot): the game frame and the law music; after a reboot the dice
// check and the badges' marker, otherwise the first card is drawn (awaited); the oracle icon,
// the main tooltips, the city, the roadmap button; 500 ms; then the menu becomes interactive.
// The reboot screen runs StartGameManager(true) through RunStartGameManager, so that the
// sequence belongs to this component, which outlives the death screen's panels.
//
// ResetNotifications clears the player's "fresh" markers: empty lists under
// "kelo_fresh_characters" and "kelo_fresh_achievements", "law_notification_on" 0, and for
// every act from 0 to the current one an empty list under "kelo_fresh_milesone_mi" + act and 0
// under that key + "_fresh_act"; the preferences are saved (a failed save is logged).
//
// The back key: see back_key.h (it quits on a phone, does nothing on the desktop).
//
// Scene settings: "cardManager", "achievementsContentHandler", "roadmapContentHandler",
// "cityAnimationManager", "indicators" (IndicatorSwitchBoard), "tooltipHandler",
// "pendingAnimator" (Animator), "loadingAnimation", "pendingAnimationText" (Text), "keloDebug",
// "backgroundLayerActionHandler", "audioManager" (AudioManager), "menuButton" (Button).
// Operations: RunStartGameManager (bool), ResetNotifications. Thread: main only.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/object.h"
#include "runtime/task.h"

namespace Kelo::Platform {
class Animator;
class Button;
class Text;
}  // namespace Kelo::Platform
namespace ZeltAudio {
class AudioManager;
}
namespace ZeltUtility {
class GameCore;
}

namespace ZeltViewGraphics {

class AchievementsContentHandler;
class BackgroundLayerActionHandler;
class CardManager;
class CityAnimationManager;
class IndicatorSwitchBoard;
class KeloDebug;
class LoadingAnimation;
class RoadmapContentHandler;
class TooltipHandler;

class GameManager : public Kelo::Platform::Component {
 public:
  static constexpr double kCaptionMs = 1600;
  static constexpr double kRebootCaptionMs = 2600;
  static constexpr double kRebootMusicMs = 300;
  static constexpr double kEngineSettleMs = 750;
  static constexpr double kMenuAfterLoadingMs = 500;

  Kelo::Platform::Ref<CardManager> cardManager;
  Kelo::Platform::Ref<AchievementsContentHandler> achievementsContentHandler;
  Kelo::Platform::Ref<RoadmapContentHandler> roadmapContentHandler;
  Kelo::Platform::Ref<CityAnimationManager> cityAnimationManager;
  Kelo::Platform::Ref<IndicatorSwitchBoard> indicators;
  Kelo::Platform::Ref<TooltipHandler> tooltipHandler;
  Kelo::Platform::Ref<Kelo::Platform::Animator> pendingAnimator;
  Kelo::Platform::Ref<LoadingAnimation> loadingAnimation;
  Kelo::Platform::Ref<Kelo::Platform::Text> pendingAnimationText;
  Kelo::Platform::Ref<KeloDebug> keloDebug;
  Kelo::Platform::Ref<BackgroundLayerActionHandler> backgroundLayerActionHandler;
  Kelo::Platform::Ref<ZeltAudio::AudioManager> audioManager;
  Kelo::Platform::Ref<Kelo::Platform::Button> menuButton;

  ZeltUtility::Task<void> StartGameManager(bool reboot);
  // Starts StartGameManager(reboot) as a sequence of this component.
  void RunStartGameManager(bool reboot);
  ZeltUtility::Task<void> OnLoadingAnimationEnd(bool reboot);
  void ResetNotifications();

  // The core this scene connected to the core keeper (null before, or when it failed).
  const std::shared_ptr<ZeltUtility::GameCore>& core() const { return core_; }
  // Set when the loading animation has ended and the menu is interactive.
  bool ready() const { return ready_; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  // False when the core could not be built (the caption then says why).
  ZeltUtility::Task<bool> initGameEngine();

  std::shared_ptr<ZeltUtility::GameCore> core_;
  bool ready_ = false;
};

}  // namespace ZeltViewGraphics
