// RoadmapContentHandler: the roadmap of acts — one milestone per act reached so far, joined by
// the connecting line, with the beacon that announces what the player has not looked at yet.
//
// Initialize builds the milestones of acts 0 to the current act (instances of the prefab
// MilestoneTemplateRef under milestoneContainer, named "milestone_" and the act);
// RestoreMissionNotifications then restores the fresh marks kept in the preferences. On every
// new card the current milestone refreshes its statistics; missions accomplished in the round
// that were not accomplished at start-up light the beacon (once for the round, with the sound
// "notification") and turn fresh; achievements of the round are shown; a new act adds a fresh
// milestone. The mission detector makes the mission of a main mission card on the table blink
// in the current milestone while the preference "missionDetector" is 1 (the default).
//
// The roadmap's screen (RoadmapScreen) calls OnShown when it opens and ToggleNotificationBeacon
// when it closes.
//
// Scene settings: "milestoneContainer" (object), "MilestoneTemplateRef" (prefab name, default
// "milestone"), "notificationBeacon" (object with an Animator with the trigger "Notifica"),
// "lineController" (ConnectingLineController), "databaseFolder" (default: the content
// folder's "db"). Operations: ToggleNotificationBeacon, ActivateLatestMilesone,
// PerformMissionDetectorAction. Thread: main only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "localization/language_changed_event.h"
#include "platform/component.h"
#include "platform/object.h"
#include "runtime/task.h"
#include "viewmodel/content_databases.h"

namespace Kelo::Platform {
class GameObject;
}

namespace ZeltViewGraphics {

class ConnectingLineController;
class Milestone;

class RoadmapContentHandler : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<Kelo::Platform::GameObject> milestoneContainer;
  std::string MilestoneTemplateRef = "milestone";
  Kelo::Platform::Ref<Kelo::Platform::GameObject> notificationBeacon;
  Kelo::Platform::Ref<ConnectingLineController> lineController;
  std::string databaseFolder;

  static std::string MilestoneName(int act) { return "milestone_" + std::to_string(act); }

  // Builds the milestones; awaited by the scene flow once the engine is ready.
  virtual ZeltUtility::Task<void> Initialize();
  // Shows the marks of what the player has not looked at yet, kept across restarts.
  virtual void RestoreMissionNotifications();
  void OnNewCardDraw();
  ZeltUtility::Task<void> OnNewCardDrawSequence();
  void PerformMissionDetectorAction();
  ZeltUtility::Task<void> InstantiateMilestone(int act, bool changeOfAct);
  // Lights the beacon exactly when some milestone has fresh content.
  void ToggleNotificationBeacon();
  // Selects the current act's milestone by pressing its first button.
  void ActivateLatestMilesone();
  void OnToggleMilestone(const std::string& milestoneName, const std::string& clickedBtnName);
  void DrawConnectingMilestoneLines();
  void OnLanguageChanged();
  // The screen opened: the latest milestone selected, the line redrawn, no milestone new.
  void OnShown();

  int currentAct() const { return currentAct_; }
  const std::string& selectedMilestoneName() const { return selectedMilestoneName_; }
  // Milestones in act order.
  std::vector<Milestone*> milestones() const;
  Milestone* GetMilestone(int act) const;
  bool beaconLit() const;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void OnDestroy() override;

 private:
  void SetBeacon(bool lit);

  std::map<std::string, Kelo::Platform::Ref<Milestone>> milestones_;
  std::vector<Kelo::Platform::Ref<Kelo::Platform::GameObject>> pointsToBeConnected_;
  int currentAct_ = 0;
  std::vector<std::string> allAccomplishedMissions_;
  std::string selectedMilestoneName_;
  ZeltViewModel::MissionsDB missionsDB_;
  ZeltViewModel::AchievementsDB achievementsDB_;
  bool initialized_ = false;
  ZeltLocalization::LanguageChangedSubscription languageSubscription_;
};

}  // namespace ZeltViewGraphics
