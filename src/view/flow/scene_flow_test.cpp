// The two scenes and the card loop, over a real game core built from a small configuration,
// real saves and preferences in temporary folders, on the manual clock.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/history_state.h"
#include "game/log_state.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/scene_manager.h"
#include "platform/test_support.h"
#include "platform/ui_test_support.h"
#include "platform/text.h"
#include "persistence/game_core.h"
#include "persistence/notification_data_save_system.h"
#include "transitions/screen_manager_behaviour.h"
#include "view/flow/across_scene_variable_carrier.h"
#include "view/flow/back_key.h"
#include "view/flow/card_manager.h"
#include "view/flow/flow_test_support.h"
#include "view/flow/game_events.h"
#include "view/flow/game_manager.h"
#include "view/flow/loading_scene.h"

namespace ZeltViewGraphics::testing {
namespace {

using ZeltEventSystem::GameEvents;
using ZeltUtility::LogLevel;

class SceneFlowTest : public FlowTest {
 protected:
  // Loads the game scene and journals the bus's card events.
  void LoadGame() {
    content.WriteScene("game", GameScene());
    engine.scenes().Load("game");
    JournalBus();
  }
  void JournalBus() {
    GameEvents* events = GameEvents::current;
    ASSERT_NE(events, nullptr);
    events->onNewCardDrawPreCardInfoLoad.Add([] { Journal().push_back("PreLoad"); });
    events->onNewCardDraw.Add([] {
      const auto& model = ZeltViewModel::ViewModel::instance().cardModel();
      Journal().push_back("NewCardDraw " + (model ? model->name : std::string("-")));
    });
  }
  GameManager& manager() { return Get<GameManager>("Flow"); }
  bool Ready() { return manager().ready(); }
  bool OnScreen(const std::string& name) {
    return Get<ZeltTransitionEngine::ScreenManagerBehaviour>("Systems").screenManager.IsOn(name);
  }
  void Answer(const std::string& id) { GameEvents::current->CardAnswerConfirm(id); }
  // A save of the match played up to the table card that `answer` leads to.
  void PrepareSave(const std::string& answer) {
    ZeltUtility::GameCore core(saves);
    engine.scheduler().RunUntilComplete(core.InitGameCore());
    ZeltController::CoreKeeper prepare(saves);
    prepare.SetCoreAttributes(core);
    engine.scheduler().RunUntilComplete(prepare.SetResponse(answer));
  }
};

// ----- the loading scene -----

json LoadingSceneDocument() {
  return json{{"objects",
               {{{"name", "Carrier"}, {"persistent", true},
                 {"components", {{{"type", "AcrossSceneVariableCarrier"}}}}},
                {{"name", "Loading"},
                 {"components",
                  {{{"type", "LoadingScene"},
                    {"tapToContinuebtn", "UI/Tap"},
                    {"LoadingAnimator", "UI/Picture"},
                    {"errorText", "UI/Error"}}}}},
                Ui("UI", {{{"type", "Canvas"}}},
                   {Ui("Picture", {{{"type", "Animator"}, {"controller", OneTrigger("End2")}}}),
                    Ui("Error", {{{"type", "Text"}}}, json::array(), false),
                    Ui("Tap",
                       {{{"type", "Image"}},
                        {{"type", "Button"},
                         {"interactable", false},
                         {"onClick", {{{"target", "Loading"}, {"operation", "GoToMainScene"}}}}}},
                       {Ui("Marker", {{{"type", "Animator"}, {"enabled", false}, {"controller", OneTrigger("Pulse")}}})})})}}};
}

TEST_F(SceneFlowTest, LoadingSceneLocksTheTapForSevenSecondsAndTheGameSceneForFiveAfterIt) {
  content.WriteScene("loading", LoadingSceneDocument());
  content.WriteScene("game", GameScene());
  engine.scenes().Load("loading");
  auto& tap = Get<Kelo::Platform::Button>("UI/Tap");
  auto& marker = Get<Kelo::Platform::Animator>("UI/Tap/Marker");

  Run(6990);
  EXPECT_FALSE(tap.interactable()) << "not before 7 s";
  EXPECT_FALSE(marker.enabled());
  AcrossSceneVariableCarrier* carrier = AcrossSceneVariableCarrier::Instance();
  ASSERT_NE(carrier, nullptr);
  ASSERT_TRUE(carrier->core) << "the core is built while the player waits";
  EXPECT_TRUE(carrier->core->CoreInitialized());
  Run(20);
  EXPECT_TRUE(tap.interactable());
  EXPECT_TRUE(marker.enabled());

  tap.Press();
  EXPECT_FALSE(tap.gameObject().activeSelf()) << "the button goes with the tap";
  auto& loading = Get<LoadingScene>("Loading");
  Run(4990);
  EXPECT_EQ(engine.scenes().active()->name(), "loading") << "not before 5 s";
  EXPECT_FALSE(loading.mainSceneLocked) << "unlocked after 3.5 s, still waiting for the 5 s";
  Run(30);
  ASSERT_EQ(engine.scenes().active()->name(), "game");
  JournalBus();
  ASSERT_TRUE(RunUntil([&] { return Ready(); }));
  EXPECT_EQ(manager().core(), AcrossSceneVariableCarrier::Instance()->core)
      << "the game plays on the core carried across";
  EXPECT_TRUE(Journaled("Loaded c1"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SceneFlowTest, AGameSceneWithoutACarriedCoreBuildsItsOwn) {
  // As after a tap before the loading scene's core was ready: the carrier is there, empty.
  content.WriteScene("loading", LoadingSceneDocument());
  engine.scenes().Load("loading");
  AcrossSceneVariableCarrier::Instance()->core.reset();
  Get<LoadingScene>("Loading").SetEnabled(false);  // its build is cancelled with it
  LoadGame();
  ASSERT_TRUE(RunUntil([&] { return Ready(); }));
  ASSERT_TRUE(manager().core());
  EXPECT_EQ(AcrossSceneVariableCarrier::Instance()->core, manager().core());
  EXPECT_EQ(keeper().GetGameState(), manager().core()->GameState());
  EXPECT_EQ(TableCard(), "c1");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"EnableCardDrag", "PlayLaw hm1", "PreLoad", "LoadInfo c1",
                                                 "Loaded c1", "NewCardDraw c1"}));
  EXPECT_TRUE(Get<Kelo::Platform::Button>("UI/Background/Menu").interactable());
}

TEST_F(SceneFlowTest, AStartThatCannotReadTheConfigurationSaysWhyAndTouchesNothing) {
  std::filesystem::remove(content.root() / "conf.txt");
  content.WriteScene("loading", LoadingSceneDocument());
  engine.scenes().Load("loading");
  Run(8000);
  auto& error = Get<Kelo::Platform::Text>("UI/Error");
  EXPECT_TRUE(error.gameObject().activeSelf());
  EXPECT_NE(error.text().find("Kelo cannot start."), std::string::npos) << error.text();
  EXPECT_NE(error.text().find("KeloConfig"), std::string::npos) << "the reason: " << error.text();
  EXPECT_FALSE(Get<Kelo::Platform::Button>("UI/Tap").gameObject().activeSelf())
      << "no way on into a game that cannot start";
  EXPECT_FALSE(AcrossSceneVariableCarrier::Instance()->core);

  LoadGame();
  Run(3000);
  const std::string caption = Get<Kelo::Platform::Text>("UI/Caption").text();
  EXPECT_NE(caption.find("Kelo cannot start."), std::string::npos) << caption;
  EXPECT_FALSE(Ready());
  EXPECT_FALSE(keeper().HasCore());
  EXPECT_FALSE(std::filesystem::exists(data.root() / "data"));
  EXPECT_FALSE(std::filesystem::exists(data.root() / "data_tmp"));
}

TEST_F(SceneFlowTest, TheCaptionAndTheLoadingAnimationRunInTheirOrder) {
  LoadGame();
  auto& caption = Get<Kelo::Platform::Text>("UI/Caption");
  ASSERT_TRUE(RunUntil([&] { return !caption.text().empty(); }));
  EXPECT_EQ(caption.text(), "Loading...");
  EXPECT_FALSE(Object("UI/Frame").activeSelf()) << "prepared for the animation";
  EXPECT_FALSE(Object("Game").activeSelf());
  ASSERT_TRUE(RunUntil([&] { return !Object("UI/Caption").activeSelf(); }));
  EXPECT_TRUE(Get<Kelo::Platform::Animator>("UI/Loading").IsInState("Run"));
  EXPECT_FALSE(Journaled("Loaded c1")) << "the first card waits for the animation";
  ASSERT_TRUE(RunUntil([&] { return Ready(); }));
  EXPECT_TRUE(Object("UI/Frame").activeSelf());
  EXPECT_TRUE(Object("UI/Indicators").activeSelf());
  EXPECT_TRUE(Object("UI/Texts").activeSelf());
  EXPECT_TRUE(Object("Game").activeSelf());
  EXPECT_FALSE(Object("UI/Loading").activeSelf()) << "the curtain is gone";
}

// ----- the card loop -----

TEST_F(SceneFlowTest, ASavedGameOnADeathCardStartsWithThatCardAnswered) {
  for (const std::string answer : {"1", "2"}) {  // the reboot card, the game-over card
    SCOPED_TRACE(answer);
    PrepareSave(answer);
    ZeltController::CoreKeeper::SetInstance(std::make_shared<ZeltController::CoreKeeper>(saves));
    Journal().clear();
    LoadGame();
    ASSERT_TRUE(RunUntil([&] { return Ready(); }));
    EXPECT_EQ(TableCard(), "c1");
    EXPECT_EQ(JournalIndex("LoadInfo rb"), -1);
    EXPECT_EQ(JournalIndex("LoadInfo go"), -1);
    EXPECT_TRUE(Journaled("NewCardDraw c1"));
    EXPECT_TRUE(OnScreen("CardScreen"));
    engine.scenes().UnloadAll();
    std::filesystem::remove(data.root() / "data");
    std::filesystem::remove(data.root() / "data_bkp");
  }
}

TEST_F(SceneFlowTest, AnAnswerOfMinusOneChangesNothingButTheLog) {
  LoadGame();
  ASSERT_TRUE(RunUntil([&] { return Ready(); }));
  const int round = keeper().GetRound();
  Journal().clear();
  log.Clear();
  Answer("-1");
  Run(1000);
  EXPECT_EQ(TableCard(), "c1");
  EXPECT_EQ(keeper().GetRound(), round);
  EXPECT_TRUE(Journal().empty()) << Journal().front();
  EXPECT_FALSE(std::filesystem::exists(data.root() / "data")) << "nothing saved";
  EXPECT_EQ(log.Count(LogLevel::Information, "Card ID: c1 -  Answer:-1"), 1u);
  EXPECT_EQ(log.Entries().size(), 1u);

  Answer("0");
  Run(200);
  EXPECT_EQ(TableCard(), "c2");
  EXPECT_TRUE(std::filesystem::exists(data.root() / "data")) << "played and saved";
  EXPECT_EQ(Journal(), (std::vector<std::string>{"PreLoad", "LoadInfo c2", "Loaded c2", "NewCardDraw c2"}));
}

TEST_F(SceneFlowTest, ADiceCardStartsTheDieOnceItIsDrawn) {
  LoadGame();
  ASSERT_TRUE(RunUntil([&] { return Ready(); }));
  Journal().clear();
  Answer("3");
  Run(200);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"PreLoad", "LoadInfo d1", "Loaded d1", "NewCardDraw d1",
                                                 "StartDice"}));
}

TEST_F(SceneFlowTest, DeathCardsCrossFadeToTheDeathScreenWithTheirThemes) {
  struct Case {
    std::string answer, card, theme, panel;
  };
  for (const Case& c : {Case{"1", "rb", "PlayReboot reboot on", "Reboot"},
                        Case{"2", "go", "PlayReboot gameover on", "Gameover"}}) {
    SCOPED_TRACE(c.card);
    LoadGame();
    ASSERT_TRUE(RunUntil([&] { return Ready(); }));
    Journal().clear();
    Answer(c.answer);
    Run(100);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"PreLoad", "NewCardDraw c1"}))
        << "the views refresh while the model still holds the previous card";
    EXPECT_TRUE(Get<Kelo::Platform::Animator>("UI/Crossfade").IsInState("B")) << "FULL_ANIM";
    Run(400);
    EXPECT_TRUE(Journaled(c.theme));
    EXPECT_FALSE(Journaled("LoadInfo " + c.card)) << "the card loads 375 ms after the theme";
    ASSERT_TRUE(RunUntil([&] { return OnScreen("DeathScreen"); }, 1000));
    EXPECT_LT(JournalIndex(c.theme), JournalIndex("LoadInfo " + c.card));
    EXPECT_TRUE(Object("Screens/Death/Panels/" + c.panel).activeSelf());
    EXPECT_TRUE(Journaled("DisableCardDrag")) << "the card screen has ended";
    EXPECT_FALSE(Object("UI/Background").activeSelf());
    engine.scenes().UnloadAll();
  }
}

TEST_F(SceneFlowTest, TheRebootPanelAnswersTheCardAndTheButtonRestartsTheRound) {
  LoadGame();
  ASSERT_TRUE(RunUntil([&] { return Ready(); }));
  auto root = keeper().GetGameState();
  root->History()->IncreaseDays(729);
  root->Logs()->UpdateStats();
  Answer("1");
  ASSERT_TRUE(RunUntil([&] { return OnScreen("DeathScreen"); }, 2000));
  const std::string reboot = "Screens/Death/Panels/Reboot/";
  auto& button = Get<Kelo::Platform::Button>(reboot + "Button");
  Run(50);
  EXPECT_EQ(TableCard(), "c1") << "the reboot card is answered \"0\" at once";
  EXPECT_EQ(Get<Kelo::Platform::Text>(reboot + "Description").text(), "The robot asks for a reboot")
      << "the question, not the name";
  EXPECT_EQ(Get<Kelo::Platform::Text>(reboot + "Years").text(), "1") << "729 days";
  EXPECT_EQ(Get<Kelo::Platform::Text>(reboot + "Law").text(), "Conservative") << "law level 1";
  EXPECT_EQ(Get<Kelo::Platform::Image>(reboot + "Artwork").sprite(),
            "scenes/art/characters/robot/death.svg");
  EXPECT_EQ(preferences.GetInt("show_rebooting_text"), 1);
  EXPECT_FALSE(button.interactable());
  Run(1500);
  EXPECT_TRUE(button.interactable());

  Journal().clear();
  button.Press();
  EXPECT_TRUE(OnScreen("CardScreen"));
  EXPECT_FALSE(button.interactable());
  EXPECT_EQ(Get<Kelo::Platform::Text>("UI/Caption").text(), "Rebooting...");
  EXPECT_TRUE(Object("UI/Loading").activeSelf()) << "the curtain is back";
  ASSERT_TRUE(RunUntil([&] { return Ready(); }));
  EXPECT_EQ(Journal().front(), "PlayReboot reboot off");
  EXPECT_TRUE(Journaled("LoadVolumes"));
  EXPECT_FALSE(Journaled("StartDice")) << "c1 is no dice card";
  EXPECT_TRUE(Object("UI/Background").activeSelf());

  // A second round end fills the death screen again, from the new card.
  Answer("2");
  ASSERT_TRUE(RunUntil([&] { return OnScreen("DeathScreen"); }, 2000));
  Run(50);
  EXPECT_FALSE(Object("Screens/Death/Panels/Reboot").activeSelf());
  EXPECT_EQ(Get<Kelo::Platform::Text>("Screens/Death/Panels/Gameover/Page/Description").text(),
            "The robot pulls the plug");
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// ----- notifications and the back key -----

TEST_F(SceneFlowTest, ResetNotificationsClearsTheFreshMarkersOfEveryActSoFar) {
  LoadGame();
  ASSERT_TRUE(RunUntil([&] { return Ready(); }));
  auto history = keeper().GetGameState()->History();
  history->IncreaseAct();
  history->IncreaseAct();
  ZeltUtility::NotificationDataSaveSystem lists(preferences);
  using L = ZeltUtility::NotificationDataSaveSystem;
  lists.SaveData(L::CHARACTERS, {"mayor"}, false);
  lists.SaveData(L::ACHIEVEMENTS, {"a1"}, false);
  preferences.SetInt("law_notification_on", 1);
  for (int act = 0; act <= 3; ++act) {
    lists.SaveData(L::MILESTONE_MI + std::to_string(act), {"m"}, false);
    preferences.SetInt(L::MILESTONE_MI + std::to_string(act) + "_fresh_act", 1);
  }

  manager().ResetNotifications();
  ZeltUtility::Preferences onDisk(preferences.File());
  ZeltUtility::NotificationDataSaveSystem stored(onDisk);
  EXPECT_TRUE(stored.RetrieveData(L::CHARACTERS).empty());
  EXPECT_TRUE(stored.RetrieveData(L::ACHIEVEMENTS).empty());
  EXPECT_EQ(onDisk.GetInt("law_notification_on", -1), 0);
  for (int act = 0; act <= 2; ++act) {
    EXPECT_TRUE(stored.RetrieveData(L::MILESTONE_MI + std::to_string(act)).empty()) << act;
    EXPECT_EQ(onDisk.GetInt(L::MILESTONE_MI + std::to_string(act) + "_fresh_act", -1), 0) << act;
  }
  EXPECT_EQ(stored.RetrieveData(L::MILESTONE_MI + std::string("3")), std::vector<std::string>{"m"})
      << "acts not reached are left alone";
  EXPECT_EQ(onDisk.GetInt(L::MILESTONE_MI + std::string("3_fresh_act"), -1), 1);
}

TEST(BackKey, QuitsOnlyWherePhonesQuitWithIt) {
  Kelo::Platform::Engine engine;
  SDL_Event back{};
  back.type = SDL_KEYDOWN;
  back.key.keysym.sym = SDLK_ESCAPE;
  engine.input().BeginFrame();
  engine.input().Handle(back);
  ASSERT_TRUE(engine.input().backKeyDown());
  CheckBackKey(engine);
  EXPECT_EQ(engine.quitRequested(), kBackKeyQuits);
  EXPECT_FALSE(kBackKeyQuits) << "a desktop build: the back key does nothing";
  CheckBackKey(engine, true);
  EXPECT_TRUE(engine.quitRequested());
}

// On a phone, the back key closes the open panel, and only quits with none open.
TEST(BackKey, ClosesTheOpenPanelBeforeItQuits) {
  Kelo::Platform::Testing::TempContent content;
  content.WriteScene(
      "panel",
      json{{"objects",
            {{{"name", "Panel"},
              {"components", {{{"type", "ButtonKeys"}, {"back", "Panel/Close"}}}},
              {"children",
               {{{"name", "Close"},
                 {"components",
                  {{{"type", "Button"}, {"onClick", {{{"target", "Panel"}, {"operation", "SetActive"}, {"argument", false}}}}}}}}}}}}}});
  Kelo::Platform::Engine engine(Kelo::Platform::EngineOptions{content.root()});
  Kelo::Platform::Scene& scene = engine.scenes().Load("panel");
  // The quitting check runs after the panel's update in one frame, before it (a frame hook) in
  // the others.
  bool checkFirst = false;
  engine.AddFrameHook([&](double) {
    if (checkFirst) CheckBackKey(engine, true);
  });
  const auto frame = [&](bool first) {
    checkFirst = first;
    engine.input().BeginFrame();
    engine.input().Handle(Kelo::Platform::Testing::KeyDown(SDLK_AC_BACK));
    engine.Tick(16);
    if (!first) CheckBackKey(engine, true);
  };
  frame(false);
  EXPECT_FALSE(scene.Find("Panel")->activeSelf());
  EXPECT_FALSE(engine.quitRequested()) << "the panel took the key";
  scene.Find("Panel")->SetActive(true);
  frame(true);
  EXPECT_FALSE(scene.Find("Panel")->activeSelf());
  EXPECT_FALSE(engine.quitRequested());
  frame(true);
  EXPECT_TRUE(engine.quitRequested()) << "nothing open";
}

}  // namespace
}  // namespace ZeltViewGraphics::testing
