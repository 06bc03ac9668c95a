#include "view/death/reboot_loader.h"

#include <string>

#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/settings.h"
#include "platform/sprite_preload.h"
#include "platform/text.h"
#include "runtime/log.h"
#include "runtime/preferences.h"
#include "runtime/scheduler.h"
#include "view/board/indicator_switch_board.h"
#include "view/death/death_screen.h"
#include "view/death/death_texts.h"
#include "view/flow/game_events.h"
#include "view/flow/game_manager.h"
#include "view/flow/scene_services.h"
#include "view/menu/loading_animation.h"
#include "view/death/death_loader.h"
#include "viewmodel/card_model.h"
#include "viewmodel/view_model.h"

namespace ZeltViewGraphics {

void RebootLoader::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("deathScreen", deathScreen);
  settings.Bind("indicatorSwitchBoard", indicatorSwitchBoard);
  settings.Bind("gameManager", gameManager);
  settings.Bind("loadingAnimation", loadingAnimation);
  settings.Bind("rebootBtn", rebootBtn);
  settings.Bind("artwork", artwork);
  settings.Bind("description", description);
  settings.Bind("yearsPassed", yearsPassed);
  settings.Bind("lawLevel", lawLevel);
  settings.Bind("numLegalChanges", numLegalChanges);
}

void RebootLoader::LoadReboot(std::shared_ptr<const ZeltViewModel::CardModel> model) {
  StopAllSequences();
  if (rebootBtn) rebootBtn->SetInteractable(false);
  StartSequence(Fill(std::move(model)), "reboot panel");
}

ZeltUtility::Task<void> RebootLoader::Fill(std::shared_ptr<const ZeltViewModel::CardModel> model) {
  auto& keeper = ZeltController::CoreKeeper::instance();
  // The medallion is rasterised off the main thread first (an SVG takes several frames).
  const std::string picture = DeathArtworkPath(model->characterId);
  auto preload = Kelo::Platform::PreloadSprite(engine(), picture);
  co_await std::move(preload);
  if (artwork) artwork->SetSprite(picture);
  auto question = Translate(model->name + ".q");
  const std::string questionText = co_await std::move(question);
  if (description) description->SetText(questionText);
  if (yearsPassed)
    yearsPassed->SetText(std::to_string(WholeYears(keeper.GetDuration("Reboot", 0))));
  auto law = TranslateLawLevel(keeper.GetLawRateAverage("Reboot", 0));
  const std::string lawText = co_await std::move(law);
  if (lawLevel) lawLevel->SetText(lawText);
  if (numLegalChanges) numLegalChanges->SetText(std::to_string(keeper.GetNumLawChanges("Reboot", 0)));

  auto& preferences = SceneServices::preferences();
  preferences.SetInt("show_rebooting_text", 1);
  try {
    preferences.Save();
  } catch (const std::exception& e) {
    ZeltUtility::LogWarning(std::string("The preferences could not be saved: ") + e.what());
  }

  if (auto* events = ZeltEventSystem::GameEvents::current) events->CardAnswerConfirm("0");
  co_await ZeltUtility::Delay(kButtonDelayMs);
  if (rebootBtn) rebootBtn->SetInteractable(true);
}

void RebootLoader::BackToCardScreen() {
  ZeltController::AudioKeeper::instance().PlayReboot("reboot", false);
  // The reboot's answer may deal the match's game over (the last reboot a match allows): its
  // card is loaded while this panel is shown, and this button leads to its panel instead of
  // back to the cards.
  const auto& card = ZeltViewModel::ViewModel::instance().cardModel();
  if (card && card->IsGameoverCard()) {
    if (rebootBtn) rebootBtn->SetInteractable(false);
    ZeltController::AudioKeeper::instance().PlayReboot("gameover", true);
    if (auto* parent = gameObject().parent())
      if (auto* loader = parent->GetComponent<DeathLoader>()) loader->ShowPanelOfCard();
    return;
  }
  if (deathScreen) deathScreen->ActivateCardScreen();
  if (indicatorSwitchBoard) indicatorSwitchBoard->ResetIndicatorSwitchBoard();
  if (loadingAnimation) {
    loadingAnimation->gameObject().SetActive(true);
    if (loadingAnimation->loadingAnimator) loadingAnimation->loadingAnimator->SetEnabled(true);
  }
  ZeltController::AudioKeeper::instance().LoadVolumes();
  if (rebootBtn) rebootBtn->SetInteractable(false);
  if (gameManager) gameManager->RunStartGameManager(true);
}

}  // namespace ZeltViewGraphics
