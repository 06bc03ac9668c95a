#include "view/menu/background_layer_action_handler.h"

#include <exception>

#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "runtime/log.h"
#include "runtime/preferences.h"
#include "runtime/scheduler.h"
#include "view/board/law_btn_balance_animation_manager.h"
#include "view/card/dice_roll_controller.h"
#include "view/city/year_counter.h"
#include "view/flow/game_events.h"
#include "view/flow/scene_services.h"
#include "viewmodel/view_model.h"

namespace ZeltViewGraphics {

void BackgroundLayerActionHandler::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("playBtnanim", playBtnanim);
  settings.Bind("roadmapBtnnanim", roadmapBtnnanim);
  settings.Bind("lawBtnanimManager", lawBtnanimManager);
  settings.Bind("year", year);
  settings.Bind("yearCounter", yearCounter);
  settings.Bind("diceRollController", diceRollController);
  settings.Bind("menuScreen", menuScreen);
  PortRef<ICardDrag>::Bind(settings, "cardDragController", cardDragController, "card drag");
  settings.Bind("achievementBtnImage", achievementBtnImage);
  settings.Bind("lawBtnImage", lawBtnImage);
  settings.Bind("roadmapBtnImage", roadmapBtnImage);
  settings.Bind("achievementButtonObj", achievementButtonObj);
  settings.Bind("menuButtonObj", menuButtonObj);
  settings.Bind("playButton", playButton);
  settings.BindList("menuButtons", menuButtons);
  topActiveBtnColor = settings.GetColor("topActiveBtnColor", topActiveBtnColor);
  topDefaultBtnColor = settings.GetColor("topDefaultBtnColor", topDefaultBtnColor);
  activeBtnColor = settings.GetColor("activeBtnColor", activeBtnColor);
  defaultBtnColor = settings.GetColor("defaultBtnColor", defaultBtnColor);
  tabNames = settings.Strings("tabNames");
  settings.BindList("tabHighlights", tabHighlights);
}

void BackgroundLayerActionHandler::Start() {
  if (auto* events = ZeltEventSystem::GameEvents::current) {
    ZeltEventSystem::GameEvents::Listen(events->onNewCardDraw, *this, [this] { OnNewCardDraw(); });
    ZeltEventSystem::GameEvents::Listen(events->onMissionDetectorToggle, *this, [this] {
      if (lastTappedBtnName != "roadmap") ToggleRoadmapButtonAnimator();
    });
  }
  if (yearCounter) StartSequence(CountToTheCurrentYear(), "year count");
}

ZeltUtility::Task<void> BackgroundLayerActionHandler::CountToTheCurrentYear() {
  // The scene starts before the flow has connected the core keeper to the launch's core.
  auto& keeper = ZeltController::CoreKeeper::instance();
  while (!keeper.HasCore()) co_await ZeltUtility::NextFrame();
  try {
    const int current = keeper.GetYear();
    if (yearCounter) yearCounter->StartCounting(current);
  } catch (const std::exception& error) {
    ZeltUtility::LogWarning(std::string("BackgroundLayerActionHandler: no year to count to: ") +
                            error.what());
  }
}

void BackgroundLayerActionHandler::OnNewCardDraw() {
  try {
    const int current = ZeltController::CoreKeeper::instance().GetYear();
    if (year) year->SetText(std::to_string(current));
    // A count still running would otherwise end on the year it started for.
    if (yearCounter && yearCounter->isCounting) yearCounter->targetYear = current;
  } catch (const std::exception& error) {
    ZeltUtility::LogWarning(std::string("BackgroundLayerActionHandler: no year: ") + error.what());
  }
  ToggleRoadmapButtonAnimator();
}

void BackgroundLayerActionHandler::ToggleRoadmapButtonAnimator() {
  const bool detector = SceneServices::preferences().GetInt("missionDetector", 1) == 1;
  const auto& model = ZeltViewModel::ViewModel::instance().cardModel();
  if (detector && model && model->IsMainMissionCard) {
    if (roadmapBtnnanim) roadmapBtnnanim->SetEnabled(true);
    return;
  }
  if (roadmapBtnnanim) roadmapBtnnanim->SetEnabled(false);
  if (roadmapBtnImage) roadmapBtnImage->color = defaultBtnColor;
}

void BackgroundLayerActionHandler::OnMenuButtonClick() {
  if (menuScreen) menuScreen->SetActive(true);
  if (cardDragController) cardDragController->DisableCardDrag();
  ZeltController::AudioKeeper::instance().Play("tap");
}

void BackgroundLayerActionHandler::ToggleButtonActions(std::string btnName) {
  if (btnName == "play" && lastTappedBtnName == "play") return;
  if (btnName == "roadmap") {
    if (roadmapBtnnanim) roadmapBtnnanim->SetEnabled(false);
  } else {
    ToggleRoadmapButtonAnimator();
  }
  const bool law = btnName == "law";
  if (achievementButtonObj) achievementButtonObj->SetActive(!law);
  if (menuButtonObj) menuButtonObj->SetActive(!law);
  ToggleButtonColors(btnName);
  TogglePlayBtnAnimation(btnName);
  SetButtonsInteractable(false);
  EnableButtonsAfter(kTabPauseMs);
  ToggleLawBtnAnimation(btnName);
  ZeltController::AudioKeeper::instance().Play("tap");
  if (lastTappedBtnName == btnName) {
    // A second tap on the tab shown goes back to the card.
    if (playButton) playButton->Press();
  } else {
    lastTappedBtnName = btnName;
  }
}

void BackgroundLayerActionHandler::ToggleButtonColors(std::string btnName) {
  if (achievementBtnImage) achievementBtnImage->color = topDefaultBtnColor;
  if (roadmapBtnImage) roadmapBtnImage->color = defaultBtnColor;
  if (lawBtnImage) lawBtnImage->color = defaultBtnColor;
  if (btnName == "achievement" && achievementBtnImage) achievementBtnImage->color = topActiveBtnColor;
  if (btnName == "roadmap" && roadmapBtnImage) roadmapBtnImage->color = activeBtnColor;
  if (btnName == "law" && lawBtnImage) lawBtnImage->color = activeBtnColor;
  for (std::size_t i = 0; i < tabHighlights.size() && i < tabNames.size(); ++i)
    if (tabHighlights[i]) tabHighlights[i]->SetActive(tabNames[i] == btnName);
}

void BackgroundLayerActionHandler::TogglePlayBtnAnimation(std::string btnName) {
  if (btnName == "play") {
    if (playBtnLanded) return;
    if (playBtnanim) playBtnanim->SetTrigger("Land");
    playBtnLanded = true;
    if (diceRollController) diceRollController->ToggleDice("show");
    return;
  }
  if (!playBtnLanded) return;
  if (diceRollController) diceRollController->ToggleDice("hide");
  if (playBtnanim) playBtnanim->SetTrigger("TakeOff");
  playBtnLanded = false;
}

void BackgroundLayerActionHandler::ToggleLawBtnAnimation(std::string btnName) {
  if (lawBtnanimManager) lawBtnanimManager->ToggleBtnStaus(btnName == "law");
}

void BackgroundLayerActionHandler::EnableMenuInteractability() {
  menuInteractabilityEnabled = true;
  ++ticket_;
  SetButtonsInteractable(true);
}

void BackgroundLayerActionHandler::ToggleMenuButtonInteractability(bool on) {
  if (!menuInteractabilityEnabled) return;
  if (!on) {
    ++ticket_;
    SetButtonsInteractable(false);
    return;
  }
  EnableButtonsAfter(kMenuButtonsOnMs);
}

void BackgroundLayerActionHandler::EnableButtonsAfter(double ms) {
  const std::uint64_t ticket = ++ticket_;
  if (isActiveAndEnabled()) StartSequence(EnableLater(ms, ticket), "menu buttons on");
}

ZeltUtility::Task<void> BackgroundLayerActionHandler::EnableLater(double ms, std::uint64_t ticket) {
  co_await ZeltUtility::Delay(ms);
  if (ticket == ticket_ && menuInteractabilityEnabled) SetButtonsInteractable(true);
}

void BackgroundLayerActionHandler::SetButtonsInteractable(bool on) {
  for (const auto& button : menuButtons)
    if (button) button->SetInteractable(on);
}

}  // namespace ZeltViewGraphics
