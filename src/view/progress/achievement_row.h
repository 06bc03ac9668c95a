// AchievementRow: one achievement in the badges section — its badge, title and description.
//
// A row is plain (not accomplished: the badge tinted, the title in the plain colour, the teaser
// as description), accomplished (colours of an accomplished row, the description), or freshly
// accomplished (as accomplished, with the fresh border and the row's beacon shown). Texts are
// translations of the achievement's identifier followed by ".n" (title), ".d" (description) and
// ".t" (teaser; the description when the teaser is empty).
//
// Scene settings (the row's prefab): "bgImage", "bgBorderImage", "title", "description",
// "artwork", "beaconObj" and the colours "accompTitleColor", "accompBgImageColor",
// "AccmpBgBorderImageColor", "FreshlyAccmpBgBorderImageColor", "plainTitleColor",
// "plainArtworkColor", "plainBorderColor". Thread: main only.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "runtime/task.h"
#include "viewmodel/content_databases.h"

namespace Kelo::Platform {
class GameObject;
class Image;
class Text;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class AchievementRow : public Kelo::Platform::Component {
 public:
  enum class State { Plain, Accomplished, Fresh };

  Kelo::Platform::Ref<Kelo::Platform::Image> bgImage, bgBorderImage, artwork;
  Kelo::Platform::Ref<Kelo::Platform::Text> title, description;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> beaconObj;
  Kelo::Platform::Color accompTitleColor, accompBgImageColor, AccmpBgBorderImageColor,
      FreshlyAccmpBgBorderImageColor, plainTitleColor, plainArtworkColor, plainBorderColor;

  // Keeps the achievement's identifiers, shows its badge (its artwork, else the badge file of
  // its identifier) in the plain state, then translates the texts.
  ZeltUtility::Task<void> SetData(const ZeltViewModel::AchievementsData& item);
  ZeltUtility::Task<void> TranslateTexts();
  ZeltUtility::Task<void> MarkAsAccomplished();
  // Nothing when the row is accomplished already and `force` is false.
  ZeltUtility::Task<void> MarkAsFreshlyAccomplished(bool force);

  const std::string& achievementId() const { return achievementId_; }
  const std::string& googleId() const { return googleId_; }
  bool accomplished() const { return state_ != State::Plain; }
  State state() const { return state_; }

  // The badge picture of an achievement: scenes/art/progress/badges/<id>.svg.
  static std::string BadgePicture(const std::string& id);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  void Paint(State state);

  std::string achievementId_, googleId_;
  State state_ = State::Plain;
};

}  // namespace ZeltViewGraphics
