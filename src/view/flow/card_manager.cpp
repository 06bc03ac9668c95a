#include "view/flow/card_manager.h"

#include <algorithm>
#include <vector>

#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "platform/animator.h"
#include "platform/settings.h"
#include "runtime/log.h"
#include "runtime/scheduler.h"
#include "view/flow/card_screen.h"
#include "view/flow/game_events.h"
#include "viewmodel/card_model.h"
#include "viewmodel/view_model.h"

namespace ZeltViewGraphics {
namespace {

bool Has(const std::vector<std::string>& tags, const char* tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::vector<std::string> TableCardTags() {
  auto& keeper = ZeltController::CoreKeeper::instance();
  return keeper.GetCardTags(keeper.getTableCard());
}

}  // namespace

void CardManager::Load(Kelo::Platform::Settings& settings) {
  PortRef<ICardInfoLoader>::Bind(settings, "cardInfoLoader", cardInfoLoader, "card info loader");
  PortRef<IDiceRoll>::Bind(settings, "diceRollController", diceRollController, "dice roll");
  settings.Bind("cardScreen", cardScreen);
  settings.Bind("corssfadeAnimator", corssfadeAnimator);
}

void CardManager::Initialize() {
  if (!subscribed_) {
    if (auto* events = ZeltEventSystem::GameEvents::current) {
      ZeltEventSystem::GameEvents::Listen(events->onCardAnswerConfirm, *this,
                                          [this](const std::string& id) { OnCardAnswerConfirm(id); });
      subscribed_ = true;
    } else {
      ZeltUtility::LogError("CardManager: the scene has no GameEvents");
    }
  }
  StartSequence(AvoidStartingGameWithRebootCard(), "avoid starting on a death card");
}

ZeltUtility::Task<void> CardManager::AvoidStartingGameWithRebootCard() {
  const auto tags = TableCardTags();
  if (Has(tags, "reboot") || Has(tags, "gameover")) {
    auto answer = ZeltController::CoreKeeper::instance().SetResponse("0");
    co_await std::move(answer);
  }
}

void CardManager::OnCardAnswerConfirm(const std::string& answerId) {
  const auto& model = ZeltViewModel::ViewModel::instance().cardModel();
  ZeltUtility::LogInformation("Card ID: " + (model ? model->name : std::string()) +
                              " -  Answer:" + answerId);
  if (answerId == "-1") return;
  StartSequence(PlayResponse(answerId), "card answer " + answerId);
}

ZeltUtility::Task<void> CardManager::PlayResponse(std::string answerId) {
  auto answer = ZeltController::CoreKeeper::instance().SetResponse(answerId);
  co_await std::move(answer);
  auto draw = TakeActionOnNewCardDraw();
  co_await std::move(draw);
}

ZeltUtility::Task<void> CardManager::LoadCardInfo() {
  if (!cardInfoLoader) {
    ZeltUtility::LogError("CardManager: no card info loader");
    co_return;
  }
  auto load = cardInfoLoader->LoadInfo();
  co_await std::move(load);
}

ZeltUtility::Task<void> CardManager::TakeActionOnNewCardDraw() {
  auto* events = ZeltEventSystem::GameEvents::current;
  if (events) events->NewCardDrawPreCardInfoLoad();
  const auto tags = TableCardTags();
  const bool reboot = Has(tags, "reboot");
  if (!reboot && !Has(tags, "gameover")) {
    auto load = LoadCardInfo();
    co_await std::move(load);
    if (events) events->NewCardDraw();
    TakeActionOnDiceCard();
    co_return;
  }
  if (events) events->NewCardDraw();
  auto death = LoadDeathScreen(reboot);
  co_await std::move(death);
}

ZeltUtility::Task<void> CardManager::LoadDeathScreen(bool isReboot) {
  onDeathScreen.Invoke(ZeltController::CoreKeeper::instance().getTableCard(), isReboot);
  // A game over dealt by the answer of a reboot card arrives while the reboot panel is shown
  // (the view model still holds the reboot card): the death screen is already there, and the
  // reboot panel's button leads on to the game over, so only the card is loaded.
  const auto& shown = ZeltViewModel::ViewModel::instance().cardModel();
  if (!isReboot && shown && shown->IsRebootCard()) {
    auto load = LoadCardInfo();
    co_await std::move(load);
    co_return;
  }
  if (corssfadeAnimator) corssfadeAnimator->SetTrigger("FULL_ANIM");
  co_await ZeltUtility::Delay(kCrossFadeStepMs);
  ZeltController::AudioKeeper::instance().PlayReboot(isReboot ? "reboot" : "gameover", true);
  co_await ZeltUtility::Delay(kCrossFadeStepMs);
  auto load = LoadCardInfo();
  co_await std::move(load);
  if (cardScreen)
    cardScreen->ActivateNextScreen("DeathScreen");
  else
    ZeltUtility::LogError("CardManager: no card screen to leave for the death screen");
}

void CardManager::TakeActionOnDiceCard() {
  const auto& model = ZeltViewModel::ViewModel::instance().cardModel();
  if (model && model->IsDiceCard() && diceRollController) diceRollController->StartDice();
}

}  // namespace ZeltViewGraphics
