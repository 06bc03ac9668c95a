// The roadmap over a real game core: a small game whose first card accomplishes two missions
// ("0"), moves to the next act ("1") or accomplishes an achievement of no act ("2"); the real
// milestone and row prefabs of the content folder; preferences in a temporary folder.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "controller/i_audio_manager.h"
#include "game/game_classes.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "localization/translations.h"
#include "persistence/async_json_file_reader.h"
#include "persistence/notification_data_save_system.h"
#include "persistence/save_system.h"
#include "platform/engine.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/line_renderer.h"
#include "platform/scene.h"
#include "platform/test_support.h"
#include "platform/text.h"
#include "runtime/asset_catalogue.h"
#include "runtime/log.h"
#include "runtime/preferences.h"
#include "view/flow/game_events.h"
#include "view/flow/scene_services.h"
#include "view/progress/achievement_element.h"
#include "view/progress/connecting_line_controller.h"
#include "view/progress/milestone.h"
#include "view/progress/mission_detector_controller.h"
#include "view/progress/mission_element.h"
#include "view/progress/roadmap_content_handler.h"
#include "view/progress/roadmap_screen.h"
#include "view/view_components.h"
#include "viewmodel/card_model.h"
#include "viewmodel/view_model.h"

#ifndef KELO_CONTENT_DIR_DEFAULT
#error "view_tests needs KELO_CONTENT_DIR_DEFAULT"
#endif

namespace ZeltViewGraphics {
namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

class CountingAudio : public ZeltController::IAudioManager {
 public:
  std::vector<std::string> played;
  void LoadVolumes() override {}
  void Play(const std::string& clip) override { played.push_back(clip); }
  void PlayBlackhole(int) override {}
  void PlayCardSuck() override {}
  void PlayReboot(const std::string&, bool) override {}
  void PlayLaw(const std::string&) override {}
  void TogglePlayCity(bool) override {}
  void StopPlayLaw(float) override {}
  int Count(const std::string& clip) const {
    return static_cast<int>(std::count(played.begin(), played.end(), clip));
  }
};

json GameDocument() {
  return json::parse(R"({
    "Default": {"Namespace": "ZeltCardKeloGame", "Class": "KeloCardPool", "CardClass": "KeloGame",
                "StateClass": "KeloGame", "RuleClass": "DoNothing", "ConditionClass": "CardSeen",
                "RootState": {"Class": "KeloRoot"}},
    "CardPool": {},
    "Cards": [
      {"CardID": "c1", "Parameters": {"Character": "mayor"},
       "ResponseRules": [
         {"ResponseIDs": ["0"], "Class": "AccomplishMissionRule",
          "Parameters": {"Missions": ["m1", "m2"], "LogEvent": true}},
         {"ResponseIDs": ["1"], "Class": "MoveToNextActRule"},
         {"ResponseIDs": ["2"], "Class": "AccomplishAchievementRule",
          "Parameters": {"Achievements": ["a_free"]}},
         {"ResponseIDs": ["3"]}]},
      {"CardID": "c2", "Class": "Mission", "Parameters": {"Character": "clerk", "Missions": ["m2"]},
       "ResponseRules": [{"ResponseIDs": ["0"]}]}
    ],
    "InitRules": [{"Class": "InitLogsRule"}],
    "RoundRules": [{"Class": "IncreaseRoundRule"}],
    "DealRules": [{"Class": "DealCardRule", "Parameters": {"CardToDeal": "c1"}}],
    "States": [
      {"StateID": "CardTable", "Class": "CardTable"},
      {"StateID": "Cards"},
      {"StateID": "Cards.c1", "Class": "Card"}, {"StateID": "Cards.c2", "Class": "Card"},
      {"StateID": "Characters", "AutoChild": {"Class": "Character"}},
      {"StateID": "Tokens", "AutoChild": {"Class": "Token"}},
      {"StateID": "GameRequests"},
      {"StateID": "GameRequests.TableCard", "Class": "GameRequest"},
      {"StateID": "GameRequests.Gameover", "Class": "GameRequest"},
      {"StateID": "GameRequests.Reboot", "Class": "GameRequest"},
      {"StateID": "Indicators"},
      {"StateID": "Indicators.ex", "Class": "Indicator", "Parameters": {"MinRate": 0, "MaxRate": 100, "Rate": 40}},
      {"StateID": "Indicators.law", "Class": "Indicator", "Parameters": {"MinRate": -2, "MaxRate": 2, "Rate": 0}},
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
    ]
  })");
}

// The roadmap's scene: the bus, the handler, and a canvas with the milestone column, its line
// and the beacon.
json RoadmapScene(const std::string& databaseFolder) {
  const json stretch = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}};
  return json{
      {"objects",
       {{{"name", "Systems"}, {"components", {{{"type", "GameEvents"}}}}},
        {{"name", "Places"},
         {"components",
          {{{"type", "RoadmapContentHandler"},
            {"milestoneContainer", "UI/Roadmap/Content"},
            {"notificationBeacon", "UI/Beacon"},
            {"lineController", "UI/Roadmap/Line"},
            {"databaseFolder", databaseFolder}}}}},
        {{"name", "Screens"},
         {"components",
          {{{"type", "RoadmapScreen"}, {"objects", {"UI/Roadmap"}}, {"roadmapContentHandler", "Places"}}}}},
        {{"name", "UI"},
         {"rect", json::object()},
         {"components", {{{"type", "Canvas"}}}},
         {"children",
          {{{"name", "Roadmap"},
            {"rect", stretch},
            {"active", false},
            {"children",
             {{{"name", "Line"},
               {"rect", stretch},
               {"components", {{{"type", "LineRenderer"}}, {{"type", "ConnectingLineController"}}}}},
              {{"name", "Content"},
               {"rect",
                {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}, {"size", {0, 0}}}},
               {"components", {{{"type", "VerticalLayoutGroup"}, {"fitContent", true}}}}}}}},
           {{"name", "Beacon"}, {"rect", json::object()}, {"active", false}}}}}}}};
}

class RoadmapTest : public ::testing::Test {
 protected:
  RoadmapTest() {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(KELO_CONTENT_DIR_DEFAULT) / "scenes";
    fs::create_directories(content.root() / "scenes" / "prefabs");
    for (const char* prefab : {"milestone", "mission_element", "achievement_element"})
      fs::copy_file(shipped / "prefabs" / (std::string(prefab) + ".json"),
                    content.root() / "scenes" / "prefabs" / (std::string(prefab) + ".json"));
    fs::create_directories(content.root() / "scenes" / "animators" / "roadmap");
    fs::copy_file(shipped / "animators" / "roadmap" / "mission_blink.json",
                  content.root() / "scenes" / "animators" / "roadmap" / "mission_blink.json");
    ZeltUtility::AsyncJsonFileReader::SetCatalogue(catalogue);
    preferences.SetString("kelo_lang", "en");
    SceneServices::Set(&saves, &preferences, &translations);
    keeper->SetCoreAttributes(service, service->GameState());
    ZeltController::CoreKeeper::SetInstance(keeper);
    ZeltController::AudioKeeper::SetInstance(std::make_shared<ZeltController::AudioKeeper>(&audio));
    ZeltViewModel::ViewModel::SetInstance(std::make_shared<ZeltViewModel::ViewModel>());
    RegisterViewComponents(engine.registry());
  }
  ~RoadmapTest() override {
    engine.scenes().UnloadAll();
    ZeltController::AudioKeeper::SetInstance(nullptr);
    ZeltController::CoreKeeper::SetInstance(nullptr);
    ZeltViewModel::ViewModel::SetInstance(nullptr);
    SceneServices::Reset();
    ZeltUtility::AsyncJsonFileReader::SetCatalogue(nullptr);
  }

  // Loads the scene (again: a restart of the game scene) and builds the roadmap as the scene
  // flow does.
  void Start() {
    engine.scenes().UnloadAll();
    content.WriteScene("roadmap", RoadmapScene((content.root() / "db").string()));
    scene = &engine.scenes().Load("roadmap");
    Frame();
    handler = scene->Find("Places")->GetComponent<RoadmapContentHandler>();
    bool done = false;
    handler->StartSequence(
        [](RoadmapContentHandler* h, bool* flag) -> ZeltUtility::Task<void> {
          auto init = h->Initialize();
          co_await std::move(init);
          h->RestoreMissionNotifications();
          *flag = true;
        }(handler, &done),
        "test start");
    for (int i = 0; i < 200 && !done; ++i) Frame();
    ASSERT_TRUE(done);
  }
  void Frame() {
    engine.scheduler().WaitForWorkers();
    engine.Tick(16);
  }
  // Plays a response on the table card and draws the next card, as the card manager does.
  void Play(const std::string& response, bool mainMissionCard = false) {
    engine.scheduler().RunUntilComplete(keeper->SetResponse(response));
    auto model = std::make_shared<ZeltViewModel::CardModel>();
    model->name = mainMissionCard ? "c2" : keeper->getTableCard();
    model->IsMainMissionCard = mainMissionCard;
    ZeltViewModel::ViewModel::instance().SetCardModel(model);
    if (!ZeltEventSystem::GameEvents::current) return;  // before the roadmap's scene
    ZeltEventSystem::GameEvents::current->NewCardDraw();
    for (int i = 0; i < 100 && handler && handler->runningSequences() > 0; ++i) Frame();
  }
  Milestone& At(int act) {
    Milestone* milestone = handler->GetMilestone(act);
    if (!milestone) throw std::runtime_error("no milestone of act " + std::to_string(act));
    return *milestone;
  }
  static Strings Fresh(const Milestone& milestone) {
    Strings ids;
    for (const auto& [id, row] : milestone.missions())
      if (row->isFreshAccomplishment()) ids.push_back(id);
    return ids;
  }
  Strings StoredFresh(int act) {
    return ZeltUtility::NotificationDataSaveSystem(preferences).RetrieveData(Milestone::FreshMissionsKey(act));
  }
  bool TabBeaconShown(const Milestone& milestone) {
    return milestone.BeaconImage->gameObject().activeSelf() &&
           !milestone.missionsBtnCountBgImage->activeSelf();
  }

  // The databases, the asset index and the table, written before the catalogue reads them.
  static int WriteContent(const Kelo::Platform::Testing::TempContent& content) {
    content.WriteFile("db/missions.json",
                      R"({"missions": [{"id": "m1", "act": 0}, {"id": "m2", "act": 0},
                                       {"id": "m3", "act": 0}, {"id": "m4", "act": 1}]})");
    content.WriteFile("db/achievements.json",
                      R"({"achievements": [{"id": "a_free", "act": -1}, {"id": "a0", "act": 0},
                                           {"id": "a2", "act": 2}, {"id": "a2_hidden", "act": 2,
                                            "isHidden": true}]})");
    content.WriteFile("assets.json", R"({"addresses": {"en": "i18n/en.json"}})");
    content.WriteFile("i18n/en.json", R"({"m1.n": "First", "m1.d": "Done first"})");
    return 0;
  }

  Kelo::Platform::Testing::TempContent content;
  int written = WriteContent(content);
  Kelo::Platform::Testing::TempContent data;
  ZeltUtility::Preferences preferences{data.root() / ZeltUtility::Preferences::kFileName};
  std::shared_ptr<ZeltUtility::AssetCatalogue> catalogue =
      std::make_shared<ZeltUtility::AssetCatalogue>(std::vector<std::filesystem::path>{content.root()});
  ZeltUtility::SaveSystem saves{ZeltUtility::SaveSystemSettings{data.root(), std::string("roadmap-test")}};
  CountingAudio audio;
  ZeltUtility::LogCapture log;
  ZeltCardKeloGame::KeloJsonFactory factory{GameDocument(), &ZeltCardKeloGame::GameClasses()};
  std::shared_ptr<ZeltCardKeloGame::KeloGameService> service =
      std::make_shared<ZeltCardKeloGame::KeloGameService>(factory, nullptr);
  std::shared_ptr<ZeltController::CoreKeeper> keeper = std::make_shared<ZeltController::CoreKeeper>(saves);
  Kelo::Platform::Engine engine{Kelo::Platform::EngineOptions{content.root()}};
  ZeltLocalization::Translations translations{preferences, *catalogue};
  Kelo::Platform::Scene* scene = nullptr;
  RoadmapContentHandler* handler = nullptr;
};

TEST_F(RoadmapTest, BuildsAMilestonePerActWithItsRowsInDatabaseOrder) {
  Play("1");  // act 1 before the roadmap starts
  Start();
  ASSERT_EQ(handler->milestones().size(), 2u);
  EXPECT_EQ(At(0).gameObject().name(), "milestone_0");
  EXPECT_EQ(At(0).missions().size(), 3u);
  EXPECT_EQ(At(1).missions().size(), 1u);
  EXPECT_EQ(At(0).achievements().size(), 1u) << "a0 only: a_free belongs to no act";
  EXPECT_EQ(At(0).year->fontSize, 32) << "the prefab's size for an older act";
  EXPECT_EQ(At(1).year->fontSize, 44) << "the current act's";
  EXPECT_EQ(At(0).year->text(), "2050");
  auto* line = scene->Find("UI/Roadmap/Line")->GetComponent<Kelo::Platform::LineRenderer>();
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_FALSE(handler->beaconLit());
}

TEST_F(RoadmapTest, TwoMissionsInOneRoundLightTheBeaconOnceAndStayFreshUntilTheMilestoneIsLeft) {
  Start();
  Milestone& act0 = At(0);
  Play("0");
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(audio.Count("notification"), 1) << "one announcement for the round";
  EXPECT_TRUE(handler->beaconLit());
  EXPECT_EQ(Fresh(act0), (Strings{"m1", "m2"}));
  EXPECT_TRUE(TabBeaconShown(act0));
  EXPECT_EQ(StoredFresh(0), (Strings{"m1", "m2"}));
  EXPECT_EQ(act0.accomplishedMissionCount(), 2);
  EXPECT_EQ(act0.missionAccomplishmentCounts[0]->text(), "2/3");

  Play("3");  // a round without news
  EXPECT_EQ(audio.Count("notification"), 1);

  act0.OpenTab("missions");
  EXPECT_EQ(Fresh(act0), (Strings{"m1", "m2"})) << "highlighted while first looked at";
  EXPECT_TRUE(StoredFresh(0).empty());
  handler->ToggleNotificationBeacon();
  EXPECT_TRUE(handler->beaconLit()) << "the tab's beacon still shows until the milestone is left";

  act0.UnselectMilestone();
  EXPECT_TRUE(Fresh(act0).empty());
  EXPECT_TRUE(act0.missions().at("m1")->IsAccomplished());
  EXPECT_FALSE(TabBeaconShown(act0));
  handler->ToggleNotificationBeacon();
  EXPECT_FALSE(handler->beaconLit());
}

TEST_F(RoadmapTest, AnAchievementOfNoActShowsInTheMilestoneOfTheActWhereItWasAccomplished) {
  Play("1");
  Play("1");
  Start();
  Play("2");
  for (int i = 0; i < 3; ++i) Frame();
  Milestone& act2 = At(2);
  ASSERT_EQ(act2.achievements().count("a_free"), 1u);
  EXPECT_TRUE(act2.achievements().at("a_free")->isAccomplished());
  Kelo::Platform::GameObject& row = act2.achievements().at("a_free")->gameObject();
  EXPECT_EQ(row.siblingIndex(), 1) << "second in the tab, after a2";
  EXPECT_TRUE(row.activeSelf());
  EXPECT_EQ(act2.accomplishedAchievementCount(), 1);
  EXPECT_EQ(act2.achievementAccomplishmentCounts[0]->text(), "1");
  EXPECT_FALSE(act2.achievements().at("a2_hidden")->gameObject().activeSelf());
  EXPECT_EQ(At(0).achievements().count("a_free"), 0u);
  EXPECT_EQ(At(1).achievements().count("a_free"), 0u);

  Start();  // rebuilt from the logs at the next start
  EXPECT_EQ(At(2).achievements().count("a_free"), 1u);
  EXPECT_EQ(At(0).achievements().count("a_free"), 0u);
}

TEST_F(RoadmapTest, ANewActsMilestoneStaysFreshAcrossARestartUntilItsTabsAreOpened) {
  Start();
  Play("0");
  Play("1");
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_EQ(handler->milestones().size(), 2u);
  EXPECT_TRUE(At(1).freshMilestone());
  EXPECT_EQ(At(1).year->fontSize, 44);
  EXPECT_EQ(At(0).year->fontSize, 32);
  EXPECT_EQ(preferences.GetInt(Milestone::FreshActKey(1)), 1);

  Start();
  EXPECT_TRUE(At(1).freshMilestone()) << "restored";
  EXPECT_FALSE(At(0).freshMilestone());
  EXPECT_EQ(Fresh(At(0)), (Strings{"m1", "m2"})) << "the fresh missions too";
  EXPECT_TRUE(TabBeaconShown(At(0)));
  EXPECT_TRUE(handler->beaconLit());
  EXPECT_EQ(At(1).headerBorderImage->color, At(1).freshAccomplishmentColor);

  At(1).OpenTab("achievements");
  EXPECT_EQ(preferences.GetInt(Milestone::FreshActKey(1)), 0);
  Start();
  EXPECT_FALSE(At(1).freshMilestone());
}

TEST_F(RoadmapTest, TheMissionDetectorMakesTheTableMissionBlinkOnlyWhileItIsOn) {
  Start();
  Play("3", /*mainMissionCard=*/true);
  MissionElement& m2 = *At(0).missions().at("m2");
  EXPECT_TRUE(m2.blinking());
  EXPECT_FALSE(At(0).missions().at("m1")->blinking());

  // Switched off: the detector's event reaches the roadmap.
  auto& detector = scene->Find("Places")->AddComponent<MissionDetectorController>();
  detector.OnToggleChanged(false);
  EXPECT_EQ(preferences.GetInt(MissionDetectorController::kPreferenceKey, 1), 0);
  EXPECT_FALSE(m2.blinking());
  Play("3", true);
  EXPECT_FALSE(m2.blinking()) << "not even on the mission's card";

  detector.OnToggleChanged(true);
  EXPECT_TRUE(m2.blinking());
  Play("0", true);  // m2 accomplished: an accomplished mission never blinks
  EXPECT_FALSE(m2.blinking());
}

TEST_F(RoadmapTest, WhatIsFreshShowsOnTheFirstViewingAndIsPlainOnTheSecond) {
  Start();
  Play("0");
  Play("1");
  auto& screen = *scene->Find("Screens")->GetComponent<RoadmapScreen>();
  auto fresh = [&] {
    Strings out;
    for (Milestone* milestone : handler->milestones())
      if (milestone->HasFreshContent()) out.push_back(milestone->gameObject().name());
    return out;
  };
  EXPECT_EQ(fresh(), (Strings{"milestone_0", "milestone_1"}));

  screen.OnStart();
  Frame();
  EXPECT_TRUE(At(1).selected()) << "the latest milestone opens on its missions";
  EXPECT_EQ(At(1).selectedTabName(), "missions");
  EXPECT_FALSE(At(0).selected());
  At(0).tabs[0].tabButton->Press();  // the player opens act 0's missions
  EXPECT_TRUE(At(0).selected());
  EXPECT_FALSE(At(1).selected()) << "one milestone at a time";
  EXPECT_EQ(Fresh(At(0)), (Strings{"m1", "m2"})) << "still marked while looked at";
  screen.End();
  EXPECT_TRUE(fresh().empty());
  EXPECT_FALSE(handler->beaconLit());
  EXPECT_FALSE(At(1).selected()) << "hidden milestones are unselected";

  screen.OnStart();
  Frame();
  EXPECT_TRUE(Fresh(At(0)).empty());
  EXPECT_TRUE(fresh().empty());
  screen.End();
  Start();
  EXPECT_TRUE(fresh().empty()) << "and stays plain after a restart";
}

}  // namespace
}  // namespace ZeltViewGraphics
