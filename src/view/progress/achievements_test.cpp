// The achievements screen over a real core and the shipped prefabs: badges fresh for one viewing
// and reported to the games service, stamps of past and fresh discoveries, muted discoveries, and
// no fresh stamps twice in a round.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/character_state.h"
#include "game/kelo_root_state.h"
#include "game/history_state.h"
#include "game/log_state.h"
#include "game/task_state.h"
#include "pageslider/page_slider.h"
#include "pageslider/pageslider_components.h"
#include "platform/button.h"
#include "persistence/notification_data_save_system.h"
#include "platform/fake_games_service.h"
#include "platform/games_service_manager.h"
#include "platform/image.h"
#include "platform/scene_builder.h"
#include "platform/ui_test_support.h"
#include "transitions/screen_manager_behaviour.h"
#include "view/flow/flow_test_support.h"
#include "view/flow/game_events.h"
#include "view/flow/game_manager.h"
#include "view/progress/achievement_row.h"
#include "view/progress/achievements_content_handler.h"
#include "view/progress/achievements_screen.h"
#include "view/progress/badge_content_handler.h"
#include "view/progress/character_stamp.h"
#include "view/progress/character_stamp_handler.h"

namespace ZeltViewGraphics::testing {
namespace {

using Strings = std::vector<std::string>;
using State = CharacterStamp::State;

// The shipped prefabs are only read from here; the tests load the copies written to their own
// content folder.
const std::filesystem::path kPrefabs =
    std::filesystem::path(KELO_CONTENT_DIR_DEFAULT) / "scenes" / "prefabs";

// The constructor writes the databases and prefabs before any scene loads, and each test then
// calls Start itself. Changes to the game state are made directly on the root state, and the
// sections notice them through Reinitialize, a game event or a direct call to the stamps' handler.
class AchievementsTest : public FlowTest {
 protected:
  AchievementsTest() {
    KeloPageSlider::RegisterPageSliderComponents(engine.registry());
    const auto db = content.root() / "db";
    // The entries differ where the tests need it: a1 is earned during play, a2 counts as earned in
    // an earlier match, a3 is hidden, and a4 is never accomplished. Each googleId differs from its
    // id, so a report under the wrong identifier would show.
    content.folder.WriteFile("db/achievements.json", R"([
        {"id": "a1", "act": 0, "googleId": "g1"},
        {"id": "a2", "act": -1, "googleId": "g2"},
        {"id": "a3", "act": 0, "googleId": "g3", "isHidden": true},
        {"id": "a4", "act": 1, "googleId": "g4"}])");
    // The clerk is the muted character, the robot belongs to the Gameover category, and the mayor
    // has two styles, so that one character can be discovered twice. Log entries name a card as
    // character and style, such as "mayor:angry".
    content.folder.WriteFile("db/characters.json", R"([
        {"name": "mayor", "styles": ["default", "angry"]},
        {"name": "clerk", "styles": ["default"], "muteDiscoverNotification": true},
        {"name": "rb", "styles": ["default"], "Category": "Reboot"},
        {"name": "robot", "styles": ["default"], "Category": "Gameover"}])");
    // These prefabs are copied unchanged; the two below need their dbFolder pointed at the test
    // databases first.
    for (const char* name : {"achievement_row", "stamp", "stamp_style_page"})
      Copy(name);
    // The screen's prefab, reading the databases above.
    json screen = *Kelo::Platform::ReadJsonFile((kPrefabs / "achievements.json").string());
    // Found by type, so the order of components in this prefab does not matter. The stamps prefab
    // below is changed by position instead: its handler must stay the first component.
    for (auto& component : screen["components"])
      if (component["type"] == "BadgeContentHandler") component["dbFolder"] = db.string();
    content.folder.WriteFile("scenes/prefabs/achievements.json", screen.dump());
    json stamps = *Kelo::Platform::ReadJsonFile((kPrefabs / "stamps_handler.json").string());
    stamps["components"][0]["dbFolder"] = db.string();
    content.folder.WriteFile("scenes/prefabs/stamps_handler.json", stamps.dump());

    // The instance is set for the whole process and points at a member of this fixture, so the
    // destructor has to clear it before the member is destroyed.
    ZeltUtility::GamesServiceManager::SetInstance(&games);
    games.Authenticate();
  }
  ~AchievementsTest() override { ZeltUtility::GamesServiceManager::SetInstance(nullptr); }

  void Copy(const std::string& name) {
    std::ifstream in(kPrefabs / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    content.folder.WriteFile("scenes/prefabs/" + name + ".json", text.str());
  }

  // The bar as the achievements screen reaches it: its button with the beacon, and the play
  // button, which takes the screen back to the card.
  static json Bar() {
    // Builds a button whose click calls one operation, given by name, on the AchievementsScreen
    // component of Screens/Achievements. Toggle and ActivateCardScreen must therefore remain
    // operations of that component.
    const auto onClick = [](const char* operation) {
      return json{{"type", "Button"},
                  {"onClick",
                   {{{"target", "Screens/Achievements"}, {"component", "AchievementsScreen"}, {"operation", operation}}}}};
    };
    return Ui("BackgroundLayer", json::array(),
              {Ui("AchievementButton", {{{"type", "Image"}}, onClick("Toggle")},
                  {Ui("Beacon", {{{"type", "Image"}}}, json::array(), false)}),
               Ui("PlayDock", json::array(), {Ui("PlayButton", {{{"type", "Image"}}, onClick("ActivateCardScreen")})})});
  }

  // GameScene() with the achievements screen, the bar and the stamps' handler.
  void Start() {
    // Extends the common scene by matching object names. The screens list is expected in the
    // second component of Systems, with the screen that leads to the achievements as its first
    // entry.
    json scene = GameScene();
    for (auto& object : scene["objects"]) {
      if (object["name"] == "Systems") {
        auto& screens = object["components"][1]["screens"];
        // Both directions have to be in the graph: this entry leads to the achievements screen,
        // and the new one below leads back to CardScreen.
        screens[0]["nextScreens"].push_back("AchievementsScreen");
        screens.push_back({{"name", "AchievementsScreen"},
                           {"screenObject", "Screens/Achievements"},
                           {"nextScreens", {"CardScreen"}}});
      }
      if (object["name"] == "Flow") object["components"][0]["achievementsContentHandler"] = "UI/Achievements";
      if (object["name"] == "Game") object["children"].push_back({{"prefab", "stamps_handler"}});
      if (object["name"] == "UI") {
        object["children"].push_back({{"prefab", "achievements"}});
        object["children"].push_back(Bar());
      }
      if (object["name"] == "Screens") {
        object["children"].push_back(
            Ui("Achievements", {{{"type", "AchievementsScreen"},
                                 {"screenObjects", {"UI/Achievements/Screen"}},
                                 {"contentHandler", "UI/Achievements"}}}));
      }
    }
    content.WriteScene("loading", json{{"objects", json::array()}});
    content.WriteScene("game", scene);
    engine.scenes().Load("game");
    // Loading goes on over several frames. The tests use the sections and the keeper straight
    // after Start, so it waits until the game manager reports that it is ready.
    ASSERT_TRUE(RunUntil([&] { return Get<GameManager>("Flow").ready(); }));
  }

  // The badges' handler and the sections' handler are components of the same object,
  // UI/Achievements, while the screen itself sits under Screens.
  BadgeContentHandler& badges() { return Get<BadgeContentHandler>("UI/Achievements"); }
  CharacterStampHandler& stamps() { return Get<CharacterStampHandler>("Game/Stamps"); }
  AchievementsContentHandler& sections() { return Get<AchievementsContentHandler>("UI/Achievements"); }
  AchievementsScreen& screen() { return Get<AchievementsScreen>("Screens/Achievements"); }
  bool barBeacon() { return Object("UI/BackgroundLayer/AchievementButton/Beacon").activeSelf(); }
  // Toggle goes either way, so the shown() test keeps Open from closing a screen that is already
  // open; Close has the opposite test. The run afterwards gives the change of screen time to
  // finish.
  void Open() {
    if (!screen().shown()) screen().Toggle();
    Run(50);
  }
  void Close() {
    if (screen().shown()) screen().Toggle();
    Run(50);
  }
  // Rows in the order shown: "id" or "id*" when fresh, accomplished ones only.
  Strings ShownBadges() {
    Strings out;
    for (const auto* row : badges().ShownRows())
      if (row->accomplished())
        out.push_back(row->achievementId() + (row->state() == AchievementRow::State::Fresh ? "*" : ""));
    return out;
  }
  // The id must be one from the characters database, since the stamp found is used without a test
  // for null.
  State StampState(const std::string& id) { return stamps().Stamp(id)->state(); }
  // Re-reads the sections from the engine, as a new launch would.
  void Reinitialize() {
    // The task is run to its end on the engine's scheduler, then a few frames follow. Objects and
    // stored preferences stay in place, so what was fresh comes back only if it is still recorded
    // as such.
    auto init = sections().Initialize();
    engine.scheduler().RunUntilComplete(std::move(init));
    Run(20);
  }
  // An answer, and the round count moving on as the game's round rules move it.
  void NewRound() {
    Answer("0");
    Run(200);
    // The count is raised by hand because this scene has no round rules to do it. It comes after
    // the answer has been played out, so whatever the answer triggers still belongs to the old
    // round.
    keeper().GetGameState()->History()->Round += 1;
  }
  // Raises the confirm event directly, with no card being swiped.
  void Answer(const std::string& id) { ZeltEventSystem::GameEvents::current->CardAnswerConfirm(id); }

  // Declared before games, which is built on it: members are created in this order and destroyed
  // in reverse, so the service outlives its manager.
  Kelo::Platform::FakeGamesService service;
  ZeltUtility::GamesServiceManager games{service, nullptr};
};

TEST_F(AchievementsTest, ABadgeIsFreshAtItsFirstViewingAndPlainAtTheSecond) {
  Start();
  auto root = keeper().GetGameState();
  // Only the past history is marked, with no entry in the achievement log. The badge must then
  // appear accomplished but neither fresh nor reported, which is why "g2" is missing from the
  // unlocked list below.
  root->Achievement("a2")->PastHistory()->Accomplished = true;
  Reinitialize();
  EXPECT_EQ(ShownBadges(), (Strings{"a2"})) << "accomplished in an earlier match";
  EXPECT_FALSE(barBeacon());

  root->AchievementLog()->NewEntry(std::string("a1"), 0, true);
  // The log entry alone is not enough here: the new card's event is what makes the badges look at
  // the log.
  ZeltEventSystem::GameEvents::current->NewCardDraw();
  Run(20);
  EXPECT_EQ(ShownBadges(), (Strings{"a1*", "a2"})) << "the newest first, fresh";
  EXPECT_TRUE(barBeacon());
  EXPECT_EQ(service.unlocked, (Strings{"g1"})) << "reported by its service identifier";
  // The fresh list is stored by achievement id, "a1", while the games service was given "g1".
  EXPECT_EQ(ZeltUtility::NotificationDataSaveSystem(preferences).RetrieveData("kelo_fresh_achievements"),
            (Strings{"a1"}));
  EXPECT_FALSE(Object("UI/Achievements/Screen/Sections/Content/BadgesPage/Scroll/List/Rows/a3").activeSelf())
      << "a hidden achievement stays hidden until accomplished";

  Open();
  EXPECT_EQ(sections().clickedPageName(), "badges");
  EXPECT_EQ(ShownBadges(), (Strings{"a1*", "a2"})) << "first viewing: still fresh";
  // Leaving the screen is what ends the first viewing. The handler tells the badges they are
  // hidden and then works out the beacon again, so it goes dark here although the row was still
  // fresh a moment ago.
  Close();
  EXPECT_FALSE(barBeacon()) << "seen once, nothing waits";
  Open();
  EXPECT_EQ(ShownBadges(), (Strings{"a1", "a2"})) << "second viewing: plain";
  Close();

  // A restart keeps nothing fresh that was seen, and reports nothing twice.
  Reinitialize();
  EXPECT_EQ(ShownBadges(), (Strings{"a1", "a2"}));
  EXPECT_EQ(service.unlocked, (Strings{"g1"}));
}

TEST_F(AchievementsTest, PastOnlyCardsAreGreyExceptTheGameOverCard) {
  Start();
  auto root = keeper().GetGameState();
  for (const char* id : {"clerk", "robot"}) {
    // A past discovery takes two records: the character marked as seen, and its card, such as
    // "clerk:default", in the past log. The mayor gets neither and so stays undiscovered.
    root->Character(id)->PastHistory()->SetAsSeen();
    root->CharacterLog()->PastHistory()->NewEntry(std::string(id) + ":default", 0, false);
  }
  Reinitialize();
  const auto& clerk = *stamps().Stamp("clerk");
  EXPECT_EQ(clerk.state(), State::Past);
  EXPECT_TRUE(clerk.greyscale());
  EXPECT_TRUE(clerk.button->interactable()) << "its panel opens";
  const auto& robot = *stamps().Stamp("robot");
  EXPECT_EQ(robot.state(), State::Past);
  EXPECT_FALSE(robot.greyscale()) << "an ending is shown as it is";
  // The components are bytes divided by 255: 0x2E is 46, about 0.18, 0x3D is 61, about 0.24, and
  // 0x5C is 92, about 0.36. They have to follow the border colour in the shipped prefab.
  EXPECT_EQ(robot.GetCurrentBorderColor(), Kelo::Platform::Color(0x2E / 255.f, 0x3D / 255.f, 0x5C / 255.f, 1))
      << "the prefab's border";
  EXPECT_TRUE(robot.button->interactable());
  EXPECT_EQ(StampState("mayor"), State::Undiscovered);
  EXPECT_FALSE(stamps().Stamp("mayor")->button->interactable());

  Open();
  // The screen opens on the badges, so the characters page has to be chosen before its panel is
  // used.
  sections().OnSectionBtnClick("characters");
  stamps().ShowInfoPanel("clerk");
  Run(20);
  EXPECT_TRUE(Object("UI/Achievements/Screen/InfoPanel").activeSelf());
  // The clerk has the single style "default", hence one page.
  EXPECT_EQ(Get<KeloPageSlider::PageSlider>("UI/Achievements/Screen/InfoPanel/Styles").pages().size(), 1u);
  stamps().CloseInfoPanel();
  Run(20);
  EXPECT_FALSE(Object("UI/Achievements/Screen/InfoPanel").activeSelf());
}

// Escape (or a controller's B) closes the info panel first, then takes the screen back to the
// card as the bar's play button does.
TEST_F(AchievementsTest, TheBackKeyClosesTheInfoPanelThenTheScreen) {
  Start();
  auto root = keeper().GetGameState();
  root->Character("clerk")->PastHistory()->SetAsSeen();
  root->CharacterLog()->PastHistory()->NewEntry(std::string("clerk:default"), 0, false);
  Reinitialize();
  Open();
  sections().OnSectionBtnClick("characters");
  stamps().ShowInfoPanel("clerk");
  Run(20);
  // Sends one press through the input as a real frame would see it. Without the second BeginFrame
  // the press would still count in the frames of Run, and a single key could close the panel and
  // then the screen as well.
  const auto back = [&](SDL_Event event) {
    engine.input().BeginFrame();
    engine.input().Handle(event);
    Frame();
    engine.input().BeginFrame();  // the key went down in one frame only
    Run(50);
  };
  back(Kelo::Platform::Testing::KeyDown(SDLK_ESCAPE));
  EXPECT_FALSE(Object("UI/Achievements/Screen/InfoPanel").activeSelf());
  EXPECT_TRUE(screen().shown()) << "one key, one panel";
  // With the panel gone, the same handling now reaches the screen; using the controller's button
  // here covers both inputs in one test.
  back(Kelo::Platform::Testing::ControllerButtonDown(SDL_CONTROLLER_BUTTON_B));
  EXPECT_FALSE(screen().shown());
  EXPECT_TRUE(Get<ZeltTransitionEngine::ScreenManagerBehaviour>("Systems").screenManager.IsOn("CardScreen"));
}

TEST_F(AchievementsTest, DiscoveriesAreFreshOncePerRoundAndAMutedOneMakesNoSound) {
  Start();
  auto root = keeper().GetGameState();
  Open();
  // Choosing the page is what counts as looking at the stamps. The badges page that Open shows
  // would not do.
  sections().OnSectionBtnClick("characters");  // viewed in this round
  Close();
  root->CharacterLog()->NewEntry(std::string("mayor:default"), 0, true);
  // Discoveries are handled in two steps: this call reads the log and turns stamps fresh, and
  // PlayNewCharacterDiscoverNotification later lights the beacon and plays the sound.
  stamps().OnNewCardDrawPreCardInfoLoad();
  EXPECT_EQ(StampState("mayor"), State::Undiscovered) << "the stamps were seen in this round";

  NewRound();
  // Emptied after the round change, so that the check for "Play notification" sees only what the
  // clerk's discovery causes.
  Journal().clear();
  root->CharacterLog()->NewEntry(std::string("clerk:default"), 0, true);
  stamps().OnNewCardDrawPreCardInfoLoad();
  stamps().PlayNewCharacterDiscoverNotification();
  EXPECT_EQ(StampState("clerk"), State::Fresh);
  EXPECT_FALSE(stamps().GetBeaconStatus()) << "muted: no beacon";
  EXPECT_FALSE(Journaled("Play notification")) << "muted: no sound";

  NewRound();
  // A second style of a character whose first card is already in the log.
  root->CharacterLog()->NewEntry(std::string("mayor:angry"), 0, true);
  stamps().OnNewCardDrawPreCardInfoLoad();
  EXPECT_FALSE(stamps().GetBeaconStatus()) << "the beacon waits for the card to appear";
  stamps().PlayNewCharacterDiscoverNotification();
  EXPECT_EQ(StampState("mayor"), State::Fresh);
  EXPECT_TRUE(stamps().GetBeaconStatus());
  EXPECT_TRUE(barBeacon());
  EXPECT_TRUE(Journaled("Play notification"));
  // This game has no round rules, so its "Round" page holds every reveal: the mayor's first
  // one, made while the stamps had been seen, turned fresh with the clerk's in the next round.
  EXPECT_EQ(stamps().freshlyDiscoveredCardNames(), (Strings{"mayor", "clerk"}));

  Open();
  sections().OnSectionBtnClick("characters");
  EXPECT_EQ(StampState("mayor"), State::Fresh) << "fresh for this viewing";
  // Opening the panel uses up the freshness of that one stamp at once. The clerk's panel is not
  // opened, so its stamp stays fresh until the page is shown again.
  stamps().ShowInfoPanel("mayor");
  EXPECT_EQ(StampState("mayor"), State::Discovered) << "its panel was opened";
  stamps().CloseInfoPanel();
  EXPECT_EQ(StampState("clerk"), State::Fresh);
  Close();
  Open();
  sections().OnSectionBtnClick("characters");
  EXPECT_EQ(StampState("clerk"), State::Discovered) << "shown again: plain";
}

}  // namespace
}  // namespace ZeltViewGraphics::testing
