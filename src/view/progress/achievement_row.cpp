/*
 * Shows one achievement in one of three states: plain, accomplished or freshly accomplished. Each
 * public step first calls Paint, which records the state and sets colours and visibility at once,
 * and then awaits TranslateTexts, which picks the wording for that state. SetData must run before
 * the others, since it stores the id that forms the translation keys.
 */
#include "view/progress/achievement_row.h"

#include <utility>

#include "localization/translations.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "view/flow/scene_services.h"
#include "view/progress/palette.h"

namespace ZeltViewGraphics {
namespace {

using Kelo::Platform::Color;

constexpr Color kMoon{0xF3 / 255.f, 0xEE / 255.f, 0xE4 / 255.f, 1};
constexpr Color kBrass{0xC8 / 255.f, 0xA1 / 255.f, 0x5A / 255.f, 1};
constexpr Color kLine{0x3B / 255.f, 0x4D / 255.f, 0x70 / 255.f, 1};
constexpr Color kPewterDark{0x5E / 255.f, 0x6B / 255.f, 0x82 / 255.f, 1};
constexpr Color kWhite{1, 1, 1, 1};

}  // namespace

// Accepts null, and skips SetActive when the object's own flag already has the wanted value.
void ShowObject(Kelo::Platform::GameObject* object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}

std::string AchievementRow::BadgePicture(const std::string& id) {
  return "scenes/art/progress/badges/" + id + ".svg";
}

void AchievementRow::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("bgImage", bgImage);
  settings.Bind("bgBorderImage", bgBorderImage);
  settings.Bind("artwork", artwork);
  settings.Bind("title", title);
  settings.Bind("description", description);
  settings.Bind("beaconObj", beaconObj);
  // The defaults are constants, not the fields' current values, so loading again without a key
  // returns that colour to its default.
  accompTitleColor = settings.GetColor("accompTitleColor", kMoon);
  accompBgImageColor = settings.GetColor("accompBgImageColor", kWhite);
  AccmpBgBorderImageColor = settings.GetColor("AccmpBgBorderImageColor", kBrass);
  FreshlyAccmpBgBorderImageColor = settings.GetColor("FreshlyAccmpBgBorderImageColor", kLamp);
  plainTitleColor = settings.GetColor("plainTitleColor", kMist);
  plainArtworkColor = settings.GetColor("plainArtworkColor", kPewterDark);
  plainBorderColor = settings.GetColor("plainBorderColor", kLine);
}

// item is a reference and is read only before the first co_await. A read placed after it would
// depend on the caller keeping the object alive until then.
ZeltUtility::Task<void> AchievementRow::SetData(const ZeltViewModel::AchievementsData& item) {
  achievementId_ = item.id;
  googleId_ = item.googleId;
  gameObject().SetName(item.id);
  if (artwork) artwork->SetSprite(item.artwork.empty() ? BadgePicture(item.id) : item.artwork);
  Paint(State::Plain);
  auto texts = TranslateTexts();
  co_await std::move(texts);
}

ZeltUtility::Task<void> AchievementRow::TranslateTexts() {
  auto& translations = SceneServices::translations();
  // The copy keeps all keys on one id, even if SetData gives the row another while a translation
  // is awaited.
  const std::string id = achievementId_;
  auto name = translations.GetTranslation(id + ".n");
  const std::string titleText = co_await std::move(name);
  std::string text;
  if (accomplished()) {
    auto d = translations.GetTranslation(id + ".d");
    text = co_await std::move(d);
  } else {
    auto t = translations.GetTranslation(id + ".t");
    text = co_await std::move(t);
    // An achievement without a teaser shows its description even while plain: for "a1", an empty
    // "a1.t" leads to "a1.d".
    if (text.empty()) {
      auto d = translations.GetTranslation(id + ".d");
      text = co_await std::move(d);
    }
  }
  // A missing name shows the raw id, so the row never has a blank title.
  if (title) title->SetText(titleText.empty() ? id : titleText);
  if (description) description->SetText(text);
}

ZeltUtility::Task<void> AchievementRow::MarkAsAccomplished() {
  Paint(State::Accomplished);
  auto texts = TranslateTexts();
  co_await std::move(texts);
}

ZeltUtility::Task<void> AchievementRow::MarkAsFreshlyAccomplished(bool force) {
  // Without force an accomplished row keeps its state, so it does not turn fresh again.
  if (accomplished() && !force) co_return;
  Paint(State::Fresh);
  auto texts = TranslateTexts();
  co_await std::move(texts);
}

void AchievementRow::Paint(State state) {
  state_ = state;
  const bool done = state != State::Plain;
  // Only switches the row on. Painting it plain leaves its visibility as it was.
  if (done) ShowObject(&gameObject(), true);
  ShowObject(beaconObj.get(), state == State::Fresh);
  if (title) title->color = done ? accompTitleColor : plainTitleColor;
  if (artwork) artwork->color = done ? kWhite : plainArtworkColor;  // the badge in its own colours
  if (bgImage) bgImage->color = done ? accompBgImageColor : kWhite;
  if (bgBorderImage) {
    // Fresh is tested first because done is true for it as well; the other order would give a
    // fresh row the ordinary accomplished border.
    bgBorderImage->color = state == State::Fresh ? FreshlyAccmpBgBorderImageColor
                           : done                ? AccmpBgBorderImageColor
                                                 : plainBorderColor;
  }
}

}  // namespace ZeltViewGraphics
