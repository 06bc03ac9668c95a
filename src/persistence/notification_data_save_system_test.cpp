#include "persistence/notification_data_save_system.h"

#include <gtest/gtest.h>

#include "reflect/json_depth.h"
#include "runtime/test_support.h"

namespace ZeltUtility {
namespace {

using testing::TempFolder;
using List = std::vector<std::string>;

class FreshLists : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder / Preferences::kFileName; }
  TempFolder folder;
  Preferences preferences{File()};
  NotificationDataSaveSystem lists{preferences};
};

TEST_F(FreshLists, AnIncrementalSavePutsTheNewItemsFirstAndDropsRepeats) {
  lists.SaveData(NotificationDataSaveSystem::CHARACTERS, {"a", "c"}, false);
  lists.SaveData(NotificationDataSaveSystem::CHARACTERS, {"b", "a"}, true);
  EXPECT_EQ(lists.RetrieveData(NotificationDataSaveSystem::CHARACTERS), (List{"b", "a", "c"}));
  EXPECT_EQ(preferences.GetString(NotificationDataSaveSystem::CHARACTERS), R"(["b","a","c"])");

  lists.SaveData(NotificationDataSaveSystem::CHARACTERS, {"d", "d"}, false);
  EXPECT_EQ(lists.RetrieveData(NotificationDataSaveSystem::CHARACTERS), (List{"d", "d"}))
      << "a plain save stores the list as given";
}

TEST_F(FreshLists, EverySaveReachesTheFileAtOnce) {
  const std::string key = std::string(NotificationDataSaveSystem::MILESTONE_MI) + "2";
  lists.SaveData(key, {"m1"}, true);
  Preferences reloaded(File());
  EXPECT_EQ(NotificationDataSaveSystem(reloaded).RetrieveData(key), List{"m1"});
}

TEST_F(FreshLists, AnAbsentOrEmptyValueIsAnEmptyList) {
  EXPECT_EQ(lists.RetrieveData(NotificationDataSaveSystem::ACHIEVEMENTS), List{});
  preferences.SetString(NotificationDataSaveSystem::MILESTONE_AC, "");
  EXPECT_EQ(lists.RetrieveData(NotificationDataSaveSystem::MILESTONE_AC), List{});
  lists.SaveData(NotificationDataSaveSystem::MILESTONE_AC, {"x"}, true);
  EXPECT_EQ(lists.RetrieveData(NotificationDataSaveSystem::MILESTONE_AC), List{"x"});
}

TEST_F(FreshLists, AValueNestedTooDeeplyIsAnErrorNamingItsKey) {
  preferences.SetString(NotificationDataSaveSystem::CHARACTERS, std::string(100000, '[') + std::string(100000, ']'));
  try {
    lists.RetrieveData(NotificationDataSaveSystem::CHARACTERS);
    ADD_FAILURE() << "accepted";
  } catch (const JsonDepthError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("preference kelo_fresh_characters: JSON nested deeper than 512", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace ZeltUtility
