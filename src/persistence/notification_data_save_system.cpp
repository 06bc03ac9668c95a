#include "persistence/notification_data_save_system.h"

#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "reflect/json_depth.h"
namespace ZeltUtility {

NotificationDataSaveSystem& NotificationDataSaveSystem::Shared() {
  static NotificationDataSaveSystem instance(Preferences::Shared());
  return instance;
}

void NotificationDataSaveSystem::SaveData(const std::string& key, std::vector<std::string> data,
                                          bool incrementalSave) {
  if (incrementalSave) {
    std::vector<std::string> stored = RetrieveData(key);
    data.insert(data.end(), std::make_move_iterator(stored.begin()),
                std::make_move_iterator(stored.end()));
    std::unordered_set<std::string> seen;
    std::vector<std::string> unique;
    unique.reserve(data.size());
    for (auto& item : data) {
      if (seen.insert(item).second) unique.push_back(std::move(item));
    }
    data = std::move(unique);
  }
  preferences_.SetString(key, nlohmann::json(data).dump());
  preferences_.Save();
}

std::vector<std::string> NotificationDataSaveSystem::RetrieveData(const std::string& key) const {
  const std::string text = preferences_.GetString(key, "");
  if (text.empty()) return {};
  CheckJsonDepth(text, "preference " + key);
  return nlohmann::json::parse(text).get<std::vector<std::string>>();
}

}  // namespace ZeltUtility
