#include "game_probe.h"

#include "controller/core_keeper.h"
#include "game/kelo_root_state.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/scene_drawing.h"
#include "platform/button.h"
#include "platform/selectable.h"
#include "platform/sprite_renderer.h"
#include "transitions/screen_manager_behaviour.h"
#include "transitions/screen_node.h"
#include "view/card/card_drag_controller.h"
#include "view/card/dice_roll_controller.h"
#include "view/death/gameover_loader.h"
#include "view/death/reboot_loader.h"
#include "view/flow/loading_scene.h"
#include "viewmodel/view_model.h"

namespace KeloApp {

using Kelo::Platform::GameObject;
using Kelo::Platform::Vec2;

FrameMapping GameProbe::Mapping() const {
  FrameMapping m;
  const Vec2 screen = engine_.screenSize();
  m.scale = engine_.canvasScale();
  m.offset = {(screen.x - kFrameWidth * m.scale) / 2, (screen.y - kFrameHeight * m.scale) / 2};
  return m;
}

std::string GameProbe::ActiveScene() const {
  const auto* scene = engine_.scenes().active();
  return scene ? scene->name() : std::string();
}

std::string GameProbe::ActiveScreen() const {
  for (auto* scene : engine_.scenes().scenes())
    if (auto* manager = scene->FindObjectOfType<ZeltTransitionEngine::ScreenManagerBehaviour>())
      if (const auto& node = manager->screenManager.activeNode()) return node->Name();
  return {};
}

GameObject* GameProbe::FindActive(std::string_view path) const {
  auto& scenes = engine_.scenes();
  for (auto* scene : {scenes.active(), &scenes.persistent()})
    if (scene)
      if (GameObject* object = scene->Find(path); object && object->activeInHierarchy()) return object;
  return nullptr;
}

FrameRect GameProbe::ScreenRect(const GameObject& object) const {
  const auto toScreen = Kelo::Platform::ObjectToScreen(engine_, object);
  Kelo::Platform::Rect local;
  if (object.isRect())
    local = object.LocalRect();
  else if (const auto* sprite = object.GetComponent<Kelo::Platform::SpriteRenderer>())
    local = sprite->LocalBounds();
  const Kelo::Platform::Rect screen = Kelo::Platform::TransformBounds(toScreen, local);
  const FrameMapping m = Mapping();
  const FramePoint min = m.ToFrame(screen.min());
  return {min.x, min.y, screen.w / m.scale, screen.h / m.scale};
}

bool GameProbe::Pressable(const GameObject& object) const {
  if (!object.activeInHierarchy()) return false;
  const auto* selectable = object.GetComponent<Kelo::Platform::Selectable>();
  return !selectable || selectable->IsInteractable();
}

std::string GameProbe::TableCard() const {
  auto& keeper = ZeltController::CoreKeeper::instance();
  return keeper.HasCore() ? keeper.getTableCard() : std::string();
}

int GameProbe::Round() const {
  auto& keeper = ZeltController::CoreKeeper::instance();
  return keeper.HasCore() ? keeper.GetRound() : -1;
}

std::string GameProbe::ShownCard() const {
  if (const auto& model = ZeltViewModel::ViewModel::instance().cardModel()) return model->name;
  return TableCard();
}

bool GameProbe::ShownCardIsReboot() const {
  if (const auto& model = ZeltViewModel::ViewModel::instance().cardModel())
    return model->IsRebootCard();
  auto& keeper = ZeltController::CoreKeeper::instance();
  if (!keeper.HasCore()) return false;
  for (const auto& tag : keeper.GetCardTags(keeper.getTableCard()))
    if (tag == "reboot") return true;
  return false;
}

std::vector<ZeltCardKeloGame::IndicatorSafety> GameProbe::PredictedSafety(
    const std::vector<std::string>& responses) {
  auto& keeper = ZeltController::CoreKeeper::instance();
  if (!keeper.HasCore()) return {};
  if (!watchedRead_) {
    watched_ = ZeltCardKeloGame::WatchedIndicators(*keeper.GetGameService()->GetCardDealer());
    watchedRead_ = true;
  }
  const auto* indicators = keeper.GetGameState()->Children().Find("Indicators");
  std::vector<ZeltCardKeloGame::IndicatorSafety> out;
  for (const auto& response : responses)
    out.push_back(ZeltCardKeloGame::PredictedSafetyOf(indicators ? *indicators : nullptr, watched_,
                                                      response));
  return out;
}

namespace {

// The first component of type T in the active scene (active objects only).
template <class T>
T* FindLive(Kelo::Platform::Engine& engine) {
  auto* scene = engine.scenes().active();
  if (!scene) return nullptr;
  T* found = scene->FindObjectOfType<T>();
  return found && found->isActiveAndEnabled() ? found : nullptr;
}

}  // namespace

// The card model's corners (what the player may answer) and the drag controller's state.
CardView GameProbe::Card() const {
  CardView view;
  const auto& model = ZeltViewModel::ViewModel::instance().cardModel();
  auto* drag = FindLive<ZeltViewGraphics::CardDragController>(engine_);
  if (!model || !drag || !drag->cardSprite) return view;
  view.dice = model->IsDiceCard();
  for (int i = 0; i < 4; ++i) {
    view.responses[i] = model->GetAnswerValue(i);
    view.activeCorners[i] = !model->IsResponseBlocked(i);
  }
  const GameObject& picture = drag->cardSprite->gameObject();
  view.present = picture.activeInHierarchy();
  view.bounds = ScreenRect(picture);
  view.centre = view.bounds.centre();
  view.held = drag->ondrag;
  view.touchable = view.present && drag->readyForTouch && !drag->ondrag && drag->cardDragEnabled &&
                   !drag->isInSimulationMode;
  view.activeAnswer = drag->activeAnswer;
  view.actualStrength = drag->actualStrength;
  view.chooseStrengthThreshold = drag->chooseStrengthThreshold;
  return view;
}

std::optional<FramePoint> GameProbe::ContinueButton() const {
  auto* loading = FindLive<ZeltViewGraphics::LoadingScene>(engine_);
  if (!loading || !loading->tapToContinuebtn) return std::nullopt;
  const GameObject& button = loading->tapToContinuebtn->gameObject();
  if (!Pressable(button)) return std::nullopt;
  return ScreenRect(button).centre();
}

std::optional<FramePoint> GameProbe::DiceButton() const {
  auto* dice = FindLive<ZeltViewGraphics::DiceRollController>(engine_);
  if (!dice || !dice->diceInAction || dice->diceRolled || !dice->diceRollBtn) return std::nullopt;
  if (!Pressable(*dice->diceRollBtn)) return std::nullopt;
  return ScreenRect(*dice->diceRollBtn).centre();
}

std::optional<FramePoint> GameProbe::DeathButton() const {
  std::vector<const Kelo::Platform::Button*> buttons;
  if (auto* reboot = FindLive<ZeltViewGraphics::RebootLoader>(engine_))
    buttons.push_back(reboot->rebootBtn.get());
  if (auto* gameover = FindLive<ZeltViewGraphics::GameoverLoader>(engine_)) {
    buttons.push_back(gameover->gotoStatBtn.get());
    buttons.push_back(gameover->gotoCreditsBtn.get());
    buttons.push_back(gameover->gameRestartBtn.get());
  }
  for (const auto* button : buttons)
    if (button && Pressable(button->gameObject())) return ScreenRect(button->gameObject()).centre();
  return std::nullopt;
}

}  // namespace KeloApp
