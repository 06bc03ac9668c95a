// Test support for the city view and the button bar: an engine on the manual clock with the
// view's components, a real core keeper over a small match whose law level and year the test
// sets, an English table with the law texts, preferences in a temporary folder, the audio
// keeper's calls and the law button's calls recorded. Header only, so the library stays free
// of test code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "controller/i_audio_manager.h"
#include "game/history_state.h"
#include "game/indicator_state.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "localization/translations.h"
#include "persistence/save_system.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/test_support.h"
#include "runtime/asset_catalogue.h"
#include "runtime/preferences.h"
#include "runtime/scheduler.h"
#include "transitions/transitions_components.h"
#include "view/board/law_btn_balance_animation_manager.h"
#include "view/flow/card_loop_ports.h"
#include "view/flow/game_events.h"
#include "view/flow/scene_services.h"
#include "view/view_components.h"
#include "viewmodel/view_model.h"

namespace ZeltViewGraphics::citytesting {

using nlohmann::json;
using Calls = std::vector<std::string>;

inline Calls& Recorded() {
  static Calls calls;
  return calls;
}
inline bool WasCalled(const std::string& call) {
  for (const auto& c : Recorded())
    if (c == call) return true;
  return false;
}

class RecordingAudio : public ZeltController::IAudioManager {
 public:
  void LoadVolumes() override {}
  void Play(const std::string& clip) override { Recorded().push_back("Play " + clip); }
  void PlayBlackhole(int) override {}
  void PlayCardSuck() override {}
  void PlayReboot(const std::string&, bool) override {}
  void PlayLaw(const std::string& name) override { Recorded().push_back("PlayLaw " + name); }
  void TogglePlayCity(bool play) override {
    Recorded().push_back(std::string("TogglePlayCity ") + (play ? "on" : "off"));
  }
  void StopPlayLaw(float) override {}
};

// The law button as the bar and the city call it.
class RecordingLawButton : public LawBtnBalanceAnimationManager {
 public:
  void ToggleBtnStaus(bool active) override {
    Recorded().push_back(std::string("ToggleBtnStaus ") + (active ? "true" : "false"));
  }
  void DeactivateNotification() override { Recorded().push_back("DeactivateNotification"); }
};

// The card's drag as the menu button stops it.
class RecordingDrag : public Kelo::Platform::Component, public ICardDrag {
 public:
  void EnableCardDrag() override { Recorded().push_back("EnableCardDrag"); }
  void DisableCardDrag() override { Recorded().push_back("DisableCardDrag"); }
};

inline json Ui(const std::string& name, json components = json::array(), json children = json::array(),
               bool active = true) {
  return json{{"name", name}, {"rect", json::object()}, {"active", active},
              {"components", std::move(components)}, {"children", std::move(children)}};
}

// The engine, the keeper over a one-card match (law 0, year 2050) and the services. The test
// writes its scene and calls Load.
class CityFixture : public ::testing::Test {
 protected:
  static constexpr double kFrameMs = 10;

  CityFixture() : engine(Kelo::Platform::EngineOptions{content.root()}) {
    Recorded().clear();
    std::filesystem::create_directories(content.root() / "saves");
    content.WriteFile("assets.json", R"({"addresses": {"en": "i18n/en.json"}})");
    content.WriteFile("i18n/en.json", R"({"law.title_neutral": "Neutral",
        "law.descr_neutral": "Neither one thing nor the other",
        "law.title_conservative": "Conservative", "law.descr_conservative": "Bells at dawn",
        "law.title_fundamentalist": "Fundamentalist", "law.descr_fundamentalist": "Silence"})");
    preferences.SetString(ZeltLocalization::Translations::kLanguagePreferenceKey, "en");
    catalogue = std::make_unique<ZeltUtility::AssetCatalogue>(std::vector{content.root()});
    translations = std::make_unique<ZeltLocalization::Translations>(preferences, *catalogue);
    loadScheduler.RunUntilComplete(translations->LoadLocalizationDataViaLocalFile());
    SceneServices::Set(&saves, &preferences, translations.get());
    keeper->SetCoreAttributes(service, service->GameState());
    ZeltController::CoreKeeper::SetInstance(keeper);
    ZeltController::AudioKeeper::SetInstance(std::make_shared<ZeltController::AudioKeeper>(&audio));
    ZeltViewModel::ViewModel::SetInstance(std::make_shared<ZeltViewModel::ViewModel>());
    ZeltTransitionEngine::RegisterTransitionComponents(engine.registry());
    RegisterViewComponents(engine.registry());
    engine.registry().Register<RecordingLawButton>("RecordingLawButton");
    engine.registry().Register<RecordingDrag>("RecordingDrag");
  }
  ~CityFixture() override {
    engine.scenes().UnloadAll();
    ZeltViewModel::ViewModel::SetInstance(nullptr);
    ZeltController::AudioKeeper::SetInstance(nullptr);
    ZeltController::CoreKeeper::SetInstance(nullptr);
    SceneServices::Reset();
  }

  void Load(const json& objects) {
    content.WriteScene("city", {{"objects", objects}});
    scene = &engine.scenes().Load("city");
    Frame();
  }
  void Frame() { engine.Tick(kFrameMs); }
  void Run(double ms) {
    for (double t = 0; t < ms - 1e-6; t += kFrameMs) Frame();
  }
  Kelo::Platform::GameObject& Object(const std::string& path) {
    auto* object = scene->Find(path);
    if (!object) throw std::runtime_error("no object " + path);
    return *object;
  }
  template <class T>
  T& Get(const std::string& path) {
    auto* component = Object(path).GetComponent<T>();
    if (!component) throw std::runtime_error("no component at " + path);
    return *component;
  }
  void SetLaw(int level) { service->GameState()->Indicator("law")->Rate = level; }
  void NewCard() { ZeltEventSystem::GameEvents::current->NewCardDraw(); }

  static ZeltUtility::Json Document() {
    return ZeltUtility::Json::parse(R"({
      "Default": {"Namespace": "ZeltCardKeloGame", "Class": "KeloCardPool", "CardClass": "KeloGame",
                  "StateClass": "KeloGame", "RuleClass": "DoNothing", "ConditionClass": "CardSeen",
                  "RootState": {"Class": "KeloRoot"}},
      "CardPool": {},
      "Cards": [{"CardID": "c1", "Parameters": {"Character": "mayor"},
                 "ResponseRules": [{"ResponseIDs": ["0"]}]}],
      "States": [
        {"StateID": "CardTable", "Class": "CardTable"},
        {"StateID": "Cards"},
        {"StateID": "Characters", "AutoChild": {"Class": "Character"}},
        {"StateID": "Tokens", "AutoChild": {"Class": "Token"}},
        {"StateID": "GameRequests"},
        {"StateID": "GameRequests.TableCard", "Class": "GameRequest"},
        {"StateID": "GameRequests.Gameover", "Class": "GameRequest"},
        {"StateID": "GameRequests.Reboot", "Class": "GameRequest"},
        {"StateID": "Indicators"},
        {"StateID": "Indicators.law", "Class": "Indicator",
         "Parameters": {"MinRate": -2, "MaxRate": 2, "Rate": 0}},
        {"StateID": "History", "Class": "History", "Parameters": {"Year": 2050}}
      ]
    })");
  }

  Kelo::Platform::Testing::TempContent content;
  ZeltUtility::Scheduler loadScheduler;  // outlives the translations, whose loads it ran
  ZeltUtility::Preferences preferences{content.root() / "preferences.json"};
  std::unique_ptr<ZeltUtility::AssetCatalogue> catalogue;
  std::unique_ptr<ZeltLocalization::Translations> translations;
  ZeltUtility::SaveSystem saves{ZeltUtility::SaveSystemSettings{content.root() / "saves", std::string("test")}};
  ZeltCardKeloGame::KeloJsonFactory factory{Document()};
  std::shared_ptr<ZeltCardKeloGame::KeloGameService> service =
      std::make_shared<ZeltCardKeloGame::KeloGameService>(factory, nullptr);
  std::shared_ptr<ZeltController::CoreKeeper> keeper = std::make_shared<ZeltController::CoreKeeper>(saves);
  RecordingAudio audio;
  Kelo::Platform::Engine engine;
  Kelo::Platform::Scene* scene = nullptr;
};

}  // namespace ZeltViewGraphics::citytesting
