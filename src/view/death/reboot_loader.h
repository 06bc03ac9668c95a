// RebootLoader: the reboot panel — the round since the last reboot in a few numbers, and the
// way back to the cards.
//
// LoadReboot(card): the character's death artwork; the card's question ("<card>.q"); the years
// of the log page "Reboot" (whole years of its days); the title of its average law level; its
// number of law changes; the preference "show_rebooting_text" set to 1; the reboot card
// answered "0" on the bus (the engine reboots); 1.5 s later the reboot button is interactive.
// BackToCardScreen (the button): the reboot theme stops, the screen changes to the card
// screen, the board is reset, the loading animation's object is shown with its animator
// enabled, the volumes are loaded again, the button is made non-interactive, and the game
// manager restarts its views after a reboot (as its own sequence, since this panel is hidden
// by the change of screen).
//
// Scene settings: "deathScreen", "indicatorSwitchBoard", "gameManager", "loadingAnimation",
// "rebootBtn" (Button), "artwork" (Image), "description", "yearsPassed", "lawLevel",
// "numLegalChanges" (Text). Operation: BackToCardScreen. Thread: main only.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/object.h"
#include "runtime/task.h"

namespace Kelo::Platform {
class Button;
class Image;
class Text;
}  // namespace Kelo::Platform
namespace ZeltViewModel {
class CardModel;
}

namespace ZeltViewGraphics {

class DeathScreen;
class GameManager;
class IndicatorSwitchBoard;
class LoadingAnimation;

class RebootLoader : public Kelo::Platform::Component {
 public:
  static constexpr double kButtonDelayMs = 1500;

  Kelo::Platform::Ref<DeathScreen> deathScreen;
  Kelo::Platform::Ref<IndicatorSwitchBoard> indicatorSwitchBoard;
  Kelo::Platform::Ref<GameManager> gameManager;
  Kelo::Platform::Ref<LoadingAnimation> loadingAnimation;
  Kelo::Platform::Ref<Kelo::Platform::Button> rebootBtn;
  Kelo::Platform::Ref<Kelo::Platform::Image> artwork;
  Kelo::Platform::Ref<Kelo::Platform::Text> description;
  Kelo::Platform::Ref<Kelo::Platform::Text> yearsPassed;
  Kelo::Platform::Ref<Kelo::Platform::Text> lawLevel;
  Kelo::Platform::Ref<Kelo::Platform::Text> numLegalChanges;

  // Starts the panel's loading as a sequence of this component (which must be active).
  void LoadReboot(std::shared_ptr<const ZeltViewModel::CardModel> model);
  void BackToCardScreen();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  ZeltUtility::Task<void> Fill(std::shared_ptr<const ZeltViewModel::CardModel> model);
};

}  // namespace ZeltViewGraphics
