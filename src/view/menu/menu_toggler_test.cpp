// The menu over a real core: its panels, closing it over another tab, the restart with its
// confirmation (and a restart whose save files cannot be deleted), the privacy page, the
// language panel, the volume sliders under the pointer, and the sprite scaling.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/volume_settings.h"
#include "platform/application_version.h"
#include "platform/audio_mixer.h"
#include "platform/button.h"
#include "platform/scene_manager.h"
#include "platform/text.h"
#include "platform/ui_test_support.h"
#include "platform/url_opener.h"
#include "view/flow/flow_test_support.h"
#include "view/flow/game_events.h"
#include "view/flow/game_manager.h"
#include "view/menu/canvas_sprite_scaling.h"
#include "view/menu/language_selector.h"
#include "view/menu/menu_toggler.h"

namespace ZeltViewGraphics::testing {
namespace {

namespace fs = std::filesystem;
using ZeltUtility::LogLevel;

// The path of the menu object in the test scene. Bindings, settings and lookups are all built from
// it, so it has to agree with where MenuScene attaches the object.
constexpr const char* kMenu = "UI/Menu";
constexpr const char* kPrivacy = "https://kelo.example/privacy";

// A rect spanning its parent (children then lay out in the canvas's own pixels).
json Stretch(const std::string& name, json components = json::array(), json children = json::array(),
             bool active = true) {
  json object = Ui(name, std::move(components), std::move(children), active);
  object["rect"] = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}};
  return object;
}

// A rect at the frame's rectangle x, y, w, h (upper left origin, y down).
json At(json object, float x, float y, float w, float h) {
  // The rect hangs from the parent's upper left corner with its pivot in the middle, so the
  // position is the rect's centre, and y is negated because the canvas counts upwards. The music
  // slider at 190, 990, 700, 40 gets the position 540, -1010.
  object["rect"] = {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0.5, 0.5}},
                    {"size", {w, h}}, {"position", {x + w / 2, -(y + h / 2)}}};
  return object;
}

json Binding(const std::string& operation, json argument = nullptr) {
  json binding = {{"target", kMenu}, {"component", "MenuToggler"}, {"operation", operation}};
  // A null argument leaves the key out, as for CloseMenu, which takes none. JSON's false is not
  // null, so the binding of ConfirmRestart(false) keeps its argument.
  if (!argument.is_null()) binding["argument"] = std::move(argument);
  return binding;
}

// The track starts at x = 190 and is 700 wide, numbers the decibel test relies on to press at a
// tenth. The value starts at 0.5, away from that tenth, so the press has to change it.
json Slider(const std::string& name, float y) {
  return At(Ui(name, {{{"type", "Image"}}, {{"type", "Slider"}, {"value", 0.5}}}), 190, y, 700, 40);
}

// A panel's close button, which the back key presses (ButtonKeys on the panel, as the menu's
// prefab has them).
json CloseButton(const std::string& name, json binding) {
  return Ui(name, {{{"type", "Image"}}, {{"type", "Button"}, {"onClick", {std::move(binding)}}}});
}
json BackKeys(const std::string& button, bool confirmToo = false) {
  json keys = {{"type", "ButtonKeys"}, {"back", std::string(kMenu) + "/" + button}};
  // Confirm is given the button that back already names, so both keys press the same one. The
  // Restart panel is built this way, and its button is Cancel.
  if (confirmToo) keys["confirm"] = keys["back"];
  return keys;
}

// The game scene of the flow tests with a menu: the menu's panels with their keys, the sliders
// at the design's places, the language panel with a translated title, and the play button.
json MenuScene() {
  json scene = GameScene();
  const std::string menu = kMenu;
  // Container holds the menu panel and the credits, while Language, Restart and Debug are its
  // siblings: hiding Container hides the first two together, whatever their own flags say. The
  // menu object itself is written inactive, so nothing of it shows until OpenMenu activates it.
  json menuObject = Stretch(
      "Menu",
      {{{"type", "MenuToggler"},
        {"CardScreen", "Screens/Card"},
        {"UIMenuScreen", menu},
        {"MenuContainer", menu + "/Container"},
        {"MenuPanel", menu + "/Container/Panel"},
        {"LanguagePanel", menu + "/Language"},
        {"CreditsPanel", menu + "/Container/Credits"},
        {"RestartPanel", menu + "/Restart"},
        {"DebugPanel", menu + "/Debug"},
        {"restartConfirmBtn", menu + "/Restart/Confirm"},
        {"cardPlayBtnRectTrans", "UI/PlayButton"},
        {"appVersion", menu + "/Container/Panel/Version"},
        {"CardDragController", "Game/Card"},
        {"gameManager", "Flow"},
        {"privacyPolicyUrl", kPrivacy}},
       {{"type", "VolumeSettings"},
        {"musicSlider", menu + "/Container/Panel/Music"},
        {"sfxSlider", menu + "/Container/Panel/Effects"}}},
      {Stretch("Container", json::array(),
               {Stretch("Panel", {BackKeys("Container/Panel/Close")},
                        {TextObject("Version"), Slider("Music", 990), Slider("Effects", 1140),
                         Ui("LanguageRow", {{{"type", "Text"}}, {{"type", "TextTranslator"}, {"key", "menu.language"}}}),
                         CloseButton("Close", Binding("CloseMenu"))}),
                Stretch("Credits", json::array(), json::array(), false)}),
       Stretch("Language",
               {{{"type", "LanguageSelector"},
                 {"languages", {"it", "en"}},
                 {"marks", {menu + "/Language/MarkIt", menu + "/Language/MarkEn"}}},
                BackKeys("Language/Close")},
               {Ui("MarkIt"), Ui("MarkEn"),
                Ui("Title", {{{"type", "Text"}}, {{"type", "TextTranslator"}, {"key", "menu.language"}}}),
                CloseButton("Close", Binding("ToggleMenuItem", "menu"))},
               false),
       Stretch("Restart", {BackKeys("Restart/Cancel", true)},
               {Ui("Confirm",
                   {{{"type", "Image"}}, {{"type", "Button"}, {"onClick", {Binding("ConfirmRestart", true)}}}}),
                CloseButton("Cancel", Binding("ConfirmRestart", false))},
               false),
       Stretch("Debug", json::array(), json::array(), false)},
      false);
  // The menu goes under the UI root, which gives it the path that kMenu and the settings above
  // use; the play button beside it is the one cardPlayBtnRectTrans names. Under another root these
  // references would not match.
  for (json& root : scene["objects"])
    if (root["name"] == "UI") {
      root["children"].push_back(std::move(menuObject));
      root["children"].push_back(Ui("PlayButton"));
    }
  return scene;
}

// Runs the flow tests' core with a second language, a mixer and a browser that records what it is
// asked to open. The constructor points shared services at members of this object, so the
// destructor has to point them elsewhere before those members are destroyed.
class MenuTest : public FlowTest {
 protected:
  MenuTest() {
    // Translations over tables of two languages (WriteTables runs before the catalogue reads
    // its index).
    ZeltUtility::AsyncJsonFileReader::SetCatalogue(twoLanguages);
    SceneServices::Set(&saves, &preferences, &menuTranslations);
    engine.SetMixer(&mixer);
    Kelo::Platform::SetUrlOpener(&browser);
  }
  ~MenuTest() override {
    // The scenes go first, while the mixer, the browser and menuTranslations are still in place,
    // so a component that uses them on its way out finds them. Only then are the base fixture's
    // translations and catalogue put back.
    engine.scenes().UnloadAll();
    engine.SetMixer(nullptr);
    Kelo::Platform::SetUrlOpener(nullptr);
    SceneServices::Set(&saves, &preferences, &translations);
    ZeltUtility::AsyncJsonFileReader::SetCatalogue(catalogue);
  }

  // The result is always true; it is there so that the call can stand as the initialiser of
  // tablesWritten.
  bool WriteTables() {
    content.folder.WriteFile(
        "assets.json",
        R"({"labels": {"KeloConfig": "conf.txt"}, "addresses": {"en": "i18n/en.json", "it": "i18n/it.json"}})");
    json english = EnglishTable();
    english["menu.language"] = "Language";
    content.folder.WriteFile("i18n/en.json", english.dump());
    content.folder.WriteFile("i18n/it.json", json{{"menu.language", "Lingua"}}.dump());
    return true;
  }

  // The game scene, ready, with the menu open over the card.
  void OpenMenu() {
    // An empty scene for the confirmed restart to land in: the restart test waits until the active
    // scene has this name.
    content.WriteScene("loading", json{{"objects", json::array()}});
    content.WriteScene("game", MenuScene());
    engine.scenes().Load("game");
    // VolumeSettings gets the test's preferences before the menu is activated below, so the slider
    // test can read the stored values back from the same object.
    Get<ZeltUtility::VolumeSettings>(kMenu).SetPreferences(preferences);
    ASSERT_TRUE(RunUntil([&] { return Get<GameManager>("Flow").ready(); }));
    Object(kMenu).SetActive(true);
    Frame();
  }
  MenuToggler& menu() { return Get<MenuToggler>(kMenu); }
  // One frame in which `key` goes down.
  void Press(SDL_Keycode key) {
    engine.input().BeginFrame();
    engine.input().Handle(Kelo::Platform::Testing::KeyDown(key));
    Frame();
    engine.input().BeginFrame();
  }
  // activeInHierarchy needs the parents active too, so a panel left on inside a hidden Container,
  // or in a closed menu, counts as not shown.
  bool Shown(const std::string& path) { return Object(std::string(kMenu) + "/" + path).activeInHierarchy(); }
  // A channel without a volume becomes NaN, which fails EXPECT_NEAR whatever value is expected.
  float Decibels(const std::string& channel) { return mixer.GetVolume(channel).value_or(NAN); }

  // The order of these members matters. C++ initialises them as declared, so the tables are on
  // disk before twoLanguages reads the folder, and the catalogue exists before menuTranslations is
  // built from it.
  bool tablesWritten = WriteTables();
  std::shared_ptr<ZeltUtility::AssetCatalogue> twoLanguages =
      std::make_shared<ZeltUtility::AssetCatalogue>(std::vector<fs::path>{content.root()});
  ZeltLocalization::Translations menuTranslations{preferences, *twoLanguages};
  Kelo::Platform::Mixer mixer;
  Kelo::Platform::RecordingUrlOpener browser;
};

TEST_F(MenuTest, EachItemShowsExactlyItsPanelAndTheMenuReopensOnItsFirstPage) {
  OpenMenu();
  EXPECT_EQ(Get<Kelo::Platform::Text>(std::string(kMenu) + "/Container/Panel/Version").text(),
            "v. " + std::string(Kelo::Platform::ApplicationVersion()));
  const std::vector<std::string> panels = {"Container/Panel", "Language", "Container/Credits", "Debug"};
  const std::vector<std::string> items = {"menu", "language", "credits", "debug", "nothing"};
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(items[i]);
    menu().ToggleMenuItem(items[i]);
    // The two lists pair up by index: items[i] has to show panels[i] and hide the others. The last
    // item, "nothing", has index 4, where there is no panel, so all four must be hidden.
    for (std::size_t p = 0; p < panels.size(); ++p) EXPECT_EQ(Shown(panels[p]), p == i) << panels[p];
  }

  // Left on the credits with the restart asked: hidden and shown again, it is the menu panel.
  menu().ToggleMenuItem("credits");
  menu().OnRestartItemClicked();
  EXPECT_FALSE(Shown("Container"));
  EXPECT_TRUE(Shown("Restart"));
  menu().CloseMenu();
  // No item is chosen after the menu is shown again, so the page seen here can only come from the
  // reset done when it was hidden.
  Object(kMenu).SetActive(true);
  EXPECT_TRUE(Shown("Container/Panel"));
  for (const std::string panel : {"Container/Credits", "Language", "Restart"}) EXPECT_FALSE(Shown(panel)) << panel;
}

// Escape steps back one level at a time: the restart's confirmation or a page to the menu
// panel, the menu panel out of the menu.
TEST_F(MenuTest, TheBackKeyStepsOutOfTheOpenPanelThenOutOfTheMenu) {
  OpenMenu();
  const auto back = [&] { Press(SDLK_ESCAPE); };
  menu().ToggleMenuItem("language");
  back();
  EXPECT_TRUE(Shown("Container/Panel"));
  EXPECT_FALSE(Shown("Language"));
  menu().OnRestartItemClicked();
  back();
  EXPECT_TRUE(Shown("Container/Panel"));
  EXPECT_FALSE(Shown("Restart"));
  back();
  EXPECT_FALSE(Object(kMenu).activeSelf()) << "the menu panel's back closes the menu";
}

// Enter on the restart's confirmation answers "no": a key pressed by habit never ends a match.
TEST_F(MenuTest, EnterOnTheRestartsConfirmationKeepsTheMatch) {
  OpenMenu();
  menu().OnRestartItemClicked();
  Press(SDLK_RETURN);
  EXPECT_FALSE(Shown("Restart"));
  EXPECT_TRUE(Shown("Container/Panel"));
  EXPECT_FALSE(menu().restarting());
}

TEST_F(MenuTest, ClosingTheMenuGivesTheCardBackOnlyWhenThePlayButtonHasLanded) {
  OpenMenu();
  struct Case {
    float playButtonY;
    bool dragEnabled;
  };
  // The limit is exclusive: at exactly 55 the drag stays off, at 54.9 it comes back.
  for (const Case c : {Case{60, false}, Case{55, false}, Case{54.9f, true}, Case{-1830, true}}) {
    SCOPED_TRACE(c.playButtonY);
    Object("UI/PlayButton").transform.position.y = c.playButtonY;
    // The round before this one closed the menu, so it is shown again. The journal is cleared
    // next, or an EnableCardDrag left from an earlier round would count for this one.
    Object(kMenu).SetActive(true);
    Journal().clear();
    menu().CloseMenu();
    EXPECT_FALSE(Object(kMenu).activeSelf());
    EXPECT_EQ(Journaled("EnableCardDrag"), c.dragEnabled);
  }
}

TEST_F(MenuTest, CancellingTheRestartReturnsToTheMenuAndKeepsTheMatch) {
  OpenMenu();
  menu().OnRestartItemClicked();
  menu().ConfirmRestart(false);
  EXPECT_TRUE(Shown("Container/Panel"));
  EXPECT_FALSE(Shown("Restart"));
  // 1500 ms is longer than the restart's delay of 1000 ms, so a restart that ran in spite of the
  // cancel would have left the game scene by now.
  Run(1500);
  EXPECT_EQ(engine.scenes().active()->name(), "game");
  EXPECT_FALSE(Journaled("StopPlayLaw 1"));
}

TEST_F(MenuTest, ConfirmingTheRestartDeletesTheMatchWithItsPastAndStartsAgainAtTheFirstScene) {
  OpenMenu();
  ZeltEventSystem::GameEvents::current->CardAnswerConfirm("0");
  Run(100);
  engine.scheduler().RunUntilComplete(saves.SaveGameState(keeper().GetGameState(), true, false));
  // Both files have to exist beforehand, or finding them gone after the restart would prove
  // nothing.
  ASSERT_TRUE(fs::exists(data.root() / "data"));
  ASSERT_TRUE(fs::exists(data.root() / "data_tmp"));
  preferences.SetInt("law_notification_on", 1);

  menu().OnRestartItemClicked();
  Journal().clear();
  auto& confirm = Get<Kelo::Platform::Button>(std::string(kMenu) + "/Restart/Confirm");
  confirm.Press();
  confirm.Press();  // a second tap starts nothing more
  EXPECT_FALSE(confirm.interactable());
  menu().ConfirmRestart(false);  // a late cancel
  EXPECT_TRUE(Shown("Restart"));
  // One entry after two presses and a late cancel: the fade was asked for once, and nothing
  // started the music again.
  EXPECT_EQ(Journal(), std::vector<std::string>{"StopPlayLaw 1"});
  // 900 ms stays below the delay of 1000 ms, so the files must still be there. The wait that
  // follows allows 2000 ms for the remaining 100 ms and the change of scene.
  Run(900);
  EXPECT_TRUE(fs::exists(data.root() / "data")) << "the music fades for a second first";

  ASSERT_TRUE(RunUntil([&] { return engine.scenes().active()->name() == "loading"; }, 2000));
  for (const char* file : {"data", "data_bkp", "data_tmp", "data_tmp_bkp"})
    EXPECT_FALSE(fs::exists(data.root() / file)) << file;
  // The flag was set to 1 above, and the default of -1 tells a missing key from one reset to 0.
  EXPECT_EQ(preferences.GetInt("law_notification_on", -1), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(MenuTest, ARestartWhoseSavesCannotBeDeletedKeepsThePlayerInTheMatchAndTheMenu) {
  OpenMenu();
  ZeltEventSystem::GameEvents::current->CardAnswerConfirm("0");
  Run(100);
  // Something the deletion cannot remove where the state's backup belongs.
  fs::create_directories(data.root() / "data_bkp" / "in_the_way");
  menu().OnRestartItemClicked();
  Journal().clear();
  menu().ConfirmRestart(true);
  Run(1500);

  EXPECT_EQ(engine.scenes().active()->name(), "game") << "no restart into the old match";
  EXPECT_EQ(log.Count(LogLevel::Error, "The saved game could not be deleted"), 1u);
  EXPECT_TRUE(Journaled("PlayLaw " + std::string(ZeltController::AudioKeeper::LawMusicName(1))))
      << "the law music comes back";
  EXPECT_TRUE(Shown("Container/Panel"));
  EXPECT_FALSE(Shown("Restart"));
  // A second try needs both this and the next check: a button that can be pressed, and
  // restarting() back to false, since ConfirmRestart does nothing while a restart runs.
  EXPECT_TRUE(Get<Kelo::Platform::Button>(std::string(kMenu) + "/Restart/Confirm").interactable());
  EXPECT_FALSE(menu().restarting());
}

TEST_F(MenuTest, ThePrivacyRowOpensTheConfiguredAddressInTheBrowser) {
  OpenMenu();
  menu().OpenPrivacyLink();
  EXPECT_EQ(browser.opened, std::vector<std::string>{kPrivacy});

  menu().privacyPolicyUrl.clear();
  menu().OpenPrivacyLink();
  // The one entry is the opening from before: with an empty address the browser is not asked, and
  // a warning is logged instead.
  EXPECT_EQ(browser.opened.size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no privacy policy address"), 1u);
}

TEST_F(MenuTest, PickingALanguageSwitchesTheTextsAtOnceAndMovesTheMark) {
  OpenMenu();
  menu().ToggleMenuItem("language");
  const std::string panel = std::string(kMenu) + "/Language/";
  // The table loads asynchronously, so the title is awaited for up to 500 ms instead of being
  // checked right after the call.
  ASSERT_TRUE(RunUntil([&] { return Get<Kelo::Platform::Text>(panel + "Title").text() == "Language"; }, 500));
  EXPECT_TRUE(Object(panel + "MarkEn").activeSelf());
  EXPECT_FALSE(Object(panel + "MarkIt").activeSelf());

  Get<LanguageSelector>(std::string(kMenu) + "/Language").SelectLanguage("it");
  menu().ToggleMenuItem("menu");  // the panel closed before the table has loaded
  const std::string row = std::string(kMenu) + "/Container/Panel/LanguageRow";
  ASSERT_TRUE(RunUntil([&] { return Get<Kelo::Platform::Text>(row).text() == "Lingua"; }, 500))
      << "the menu's own texts change at once";
  EXPECT_EQ(preferences.GetString("kelo_lang"), "it");
  // The title sat in a hidden panel while the language changed, so this checks that opening the
  // panel again brings its text up to date.
  menu().ToggleMenuItem("language");
  ASSERT_TRUE(RunUntil([&] { return Get<Kelo::Platform::Text>(panel + "Title").text() == "Lingua"; }, 500));
  EXPECT_TRUE(Object(panel + "MarkIt").activeSelf());
  EXPECT_FALSE(Object(panel + "MarkEn").activeSelf());
}

TEST_F(MenuTest, ASliderPressedAtATenthSetsItsChannelToMinusTwentyDecibels) {
  OpenMenu();
  ASSERT_TRUE(mixer.deviceOpen()) << "the dummy audio driver opens";
  namespace ui = Kelo::Platform::Testing;
  struct Case {
    float y;
    const char* channel;
    const char* key;
  };
  // The y values are the middles of the two tracks, each 40 high: 990 + 20 and 1140 + 20.
  for (const Case c : {Case{1010, "MusicVolume", "musicVolume"}, Case{1160, "SFXVolume", "sfxVolume"}}) {
    SCOPED_TRACE(c.channel);
    // x is 190 + 70 = 260, a tenth of the way along the track.
    const Kelo::Platform::Vec2 point{190 + 0.1f * 700, c.y};
    ui::Frame(engine, {ui::MouseMove(point), ui::MouseButton(true, point)});
    // The release gets a frame of its own, so the next slider is pressed with no button still
    // held.
    ui::Frame(engine, {ui::MouseButton(false, point)});
    // 20 * log10(0.1) is -20. The tolerance of 0.05 dB is about 0.6 % of the value, less than half
    // a pixel on a track of 700.
    EXPECT_NEAR(Decibels(c.channel), -20, 0.05);
    EXPECT_NEAR(preferences.GetFloat(c.key), 0.1f, 1e-3);
  }
}

TEST_F(MenuTest, ASpriteScalesWithTheCanvasScalerAgainstItsReference) {
  content.WriteScene(
      "scaling",
      json{{"objects",
            {{{"name", "Scaler"}, {"transform", {{"scale", {0.75, 0.75, 1}}}}},
             {{"name", "Sprite"},
              {"components", {{{"type", "CanvasSpriteScaling"}, {"canvasScaler", "Scaler"}, {"refscale", 0.5}}}}}}}});
  engine.scenes().Load("scaling");
  Frame();
  const auto scale = Object("Sprite").transform.scale;
  // 0.75 / 0.5 = 1.5 on every axis. The scaler's own z is 1, which would give 2, so the z check
  // shows that the sprite is scaled uniformly.
  EXPECT_FLOAT_EQ(scale.x, 1.5f);
  EXPECT_FLOAT_EQ(scale.y, 1.5f);
  EXPECT_FLOAT_EQ(scale.z, 1.5f);
}

}  // namespace
}  // namespace ZeltViewGraphics::testing
