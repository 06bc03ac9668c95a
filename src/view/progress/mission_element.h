// MissionElement: one mission's row in a milestone's missions tab.
//
// A row is plain (default colours, the open mark), accomplished (the done mark, the
// accomplished colours, its description shown) or freshly accomplished (accomplished and not
// yet looked at: the fresh colour on name, mark and description). While the mission detector
// finds the mission's card on the table the row blinks: its animator (a loop on the name's
// colour) is enabled only then.
//
// Scene settings: those of MilesoneElement, "missionName" (text), "image" (the mark),
// "defaultIcon", "accomplishedIcon" (sprite paths), the colours "defaultRawColor",
// "accomplishedRowColor", "freshAccomplishedRowColor", "accomplishedTipColor", and "animator"
// (default: the row's own). Thread: main only.
#pragma once

#include <string>

#include "platform/math.h"
#include "view/progress/milestone_element.h"
#include "viewmodel/content_databases.h"

namespace Kelo::Platform {
class Animator;
class Image;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class MissionElement : public MilesoneElement {
 public:
  Kelo::Platform::Ref<Kelo::Platform::Text> missionName;
  Kelo::Platform::Ref<Kelo::Platform::Image> image;
  std::string defaultIcon, accomplishedIcon;
  Kelo::Platform::Color defaultRawColor{0.953f, 0.933f, 0.894f, 1};
  Kelo::Platform::Color accomplishedRowColor{0.953f, 0.933f, 0.894f, 1};
  Kelo::Platform::Color freshAccomplishedRowColor{1, 0.682f, 0.243f, 1};
  Kelo::Platform::Color accomplishedTipColor{0.663f, 0.706f, 0.784f, 1};
  Kelo::Platform::Ref<Kelo::Platform::Animator> animator;

  const std::string& missionId() const { return missionId_; }
  bool isFreshAccomplishment() const { return isFreshAccomplishment_; }
  bool IsAccomplished() const { return isAccomplished_; }
  bool blinking() const;

  // Keeps the mission's identifier, paints the default colours and translates the row.
  ZeltUtility::Task<void> SetData(ZeltViewModel::MissionData missionItem, int act);
  ZeltUtility::Task<void> MarkAsAccomplished();
  void MarkAsFreshAccomplished();
  // The accomplished look without translating again (a fresh row turning plain).
  void PaintAccomplished();
  // Stops blinking and paints the default colours.
  void SetDefaultColors();
  void EnableBlink();
  // Name from ID ".n"; an accomplished mission shows its description (ID ".d"); another its
  // teaser (ID ".t") as the tooltip, or its description when it has no teaser.
  ZeltUtility::Task<void> TranslateMission();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  Kelo::Platform::Animator* Blinker();
  void StopBlinking();

  std::string missionId_;
  int act_ = 0;
  bool isFreshAccomplishment_ = false;
  bool isAccomplished_ = false;
};

}  // namespace ZeltViewGraphics
