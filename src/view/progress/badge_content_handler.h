// BadgeContentHandler: the badges section — one row per achievement of the achievements
// database, the accomplished ones first (the last accomplished at the top), the ones accomplished
// since the player last looked marked fresh for one viewing.
//
// Fresh achievements are kept under the preference "kelo_fresh_achievements" until the section
// has been shown; rows marked fresh at one showing turn plain at the next (so a row stays
// highlighted for one viewing). An achievement accomplished in a round lights the section's
// beacon, calls the screen's notifier ("badges", with sound), and is reported to the platform's
// games service as unlocked (by its service identifier).
//
// Scene settings: "achievementContainer" (the rows' parent), "rowTemplateRef" (the row prefab's
// name, default "achievement_row"), "beacon" (object), "scrollRect" (ScrollView), "dbFolder"
// (the content databases' folder; default the content's "db"). Operations:
// ShowAchievementsOnGooglePlay, TranslateAchievementRows. Thread: main only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "localization/language_changed_event.h"
#include "platform/component.h"
#include "platform/object.h"
#include "view/progress/achievements_section.h"
#include "viewmodel/content_databases.h"

namespace Kelo::Platform {
class GameObject;
class ScrollView;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class AchievementRow;

class BadgeContentHandler : public Kelo::Platform::Component, public ISectionContentHandler {
 public:
  Kelo::Platform::Ref<Kelo::Platform::GameObject> achievementContainer, beacon;
  Kelo::Platform::Ref<Kelo::Platform::ScrollView> scrollRect;
  std::string rowTemplateRef = "achievement_row";
  std::string dbFolder;

  ZeltUtility::Task<void> Initialize(OnFreshContentAddDelegate notifier) override;
  void ScrollToTop() override;
  bool GetBeaconStatus() const override;
  // ResetFreshAchievementsList: the rows fresh at the last showing turn plain; the fresh ones
  // are remembered as viewed once.
  void OnSectionShown() override;
  void OnSectionHidden() override;

  // Marks (not fresh) what was accomplished in earlier matches and on this match's act pages.
  ZeltUtility::Task<void> MarkAccomplishedAchievements();
  ZeltUtility::Task<void> MarkAndReorderAccomplishedAchievements(std::vector<std::string> list,
                                                                 bool fresh);
  ZeltUtility::Task<void> MarkAndReorderAccomplishedAchievementsAsFresh(
      std::vector<std::string> list);
  void OnNewCardDraw();
  void ShowAchievementsOnGooglePlay();
  void TranslateAchievementRows();

  // The rows in the order shown (hidden rows left out).
  std::vector<const AchievementRow*> ShownRows() const;
  AchievementRow* Row(const std::string& id) const;
  const std::vector<std::string>& freshAchievements() const { return freshAchievements_; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  void StoreFresh();
  void SetBeacon(bool on);

  ZeltViewModel::AchievementsDB achievementsDB_;
  std::map<std::string, Kelo::Platform::Ref<AchievementRow>> achievements_;
  std::vector<std::string> freshAchievements_, viewdFreshAchievements_,
      achievementsAccomplishedInPast_, allAccomplishedAchievements_;
  std::vector<int> actsEncounterd_;
  int currentAct_ = 0;
  OnFreshContentAddDelegate freshContentNotifier_;
  bool beaconOn_ = false;
  bool listening_ = false;
  ZeltLocalization::LanguageChangedSubscription languageChanged_;
};

}  // namespace ZeltViewGraphics
