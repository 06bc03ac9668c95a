// GameoverLoader: the game-over panel — three pages in one frame: the fate of the match, the
// lifetime statistics, the credits — and the new game.
//
// LoadGameover(card): the first page is shown (the other two hidden, every button
// non-interactive); the character's death artwork and the card's question ("<card>.q"); the
// saved game is ended (SaveSystem::DeleteGameState(true): its past history is kept for the next
// match); the notifications are reset; 1.5 s later the statistics button is interactive.
// GoToStatScreen: the statistics are filled (LoadGameoverStatData), the first page hidden and
// the statistics shown; 1.5 s later the credits button. GoToCreditsScreen: the credits page;
// 1.5 s later the new-game button. StartNewRound: the game-over theme stops, the law music
// fades out over 1 s, the game-over card is answered "0" (a new match begins and is saved), the
// review flow runs (in_app_review.h), and the game restarts at its first scene — whatever the
// review flow reports, so the player is never left on the credits.
//
// LoadGameoverStatData, over the whole log: the death count; one row per reason "ex", "an",
// "ai", "misc" (in that order) with game-over deaths, made from the row template under the
// rows' container, named after the reason, its first text the translation of "indicator_" +
// reason and its second the count (the rows of an earlier game over are removed first);
// missions and achievements accomplished; whole years; the average law level's title; law
// changes; characters discovered.
//
// Scene settings: "totDeathsContainer" (object), "subStatRecord" (the row template, kept
// hidden), "gameoverPage", "statPanel", "creditsPanel" (objects), "gotoStatBtn",
// "gotoCreditsBtn", "gameRestartBtn" (Button), "gameover_artwork" (Image),
// "gameover_description", "totNumDeaths", "missionsAccomplished", "achievementsAccomplished",
// "numLawChanges", "lawLevel", "yearsPassed", "discoveredCards" (Text), "gameManager".
// Operations: GoToStatScreen, GoToCreditsScreen, StartNewRound. Thread: main only.
#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "runtime/task.h"

namespace Kelo::Platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Kelo::Platform
namespace ZeltViewModel {
class CardModel;
}

namespace ZeltViewGraphics {

class GameManager;

class GameoverLoader : public Kelo::Platform::Component {
 public:
  static constexpr double kButtonDelayMs = 1500;
  static constexpr const char* kReasons[] = {"ex", "an", "ai", "misc"};

  Kelo::Platform::Ref<Kelo::Platform::GameObject> totDeathsContainer;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> subStatRecord;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> gameoverPage;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> statPanel;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> creditsPanel;
  Kelo::Platform::Ref<Kelo::Platform::Button> gotoStatBtn;
  Kelo::Platform::Ref<Kelo::Platform::Button> gotoCreditsBtn;
  Kelo::Platform::Ref<Kelo::Platform::Button> gameRestartBtn;
  Kelo::Platform::Ref<Kelo::Platform::Image> gameover_artwork;
  Kelo::Platform::Ref<Kelo::Platform::Text> gameover_description;
  Kelo::Platform::Ref<Kelo::Platform::Text> totNumDeaths;
  Kelo::Platform::Ref<Kelo::Platform::Text> missionsAccomplished;
  Kelo::Platform::Ref<Kelo::Platform::Text> achievementsAccomplished;
  Kelo::Platform::Ref<Kelo::Platform::Text> numLawChanges;
  Kelo::Platform::Ref<Kelo::Platform::Text> lawLevel;
  Kelo::Platform::Ref<Kelo::Platform::Text> yearsPassed;
  Kelo::Platform::Ref<Kelo::Platform::Text> discoveredCards;
  Kelo::Platform::Ref<GameManager> gameManager;

  // Starts the panel's loading as a sequence of this component (which must be active).
  void LoadGameover(std::shared_ptr<const ZeltViewModel::CardModel> model);
  void GoToStatScreen();
  void GoToCreditsScreen();
  void StartNewRound();
  // Fills the statistics page (its translated texts as a sequence of this component).
  void LoadGameoverStatData();

  // The rows made by the last LoadGameoverStatData, in order.
  const std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>>& rows() const { return rows_; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  ZeltUtility::Task<void> Fill(std::shared_ptr<const ZeltViewModel::CardModel> model);
  ZeltUtility::Task<void> FillStatistics();
  ZeltUtility::Task<void> EnableAfterDelay(Kelo::Platform::Ref<Kelo::Platform::Button> button);
  ZeltUtility::Task<void> NewRound();

  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> rows_;
  bool restarting_ = false;
};

}  // namespace ZeltViewGraphics
