// CharacterStamp: one character (or reboot or game-over card) in the stamps section.
//
// A stamp is undiscovered (the silhouette, no button), discovered in the past only (the face in
// grey scale — except a game-over card, whose face shows as it is and whose border stays as the
// prefab made it), discovered, or freshly discovered (the fresh border and mark). Its styles are
// the ones the player has revealed, "default" first; the stamp shows the first one.
//
// Scene settings (the stamp's prefab): "artwork", "bgBorderImage", "bgImage" (Images),
// "freshMark" (object), "button" (Button), the colours "defaultBorderColor",
// "freshlyDiscoveredBorderColor", "undiscoveredBorderColor", "discoveredInPastBorderColor".
// Thread: main only.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "viewmodel/character_models_db.h"

namespace Kelo::Platform {
class Button;
class GameObject;
class Image;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class CharacterStamp : public Kelo::Platform::Component {
 public:
  enum class State { Undiscovered, Past, Discovered, Fresh };

  Kelo::Platform::Ref<Kelo::Platform::Image> artwork, bgBorderImage, bgImage;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> freshMark;
  Kelo::Platform::Ref<Kelo::Platform::Button> button;
  Kelo::Platform::Color defaultBorderColor, freshlyDiscoveredBorderColor, undiscoveredBorderColor,
      discoveredInPastBorderColor;

  // Shows the model's state. Expects a model that outlives the stamp.
  void SetData(ZeltViewModel::CharacterModelPtr model);
  // After its panel was opened: the discovered border, or the undiscovered one.
  void MarkAsViewed();
  void MarkAsDiscovered();
  void MarkAsFreshlyDiscovered();
  void UpdateSprite();
  Kelo::Platform::Color GetCurrentBorderColor() const { return BgBorderColor; }
  void AddDiscoveredStyle(const std::string& name);
  // Shows `style` as the stamp's face, in the discovered look, in place of "default".
  void ForseDefaultCardStyle(const std::string& style);
  // The pages of the info panel: every discovered style of a character; only "default" for a
  // reboot or game-over card.
  std::vector<std::string> GetDiscoveredStylesForSlideShow() const;

  const std::string& stampId() const { return stampId_; }
  const std::vector<std::string>& DiscoveredStyles() const { return discoveredStyles_; }
  const ZeltViewModel::CharacterModelPtr& characterModel() const { return characterModel_; }
  bool muteDiscoverNotification() const { return muteDiscoverNotification_; }
  State state() const { return state_; }
  bool greyscale() const;

  // scenes/art/characters/<id>/<style>.svg
  static std::string Picture(const std::string& id, const std::string& style);

  Kelo::Platform::Color BgBorderColor;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  void SetBorder(Kelo::Platform::Color color);
  void ShowFace(const std::string& style, bool grey);

  std::string stampId_;
  ZeltViewModel::CharacterModelPtr characterModel_;
  std::vector<std::string> discoveredStyles_;
  bool muteDiscoverNotification_ = false;
  State state_ = State::Undiscovered;
};

}  // namespace ZeltViewGraphics
