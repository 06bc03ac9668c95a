#include "persistence/game_core.h"

#include <gtest/gtest.h>

#include "game/history_state.h"
#include "persistence/async_json_file_reader.h"
#include "persistence/configuration_export.h"
#include "runtime/log.h"
#include "runtime/scheduler.h"
#include "runtime/test_support.h"

namespace ZeltUtility {
namespace {

using ZeltCardKeloGame::KeloRootState;
using ZeltCardKeloGame::PastHistoryState;

constexpr const char* kConfig = R"({
  "Default": {"Namespace": "ZeltCardKeloGame", "StateClass": "KeloGame", "RootState": {"Class": "KeloRoot"}},
  "States": [{"StateID": "History", "Class": "History", "Parameters": {"Year": 2040}},
             {"StateID": "PastHistory", "Class": "PastHistory"}]
})";

// A content folder with the asset index, the plain configuration, a table and the
// exported configuration asset; a data folder for the saves.
struct Launch {
  testing::TempFolder content, data;
  Scheduler scheduler;
  SaveSystem saves{SaveSystemSettings{data.Path(), std::string("device-1")}};

  Launch() {
    testing::WriteText(content / "assets.json", R"({"labels": {"KeloConfig": "conf.txt", "KeloJsonConfig": "kelo.json", "Tables": ["i18n/en.json", "notes.txt"]},
                                                    "addresses": {"en": "i18n/en.json"}})");
    testing::WriteText(content / "kelo.json", kConfig);
    testing::WriteText(content / "i18n/en.json", R"({"loading": "Loading"})");
    testing::WriteText(content / "notes.txt", "not json");
    WriteConfigurationAsset(Json::parse(kConfig), content / "conf.txt", "WQTB");
    AsyncJsonFileReader::SetCatalogue(std::make_shared<AssetCatalogue>(std::vector{content.Path()}));
  }
  ~Launch() { AsyncJsonFileReader::SetCatalogue(nullptr); }

  std::shared_ptr<GameCore> Start() {
    auto core = std::make_shared<GameCore>(saves);
    scheduler.RunUntilComplete(core->InitGameCore());
    return core;
  }
  int Year(const std::shared_ptr<GameCore>& core) { return core->GameState()->History()->Year(); }
};

TEST(GameCore, FirstLaunchPlaysTheConfigurationAndWritesNothing) {
  Launch launch;
  auto core = launch.Start();
  EXPECT_TRUE(core->CoreInitialized());
  EXPECT_EQ(launch.Year(core), 2040);
  EXPECT_FALSE(std::filesystem::exists(launch.data / "data"));
}

TEST(GameCore, PastHistoryIsMergedAndSavedAtOnce) {
  Launch launch;
  // A game over left a past file, and no state file.
  auto past = std::make_shared<PastHistoryState>("PastHistory");
  past->TotalMatches = 3;
  launch.scheduler.RunUntilComplete(launch.saves.SaveGameState(past, true, false));
  auto core = launch.Start();
  auto merged = core->GameState()->PastHistory();
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->TotalMatches, 3);
  EXPECT_TRUE(std::filesystem::exists(launch.data / "data"));
  EXPECT_FALSE(std::filesystem::exists(launch.data / "data_tmp"));

  // Next launch: the saved state (with its past history) is used; a newer past file
  // replaces the saved state's PastHistory child.
  core->GameState()->History()->Days = 365 * 2;
  launch.scheduler.RunUntilComplete(launch.saves.SaveGameState(core->GameState(), false, false));
  past->TotalMatches = 4;
  launch.scheduler.RunUntilComplete(launch.saves.SaveGameState(past, true, false));
  auto again = launch.Start();
  EXPECT_EQ(launch.Year(again), 2042) << "the saved state";
  EXPECT_EQ(again->GameState()->PastHistory()->TotalMatches, 4) << "the past file's history";
}

TEST(GameCore, AMissingOrForeignAssetFailsTheStart) {
  Launch launch;
  WriteConfigurationAsset(Json::parse(kConfig), launch.content / "conf.txt", "another key");
  auto core = std::make_shared<GameCore>(launch.saves);
  EXPECT_ANY_THROW(launch.scheduler.RunUntilComplete(core->InitGameCore()));
  EXPECT_FALSE(core->CoreInitialized());

  std::filesystem::remove(launch.content / "conf.txt");
  auto none = std::make_shared<GameCore>(launch.saves);
  EXPECT_THROW(launch.scheduler.RunUntilComplete(none->InitGameCore()), ConfigError);
}

TEST(AsyncJsonFileReader, ReadsByAddressLabelAndKey) {
  Launch launch;
  LogCapture log;
  for (const char* name : {"en", "en.json", "dir/en.json"})
    EXPECT_EQ(launch.scheduler.RunUntilComplete(AsyncJsonFileReader::Read(name)), R"({"loading": "Loading"})") << name;
  auto table = launch.scheduler.RunUntilComplete(AsyncJsonFileReader::ReadAs<std::map<std::string, std::string>>("en"));
  EXPECT_EQ(table.at("loading"), "Loading");
  auto missing = launch.scheduler.RunUntilComplete(AsyncJsonFileReader::ReadAs<std::map<std::string, std::string>>("it"));
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(log.Count(LogLevel::Error, "File not found: it"), 1u);

  testing::WriteText(launch.content / "i18n/en.json", "{\"loading\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
  auto deep = launch.scheduler.RunUntilComplete(AsyncJsonFileReader::ReadAs<std::map<std::string, std::string>>("en"));
  EXPECT_TRUE(deep.empty());
  EXPECT_EQ(log.Count(LogLevel::Error, "Failed to parse asset: en, JSON nested deeper than 512 levels"), 1u);

  auto plain = launch.scheduler.RunUntilComplete(AsyncJsonFileReader::LoadJsonFileAsStream("KeloConfig", std::nullopt));
  ASSERT_TRUE(plain);
  EXPECT_EQ(*plain, testing::ReadText(launch.content / "conf.txt")) << "no key: the bytes unchanged";
  EXPECT_FALSE(launch.scheduler.RunUntilComplete(AsyncJsonFileReader::LoadJsonFileAsStream("Nothing", "WQTB")));
  EXPECT_EQ(launch.scheduler.RunUntilComplete(AsyncJsonFileReader::LoadJsonFiles("Tables")).size(), 1u)
      << "only the .json assets of the label";
}

TEST(ConfigurationExport, WritesTheAssetToTheDataFolder) {
  Launch launch;
  testing::ScopedEnvironment env;
  env.Set("KELO_DATA_DIR", launch.data.Path().string());
  LogCapture log;
  auto path = launch.scheduler.RunUntilComplete(ExportConfiguration());
  EXPECT_EQ(path, launch.data / "conf.txt");
  EXPECT_EQ(log.Count(LogLevel::Information, "Find the config file in " + path.string()), 1u);
  // The exported asset starts a game like the shipped one.
  std::filesystem::copy_file(path, launch.content / "conf.txt", std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(launch.Year(launch.Start()), 2040);
}

}  // namespace
}  // namespace ZeltUtility
