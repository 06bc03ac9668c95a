// Test support for the indicator board: the board as the game scene has it (Game/Board with
// the settings of content/scenes/game.json, the board's prefab in a canvas, the law button and
// the law balance prefabs) over a real game state whose indicators and effects a test sets
// directly, behind the process's core keeper, with preferences in a temporary folder and the
// audio keeper's calls recorded. Header only, so the library's source pattern leaves it out.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "controller/i_audio_manager.h"
#include "game/effect_states.h"
#include "game/game_classes.h"
#include "game/indicator_state.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "game/kelo_root_state.h"
#include "persistence/save_system.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/test_support.h"
#include "runtime/preferences.h"
#include "view/board/indicator_switch_board.h"
#include "view/board/tooltip_handler.h"
#include "view/flow/game_events.h"
#include "view/flow/scene_services.h"
#include "view/view_components.h"

namespace ZeltViewGraphics::BoardTesting {

using nlohmann::json;

// Only Play leaves a trace; the other calls are accepted and ignored, so a test cannot observe
// them here.
class RecordingAudio : public ZeltController::IAudioManager {
 public:
  // In call order, each entry being "play " followed by the clip name.
  std::vector<std::string> calls;
  void LoadVolumes() override {}
  void Play(const std::string& clip) override { calls.push_back("play " + clip); }
  void PlayBlackhole(int) override {}
  void PlayCardSuck() override {}
  void PlayReboot(const std::string&, bool) override {}
  void PlayLaw(const std::string&) override {}
  void TogglePlayCity(bool) override {}
  void StopPlayLaw(float) override {}
};

// One card and the nodes the board reads: the four indicators, "inc", "dec", "freeze" and
// "safe" for each force, and the global prediction effect "gl.pred".
inline json BoardDocument() {
  // The three forces start at 50 of 0 to 100, which leaves their bars room to move either way. The
  // law starts at 0 and is given no range of its own.
  json states = json::parse(R"([
      {"StateID": "CardTable", "Class": "CardTable"},
      {"StateID": "Cards"}, {"StateID": "Cards.c1", "Class": "Card"},
      {"StateID": "Characters", "AutoChild": {"Class": "Character"}},
      {"StateID": "GameRequests"},
      {"StateID": "GameRequests.TableCard", "Class": "GameRequest"},
      {"StateID": "GameRequests.Gameover", "Class": "GameRequest"},
      {"StateID": "GameRequests.Reboot", "Class": "GameRequest"},
      {"StateID": "Indicators"},
      {"StateID": "Indicators.ex", "Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
      {"StateID": "Indicators.an", "Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
      {"StateID": "Indicators.ai", "Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 50}},
      {"StateID": "Indicators.law", "Class": "Indicator", "Parameters": {"Rate": 0}},
      {"StateID": "Effects"},
      {"StateID": "Effects.gl"}, {"StateID": "Effects.gl.pred", "Class": "Effect", "Parameters": {"MaxLevel": 3}}
  ])");
  // Each force gets a parent node and four effect nodes under it, such as "Effects.ex" and
  // "Effects.ex.inc", 15 nodes in all.
  for (const char* code : {"ex", "an", "ai"}) {
    states.push_back({{"StateID", std::string("Effects.") + code}});
    for (const char* effect : {"inc", "dec", "freeze", "safe"})
      states.push_back({{"StateID", std::string("Effects.") + code + "." + effect}, {"Class", "Effect"}});
  }
  // The init rule requests "c1", the only card in the pool, so a match always has a card to deal.
  return json{{"Default",
               {{"Namespace", "ZeltCardKeloGame"}, {"Class", "KeloCardPool"}, {"CardClass", "KeloGame"},
                {"StateClass", "KeloGame"}, {"RuleClass", "DoNothing"}, {"ConditionClass", "CardSeen"},
                {"RootState", {{"Class", "KeloRoot"}}}}},
              {"CardPool", json::object()},
              {"Cards", {{{"CardID", "c1"}}}},
              {"InitRules", {{{"Class", "RequestCardRule"}, {"Parameters", {{"RequestedCard", "c1"}}}}}},
              {"DealRules", {{{"Class", "DealRequestedCardRule"}}}},
              {"States", std::move(states)}};
}

// A component's entry of content/scenes/game.json, found by its object's path.
inline json GameSceneComponent(const std::string& path, const std::string& type) {
  // Read from the source content, so the tests run with the settings the game scene really has. A
  // file that cannot be read makes the parse throw.
  std::ifstream in(Kelo::Platform::Testing::SourceContent() / "scenes" / "game.json");
  const json scene = json::parse(in);
  const json* objects = &scene["objects"];
  const json* found = nullptr;
  std::string rest = path;
  // Takes one name off the path per round: "Game/Board" finds "Game" among the scene's objects,
  // then "Board" among the children of "Game". If siblings share a name, the last one is taken.
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string name = rest.substr(0, slash);
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    found = nullptr;
    for (const auto& o : *objects)
      if (o.value("name", "") == name) found = &o;
    // A missing object gives a JSON null, as does a missing component type below.
    if (!found) return nullptr;
    if (!rest.empty()) objects = &(*found)["children"];
  }
  for (const auto& c : (*found)["components"])
    if (c["type"] == type) return c;
  return nullptr;
}

// The GameEvents component is there for NewCard, which raises its event through
// GameEvents::current. The prefabs are given by name and are found through the folders that the
// fixture links into the temporary content.
inline json BoardScene() {
  return {{"objects",
           {{{"name", "Systems"}, {"components", {{{"type", "GameEvents"}}}}},
            {{"name", "Game"},
             {"children",
              {{{"name", "Board"},
                {"components", {GameSceneComponent("Game/Board", "IndicatorSwitchBoard")}}}}}},
            {{"name", "UI"},
             {"rect", json::object()},
             {"components", {{{"type", "Canvas"}}}},
             {"children",
              {{{"prefab", "board"}}, {{"prefab", "law_button"}}, {{"prefab", "law_balance"}}}}}}}};
}

// The board scene on the manual clock, over a fresh match of BoardDocument.
class BoardFixture : public ::testing::Test {
 protected:
  // The scene file, the services and both keepers must be in place before StartEngine, because
  // loading the scene and its first tick already run components that may use them.
  BoardFixture() {
    namespace fs = std::filesystem;
    const fs::path source = Kelo::Platform::Testing::SourceContent() / "scenes";
    // Links instead of copies, so the scene uses the source's own prefabs and animators.
    for (const char* folder : {"prefabs", "animators"})
      fs::create_directory_symlink(source / folder, content.scenes() / folder);
    content.WriteScene("board_test", BoardScene());
    SceneServices::Set(nullptr, &preferences, nullptr);
    ZeltController::CoreKeeper::SetInstance(std::make_shared<ZeltController::CoreKeeper>(saves));
    // The keeper answers from the service's game state, the one Root() gives out, so what a test
    // sets there is what the board reads.
    Keeper().SetCoreAttributes(service, service->GameState());
    ZeltController::AudioKeeper::SetInstance(std::make_shared<ZeltController::AudioKeeper>(&audio));
    StartEngine();
  }
  ~BoardFixture() override {
    // The engine goes first, while the keepers and services its components use still exist. The
    // process-wide pointers are cleared next, before the fixture's members they refer to are
    // destroyed.
    engine.reset();
    ZeltController::AudioKeeper::SetInstance(nullptr);
    ZeltController::CoreKeeper::SetInstance(nullptr);
    SceneServices::Reset();
  }

  // A new engine and scene, as a restart of the game makes them (preferences kept).
  void StartEngine() {
    // Destroys the old engine before the new one is built; assignment alone would let the two
    // exist side by side for a moment.
    engine.reset();
    engine = std::make_unique<Kelo::Platform::Engine>(Kelo::Platform::EngineOptions{content.root()});
    RegisterViewComponents(engine->registry());
    engine->scenes().Load("board_test");
    Tick();
  }

  static ZeltController::CoreKeeper& Keeper() { return ZeltController::CoreKeeper::instance(); }
  ZeltCardKeloGame::KeloRootState& Root() { return *service->GameState(); }
  Kelo::Platform::GameObject& Object(const std::string& path) {
    auto* o = engine->scenes().active()->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    auto* c = Object(path).GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  IndicatorSwitchBoard& Board() { return Get<IndicatorSwitchBoard>("Game/Board"); }
  TooltipHandler& Tooltips() { return Get<TooltipHandler>("UI/Indicators"); }
  // The bar's animator sits on the column's "Fill" object, the same object whose width shows the
  // rate.
  Kelo::Platform::Animator& Bar(const std::string& code) { return Get<Kelo::Platform::Animator>(BarPath(code)); }
  static std::string Column(const std::string& code) {
    // Any code other than "ex" and "an" ends up at the "Ai" column.
    return code == "ex" ? "UI/Indicators/Ex" : code == "an" ? "UI/Indicators/An" : "UI/Indicators/Ai";
  }
  static std::string BarPath(const std::string& code) { return Column(code) + "/Fill"; }

  // Changes the state only. The board shows it at the next NewCard, or when it is initialized or
  // reset.
  void SetRate(const std::string& code, int rate) { Root().Indicator(code)->Rate = rate; }
  // Rounds 0 disables the effect.
  void SetEffect(const std::string& code, const std::string& effect, int rounds, int level = 1) {
    // An empty code stands for a global effect and is looked up without a group.
    auto e = Root().Effect(effect, code.empty() ? std::nullopt : std::optional<std::string>(code));
    // A failed assertion leaves this helper only; the calling test goes on.
    ASSERT_NE(e, nullptr) << code << "." << effect;
    e->Rounds = rounds;
    // A disabled effect also loses its level: with 0 rounds the level argument is ignored and 0 is
    // stored.
    e->Level = rounds > 0 ? level : 0;
  }
  // SetPrediction(2) gives "gl.pred" 9 rounds at level 2, which the board knows as "pred2"; 0
  // turns it off.
  void SetPrediction(int level) { SetEffect("", "gl.pred", level > 0 ? 9 : 0, level); }
  // The board looks predictions up by the position written as decimal text, so the response for
  // position 1 is "1".
  void Predict(const std::string& code, const std::string& response, std::optional<int> rate) {
    Root().Indicator(code)->Predictions.Set(response, rate);
  }

  void Tick(double ms = 1000.0 / 60) { engine->Tick(ms); }
  void Run(double seconds) {
    // Steps whole frames until the time is covered: 1.2 seconds is about 72 ticks of 16.7 ms.
    for (double t = 0; t < seconds * 1000; t += 1000.0 / 60) Tick();
  }
  // The card loop's new card: the event, then the icons' frame and the bars' movement.
  void NewCard(double seconds = 1.2) {
    ZeltEventSystem::GameEvents::current->NewCardDraw();
    Run(seconds);
  }
  // The board subscribes to the new-card event here, so a NewCard sent earlier does not refresh
  // it.
  void Initialize() {
    Board().Initialize();
    Tooltips().Initialize();
    Tick();
  }

  // Members are built in this order: the preferences and the saves need the data folder's path,
  // and the service needs the factory. The engine comes last and starts empty until the
  // constructor's body has set up the rest.
  Kelo::Platform::Testing::TempContent content;
  Kelo::Platform::Testing::TempContent data;  // the saves and the preferences
  ZeltUtility::Preferences preferences{data.root() / "preferences.json"};
  ZeltUtility::SaveSystem saves{ZeltUtility::SaveSystemSettings{data.root(), std::string("board-test")}};
  ZeltCardKeloGame::KeloJsonFactory factory{BoardDocument(), &ZeltCardKeloGame::GameClasses()};
  std::shared_ptr<ZeltCardKeloGame::KeloGameService> service =
      std::make_shared<ZeltCardKeloGame::KeloGameService>(factory, nullptr);
  RecordingAudio audio;
  std::unique_ptr<Kelo::Platform::Engine> engine;
};

}  // namespace ZeltViewGraphics::BoardTesting
