// Milestone: one act of the roadmap — a node on the connecting line, a header with the year the
// act began, and, while selected, the tabs of the act's missions and achievements with the act's
// statistics below them.
//
// Rows are instances of the prefabs "mission_element" and "achievement_element" made under the
// tab bodies, one per mission and achievement of the act in database order; an achievement of no
// act (-1) accomplished during the act gets a row of its own at position 1. Fresh marks: the
// missions accomplished since the player last looked stay in the fresh colour, and the missions
// tab shows its beacon instead of its count, until the milestone is next unselected after the
// missions tab was opened; the fresh lists persist under NotificationDataSaveSystem's
// MILESTONE_MI key followed by the act, the new-act flag under that key, the act and
// "_fresh_act".
//
// Layout: the milestone sizes itself every frame — header only while unselected; header, tabs,
// the open tab's visible rows and the statistics while selected (the rows are stacked by the
// tab body's layout group).
//
// Scene settings (see the prefab milestone.json): element prefabs "MissionElementRef",
// "AchievementElementRef"; objects "buttonWrapperRect", "connectingPoint",
// "missionsBtnCountBgImage", "BeaconImage", "statsPanel"; texts "year", "actName", "numDeaths",
// "numYears", "lawLevel", "numLawChanges", "numRevealedCards"; text lists
// "missionAccomplishmentCounts", "achievementAccomplishmentCounts"; "tabs" (a list of {"code",
// "tabButton", "tabBody"}); images "headerBackgroundImage", "headerBorderImage",
// "connectingImage", "nodeImage"; sprites "defaultHeaderBorderSprite",
// "selectedHeaderBorderSprite", "nodeSprite", "nodeFreshSprite", "tabActiveSprite",
// "tabDefaultSprite"; the colours named in the design; sizes "selectedWrapperWidth",
// "unselectedWrapperWidth", "currentYearFontSize", "otherYearFontSize", and the layout's
// "headerHeight", "tabsHeight", "rowPitch", "statsHeight", "spacing". Thread: main only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/component.h"
#include "runtime/task.h"
#include "viewmodel/content_databases.h"

namespace Kelo::Platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class AchievementElement;
class MilesoneElement;
class MissionElement;
class RoadmapContentHandler;

// Called by a milestone's tab buttons: (milestone name, tab code).
using OnToggleMilestoneDelegate = std::function<void(const std::string&, const std::string&)>;

class Milestone : public Kelo::Platform::Component {
 public:
  struct Tab {
    std::string code;
    Kelo::Platform::Ref<Kelo::Platform::Button> tabButton;
    Kelo::Platform::Ref<Kelo::Platform::GameObject> tabBody;
  };

  // The selected geometry and type of the design (in its editor's units); the prefab gives the
  // sizes of this game's 1080 x 1920 frame.
  static constexpr float kSelectedWrapperWidth = 128.07f;
  static constexpr float kUnselectedWrapperWidth = 116.0f;
  static constexpr float kCurrentYearFontSize = 7;
  static constexpr float kOtherYearFontSize = 5;
  static constexpr Kelo::Platform::Color kSelectedHeaderColor{0.023529412f, 0.2509804f,
                                                              0.2627451f, 1};
  static constexpr Kelo::Platform::Color kSelectedConnectingColor{0.53333336f, 1, 0.83137256f, 1};
  static constexpr Kelo::Platform::Color kUnselectedHeaderColor{0.09019608f, 0.16470589f,
                                                                0.19215687f, 1};

  std::string MissionElementRef = "mission_element";
  std::string AchievementElementRef = "achievement_element";
  Kelo::Platform::Ref<Kelo::Platform::GameObject> buttonWrapperRect, connectingPoint,
      missionsBtnCountBgImage, statsPanel;
  Kelo::Platform::Ref<Kelo::Platform::Image> BeaconImage, headerBackgroundImage,
      headerBorderImage, connectingImage, nodeImage;
  Kelo::Platform::Ref<Kelo::Platform::Text> year, actName, numDeaths, numYears, lawLevel,
      numLawChanges, numRevealedCards;
  std::vector<Kelo::Platform::Ref<Kelo::Platform::Text>> missionAccomplishmentCounts,
      achievementAccomplishmentCounts;
  std::vector<Tab> tabs;
  std::string defaultHeaderBorderSprite, selectedHeaderBorderSprite, nodeSprite, nodeFreshSprite,
      tabActiveSprite, tabDefaultSprite;
  Kelo::Platform::Color headerBorderImageColor{0.784f, 0.631f, 0.353f, 1};
  Kelo::Platform::Color accomplishedRowColor{0.663f, 0.706f, 0.784f, 1};
  Kelo::Platform::Color selectedMilestoneHeaderImageColor{0.663f, 0.706f, 0.784f, 1};
  Kelo::Platform::Color selectedHeaderButtonImageColor{1, 0.682f, 0.243f, 1};
  Kelo::Platform::Color freshAccomplishmentColor{1, 0.682f, 0.243f, 1};
  Kelo::Platform::Color defaultConnectingImageColor{0.231f, 0.302f, 0.439f, 1};
  float selectedWrapperWidth = kSelectedWrapperWidth;
  float unselectedWrapperWidth = kUnselectedWrapperWidth;
  float currentYearFontSize = kCurrentYearFontSize;
  float otherYearFontSize = kOtherYearFontSize;
  float headerHeight = 120, tabsHeight = 116, rowPitch = 150, statsHeight = 260, spacing = 30;

  int act() const { return act_; }
  bool freshMilestone() const { return freshMilestone_; }
  void ClearFreshMilestone() { freshMilestone_ = false; }
  bool hasFreshMissionsAccomplished() const { return hasFreshMissionsAccomplished_; }
  bool selected() const { return selected_; }
  const std::string& selectedTabName() const { return selectedTabName_; }
  const std::map<std::string, MissionElement*>& missions() const { return missionIndex_; }
  const std::map<std::string, AchievementElement*>& achievements() const {
    return achievementIndex_;
  }
  // Mission and achievement rows in the order they were made.
  const std::vector<MilesoneElement*>& milestoneElements() const { return milestoneElements_; }
  const std::vector<std::string>& markedAccomplishedMissions() const {
    return markedAccomplishedMissions_;
  }
  int accomplishedMissionCount() const;
  int accomplishedAchievementCount() const { return achievementCount_; }

  // The persistent keys of an act.
  static std::string FreshMissionsKey(int act);
  static std::string FreshActKey(int act);

  // Builds the rows of the act and shows what the logs hold. The databases must outlive the
  // milestone.
  ZeltUtility::Task<void> SetData(int act, RoadmapContentHandler* handler, bool freshMilestone,
                                  const ZeltViewModel::MissionsDB* missionsDB,
                                  const ZeltViewModel::AchievementsDB* achievementsDB);
  bool HasFreshContent() const;
  ZeltUtility::Task<void> AddObjectives(int act);
  ZeltUtility::Task<void> AddAchievements(int act);
  ZeltUtility::Task<void> AddAchievement(ZeltViewModel::AchievementsData item);
  ZeltUtility::Task<void> UpdateAccomplishments();
  ZeltUtility::Task<void> UpdateMissionAccomplishments(bool saveFreshAccomplishements);
  ZeltUtility::Task<void> UpdateAchievementAccomplishments();
  void UpdateStats(int act);
  // The year label's size: the current act's or another's.
  void ToggleMarkAsLatestMilestone(bool isLatest);
  void MarkMissionBtnWithFreshAccomplishment();
  void AttachOnClickMilestoneToggleListener(OnToggleMilestoneDelegate listener);
  void EnableMissionTextBlink(const std::string& missionId);
  void DisableMissionTextBlink();
  void SelectMilestone();
  void UnselectMilestone();
  // Bound to the tab buttons in the prefab.
  void OpenTab(std::string code);
  void ToggleSelectedHeaderImageColors();
  void UnmarkFreshMissionsAccomplished(bool resetFreshMissions);
  Kelo::Platform::GameObject* GetTabBody(const std::string& tabName) const;
  ZeltUtility::Task<void> TranslateMilestoneData();
  void ChangeButtonWrapperWidth(float newWidth);
  bool MarkAsFreshAccomplishements();
  bool MarkMilestoneAsFresh();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void PaintTabs(bool selectedLook);
  void Relayout();
  void ShowCounts();
  Kelo::Platform::GameObject& MakeRow(const std::string& prefab, const std::string& tab);

  int act_ = 0;
  bool freshMilestone_ = false;
  bool hasFreshMissionsAccomplished_ = false;
  bool selected_ = false;
  std::string selectedTabName_;
  RoadmapContentHandler* roadmapContentHandler_ = nullptr;
  const ZeltViewModel::MissionsDB* missionsDB_ = nullptr;
  const ZeltViewModel::AchievementsDB* achievementsDB_ = nullptr;
  std::vector<MissionElement*> missionRows_;
  std::map<std::string, MissionElement*> missionIndex_;
  std::map<std::string, AchievementElement*> achievementIndex_;
  std::vector<MilesoneElement*> milestoneElements_;
  std::vector<std::string> markedAccomplishedMissions_;
  int achievementCount_ = 0;
  int rowSerial_ = 0;
};

}  // namespace ZeltViewGraphics
