#include "view/progress/roadmap_content_handler.h"

#include <algorithm>

#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "localization/translations.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "runtime/log.h"
#include "runtime/preferences.h"
#include "view/flow/game_events.h"
#include "view/flow/scene_services.h"
#include "view/progress/connecting_line_controller.h"
#include "view/progress/milestone.h"
#include "view/progress/mission_detector_controller.h"
#include "viewmodel/view_model.h"

namespace ZeltViewGraphics {

using Kelo::Platform::GameObject;
using ZeltController::CoreKeeper;

void RoadmapContentHandler::Load(Kelo::Platform::Settings& s) {
  s.Bind("milestoneContainer", milestoneContainer);
  MilestoneTemplateRef = s.String("MilestoneTemplateRef", MilestoneTemplateRef);
  s.Bind("notificationBeacon", notificationBeacon);
  s.Bind("lineController", lineController);
  databaseFolder = s.String("databaseFolder", "");
}

void RoadmapContentHandler::OnDestroy() { languageSubscription_.Reset(); }

ZeltUtility::Task<void> RoadmapContentHandler::Initialize() {
  // A scene without the roadmap's screen (a test scene of the flow) has nothing to build.
  if (!milestoneContainer) co_return;
  languageSubscription_ =
      SceneServices::translations().OnLanguageChanged().Subscribe([this] { OnLanguageChanged(); });
  if (auto* events = ZeltEventSystem::GameEvents::current) {
    ZeltEventSystem::GameEvents::Listen(events->onNewCardDraw, *this, [this] { OnNewCardDraw(); });
    ZeltEventSystem::GameEvents::Listen(events->onMissionDetectorToggle, *this,
                                        [this] { PerformMissionDetectorAction(); });
  }
  const std::filesystem::path folder = databaseFolder.empty()
                                           ? ZeltViewModel::ContentDatabases::DefaultFolder()
                                           : std::filesystem::path(databaseFolder);
  try {
    missionsDB_ = ZeltViewModel::MissionsDB::Load(folder / ZeltViewModel::MissionsDB::kFileName);
    achievementsDB_ =
        ZeltViewModel::AchievementsDB::Load(folder / ZeltViewModel::AchievementsDB::kFileName);
  } catch (const std::exception& error) {
    // The roadmap then shows its acts and statistics without rows.
    ZeltUtility::LogError(std::string("RoadmapContentHandler: ") + error.what());
  }
  CoreKeeper& keeper = CoreKeeper::instance();
  currentAct_ = keeper.GetAct();
  allAccomplishedMissions_ = keeper.GetAccomplishedMissions("", 0);
  milestones_.clear();
  pointsToBeConnected_.clear();
  for (int act = 0; act <= currentAct_; ++act) {
    auto make = InstantiateMilestone(act, false);
    co_await std::move(make);
  }
  for (Milestone* milestone : milestones())
    milestone->ToggleMarkAsLatestMilestone(milestone->act() == currentAct_);
  DrawConnectingMilestoneLines();
  initialized_ = true;
}

ZeltUtility::Task<void> RoadmapContentHandler::InstantiateMilestone(int act, bool changeOfAct) {
  if (!milestoneContainer) co_return;
  const std::string name = MilestoneName(act);
  GameObject* object = nullptr;
  try {
    object = &gameObject().scene().InstantiatePrefab(MilestoneTemplateRef,
                                                     milestoneContainer.get(), name);
  } catch (const std::exception& error) {
    ZeltUtility::LogError(std::string("RoadmapContentHandler: ") + error.what());
    co_return;
  }
  Milestone* milestone = object->GetComponent<Milestone>();
  if (!milestone) {
    ZeltUtility::LogError("RoadmapContentHandler: the prefab " + MilestoneTemplateRef +
                          " has no Milestone");
    object->scene().Destroy(*object);
    co_return;
  }
  milestones_[name] = milestone;
  milestone->AttachOnClickMilestoneToggleListener(
      [this](const std::string& milestoneName, const std::string& button) {
        OnToggleMilestone(milestoneName, button);
      });
  auto data = milestone->SetData(act, this, changeOfAct, &missionsDB_, &achievementsDB_);
  co_await std::move(data);
  milestone->UnselectMilestone();
  pointsToBeConnected_.push_back(milestone->connectingPoint ? milestone->connectingPoint
                                                            : Kelo::Platform::Ref<GameObject>(object));
}

std::vector<Milestone*> RoadmapContentHandler::milestones() const {
  std::vector<Milestone*> list;
  for (const auto& [name, milestone] : milestones_)
    if (milestone) list.push_back(milestone.get());
  std::sort(list.begin(), list.end(),
            [](const Milestone* a, const Milestone* b) { return a->act() < b->act(); });
  return list;
}

Milestone* RoadmapContentHandler::GetMilestone(int act) const {
  auto found = milestones_.find(MilestoneName(act));
  return found == milestones_.end() ? nullptr : found->second.get();
}

void RoadmapContentHandler::RestoreMissionNotifications() {
  bool anything = false;
  for (Milestone* milestone : milestones()) {
    // Both run: each restores its own marks.
    const bool missions = milestone->MarkAsFreshAccomplishements();
    const bool fresh = milestone->MarkMilestoneAsFresh();
    anything = anything || missions || fresh;
  }
  if (anything) SetBeacon(true);
}

void RoadmapContentHandler::OnNewCardDraw() {
  if (!initialized_) return;
  StartSequence(OnNewCardDrawSequence(), "RoadmapContentHandler.OnNewCardDraw");
}

ZeltUtility::Task<void> RoadmapContentHandler::OnNewCardDrawSequence() {
  CoreKeeper& keeper = CoreKeeper::instance();
  if (Milestone* current = GetMilestone(currentAct_)) current->UpdateStats(currentAct_);
  const int act = keeper.GetAct();
  if (act == currentAct_) {
    const std::vector<std::string> round = keeper.GetAccomplishedMissions("Round", 0);
    const bool news = std::any_of(round.begin(), round.end(), [this](const std::string& id) {
      return std::find(allAccomplishedMissions_.begin(), allAccomplishedMissions_.end(), id) ==
             allAccomplishedMissions_.end();
    });
    Milestone* current = GetMilestone(currentAct_);
    if (news) {
      SetBeacon(true);
      ZeltController::AudioKeeper::instance().Play("notification");
      if (current) {
        auto update = current->UpdateMissionAccomplishments(true);
        co_await std::move(update);
        current->MarkMissionBtnWithFreshAccomplishment();
      }
    }
    if (current && !keeper.GetAccomplishedAchievements("Round", 0).empty()) {
      auto update = current->UpdateAchievementAccomplishments();
      co_await std::move(update);
    }
  } else {
    SetBeacon(true);
    if (notificationBeacon)
      if (auto* animator = notificationBeacon->GetComponent<Kelo::Platform::Animator>())
        animator->SetTrigger("Notifica");
    ZeltController::AudioKeeper::instance().Play("notification");
    if (Milestone* old = GetMilestone(currentAct_)) {
      auto update = old->UpdateAccomplishments();
      co_await std::move(update);
      old->ToggleMarkAsLatestMilestone(false);
    }
    // Acts move one at a time; a jump over several still gets a milestone for each.
    const int from = currentAct_;
    currentAct_ = act;
    for (int next = from + 1; next <= act; ++next) {
      if (GetMilestone(next)) continue;
      auto make = InstantiateMilestone(next, true);
      co_await std::move(make);
      if (Milestone* made = GetMilestone(next)) made->ToggleMarkAsLatestMilestone(next == act);
      SceneServices::preferences().SetInt(Milestone::FreshActKey(next), 1);
    }
    try {
      SceneServices::preferences().Save();
    } catch (const std::exception& error) {
      ZeltUtility::LogWarning(std::string("RoadmapContentHandler: ") + error.what());
    }
    DrawConnectingMilestoneLines();
  }
  PerformMissionDetectorAction();
}

void RoadmapContentHandler::PerformMissionDetectorAction() {
  Milestone* current = GetMilestone(currentAct_);
  if (!current) return;
  const auto& card = ZeltViewModel::ViewModel::instance().cardModel();
  if (MissionDetectorController::IsOn() && card && card->IsMainMissionCard) {
    std::string missionId;
    try {
      missionId = CoreKeeper::instance().GetMissionIdOfCard(card->name);
    } catch (const std::exception& error) {
      ZeltUtility::LogWarning(std::string("RoadmapContentHandler: ") + error.what());
    }
    current->DisableMissionTextBlink();
    if (!missionId.empty()) current->EnableMissionTextBlink(missionId);
    return;
  }
  current->DisableMissionTextBlink();
}

void RoadmapContentHandler::SetBeacon(bool lit) {
  if (notificationBeacon) notificationBeacon->SetActive(lit);
}

bool RoadmapContentHandler::beaconLit() const {
  return notificationBeacon && notificationBeacon->activeSelf();
}

void RoadmapContentHandler::ToggleNotificationBeacon() {
  bool fresh = false;
  for (Milestone* milestone : milestones()) fresh = fresh || milestone->HasFreshContent();
  SetBeacon(fresh);
}

void RoadmapContentHandler::ActivateLatestMilesone() {
  Milestone* latest = GetMilestone(currentAct_);
  if (!latest) return;
  selectedMilestoneName_ = latest->gameObject().name();
  if (auto* button = latest->gameObject().GetComponentInChildren<Kelo::Platform::Button>(true))
    button->Press();
}

void RoadmapContentHandler::OnShown() {
  ActivateLatestMilesone();
  DrawConnectingMilestoneLines();
  for (Milestone* milestone : milestones()) milestone->ClearFreshMilestone();
}

void RoadmapContentHandler::OnToggleMilestone(const std::string& milestoneName,
                                              const std::string& /*clickedBtnName*/) {
  ToggleNotificationBeacon();
  if (selectedMilestoneName_ == milestoneName) return;
  selectedMilestoneName_ = milestoneName;
  for (const auto& [name, milestone] : milestones_) {
    if (!milestone) continue;
    if (name == milestoneName) {
      if (!milestone->selected()) milestone->SelectMilestone();
    } else {
      milestone->UnselectMilestone();
    }
  }
}

void RoadmapContentHandler::DrawConnectingMilestoneLines() {
  if (lineController) lineController->SetUpLine(pointsToBeConnected_);
}

void RoadmapContentHandler::OnLanguageChanged() {
  if (!isActiveAndEnabled()) return;
  StartSequence(
      [](std::vector<Milestone*> list) -> ZeltUtility::Task<void> {
        for (Milestone* milestone : list) {
          auto translate = milestone->TranslateMilestoneData();
          co_await std::move(translate);
        }
      }(milestones()),
      "RoadmapContentHandler.OnLanguageChanged");
}

}  // namespace ZeltViewGraphics
