/*
 * Draws one card as a face picture, a border colour, a fresh mark and a button that follow its
 * discovery state. SetData has to come first: it takes over the model, whose id the picture paths
 * are built from, and picks the starting state. The marking methods and newly added styles then
 * move the stamp on from there.
 */
#include "view/progress/character_stamp.h"

#include <algorithm>
#include <utility>

#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/settings.h"
#include "view/progress/achievements_section.h"
#include "viewmodel/character_model.h"
#include "view/progress/palette.h"

namespace ZeltViewGraphics {
namespace {

using Kelo::Platform::Color;

// Fallbacks for colours the settings leave out. Each channel is a byte scaled to the range 0 to 1,
// so 0xF6 (246) becomes about 0.965.
constexpr Color kPaper{0xF6 / 255.f, 0xEB / 255.f, 0xD9 / 255.f, 1};
constexpr Color kSlate{0x2E / 255.f, 0x3D / 255.f, 0x5C / 255.f, 1};

}  // namespace

std::string CharacterStamp::Picture(const std::string& id, const std::string& style) {
  return "scenes/art/characters/" + id + "/" + style + ".svg";
}

void CharacterStamp::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("artwork", artwork);
  settings.Bind("bgBorderImage", bgBorderImage);
  settings.Bind("bgImage", bgImage);
  settings.Bind("freshMark", freshMark);
  settings.Bind("button", button);
  defaultBorderColor = settings.GetColor("defaultBorderColor", kPaper);
  freshlyDiscoveredBorderColor = settings.GetColor("freshlyDiscoveredBorderColor", kLamp);
  undiscoveredBorderColor = settings.GetColor("undiscoveredBorderColor", kSlate);
  discoveredInPastBorderColor = settings.GetColor("discoveredInPastBorderColor", kMist);
}

bool CharacterStamp::greyscale() const {
  return artwork && artwork->greyscale();
}

void CharacterStamp::SetBorder(Color color) {
  // The colour is remembered even without a border image, because the info panel takes its own
  // border from GetCurrentBorderColor.
  BgBorderColor = color;
  if (bgBorderImage) bgBorderImage->color = color;
}

void CharacterStamp::ShowFace(const std::string& style, bool grey) {
  if (!artwork) return;
  artwork->SetSprite(Picture(stampId_, style));
  artwork->SetGreyscale(grey);
}

// The model must not be null, as it is read at once. The plain default face and the prefab's
// border are set up first, and a past game-over card relies on that when it returns early below.
void CharacterStamp::SetData(ZeltViewModel::CharacterModelPtr model) {
  characterModel_ = std::move(model);
  stampId_ = characterModel_->id;
  muteDiscoverNotification_ = characterModel_->muteDiscoverNotification;
  ShowFace(ZeltViewModel::CharacterModel::kDefaultStyle, false);
  if (bgBorderImage) BgBorderColor = bgBorderImage->color;  // the prefab's
  ShowObject(freshMark.get(), false);
  // Discovery in this match wins over discovery in the past; the past flag is read only when the
  // first is false.
  if (!characterModel_->isDiscovered) {
    if (!characterModel_->isDiscoveredInPast) {
      state_ = State::Undiscovered;
      ShowFace(ZeltViewModel::CharacterModel::kSilhouetteStyle, false);
      SetBorder(undiscoveredBorderColor);
      if (button) button->SetInteractable(false);
      return;
    }
    state_ = State::Past;
    if (button) button->SetInteractable(true);
    // A game-over card is an ending, not a face: it is never greyed and keeps its own border.
    if (characterModel_->category == "Gameover") return;
    ShowFace(ZeltViewModel::CharacterModel::kDefaultStyle, true);
    SetBorder(discoveredInPastBorderColor);
    return;
  }
  state_ = State::Discovered;
  if (button) button->SetInteractable(true);
  SetBorder(defaultBorderColor);
}

// A Past stamp matches neither branch, so opening its panel leaves its grey face and border alone.
void CharacterStamp::MarkAsViewed() {
  if (state_ == State::Fresh || state_ == State::Discovered) {
    MarkAsDiscovered();
  } else if (state_ == State::Undiscovered) {
    SetBorder(undiscoveredBorderColor);
  }
}

void CharacterStamp::MarkAsDiscovered() {
  state_ = State::Discovered;
  ShowObject(freshMark.get(), false);
  SetBorder(defaultBorderColor);
  UpdateSprite();
}

void CharacterStamp::MarkAsFreshlyDiscovered() {
  state_ = State::Fresh;
  SetBorder(freshlyDiscoveredBorderColor);
  ShowObject(freshMark.get(), true);
  UpdateSprite();
  // SetData switches the button off for an undiscovered stamp, so it has to be switched on again
  // here.
  if (button) button->SetInteractable(true);
}

void CharacterStamp::UpdateSprite() {
  const std::string style =
      discoveredStyles_.empty() ? ZeltViewModel::CharacterModel::kDefaultStyle : discoveredStyles_[0];
  ShowFace(style, false);
}

// Keeps the styles free of duplicates with "default" in front. Adding "hat" to an empty list shows
// the hat and gives {hat}; adding "default" later gives {default, hat} and brings the default face
// back. On a Past or Undiscovered stamp "default" is only recorded, and the look stays.
void CharacterStamp::AddDiscoveredStyle(const std::string& name) {
  if (std::find(discoveredStyles_.begin(), discoveredStyles_.end(), name) != discoveredStyles_.end())
    return;
  if (name == ZeltViewModel::CharacterModel::kDefaultStyle) {
    discoveredStyles_.insert(discoveredStyles_.begin(), name);
    if (state_ != State::Past && state_ != State::Undiscovered) UpdateSprite();
    return;
  }
  if (discoveredStyles_.empty()) ForseDefaultCardStyle(name);
  discoveredStyles_.push_back(name);
}

void CharacterStamp::ForseDefaultCardStyle(const std::string& style) {
  if (state_ == State::Undiscovered || state_ == State::Past) state_ = State::Discovered;
  // A fresh stamp keeps its fresh border while its face changes. The style is not added to the
  // list here; AddDiscoveredStyle does that after the call.
  if (state_ != State::Fresh) SetBorder(defaultBorderColor);
  ShowFace(style, false);
  std::erase(discoveredStyles_, std::string(ZeltViewModel::CharacterModel::kDefaultStyle));
  if (button) button->SetInteractable(true);
}

std::vector<std::string> CharacterStamp::GetDiscoveredStylesForSlideShow() const {
  if (characterModel_ && characterModel_->category != "Character")
    return {ZeltViewModel::CharacterModel::kDefaultStyle};
  // The result is never empty, so the info panel has at least one page to show.
  if (discoveredStyles_.empty()) return {ZeltViewModel::CharacterModel::kDefaultStyle};
  return discoveredStyles_;
}

}  // namespace ZeltViewGraphics
