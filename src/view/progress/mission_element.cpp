#include "view/progress/mission_element.h"

#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace ZeltViewGraphics {

using Kelo::Platform::Color;

void MissionElement::Load(Kelo::Platform::Settings& s) {
  MilesoneElement::Load(s);
  s.Bind("missionName", missionName);
  s.Bind("image", image);
  defaultIcon = s.String("defaultIcon", defaultIcon);
  accomplishedIcon = s.String("accomplishedIcon", accomplishedIcon);
  defaultRawColor = s.GetColor("defaultRawColor", defaultRawColor);
  accomplishedRowColor = s.GetColor("accomplishedRowColor", accomplishedRowColor);
  freshAccomplishedRowColor = s.GetColor("freshAccomplishedRowColor", freshAccomplishedRowColor);
  accomplishedTipColor = s.GetColor("accomplishedTipColor", accomplishedTipColor);
  s.Bind("animator", animator);
}

Kelo::Platform::Animator* MissionElement::Blinker() {
  // Rows are made inside hidden tabs, so this cannot wait for Awake.
  if (!animator) animator = GetComponent<Kelo::Platform::Animator>();
  return animator.get();
}

bool MissionElement::blinking() const { return animator && animator->enabled(); }

void MissionElement::StopBlinking() {
  if (auto* blinker = Blinker()) blinker->SetEnabled(false);
}

void MissionElement::EnableBlink() {
  if (auto* blinker = Blinker(); blinker && !blinker->enabled()) blinker->SetEnabled(true);
}

ZeltUtility::Task<void> MissionElement::SetData(ZeltViewModel::MissionData missionItem, int act) {
  missionId_ = missionItem.id;
  act_ = act;
  SetDefaultColors();
  if (image && !defaultIcon.empty()) image->SetSprite(defaultIcon);
  auto translate = TranslateMission();
  co_await std::move(translate);
}

ZeltUtility::Task<void> MissionElement::TranslateMission() {
  auto texts = TranslateRow(missionId_, missionName, isAccomplished_, true);
  co_await std::move(texts);
}

ZeltUtility::Task<void> MissionElement::MarkAsAccomplished() {
  PaintAccomplished();
  auto translate = TranslateMission();
  co_await std::move(translate);
}

void MissionElement::PaintAccomplished() {
  StopBlinking();
  isFreshAccomplishment_ = false;
  isAccomplished_ = true;
  if (missionName) missionName->color = accomplishedRowColor;
  if (image) {
    image->color = accomplishedRowColor;
    image->gameObject().SetActive(true);
    if (!accomplishedIcon.empty()) image->SetSprite(accomplishedIcon);
  }
  if (descriptionText) descriptionText->color = accomplishedTipColor;
}

void MissionElement::MarkAsFreshAccomplished() {
  StopBlinking();
  isFreshAccomplishment_ = true;
  if (missionName) missionName->color = freshAccomplishedRowColor;
  if (image) image->color = freshAccomplishedRowColor;
  if (descriptionText) descriptionText->color = freshAccomplishedRowColor;
}

void MissionElement::SetDefaultColors() {
  StopBlinking();
  if (image) image->color = defaultRawColor;
  if (missionName) missionName->color = defaultRawColor;
  if (descriptionText) descriptionText->color = defaultRawColor;
  if (tooltipText) tooltipText->color = defaultRawColor;
}

}  // namespace ZeltViewGraphics
