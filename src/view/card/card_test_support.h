// Test support for the card's components: a card scene as the game builds it (camera, input,
// transitions, event bus, the card with its picture, deformer, beacons, texts and card change),
// a card model published through a fresh view model, the audio keeper's calls recorded, and
// mouse input in world units. Header-only: the library's source pattern leaves it out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "controller/audio_keeper.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/test_support.h"
#include "platform/ui_test_support.h"
#include "transitions/transitions_components.h"
#include "view/card/card_drag_controller.h"
#include "view/flow/game_events.h"
#include "view/view_components.h"
#include "viewmodel/view_model.h"

namespace ZeltViewGraphics::Testing {

using Log = std::vector<std::string>;

// The audio keeper's calls, as "blackhole 2", "suck", "play card_load".
class RecordingAudio : public ZeltController::IAudioManager {
 public:
  Log calls;
  void LoadVolumes() override {}
  void Play(const std::string& clip) override { calls.push_back("play " + clip); }
  void PlayBlackhole(int id) override { calls.push_back("blackhole " + std::to_string(id)); }
  void PlayCardSuck() override { calls.push_back("suck"); }
  void PlayReboot(const std::string&, bool) override {}
  void PlayLaw(const std::string&) override {}
  void TogglePlayCity(bool) override {}
  void StopPlayLaw(float) override {}
};

// A card model with these responses (answer texts "answer <id>") and tags.
inline std::shared_ptr<ZeltViewModel::CardModel> MakeModel(std::vector<std::string> responses,
                                                           std::vector<std::string> tags = {}) {
  auto model = std::make_shared<ZeltViewModel::CardModel>();
  model->name = "c1";
  model->characterId = "mayor";
  ZeltUtility::OrderedSet<std::string> set;
  for (const auto& r : responses) set.Add(r);
  model->SetAnswers(set);
  for (std::size_t i = 0; i < model->answers.size(); ++i)
    model->answers[i] = "answer " + model->answerValues[i];
  model->SetBlockedAnswers({});
  model->tags = std::move(tags);
  return model;
}

inline nlohmann::json BeaconObject(int i) {
  using nlohmann::json;
  const json controller = {
      {"parameters", {{"Active", "bool"}, {"Lock", "bool"}, {"Take", "trigger"}, {"Appear", "trigger"}}},
      {"layers", json::array({{{"name", "Base"}, {"default", "Idle"}, {"states", json::array({{{"name", "Idle"}}})}}})}};
  return {{"name", "B" + std::to_string(i)},
          {"components",
           json::array({{{"type", "Animator"}, {"controller", controller}}, {{"type", "BeaconController"}}})}};
}

inline nlohmann::json TextObject(const std::string& name) {
  return {{"name", name},
          {"rect", {{"size", {500, 100}}, {"position", {0, 0}}}},
          {"components", nlohmann::json::array({{{"type", "Text"}}})}};
}

// The card scene; `extra` objects are added at the end.
inline nlohmann::json CardScene(nlohmann::json extra = nlohmann::json::array()) {
  using nlohmann::json;
  json objects = json::array({
      {{"name", "Main Camera"},
       {"transform", {{"position", {0, 0, -10}}}},
       {"components", json::array({{{"type", "Camera"}, {"orthographicSize", 68}}})}},
      {{"name", "Systems"},
       {"components", json::array({{{"type", "InputManager"}},
                                   {{"type", "TransitionsEngineComponent"}},
                                   {{"type", "GameEvents"}}})}},
      {{"name", "Board"}, {"components", json::array({{{"type", "IndicatorSwitchBoard"}}})}},
      {{"name", "Menu"}, {"components", json::array({{{"type", "BackgroundLayerActionHandler"}}})}},
      {{"name", "Card"},
       {"transform", {{"position", {0, -12, 0}}, {"scale", 30}}},
       {"components",
        json::array({{{"type", "CardDragController"},
                      {"cardText", "Texts"},
                      {"beaconControllers", {"Beacons/B0", "Beacons/B1", "Beacons/B2", "Beacons/B3"}},
                      {"cardChange", "Change"},
                      {"meshVisibleCard", "Card/Picture"},
                      {"indicatorSwitchBoard", "Board"},
                      {"cardSprite", "Card/Picture"},
                      {"backgroundLayerActionHandler", "Menu"}}})},
       {"children",
        json::array({{{"name", "Picture"},
                      {"components",
                       json::array({{{"type", "SpriteRenderer"}, {"size", {1.56, 2.36}}},
                                    {{"type", "MeshRenderer"}, {"enabled", false}},
                                    {{"type", "CardDistorsion"},
                                     {"controlledRenderer", "Card/Picture"},
                                     {"cardDragController", "Card"},
                                     {"disintegrationParticles", "Card/Picture/Particles"},
                                     {"beaconsPosition",
                                      {{-0.7, 1.1, 0}, {0.7, 1.1, 0}, {0.7, -1.1, 0}, {-0.7, -1.1, 0}}},
                                     {"beaconsRotation", {{0, 0, 0}, {0, 0, 90}, {0, 0, 180}, {0, 0, 270}}}}})},
                      {"children", json::array({{{"name", "Particles"}, {"active", false}}})}}})}},
      {{"name", "Beacons"},
       {"children", json::array({BeaconObject(0), BeaconObject(1), BeaconObject(2), BeaconObject(3)})}},
      {{"name", "Texts"},
       {"components",
        json::array({{{"type", "CardText"},
                      {"characterName", "Texts/Name"},
                      {"question", "Texts/Question"},
                      {"answer", "Texts/Answer"},
                      {"characterNameField", "Texts/Name"},
                      {"questionNameField", "Texts/Question"},
                      {"answerNameField", "Texts/Answer"},
                      {"answerDisplacement", {0, -40}}}})},
       {"children", json::array({TextObject("Name"), TextObject("Question"), TextObject("Answer")})}},
      {{"name", "Change"},
       {"components",
        json::array({{{"type", "CardChangeTransition"},
                      {"cardText", "Texts"},
                      {"cardDragController", "Card"},
                      {"backgroundLayerActionHandler", "Menu"}}})}},
  });
  for (const auto& e : extra) objects.push_back(e);
  return {{"objects", objects}};
}

// An engine running the card scene, with a fresh view model and the audio recorded.
class CardSceneFixture {
 public:
  static constexpr float kPixelsPerUnit = 960.0f / 68.0f;

  explicit CardSceneFixture(nlohmann::json extra = nlohmann::json::array())
      : engine(Kelo::Platform::EngineOptions{content.root()}) {
    ZeltTransitionEngine::RegisterTransitionComponents(engine.registry());
    RegisterViewComponents(engine.registry());
    ZeltViewModel::ViewModel::SetInstance(std::make_shared<ZeltViewModel::ViewModel>());
    ZeltController::AudioKeeper::SetInstance(std::make_shared<ZeltController::AudioKeeper>(&audio));
    content.WriteScene("card", CardScene(std::move(extra)));
    engine.scenes().Load("card");
    engine.Tick(16);
    scene = engine.scenes().active();
    card = scene->Find("Card")->GetComponent<CardDragController>();
    ZeltEventSystem::GameEvents::Listen(ZeltEventSystem::GameEvents::current->onCardAnswerConfirm,
                                        *card, [this](const std::string& id) {
                                          announced.push_back(id + " at " + std::to_string(static_cast<int>(Now())));
                                        });
  }
  ~CardSceneFixture() {
    engine.scenes().UnloadAll();
    ZeltController::AudioKeeper::SetInstance(nullptr);
    ZeltViewModel::ViewModel::SetInstance(nullptr);
  }

  // Publishes the model and announces the new card; the card has appeared (and is touchable)
  // 1.1 s later.
  void Deal(std::shared_ptr<ZeltViewModel::CardModel> model) {
    ZeltViewModel::ViewModel::instance().SetCardModel(std::move(model));
    ZeltEventSystem::GameEvents::current->NewCardDraw();
  }
  void Play(double ms, double frameMs = 10) {
    for (double t = 0; t < ms - 1e-6; t += frameMs) Kelo::Platform::Testing::Frame(engine, {}, frameMs);
  }
  double Now() const { return const_cast<Kelo::Platform::Engine&>(engine).clock().timeMs; }

  static Kelo::Platform::Vec2 Screen(Kelo::Platform::Vec2 world) {
    return {540 + world.x * kPixelsPerUnit, 960 - world.y * kPixelsPerUnit};
  }
  // Mouse input at world points, one frame each.
  void Down(Kelo::Platform::Vec2 world, double ms = 16) {
    using namespace Kelo::Platform::Testing;
    Frame(engine, {MouseMove(Screen(world)), MouseButton(true, Screen(world))}, ms);
  }
  void Move(Kelo::Platform::Vec2 world, double ms = 16) {
    using namespace Kelo::Platform::Testing;
    Frame(engine, {MouseMove(Screen(world))}, ms);
  }
  void Up(Kelo::Platform::Vec2 world, double ms = 16) {
    using namespace Kelo::Platform::Testing;
    Frame(engine, {MouseMove(Screen(world)), MouseButton(false, Screen(world))}, ms);
  }
  // The card's displacement from rest.
  Kelo::Platform::Vec2 Offset() const {
    return card->gameObject().transform.position.xy() - card->startPosition.xy();
  }

  Kelo::Platform::Testing::TempContent content;
  RecordingAudio audio;
  Kelo::Platform::Engine engine;
  Kelo::Platform::Scene* scene = nullptr;
  CardDragController* card = nullptr;
  Log announced;  // "<id> at <game ms>"
};

}  // namespace ZeltViewGraphics::Testing
