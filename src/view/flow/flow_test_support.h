// Test support for the scene flow and the death screens: an engine on the manual clock with the
// view's components, a content folder with a small game configuration exported as the
// configuration asset, translation tables, saves and preferences in temporary folders, the
// process's keepers pointed at them, and stand-ins for the card's components and the audio
// player that write what they are asked into one shared journal. Header only, so the library
// stays free of test code.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio/audio_components.h"
#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "controller/i_audio_manager.h"
#include "game/kelo_root_state.h"
#include "localization/translations.h"
#include "persistence/async_json_file_reader.h"
#include "persistence/configuration_export.h"
#include "persistence/save_system.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/test_support.h"
#include "runtime/asset_catalogue.h"
#include "runtime/log.h"
#include "runtime/preferences.h"
#include "runtime/scheduler.h"
#include "transitions/transitions_components.h"
#include "view/flow/card_loop_ports.h"
#include "view/flow/scene_services.h"
#include "view/view_components.h"
#include "viewmodel/card_model.h"
#include "viewmodel/view_model.h"

namespace ZeltViewGraphics::testing {

using nlohmann::json;

// What the stand-ins and listeners were asked, in order.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}
inline bool Journaled(const std::string& entry) {
  const auto& j = Journal();
  return std::find(j.begin(), j.end(), entry) != j.end();
}
// Index of the first entry equal to `entry`, or -1.
inline int JournalIndex(const std::string& entry) {
  const auto& j = Journal();
  const auto it = std::find(j.begin(), j.end(), entry);
  return it == j.end() ? -1 : static_cast<int>(it - j.begin());
}

// The card's components as the flow sees them: LoadInfo builds the table card's model from the
// core keeper one frame later (a load takes time) and publishes it; the die and the drag only
// note what they are asked.
class TestCard : public Kelo::Platform::Component,
                 public ICardInfoLoader,
                 public IDiceRoll,
                 public ICardDrag {
 public:
  ZeltUtility::Task<void> LoadInfo() override {
    auto& keeper = ZeltController::CoreKeeper::instance();
    const std::string card = keeper.getTableCard();
    Journal().push_back("LoadInfo " + card);
    co_await ZeltUtility::NextFrame();
    auto model = std::make_shared<ZeltViewModel::CardModel>();
    model->name = card;
    model->characterId = keeper.GetCardCharacter(card);
    model->tags = keeper.GetCardTags(card);
    model->SetAnswers(keeper.GetCardResponses(card));
    ZeltViewModel::ViewModel::instance().SetCardModel(std::move(model));
    Journal().push_back("Loaded " + card);
  }
  void StartDice() override { Journal().push_back("StartDice"); }
  void EnableCardDrag() override { Journal().push_back("EnableCardDrag"); }
  void DisableCardDrag() override { Journal().push_back("DisableCardDrag"); }
};

// The audio player of the game scene, as the audio keeper reaches it.
class JournalAudio : public ZeltController::IAudioManager {
 public:
  void LoadVolumes() override { Journal().push_back("LoadVolumes"); }
  void Play(const std::string& clip) override { Journal().push_back("Play " + clip); }
  void PlayBlackhole(int id) override { Journal().push_back("PlayBlackhole " + std::to_string(id)); }
  void PlayCardSuck() override { Journal().push_back("PlayCardSuck"); }
  void PlayReboot(const std::string& clip, bool play) override {
    Journal().push_back("PlayReboot " + clip + (play ? " on" : " off"));
  }
  void PlayLaw(const std::string& name) override { Journal().push_back("PlayLaw " + name); }
  void TogglePlayCity(bool play) override {
    Journal().push_back(std::string("TogglePlayCity ") + (play ? "on" : "off"));
  }
  void StopPlayLaw(float fade) override {
    Journal().push_back("StopPlayLaw " + std::to_string(static_cast<int>(fade)));
  }
};

// The game: c1 (the mayor's) opens every match; its responses lead to c2 ("0"), the reboot
// card rb ("1"), the game-over card go ("2") and the dice card d1 ("3"); every other card
// answers back to c1 with "0". The logs, tasks and past history the statistics read are there.
inline json GameDocument() {
  auto card = [](const std::string& id, const std::string& character, json tags,
                 std::vector<std::pair<std::string, std::string>> responses) {
    json rules = json::array();
    for (const auto& [response, next] : responses)
      rules.push_back({{"ResponseIDs", {response}},
                       {"Class", "RequestCardRule"},
                       {"Parameters", {{"RequestedCard", next}}}});
    return json{{"CardID", id},
                {"Parameters", {{"Character", character}, {"Tags", std::move(tags)}}},
                {"ResponseRules", std::move(rules)}};
  };
  json states = json::parse(R"([
      {"StateID": "CardTable", "Class": "CardTable"},
      {"StateID": "Cards"},
      {"StateID": "Cards.c1", "Class": "Card"}, {"StateID": "Cards.c2", "Class": "Card"},
      {"StateID": "Cards.rb", "Class": "Card"}, {"StateID": "Cards.go", "Class": "Card"},
      {"StateID": "Cards.d1", "Class": "Card"},
      {"StateID": "Characters", "AutoChild": {"Class": "Character"}},
      {"StateID": "Tokens", "AutoChild": {"Class": "Token"}},
      {"StateID": "GameRequests"},
      {"StateID": "GameRequests.TableCard", "Class": "GameRequest"},
      {"StateID": "GameRequests.Gameover", "Class": "GameRequest"},
      {"StateID": "GameRequests.Reboot", "Class": "GameRequest"},
      {"StateID": "Indicators"},
      {"StateID": "Indicators.ex", "Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 40}},
      {"StateID": "Indicators.an", "Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
      {"StateID": "Indicators.ai", "Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 60}},
      {"StateID": "Indicators.law", "Class": "Indicator", "Parameters": {"MinRate": -2, "MaxRate": 2, "Rate": 1}},
      {"StateID": "Effects"},
      {"StateID": "History", "Class": "History", "Parameters": {"Year": 2050}},
      {"StateID": "Log", "Class": "Log", "Parameters": {"IsContainer": true}},
      {"StateID": "Log.Missions", "Class": "Log"},
      {"StateID": "Log.Achievements", "Class": "Log"},
      {"StateID": "Log.Characters", "Class": "Log"},
      {"StateID": "Log.Reboot", "Class": "Log", "Parameters": {"IsContainer": true}, "AutoChild": {"Class": "Log"}},
      {"StateID": "Log.Indicators", "Class": "Log", "Parameters": {"IsContainer": true},
       "AutoChild": {"Class": "IndicatorLog"}},
      {"StateID": "Log.Indicators.law", "Class": "IndicatorLog"},
      {"StateID": "Tasks"},
      {"StateID": "Tasks.Missions", "AutoChild": {"Class": "Task"}},
      {"StateID": "Tasks.Achievements", "AutoChild": {"Class": "Task"}},
      {"StateID": "PastHistory", "Class": "PastHistory"},
      {"StateID": "PastHistory.Characters", "AutoChild": {"Class": "Character"}},
      {"StateID": "PastHistory.Tasks"},
      {"StateID": "PastHistory.Tasks.Achievements", "AutoChild": {"Class": "Task"}},
      {"StateID": "PastHistory.Log", "Class": "Log", "Parameters": {"IsContainer": true}},
      {"StateID": "PastHistory.Log.Characters", "Class": "Log"}
  ])");
  return json{
      {"Default",
       {{"Namespace", "ZeltCardKeloGame"}, {"Class", "KeloCardPool"}, {"CardClass", "KeloGame"},
        {"StateClass", "KeloGame"}, {"RuleClass", "DoNothing"}, {"ConditionClass", "CardSeen"},
        {"RootState", {{"Class", "KeloRoot"}}}}},
      {"CardPool", json::object()},
      {"Cards",
       {card("c1", "mayor", json::array(), {{"0", "c2"}, {"1", "rb"}, {"2", "go"}, {"3", "d1"}}),
        card("c2", "clerk", json::array(), {{"0", "c1"}, {"1", "c1"}}),
        card("rb", "robot", {"reboot"}, {{"0", "c1"}}),
        card("go", "robot", {"gameover"}, {{"0", "c1"}}),
        card("d1", "clerk", {"dice"}, {{"0", "c1"}, {"1", "c1"}})}},
      {"InitRules",
       {{{"Class", "InitLogsRule"}},
        {{"Class", "RequestCardRule"}, {"Parameters", {{"RequestedCard", "c1"}}}}}},
      {"DealRules",
       {{{"Class", "DealRequestedCardRule"}, {"Parameters", {{"BreakSignal", 1}}}},
        {{"Class", "DealCardRule"}, {"Parameters", {{"CardToDeal", "c1"}}}}}},
      {"States", std::move(states)}};
}

inline json EnglishTable() {
  return json{{"loading", "Loading"},
              {"rebooting", "Rebooting"},
              {"start_error", "Kelo cannot start.\n{0}"},
              {"rb.q", "The robot asks for a reboot"},
              {"go.q", "The robot pulls the plug"},
              {"c1.q", "A question of the mayor"},
              {"indicator_ex", "Exchange"},
              {"indicator_an", "Anima"},
              {"indicator_ai", "Automata"},
              {"indicator_misc", "Other"},
              {"law.title_wokeopolis", "Wokeopolis"},
              {"law.title_liberal", "Liberal"},
              {"law.title_neutral", "Neutral"},
              {"law.title_conservative", "Conservative"},
              {"law.title_fundamentalist", "Fundamentalist"}};
}

// An animator controller with one trigger that moves from "A" to "B".
inline json OneTrigger(const std::string& trigger) {
  return json{{"parameters", {{trigger, "trigger"}}},
              {"layers",
               {{{"name", "Base"},
                 {"default", "A"},
                 {"states", {{{"name", "A"}}, {{"name", "B"}}}},
                 {"transitions", {{{"from", "A"}, {"to", "B"}, {"when", {trigger}}}}}}}}};
}

inline json Ui(const std::string& name, json components = json::array(), json children = json::array(),
               bool active = true) {
  return json{{"name", name}, {"rect", json::object()}, {"active", active},
              {"components", std::move(components)}, {"children", std::move(children)}};
}
inline json TextObject(const std::string& name) { return Ui(name, {{{"type", "Text"}}}); }
inline json ButtonObject(const std::string& name, const std::string& target,
                         const std::string& component, const std::string& operation) {
  return Ui(name, {{{"type", "Image"}},
                   {{"type", "Button"},
                    {"interactable", false},
                    {"onClick", {{{"target", target}, {"component", component}, {"operation", operation}}}}}});
}

// The game scene's flow without its art: the systems, the card's stand-in, the flow, the places
// of the later screens, the caption, the loading animation (its clip sends EnableIndicators at
// 0.2 s and OnLoadingAnimationEnding at 1.5 s), the crossfade, the menu button, the card and
// death screens with both panels.
inline json GameScene() {
  const json loadingController = {
      {"parameters", {{"RUN", "trigger"}}},
      {"layers",
       {{{"name", "Base"},
         {"default", "Idle"},
         {"states",
          {{{"name", "Idle"}},
           {{"name", "Run"},
            {"clip",
             {{"length", 1.6},
              {"events",
               {{{"time", 0.2}, {"operation", "EnableIndicators"}},
                {{"time", 1.5}, {"operation", "OnLoadingAnimationEnding"}}}}}}}}},
         {"transitions", {{{"from", "Idle"}, {"to", "Run"}, {"when", {"RUN"}}}}}}}}};
  const std::string reboot = "Screens/Death/Panels/Reboot";
  const std::string gameover = "Screens/Death/Panels/Gameover";
  json objects = json::array();
  objects.push_back(
      {{"name", "Systems"},
       {"components",
        {{{"type", "GameEvents"}},
         {{"type", "ScreenManagerBehaviour"},
          {"firstScreen", "CardScreen"},
          {"screens",
           {{{"name", "CardScreen"}, {"screenObject", "Screens/Card"}, {"nextScreens", {"DeathScreen"}}},
            {{"name", "DeathScreen"}, {"screenObject", "Screens/Death"}, {"nextScreens", {"CardScreen"}}}}}}}}});
  objects.push_back({{"name", "Game"},
                     {"children", {{{"name", "Card"}, {"components", {{{"type", "TestCard"}}}}}}}});
  objects.push_back(
      {{"name", "Places"},
       {"components",
        {{{"type", "IndicatorSwitchBoard"}}, {{"type", "TooltipHandler"}},
         {{"type", "RoadmapContentHandler"}}, {{"type", "AchievementsContentHandler"}},
         {{"type", "KeloDebug"}}}},
       // The city view is closed while the card is shown.
       {"children", {Ui("City", {{{"type", "CityAnimationManager"}}}, json::array(), false)}}});
  objects.push_back(
      {{"name", "Flow"},
       {"components",
        {{{"type", "GameManager"},
          {"cardManager", "Flow"},
          {"achievementsContentHandler", "Places"},
          {"roadmapContentHandler", "Places"},
          {"cityAnimationManager", "Places/City"},
          {"indicators", "Places"},
          {"tooltipHandler", "Places"},
          {"keloDebug", "Places"},
          {"pendingAnimator", "UI/Caption"},
          {"pendingAnimationText", "UI/Caption"},
          {"loadingAnimation", "UI/Loading"},
          {"backgroundLayerActionHandler", "UI/Background"},
          {"menuButton", "UI/Background/Menu"}},
         {{"type", "CardManager"},
          {"cardInfoLoader", "Game"},
          {"diceRollController", "Game/Card"},
          {"cardScreen", "Screens/Card"},
          {"corssfadeAnimator", "UI/Crossfade"}}}}});
  objects.push_back(Ui(
      "UI", {{{"type", "Canvas"}}},
      {Ui("Caption", {{{"type", "Text"}}, {{"type", "Animator"}, {"controller", OneTrigger("END")}}}),
       Ui("Loading",
          {{{"type", "Animator"}, {"controller", loadingController}},
           {{"type", "LoadingAnimation"},
            {"loadingAnimator", "UI/Loading"},
            {"gameUIFrame", "UI/Frame"},
            {"indicatorWrapper", "UI/Indicators"},
            {"cardTextWrapper", "UI/Texts"},
            {"gameWorld", "Game"}}}),
       Ui("Frame"), Ui("Indicators"), Ui("Texts"),
       Ui("Crossfade", {{{"type", "Animator"}, {"controller", OneTrigger("FULL_ANIM")}}}),
       Ui("Background", {{{"type", "BackgroundLayerActionHandler"}, {"menuButtons", {"UI/Background/Menu"}}}},
          {ButtonObject("Menu", "UI/Background", "BackgroundLayerActionHandler", "ToggleRoadmapButtonAnimator")})}));
  json rebootPanel = Ui(
      "Reboot",
      {{{"type", "RebootLoader"},
        {"deathScreen", "Screens/Death"},
        {"indicatorSwitchBoard", "Places"},
        {"gameManager", "Flow"},
        {"loadingAnimation", "UI/Loading"},
        {"rebootBtn", reboot + "/Button"},
        {"artwork", reboot + "/Artwork"},
        {"description", reboot + "/Description"},
        {"yearsPassed", reboot + "/Years"},
        {"lawLevel", reboot + "/Law"},
        {"numLegalChanges", reboot + "/Changes"}}},
      {Ui("Artwork", {{{"type", "Image"}}}), TextObject("Description"), TextObject("Years"),
       TextObject("Law"), TextObject("Changes"),
       ButtonObject("Button", reboot, "RebootLoader", "BackToCardScreen")});
  json row = Ui("RowTemplate", json::array(), {TextObject("Label"), TextObject("Count")}, false);
  json gameoverPanel = Ui(
      "Gameover",
      {{{"type", "GameoverLoader"},
        {"totDeathsContainer", gameover + "/Stats/Rows"},
        {"subStatRecord", gameover + "/RowTemplate"},
        {"gameoverPage", gameover + "/Page"},
        {"statPanel", gameover + "/Stats"},
        {"creditsPanel", gameover + "/Credits"},
        {"gotoStatBtn", gameover + "/Page/Button"},
        {"gotoCreditsBtn", gameover + "/Stats/Button"},
        {"gameRestartBtn", gameover + "/Credits/Button"},
        {"gameover_artwork", gameover + "/Page/Artwork"},
        {"gameover_description", gameover + "/Page/Description"},
        {"totNumDeaths", gameover + "/Stats/Total"},
        {"missionsAccomplished", gameover + "/Stats/Missions"},
        {"achievementsAccomplished", gameover + "/Stats/Achievements"},
        {"numLawChanges", gameover + "/Stats/Changes"},
        {"lawLevel", gameover + "/Stats/Law"},
        {"yearsPassed", gameover + "/Stats/Years"},
        {"discoveredCards", gameover + "/Stats/Discovered"},
        {"gameManager", "Flow"}}},
      {Ui("Page", json::array(),
          {Ui("Artwork", {{{"type", "Image"}}}), TextObject("Description"),
           ButtonObject("Button", gameover, "GameoverLoader", "GoToStatScreen")}),
       Ui("Stats", json::array(),
          {TextObject("Total"), Ui("Rows"), TextObject("Missions"), TextObject("Achievements"),
           TextObject("Changes"), TextObject("Law"), TextObject("Years"), TextObject("Discovered"),
           ButtonObject("Button", gameover, "GameoverLoader", "GoToCreditsScreen")},
          false),
       Ui("Credits", json::array(), {ButtonObject("Button", gameover, "GameoverLoader", "StartNewRound")},
          false),
       row});
  objects.push_back(Ui(
      "Screens", json::array(),
      {Ui("Card", {{{"type", "CardScreen"}, {"cardDragController", "Game/Card"}, {"elementTransforms", {"Game"}}}}),
       Ui("Death",
          {{{"type", "DeathScreen"}, {"objects", {"Screens/Death/Panels"}}, {"backgroundLayerScreen", "UI/Background"}}},
          {Ui("Panels", {{{"type", "DeathLoader"}, {"rebootPanel", "./Reboot"}, {"gameoverPanel", "./Gameover"}}},
              {rebootPanel, gameoverPanel}, false)})}));
  return json{{"objects", objects}};
}

// A content folder with the asset index, the English table and the configuration asset.
struct GameContent {
  GameContent() {
    folder.WriteFile("assets.json",
                     R"({"labels": {"KeloConfig": "conf.txt"}, "addresses": {"en": "i18n/en.json"}})");
    folder.WriteFile("i18n/en.json", EnglishTable().dump());
    ZeltUtility::WriteConfigurationAsset(GameDocument(), folder.root() / "conf.txt", "WQTB");
  }
  const std::filesystem::path& root() const { return folder.root(); }
  std::filesystem::path scenes() const { return folder.scenes(); }
  void WriteScene(const std::string& name, const json& document) const {
    folder.WriteScene(name, document);
  }
  Kelo::Platform::Testing::TempContent folder;
};

// The fixture. Scenes are written to content.scenes() by the test; LoadGame() runs the game
// scene of GameScene() (or the test's own) and plays frames of kFrameMs with the save system's
// file work landing before each frame, as the scripted player does.
class FlowTest : public ::testing::Test {
 protected:
  static constexpr double kFrameMs = 10;

  FlowTest() {
    Journal().clear();
    ZeltUtility::AsyncJsonFileReader::SetCatalogue(catalogue);
    preferences.SetString("kelo_lang", "en");
    SceneServices::Set(&saves, &preferences, &translations);
    ZeltController::CoreKeeper::SetInstance(std::make_shared<ZeltController::CoreKeeper>(saves));
    ZeltController::AudioKeeper::SetInstance(std::make_shared<ZeltController::AudioKeeper>(&audio));
    ZeltViewModel::ViewModel::SetInstance(std::make_shared<ZeltViewModel::ViewModel>());
    ZeltTransitionEngine::RegisterTransitionComponents(engine.registry());
    ZeltAudio::RegisterAudioComponents(engine.registry());
    RegisterViewComponents(engine.registry());
    engine.registry().Register<TestCard>("TestCard");
    engine.scenes().SetBuildList({"loading", "game"});
  }
  ~FlowTest() override {
    engine.scenes().UnloadAll();
    ZeltController::AudioKeeper::SetInstance(nullptr);
    ZeltController::CoreKeeper::SetInstance(nullptr);
    ZeltViewModel::ViewModel::SetInstance(nullptr);
    SceneServices::Reset();
    ZeltUtility::AsyncJsonFileReader::SetCatalogue(nullptr);
  }

  void Frame() {
    engine.scheduler().WaitForWorkers();
    engine.Tick(kFrameMs);
  }
  void Run(double ms) {
    for (double t = 0; t < ms - 1e-6; t += kFrameMs) Frame();
  }
  // Frames until `done` holds; fails the test after `maxMs`.
  template <class F>
  bool RunUntil(F done, double maxMs = 20000) {
    for (double t = 0; t < maxMs; t += kFrameMs) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  Kelo::Platform::GameObject& Object(const std::string& path) {
    for (Kelo::Platform::Scene* scene : engine.scenes().scenes())
      if (auto* object = scene->Find(path)) return *object;
    throw std::runtime_error("no object " + path);
  }
  template <class T>
  T& Get(const std::string& path) {
    T* component = Object(path).GetComponent<T>();
    if (!component) throw std::runtime_error("no such component on " + path);
    return *component;
  }

  ZeltController::CoreKeeper& keeper() { return ZeltController::CoreKeeper::instance(); }
  std::string TableCard() { return keeper().getTableCard(); }
  // The saved state tree, or null.
  std::shared_ptr<ZeltCardKeloGame::KeloRootState> Saved() {
    return engine.scheduler().RunUntilComplete(saves.GetGameState(false));
  }

  // Declared so that the engine, and every component, goes before the services it uses.
  GameContent content;
  Kelo::Platform::Testing::TempContent data;
  ZeltUtility::Preferences preferences{data.root() / ZeltUtility::Preferences::kFileName};
  std::shared_ptr<ZeltUtility::AssetCatalogue> catalogue =
      std::make_shared<ZeltUtility::AssetCatalogue>(std::vector<std::filesystem::path>{content.root()});
  ZeltUtility::SaveSystem saves{
      ZeltUtility::SaveSystemSettings{data.root(), std::string("flow-test-device")}};
  JournalAudio audio;
  ZeltUtility::LogCapture log;
  Kelo::Platform::Engine engine{Kelo::Platform::EngineOptions{content.root()}};
  ZeltLocalization::Translations translations{preferences, *catalogue};
};

}  // namespace ZeltViewGraphics::testing
