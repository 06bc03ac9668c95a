// AchievementElement: one achievement's row in a milestone's achievements tab.
//
// The row shows the achievement's badge ("scenes/art/progress/badges/<id>.svg"), greyed with
// lockedImageColor until it is accomplished; a hidden achievement's row stays hidden until
// then. Achievements have no fresh state on the roadmap (the badges screen keeps that).
//
// Scene settings: those of MilesoneElement, "achievementName" (text), "image" (the badge),
// "accomplishedIcon" (a sprite path; empty: the achievement's badge), the colours
// "defaultRowColor", "lockedImageColor", "accomplishedRowColor", "accomplishedTipColor".
// Thread: main only.
#pragma once

#include <string>

#include "platform/math.h"
#include "view/progress/milestone_element.h"
#include "viewmodel/content_databases.h"

namespace Kelo::Platform {
class Image;
}

namespace ZeltViewGraphics {

class AchievementElement : public MilesoneElement {
 public:
  Kelo::Platform::Ref<Kelo::Platform::Text> achievementName;
  Kelo::Platform::Ref<Kelo::Platform::Image> image;
  std::string accomplishedIcon;
  Kelo::Platform::Color defaultRowColor{0.953f, 0.933f, 0.894f, 1};
  Kelo::Platform::Color lockedImageColor{0.369f, 0.420f, 0.510f, 1};
  Kelo::Platform::Color accomplishedRowColor{0.953f, 0.933f, 0.894f, 1};
  Kelo::Platform::Color accomplishedTipColor{0.663f, 0.706f, 0.784f, 1};

  const std::string& achievementId() const { return achievementId_; }
  bool isHidden() const { return isHidden_; }
  bool isAccomplished() const { return isAccomplished_; }

  // The badge path of an achievement.
  static std::string BadgePath(const std::string& id);

  ZeltUtility::Task<void> SetData(ZeltViewModel::AchievementsData item);
  ZeltUtility::Task<void> MarkAsAccomplished();
  // Name from ID ".n"; an accomplished achievement shows its description (ID ".d"), another
  // its teaser (ID ".t") when it has one.
  ZeltUtility::Task<void> TranslateAchievementElement();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  std::string achievementId_;
  bool isHidden_ = false;
  bool isAccomplished_ = false;
};

}  // namespace ZeltViewGraphics
