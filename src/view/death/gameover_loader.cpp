#include "view/death/gameover_loader.h"

#include <exception>
#include <string>

#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "persistence/save_system.h"
#include "platform/button.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/settings.h"
#include "platform/sprite_preload.h"
#include "platform/text.h"
#include "runtime/log.h"
#include "runtime/scheduler.h"
#include "view/death/death_texts.h"
#include "view/death/in_app_review.h"
#include "view/flow/game_manager.h"
#include "view/flow/scene_services.h"
#include "view/flow/start_error.h"
#include "viewmodel/card_model.h"
#include "view/show.h"

namespace ZeltViewGraphics {
namespace {

void SetNumber(const Kelo::Platform::Ref<Kelo::Platform::Text>& field, int value) {
  if (field) field->SetText(std::to_string(value));
}

}  // namespace

void GameoverLoader::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("totDeathsContainer", totDeathsContainer);
  settings.Bind("subStatRecord", subStatRecord);
  settings.Bind("gameoverPage", gameoverPage);
  settings.Bind("statPanel", statPanel);
  settings.Bind("creditsPanel", creditsPanel);
  settings.Bind("gotoStatBtn", gotoStatBtn);
  settings.Bind("gotoCreditsBtn", gotoCreditsBtn);
  settings.Bind("gameRestartBtn", gameRestartBtn);
  settings.Bind("gameover_artwork", gameover_artwork);
  settings.Bind("gameover_description", gameover_description);
  settings.Bind("totNumDeaths", totNumDeaths);
  settings.Bind("missionsAccomplished", missionsAccomplished);
  settings.Bind("achievementsAccomplished", achievementsAccomplished);
  settings.Bind("numLawChanges", numLawChanges);
  settings.Bind("lawLevel", lawLevel);
  settings.Bind("yearsPassed", yearsPassed);
  settings.Bind("discoveredCards", discoveredCards);
  settings.Bind("gameManager", gameManager);
}

void GameoverLoader::LoadGameover(std::shared_ptr<const ZeltViewModel::CardModel> model) {
  StopAllSequences();
  restarting_ = false;
  Show(gameoverPage, true);
  Show(statPanel, false);
  Show(creditsPanel, false);
  for (const auto& button : {gotoStatBtn, gotoCreditsBtn, gameRestartBtn})
    if (button) button->SetInteractable(false);
  StartSequence(Fill(std::move(model)), "game-over panel");
}

ZeltUtility::Task<void> GameoverLoader::Fill(std::shared_ptr<const ZeltViewModel::CardModel> model) {
  // The medallion is rasterised off the main thread first (an SVG takes several frames).
  const std::string picture = DeathArtworkPath(model->characterId);
  auto preload = Kelo::Platform::PreloadSprite(engine(), picture);
  co_await std::move(preload);
  if (gameover_artwork) gameover_artwork->SetSprite(picture);
  auto question = Translate(model->name + ".q");
  const std::string questionText = co_await std::move(question);
  if (gameover_description) gameover_description->SetText(questionText);
  auto end = SceneServices::saves().DeleteGameState(true);
  co_await std::move(end);
  if (gameManager) gameManager->ResetNotifications();
  auto enable = EnableAfterDelay(gotoStatBtn);
  co_await std::move(enable);
}

ZeltUtility::Task<void> GameoverLoader::EnableAfterDelay(
    Kelo::Platform::Ref<Kelo::Platform::Button> button) {
  co_await ZeltUtility::Delay(kButtonDelayMs);
  if (button) button->SetInteractable(true);
}

void GameoverLoader::GoToStatScreen() {
  LoadGameoverStatData();
  Show(gameoverPage, false);
  Show(statPanel, true);
  StartSequence(EnableAfterDelay(gotoCreditsBtn), "credits button");
}

void GameoverLoader::LoadGameoverStatData() {
  auto& keeper = ZeltController::CoreKeeper::instance();
  SetNumber(totNumDeaths, keeper.GetDeathCount("", 0));
  for (const auto& row : rows_)
    if (row) row->scene().Destroy(*row);
  rows_.clear();
  if (subStatRecord && totDeathsContainer) {
    for (const char* reason : kReasons) {
      const int count = keeper.GetGameoverDeathCountForReason(reason);
      if (count <= 0) continue;
      auto& row = gameObject().scene().Instantiate(*subStatRecord, totDeathsContainer.get());
      row.SetName(reason);
      row.SetActive(true);
      std::vector<Kelo::Platform::Text*> fields;
      row.GetComponentsInChildren(fields, true);
      if (fields.size() >= 2) fields[1]->SetText(std::to_string(count));
      rows_.push_back(&row);
    }
  }
  SetNumber(missionsAccomplished, keeper.GetNumAccomplishedMissions("", 0));
  SetNumber(achievementsAccomplished, keeper.GetNumAccomplishedAchievements("", 0));
  SetNumber(yearsPassed, WholeYears(keeper.GetDuration("", 0)));
  SetNumber(numLawChanges, keeper.GetNumLawChanges("", 0));
  SetNumber(discoveredCards, keeper.GetNumRevealedCards("", 0));
  StartSequence(FillStatistics(), "statistics texts");
}

ZeltUtility::Task<void> GameoverLoader::FillStatistics() {
  for (const auto& row : rows_) {
    if (!row) continue;
    auto label = Translate("indicator_" + row->name());
    const std::string text = co_await std::move(label);
    std::vector<Kelo::Platform::Text*> fields;
    if (row) row->GetComponentsInChildren(fields, true);
    if (!fields.empty()) fields[0]->SetText(text);
  }
  auto law = TranslateLawLevel(ZeltController::CoreKeeper::instance().GetLawRateAverage("", 0));
  const std::string lawText = co_await std::move(law);
  if (lawLevel) lawLevel->SetText(lawText);
}

void GameoverLoader::GoToCreditsScreen() {
  Show(statPanel, false);
  Show(creditsPanel, true);
  StartSequence(EnableAfterDelay(gameRestartBtn), "new game button");
}

void GameoverLoader::StartNewRound() {
  if (restarting_) return;
  restarting_ = true;
  if (gameRestartBtn) gameRestartBtn->SetInteractable(false);
  StartSequence(NewRound(), "new game");
}

ZeltUtility::Task<void> GameoverLoader::NewRound() {
  auto& audio = ZeltController::AudioKeeper::instance();
  audio.PlayReboot("gameover", false);
  audio.StopPlayLaw(1);
  auto answer = ZeltController::CoreKeeper::instance().SetResponse("0");
  co_await std::move(answer);
  std::exception_ptr reviewFailure;
  try {
    auto review = InAppReview().RequestReview();
    co_await std::move(review);
  } catch (...) {
    reviewFailure = std::current_exception();
  }
  if (reviewFailure)
    ZeltUtility::LogWarning("The review flow failed; the new game starts anyway: " +
                            StartErrorReason(reviewFailure));
  engine().scenes().LoadAsync(0);
}

}  // namespace ZeltViewGraphics
