/*
 * Fills the badges section with one row per database achievement and keeps the accomplished rows
 * on top. Initialize rebuilds the rows, moves the accomplished ones up and then the stored fresh
 * ones above them. A card draw that brings an unknown achievement lights the beacon, notifies the
 * screen and adds to the stored fresh list. Showing the section moves that list into the viewed
 * list, whose rows turn plain at the following showing.
 */
#include "view/progress/badge_content_handler.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "controller/core_keeper.h"
#include "localization/translations.h"
#include "persistence/notification_data_save_system.h"
#include "platform/game_object.h"
#include "platform/games_service_manager.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "platform/settings.h"
#include "runtime/log.h"
#include "view/flow/game_events.h"
#include "view/flow/scene_services.h"
#include "view/progress/achievement_row.h"
#include "view/contains.h"

namespace ZeltViewGraphics {
namespace {

using Lists = ZeltUtility::NotificationDataSaveSystem;

// The keeper's answers; a log or an achievement the engine lacks is nothing accomplished.
std::vector<std::string> Accomplished(const std::string& page, int act) {
  try {
    return ZeltController::CoreKeeper::instance().GetAccomplishedAchievements(page, act);
  } catch (const std::exception& e) {
    ZeltUtility::LogWarning("The accomplished achievements of " + page + " " +
                            std::to_string(act) + " could not be read: " + e.what());
    return {};
  }
}

bool AccomplishedInPast(const std::string& id) {
  try {
    return ZeltController::CoreKeeper::instance().IsAchievementAccomplishedInPast(id);
  } catch (const std::exception&) {
    return false;  // an achievement of the database that the engine does not know
  }
}

std::vector<std::string> ReadList(const char* key) {
  try {
    return Lists(SceneServices::preferences()).RetrieveData(key);
  } catch (const std::exception& e) {
    ZeltUtility::LogWarning(std::string("The stored list ") + key + " is damaged: " + e.what());
    return {};
  }
}

}  // namespace

void BadgeContentHandler::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("achievementContainer", achievementContainer);
  settings.Bind("beacon", beacon);
  settings.Bind("scrollRect", scrollRect);
  rowTemplateRef = settings.String("rowTemplateRef", rowTemplateRef);
  dbFolder = settings.String("dbFolder", dbFolder);
}

ZeltUtility::Task<void> BadgeContentHandler::Initialize(OnFreshContentAddDelegate notifier) {
  freshContentNotifier_ = std::move(notifier);
  languageChanged_ = SceneServices::translations().OnLanguageChanged().Subscribe(
      [this] { TranslateAchievementRows(); });
  // Initialize can run again, so the flag keeps the handler from listening twice. While there is
  // no GameEvents the flag stays false, and a later Initialize tries again.
  if (!listening_ && ZeltEventSystem::GameEvents::current) {
    auto* events = ZeltEventSystem::GameEvents::current;
    events->Listen(events->onNewCardDraw, *this, [this] { OnNewCardDraw(); });
    listening_ = true;
  }
  auto& keeper = ZeltController::CoreKeeper::instance();
  currentAct_ = keeper.GetAct();
  freshAchievements_ = ReadList(Lists::ACHIEVEMENTS);
  viewdFreshAchievements_.clear();
  for (auto& [id, row] : achievements_)
    if (row) gameObject().scene().Destroy(row->gameObject());
  achievements_.clear();
  actsEncounterd_.clear();
  achievementsAccomplishedInPast_.clear();
  // What is accomplished by now counts as known; OnNewCardDraw reacts only when a round brings an
  // id outside this list.
  allAccomplishedAchievements_ = Accomplished("All", 0);

  try {
    achievementsDB_ = ZeltViewModel::AchievementsDB::Load(
        (dbFolder.empty() ? ZeltViewModel::ContentDatabases::DefaultFolder()
                          : std::filesystem::path(dbFolder)) /
        ZeltViewModel::AchievementsDB::kFileName);
  } catch (const std::exception& e) {
    ZeltUtility::LogError(std::string("The badges have no achievements: ") + e.what());
    achievementsDB_ = {};
  }
  if (achievementContainer) {
    const auto definition =
        std::make_shared<const nlohmann::json>(nlohmann::json{{"prefab", rowTemplateRef}});
    for (const auto& item : achievementsDB_.GetAllAchievements(false)) {
      auto& object = gameObject().scene().Instantiate(definition, achievementContainer.get());
      auto* row = object.GetComponent<AchievementRow>();
      // The rows share one prefab, so the loop stops at the first one without an AchievementRow
      // instead of failing for each item.
      if (!row) {
        ZeltUtility::LogError("The row prefab " + rowTemplateRef + " has no AchievementRow");
        gameObject().scene().Destroy(object);
        break;
      }
      auto set = row->SetData(item);
      co_await std::move(set);
      achievements_[item.id] = Kelo::Platform::Ref<AchievementRow>(row);
      actsEncounterd_.push_back(item.act);
      if (item.isHidden) object.SetActive(false);
      if (AccomplishedInPast(item.id)) achievementsAccomplishedInPast_.push_back(item.id);
    }
  }
  // The order matters: each pass moves its rows to index 0 and up, so the second pass lands above
  // the first. Swapped, the plain rows would sit above the fresh ones.
  auto accomplished = MarkAccomplishedAchievements();
  co_await std::move(accomplished);
  auto fresh = MarkAndReorderAccomplishedAchievementsAsFresh(freshAchievements_);
  co_await std::move(fresh);
}

ZeltUtility::Task<void> BadgeContentHandler::MarkAccomplishedAchievements() {
  // The current act is added because the database need not hold an achievement for it. Duplicates
  // then go, keeping the first of each: acts {1, 1, 2} and current act 3 give {1, 2, 3}. Storing
  // the result back keeps repeated calls from growing the list.
  actsEncounterd_.push_back(currentAct_);
  std::vector<int> acts;
  for (int act : actsEncounterd_)
    if (std::find(acts.begin(), acts.end(), act) == acts.end()) acts.push_back(act);
  actsEncounterd_ = acts;
  std::vector<std::string> thisMatch;
  for (int act : acts) {
    if (act < 0) continue;  // no act page of its own: found on the act where it was accomplished
    for (const auto& id : Accomplished("Act", act))
      if (!Contains(thisMatch, id)) thisMatch.push_back(id);
  }
  std::vector<std::string> list;
  // A past id that also appears in this match is dropped here, so it takes only its later place.
  // Past {a, b} and match {b, c} give {a, b, c}, which puts c at the top, then b, then a.
  for (const auto& id : achievementsAccomplishedInPast_)
    if (!Contains(thisMatch, id)) list.push_back(id);
  list.insert(list.end(), thisMatch.begin(), thisMatch.end());
  auto mark = MarkAndReorderAccomplishedAchievements(std::move(list), false);
  co_await std::move(mark);
}

// Expects the list oldest first and reverses it, so the last id gets index 0. The list is taken by
// value because the coroutine may still need it after its caller has returned. Ids without a row
// do not advance the position and so leave no gap.
ZeltUtility::Task<void> BadgeContentHandler::MarkAndReorderAccomplishedAchievements(
    std::vector<std::string> list, bool fresh) {
  std::reverse(list.begin(), list.end());
  int position = 0;
  for (const auto& id : list) {
    AchievementRow* row = Row(id);
    if (!row) continue;
    row->gameObject().SetSiblingIndex(position++);
    if (fresh) {
      auto mark = row->MarkAsFreshlyAccomplished(false);
      co_await std::move(mark);
      ZeltUtility::GamesServiceManager::Instance().UnlockAchievement(row->googleId());
    } else {
      auto mark = row->MarkAsAccomplished();
      co_await std::move(mark);
    }
  }
}

ZeltUtility::Task<void> BadgeContentHandler::MarkAndReorderAccomplishedAchievementsAsFresh(
    std::vector<std::string> list) {
  // The beacon follows the list itself: ids without a row still light it, and an empty list turns
  // it off.
  const bool any = !list.empty();
  std::reverse(list.begin(), list.end());
  int position = 0;
  for (const auto& id : list) {
    AchievementRow* row = Row(id);
    if (!row) continue;
    row->gameObject().SetSiblingIndex(position++);
    auto mark = row->MarkAsFreshlyAccomplished(true);
    co_await std::move(mark);
  }
  SetBeacon(any);
}

void BadgeContentHandler::OnNewCardDraw() {
  const auto round = Accomplished("Round", 0);
  bool anyNew = false;
  // One unknown id is enough to go on with the whole round: known {a} and round {a, b} mark both
  // as fresh. The ids join the known list below, so a later draw with the same round list stops
  // here.
  for (const auto& id : round) anyNew = anyNew || !Contains(allAccomplishedAchievements_, id);
  if (round.empty() || !anyNew) return;
  SetBeacon(true);
  if (freshContentNotifier_) freshContentNotifier_("badges", true);
  StartSequence(MarkAndReorderAccomplishedAchievements(round, true), "fresh badges");
  for (const auto& id : round)
    if (!Contains(freshAchievements_, id)) freshAchievements_.push_back(id);
  for (const auto& id : round)
    if (!Contains(allAccomplishedAchievements_, id)) allAccomplishedAchievements_.push_back(id);
  // Stored at once, so ids not yet looked at are fresh again after a restart.
  StoreFresh();
}

void BadgeContentHandler::OnSectionShown() {
  // This loop has to run before the lists move on. An id accomplished before the first showing
  // only changes lists there and keeps its highlight; the second showing turns its row plain.
  for (const auto& id : viewdFreshAchievements_) {
    if (AchievementRow* row = Row(id)) StartSequence(row->MarkAsAccomplished(), "badge viewed");
  }
  viewdFreshAchievements_ = freshAchievements_;
  freshAchievements_.clear();
  StoreFresh();
}

void BadgeContentHandler::OnSectionHidden() {
  // Showing the section emptied this list, so an entry here was accomplished while the section was
  // open and keeps the beacon lit.
  if (freshAchievements_.empty()) SetBeacon(false);
}

void BadgeContentHandler::ScrollToTop() {
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

bool BadgeContentHandler::GetBeaconStatus() const {
  return beaconOn_;
}

void BadgeContentHandler::ShowAchievementsOnGooglePlay() {
  ZeltUtility::GamesServiceManager::Instance().ShowAchievements();
}

void BadgeContentHandler::TranslateAchievementRows() {
  for (auto& [id, row] : achievements_)
    if (row) StartSequence(row->TranslateTexts(), "translate badge");
}

std::vector<const AchievementRow*> BadgeContentHandler::ShownRows() const {
  std::vector<const AchievementRow*> rows;
  if (!achievementContainer) return rows;
  // The children are read instead of the map because the shown order is their sibling order, while
  // the map sorts by id. Rows replaced by Initialize may still be children while their destruction
  // is pending.
  for (const auto& child : achievementContainer->children()) {
    if (child->destroyPending() || !child->activeSelf()) continue;
    if (const auto* row = child->GetComponent<AchievementRow>()) rows.push_back(row);
  }
  return rows;
}

AchievementRow* BadgeContentHandler::Row(const std::string& id) const {
  const auto it = achievements_.find(id);
  return it == achievements_.end() ? nullptr : it->second.get();
}

void BadgeContentHandler::StoreFresh() {
  try {
    Lists(SceneServices::preferences()).SaveData(Lists::ACHIEVEMENTS, freshAchievements_, false);
  } catch (const std::exception& e) {
    ZeltUtility::LogWarning(std::string("The fresh achievements were not stored: ") + e.what());
  }
}

void BadgeContentHandler::SetBeacon(bool on) {
  beaconOn_ = on;
  ShowObject(beacon.get(), on);
}

}  // namespace ZeltViewGraphics
