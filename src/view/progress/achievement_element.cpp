/*
 * Fills and colours one achievement's row. SetData has to come first, because it stores the id
 * from which the badge path and the texts are later derived; MarkAsAccomplished then recolours the
 * row and translates it again.
 */
#include "view/progress/achievement_element.h"

#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace ZeltViewGraphics {

void AchievementElement::Load(Kelo::Platform::Settings& s) {
  // The base class binds its own settings here; descriptionText and tooltipText, used below, are
  // not bound in this class.
  MilesoneElement::Load(s);
  s.Bind("achievementName", achievementName);
  s.Bind("image", image);
  // The field's current value is passed as the default, so a scene that omits the key keeps the
  // initialiser from the header. The colours below work the same way.
  accomplishedIcon = s.String("accomplishedIcon", accomplishedIcon);
  defaultRowColor = s.GetColor("defaultRowColor", defaultRowColor);
  lockedImageColor = s.GetColor("lockedImageColor", lockedImageColor);
  accomplishedRowColor = s.GetColor("accomplishedRowColor", accomplishedRowColor);
  accomplishedTipColor = s.GetColor("accomplishedTipColor", accomplishedTipColor);
}

std::string AchievementElement::BadgePath(const std::string& id) {
  return "scenes/art/progress/badges/" + id + ".svg";
}

ZeltUtility::Task<void> AchievementElement::SetData(ZeltViewModel::AchievementsData item) {
  achievementId_ = item.id;
  isHidden_ = item.isHidden;
  if (image) {
    image->SetSprite(BadgePath(item.id));
    image->color = lockedImageColor;
  }
  if (achievementName) achievementName->color = defaultRowColor;
  if (descriptionText) descriptionText->color = accomplishedTipColor;
  if (tooltipText) tooltipText->color = accomplishedTipColor;
  auto translate = TranslateAchievementElement();
  co_await std::move(translate);
}

ZeltUtility::Task<void> AchievementElement::MarkAsAccomplished() {
  // Set before the translation, which reads it to choose the text.
  isAccomplished_ = true;
  if (achievementName) achievementName->color = accomplishedRowColor;
  if (image) {
    image->color = {1, 1, 1, 1};
    // With no icon configured, the id "a1" gives "scenes/art/progress/badges/a1.svg".
    image->SetSprite(accomplishedIcon.empty() ? BadgePath(achievementId_) : accomplishedIcon);
  }
  if (descriptionText) descriptionText->color = accomplishedTipColor;
  auto translate = TranslateAchievementElement();
  co_await std::move(translate);
}

ZeltUtility::Task<void> AchievementElement::TranslateAchievementElement() {
  auto texts = TranslateRow(achievementId_, achievementName, isAccomplished_, false);
  co_await std::move(texts);
}

}  // namespace ZeltViewGraphics
