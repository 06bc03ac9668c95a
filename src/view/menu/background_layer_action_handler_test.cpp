/*
 * Builds a small scene in JSON, presses the bar's buttons and checks screens, colours, animator
 * states and the timing of the buttons' pauses. A press on a tab or on the play button first makes
 * the screen request and then calls ToggleButtonActions, so the tests cover the scene binding as
 * well as the handler. Side effects such as the tap sound are checked as text in Recorded(), which
 * a test clears when earlier taps would satisfy or spoil its next check. Run moves time on by
 * milliseconds. A second fixture loads the same scene with a core keeper that is still empty.
 */
#include "view/menu/background_layer_action_handler.h"

#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/text.h"
#include "transitions/screen_manager_behaviour.h"
#include "view/city/city_test_support.h"
#include "view/city/year_counter.h"

namespace ZeltViewGraphics {
namespace {

using citytesting::json;
using citytesting::Recorded;
using citytesting::Ui;
using citytesting::WasCalled;

// Builds one bound call for an onClick list. A null argument leaves the "argument" key out, as for
// OnMenuButtonClick, which takes none; ToggleButtonActions gets its tab name there.
json Call(const std::string& target, const std::string& component, const std::string& operation,
          json argument = nullptr) {
  json call = {{"target", target}, {"component", component}, {"operation", operation}};
  if (!argument.is_null()) call["argument"] = argument;
  return call;
}
json BarButton(const std::string& name, json onClick, json extra = json::array()) {
  // The buttons start non-interactive, as during the loading animation. The tests press them
  // through Press(), whose bound calls are expected to run all the same.
  json components = json::array({{{"type", "Image"}},
                                  {{"type", "Button"}, {"interactable", false}, {"onClick", onClick}}});
  for (auto& c : extra) components.push_back(c);
  return Ui(name, components);
}
// The screen change first, then the bar's own work, as the bar's buttons are bound.
json Tab(const std::string& screenCall, const std::string& name) {
  // The two requests differ in form: law has an operation of its own without an argument, while
  // any other value of screenCall asks ActivateNextScreen for RoadmapScreen.
  json change = screenCall == "law" ? Call("Screens/Card", "CardScreen", "ActivateLawScreen1")
                                    : Call("Screens/Card", "CardScreen", "ActivateNextScreen", "RoadmapScreen");
  return json::array({change, Call("UI/Bar", "BackgroundLayerActionHandler", "ToggleButtonActions", name)});
}

// Two states joined by triggers: TakeOff leads from Landed to TakenOff and Land leads back. Landed
// is the default, which matches the handler's playBtnLanded starting as true; if the two
// disagreed, the first trigger would find no transition to take.
json PlayController() {
  return {{"parameters", {{"Land", "trigger"}, {"TakeOff", "trigger"}}},
          {"layers",
           {{{"name", "Base"},
             {"default", "Landed"},
             {"states", {{{"name", "Landed"}}, {{"name", "TakenOff"}}}},
             {"transitions",
              {{{"from", "Landed"}, {"to", "TakenOff"}, {"when", {"TakeOff"}}},
               {{"from", "TakenOff"}, {"to", "Landed"}, {"when", {"Land"}}}}}}}}};
}

// The paths in the settings must match the object tree at the end of this function, where Ui nests
// children under their parent's name. Each screen lists the other two as next screens, so a tab
// can be reached from the other tab without passing the card.
json Scene() {
  json screens = {{{"name", "CardScreen"}, {"screenObject", "Screens/Card"}, {"nextScreens", {"LawScreen1", "RoadmapScreen"}}},
                  {{"name", "LawScreen1"}, {"screenObject", "Screens/Law"}, {"nextScreens", {"CardScreen", "RoadmapScreen"}}},
                  {{"name", "RoadmapScreen"}, {"screenObject", "Screens/Roadmap"}, {"nextScreens", {"CardScreen", "LawScreen1"}}}};
  // The four colours all differ, so a check can tell the achievement's top pair from the pair used
  // by the roadmap and law images. diceRollController is not set, so these tests show nothing
  // about the die.
  json handler = {{"type", "BackgroundLayerActionHandler"},
                  {"playBtnanim", "UI/Bar/Play"},
                  {"roadmapBtnnanim", "UI/Bar/Roadmap"},
                  {"lawBtnanimManager", "UI/Bar/Law"},
                  {"year", "UI/Bar/Year"},
                  {"yearCounter", "UI/Bar/Year"},
                  {"menuScreen", "UI/Menu"},
                  {"cardDragController", "Game/Card"},
                  {"achievementBtnImage", "UI/Bar/Achievement"},
                  {"lawBtnImage", "UI/Bar/Law"},
                  {"roadmapBtnImage", "UI/Bar/Roadmap"},
                  {"achievementButtonObj", "UI/Bar/Achievement"},
                  {"menuButtonObj", "UI/Bar/Menu"},
                  {"playButton", "UI/Bar/Play"},
                  {"menuButtons", {"UI/Bar/Roadmap", "UI/Bar/Achievement", "UI/Bar/Play", "UI/Bar/Law", "UI/Bar/Menu"}},
                  {"activeBtnColor", "#FFAE3E"},
                  {"topActiveBtnColor", "#FFC060"},
                  {"defaultBtnColor", "#A9B4C8"},
                  {"topDefaultBtnColor", "#8090A0"},
                  {"tabNames", {"roadmap", "law"}},
                  {"tabHighlights", {"UI/Bar/RoadmapLit", "UI/Bar/LawLit"}}};
  // A looping clip of 0.8 s that fades alpha from 1 to 0.4 and back. Its animator starts disabled
  // below, so an enabled animator in a test means that the handler turned it on.
  json blink = {{"layers",
                 {{{"name", "Base"},
                   {"states",
                    {{{"name", "Blink"},
                      {"clip", {{"length", 0.8}, {"loop", true}, {"tracks", {{{"property", "alpha"}, {"keys", {{0, 1}, {0.4, 0.4}, {0.8, 1}}}}}}}}}}}}}}};
  return json::array(
      {{{"name", "Systems"},
        {"components", {{{"type", "GameEvents"}}, {{"type", "ScreenManagerBehaviour"}, {"firstScreen", "CardScreen"}, {"screens", screens}}}}},
       {{"name", "Game"}, {"children", {{{"name", "Card"}, {"components", {{{"type", "RecordingDrag"}}}}}}}},
       {{"name", "Screens"},
        {"children",
         {{{"name", "Card"}, {"components", {{{"type", "CardScreen"}, {"cardDragController", "Game/Card"}}}}},
          {{"name", "Law"}, {"components", {{{"type", "LawScreen"}, {"objects", {"UI/City"}}}}}},
          {{"name", "Roadmap"}, {"components", {{{"type", "LawScreen"}, {"objects", {"UI/Roadmap"}}}}}}}}},
       Ui("UI", {{{"type", "Canvas"}}},
          {Ui("City", json::array(), json::array(), false), Ui("Roadmap", json::array(), json::array(), false),
           Ui("Menu", json::array(), json::array(), false),
           Ui("Bar", {handler},
              {Ui("Year", {{{"type", "Text"}}, {{"type", "YearCounter"}, {"counterText", "UI/Bar/Year"}, {"countDuration", 1}}}),
               BarButton("Roadmap", Tab("roadmap", "roadmap"), {{{"type", "Animator"}, {"controller", blink}, {"enabled", false}}}),
               BarButton("Achievement", json::array()),
               BarButton("Play",
                         {Call("Screens/Law", "LawScreen", "ActivateCardScreen"),
                          Call("UI/Bar", "BackgroundLayerActionHandler", "ToggleButtonActions", "play")},
                         {{{"type", "Animator"}, {"controller", PlayController()}}}),
               BarButton("Law", Tab("law", "law"), {{{"type", "RecordingLawButton"}}}),
               BarButton("Menu", {Call("UI/Bar", "BackgroundLayerActionHandler", "OnMenuButtonClick")}),
               Ui("RoadmapLit", json::array(), json::array(), false), Ui("LawLit", json::array(), json::array(), false)})})});
}

// Loads the scene in the constructor, so the handler has already been set up when a test body
// begins. A test that must change something before loading needs another fixture.
class BackgroundLayerTest : public citytesting::CityFixture {
 protected:
  BackgroundLayerTest() {
    Load(Scene());
    bar = &Get<BackgroundLayerActionHandler>("UI/Bar");
  }
  // Runs the whole onClick list rather than calling the handler directly; the screen checks depend
  // on that.
  void Tap(const std::string& button) { Get<Kelo::Platform::Button>("UI/Bar/" + button).Press(); }
  bool On(const std::string& screen) {
    return Get<ZeltTransitionEngine::ScreenManagerBehaviour>("Systems").screenManager.IsOn(screen);
  }
  bool Shown(const std::string& path) { return Object(path).activeSelf(); }
  bool Interactable(const std::string& button) {
    return Get<Kelo::Platform::Button>("UI/Bar/" + button).interactable();
  }
  Kelo::Platform::Color ColorOf(const std::string& button) { return Get<Kelo::Platform::Image>("UI/Bar/" + button).color; }
  // Reads the state of layer 0, the only layer of PlayController. The test using it runs a frame
  // after the tap before reading the state.
  std::string PlayState() { return Get<Kelo::Platform::Animator>("UI/Bar/Play").GetCurrentState(0).state; }
  static Kelo::Platform::Color Hex(const char* hex) { return Kelo::Platform::Color::FromHex(hex).value(); }

  BackgroundLayerActionHandler* bar = nullptr;
};

// The second tap makes the handler press the play button, whose own bound calls change the screen
// and run ToggleButtonActions("play"). The last tapped name therefore ends as "play" and not as
// the tab's name.
TEST_F(BackgroundLayerTest, ASecondTapOnATabGoesBackToTheCard) {
  // Both tabs share one scene. The second pass can start with a first tap on law because the
  // roadmap pass ended on the card with "play" as the last tapped button.
  for (const std::string tab : {"roadmap", "law"}) {
    SCOPED_TRACE(tab);
    const std::string button = tab == "law" ? "Law" : "Roadmap";
    const std::string screen = tab == "law" ? "LawScreen1" : "RoadmapScreen";
    Tap(button);
    Frame();
    EXPECT_TRUE(On(screen));
    EXPECT_FALSE(bar->playBtnLanded);
    EXPECT_EQ(PlayState(), "TakenOff");
    EXPECT_EQ(bar->lastTappedBtnName, tab);
    EXPECT_TRUE(Shown(tab == "law" ? "UI/Bar/LawLit" : "UI/Bar/RoadmapLit"));

    Tap(button);
    Frame();
    EXPECT_TRUE(On("CardScreen"));
    EXPECT_TRUE(bar->playBtnLanded);
    EXPECT_EQ(PlayState(), "Landed");
    EXPECT_EQ(bar->lastTappedBtnName, "play");
    EXPECT_FALSE(Shown("UI/Bar/LawLit"));
    EXPECT_FALSE(Shown("UI/Bar/RoadmapLit"));
  }
  // "play" again while it is the last tapped button does nothing, not even the tap sound.
  Recorded().clear();
  // The taps above have recorded the sound already, hence the clearing just before. Playing it
  // again here would mean that the early return for a repeated "play" is gone.
  Tap("Play");
  EXPECT_FALSE(WasCalled("Play tap"));
}

// Goes card, law, roadmap, card in one run, since what law hides and colours has to be undone by
// whichever button follows it, not just by "play".
TEST_F(BackgroundLayerTest, LawHidesTheAchievementAndMenuButtonsAndColoursItsTab) {
  Tap("Law");
  EXPECT_FALSE(Shown("UI/Bar/Achievement"));
  EXPECT_FALSE(Shown("UI/Bar/Menu"));
  EXPECT_TRUE(WasCalled("ToggleBtnStaus true"));
  EXPECT_TRUE(WasCalled("Play tap"));
  EXPECT_EQ(ColorOf("Law"), Hex("#FFAE3E"));
  EXPECT_TRUE(Shown("UI/City"));

  // From the law screen straight to the roadmap: the buttons come back.
  Recorded().clear();
  // With the record cleared, the "ToggleBtnStaus false" checked below has to come from this tap.
  Tap("Roadmap");
  EXPECT_TRUE(On("RoadmapScreen"));
  EXPECT_FALSE(Shown("UI/City"));
  EXPECT_TRUE(Shown("UI/Bar/Achievement"));
  EXPECT_TRUE(Shown("UI/Bar/Menu"));
  EXPECT_TRUE(WasCalled("ToggleBtnStaus false"));
  EXPECT_EQ(ColorOf("Law"), Hex("#A9B4C8"));
  EXPECT_EQ(ColorOf("Roadmap"), Hex("#FFAE3E"));
  EXPECT_EQ(ColorOf("Achievement"), Hex("#8090A0"));
  EXPECT_FALSE(bar->playBtnLanded);  // it took off once and stays up

  Tap("Play");
  EXPECT_TRUE(On("CardScreen"));
  EXPECT_TRUE(Shown("UI/Bar/Achievement"));
  EXPECT_EQ(ColorOf("Roadmap"), Hex("#A9B4C8"));
}

// Covers the two ways to turn the buttons on again, the 100 ms delay and the 500 ms pause after a
// tab, first while the handler ignores them and then after EnableMenuInteractability.
TEST_F(BackgroundLayerTest, TheButtonsStayOffUntilTheLoadingAnimationHasEnded) {
  // Ignored, not postponed: 300 ms is well past the 100 ms delay and the button is still off.
  bar->ToggleMenuButtonInteractability(true);
  Run(300);
  EXPECT_FALSE(Interactable("Menu"));
  // A tab tapped during the loading does not turn them on either.
  Tap("Law");
  // Longer than the 500 ms pause, so a re-enable that skipped the loading check would show here.
  Run(600);
  EXPECT_FALSE(Interactable("Law"));

  bar->EnableMenuInteractability();
  EXPECT_TRUE(Interactable("Menu"));
  EXPECT_TRUE(Interactable("Play"));

  // Off at once; on 0.1 s later; off cancels a pending on.
  bar->ToggleMenuButtonInteractability(false);
  EXPECT_FALSE(Interactable("Roadmap"));
  bar->ToggleMenuButtonInteractability(true);
  Run(50);
  EXPECT_FALSE(Interactable("Roadmap"));
  // Comes 50 ms into the 100 ms wait. The next 200 ms pass the moment at which the first request
  // would have fired, so the button stays off only if that request was cancelled.
  bar->ToggleMenuButtonInteractability(false);
  Run(200);
  EXPECT_FALSE(Interactable("Roadmap"));
  bar->ToggleMenuButtonInteractability(true);
  Run(110);
  EXPECT_TRUE(Interactable("Roadmap"));

  // A tab pauses them for 0.5 s.
  Tap("Roadmap");
  EXPECT_FALSE(Interactable("Play"));
  // The checks sit on both sides of the 500 ms limit: still off after 450 ms, on after 510 ms.
  Run(450);
  EXPECT_FALSE(Interactable("Play"));
  Run(60);
  EXPECT_TRUE(Interactable("Play"));
}

// The preference is not set at first, so the opening part also relies on its default of 1.
TEST_F(BackgroundLayerTest, TheRoadmapButtonBlinksForAMainMissionWhileTheDetectorIsOn) {
  auto& blink = Get<Kelo::Platform::Animator>("UI/Bar/Roadmap");
  auto model = std::make_shared<ZeltViewModel::CardModel>();
  model->IsMainMissionCard = true;
  // The model has to be in place before NewCard, because the handler decides about the blink when
  // the new card arrives.
  ZeltViewModel::ViewModel::instance().SetCardModel(model);
  SetLaw(0);
  // Moves the calendar by one year, from the scene's 2050 to the 2051 expected below. The count
  // towards 2050 that began at the start must not overwrite it.
  service->GameState()->History()->Days += 365;
  NewCard();
  EXPECT_TRUE(blink.enabled());
  EXPECT_EQ(Get<Kelo::Platform::Text>("UI/Bar/Year").text(), "2051");

  // The detector switched off: the blink stops and the icon takes its default colour.
  Run(300);
  // The preference is written before the event, since the handler reads it while handling the
  // switch. In the other order it would still find 1 and keep the blink.
  preferences.SetInt("missionDetector", 0);
  ZeltEventSystem::GameEvents::current->MissionDetectorToggle();
  EXPECT_FALSE(blink.enabled());
  EXPECT_EQ(ColorOf("Roadmap"), Hex("#A9B4C8"));

  // On the roadmap tab the switch leaves the button as the tab set it.
  preferences.SetInt("missionDetector", 1);
  // With the preference back at 1 and a main mission on the table, a refresh would start the blink
  // again. Roadmap being the last tapped tab is what prevents it.
  Tap("Roadmap");
  ZeltEventSystem::GameEvents::current->MissionDetectorToggle();
  EXPECT_FALSE(blink.enabled());
  EXPECT_EQ(ColorOf("Roadmap"), Hex("#FFAE3E"));
}

TEST_F(BackgroundLayerTest, TheMenuButtonShowsTheMenuAndStopsTheCard) {
  Tap("Menu");
  EXPECT_TRUE(Shown("UI/Menu"));
  EXPECT_TRUE(WasCalled("DisableCardDrag"));
  EXPECT_TRUE(WasCalled("Play tap"));
}

TEST_F(BackgroundLayerTest, TheYearCountsUpToTheCurrentYearOnceTheCoreIsThere) {
  // The fixture's keeper held the core from the start.
  auto& counter = Get<YearCounter>("UI/Bar/Year");
  EXPECT_TRUE(counter.isCounting);
  EXPECT_EQ(counter.targetYear, 2050);
  // The scene's countDuration is 1 second, so 1100 ms covers the whole count with a little to
  // spare.
  Run(1100);
  EXPECT_EQ(Get<Kelo::Platform::Text>("UI/Bar/Year").text(), "2050");
}

// Derives from CityFixture directly, because BackgroundLayerTest would load the scene before the
// test could replace the keeper.
class BackgroundLayerWithoutCoreTest : public citytesting::CityFixture {};

TEST_F(BackgroundLayerWithoutCoreTest, TheYearWaitsForTheFlowToConnectTheCore) {
  auto empty = std::make_shared<ZeltController::CoreKeeper>(saves);
  // Must precede Load: with the fixture's own keeper, which already holds a core, the count would
  // begin at once.
  ZeltController::CoreKeeper::SetInstance(empty);
  Load(Scene());
  auto& counter = Get<YearCounter>("UI/Bar/Year");
  Run(200);
  EXPECT_FALSE(counter.isCounting);
  // Connecting the core is the only change between the two checks, so it is what starts the count,
  // within the next 20 ms.
  empty->SetCoreAttributes(service, service->GameState());
  Run(20);
  EXPECT_TRUE(counter.isCounting);
  EXPECT_EQ(counter.targetYear, 2050);
}

}  // namespace
}  // namespace ZeltViewGraphics
