#include "view/flow/register_flow.h"

#include "platform/component_registry.h"
#include "view/flow/across_scene_variable_carrier.h"
#include "view/flow/card_manager.h"
#include "view/flow/card_screen.h"
#include "view/flow/game_events.h"
#include "view/flow/game_manager.h"
#include "view/flow/loading_scene.h"
#include "view/flow/main_game_ui_scaling.h"
#include "view/flow/text_translator.h"

namespace ZeltViewGraphics {

void RegisterFlowComponents(Kelo::Platform::ComponentRegistry& registry) {
  registry.Register<ZeltEventSystem::GameEvents>("GameEvents");
  registry.Register<AcrossSceneVariableCarrier>("AcrossSceneVariableCarrier");
  registry.Register<LoadingScene>("LoadingScene")
      .Operation("GoToMainScene", &LoadingScene::GoToMainScene)
      .Operation("PlayCrossFadeStart", &LoadingScene::PlayCrossFadeStart);
  registry.Register<GameManager>("GameManager")
      .Operation("RunStartGameManager", &GameManager::RunStartGameManager)
      .Operation("ResetNotifications", &GameManager::ResetNotifications);
  registry.Register<CardManager>("CardManager")
      .Operation("TakeActionOnDiceCard", &CardManager::TakeActionOnDiceCard);
  registry.Register<CardScreen>("CardScreen")
      .Operation("ActivateNextScreen", &CardScreen::ActivateNextScreen)
      .Operation("ActivateDeathScreen", &CardScreen::ActivateDeathScreen)
      .Operation("ActivateLawScreen1", &CardScreen::ActivateLawScreen1)
      .Operation("SetZPosition", &CardScreen::SetZPosition);
  registry.Register<MainGameUIScaling>("MainGameUIScaling");
  registry.Register<TextTranslator>("TextTranslator").Operation("SetKey", &TextTranslator::SetKey);
}

}  // namespace ZeltViewGraphics
