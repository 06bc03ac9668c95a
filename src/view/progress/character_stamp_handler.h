// CharacterStampHandler: the stamps section — one stamp per character of the characters
// database, in three groups (citizens, reboots, game over), and the info panel of a character
// with a page per discovered style.
//
// Stamps discovered since the player last looked are fresh; their identifiers are kept under the
// preference "kelo_fresh_characters". A discovery lights the section's beacon and calls the
// screen's notifier ("characters", with sound) once the new card has appeared
// (PlayNewCharacterDiscoverNotification) — at once, without the notifier, for a reboot or
// game-over card — unless the character is muted. Once the section has been shown in a round
// ("last_viewed_stamps_in_round"), that round's discoveries are not fresh. A fresh stamp turns
// plain when its panel has been opened or the section is shown again.
//
// Scene settings: "stampTemplateRef" (the stamp prefab's name, default "stamp"),
// "_sliderElementTemplate" (the style page prefab's name, default "stamp_style_page"),
// "beacon", "achevementBtnBeacon", "characterInfoPanelCloseBtn", "characterContainer",
// "rebootContainer", "gameoverContainer", "infoPanel", "nameField", "speciesField",
// "fakeIdField" (objects), "panelBorderImage" (Image), "characterName", "species", "fakeId",
// "description" (Texts), "scrollRect" (ScrollView), "_slider" (PageSlider), "dbFolder".
// Operations: PlayNewCharacterDiscoverNotification, ShowInfoPanel (id), CloseInfoPanel.
// Thread: main only.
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
class Image;
class ScrollView;
class Text;
}  // namespace Kelo::Platform
namespace KeloPageSlider {
class PageSlider;
}

namespace ZeltViewGraphics {

class CharacterStamp;

class CharacterStampHandler : public Kelo::Platform::Component, public ISectionContentHandler {
 public:
  static constexpr const char* kLastViewedRoundKey = "last_viewed_stamps_in_round";
  static constexpr float kStampWidth = 250, kStampHeight = 360;
  static constexpr int kColumns = 4;

  std::string stampTemplateRef = "stamp";
  std::string _sliderElementTemplate = "stamp_style_page";
  std::string dbFolder;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> beacon, achevementBtnBeacon,
      characterInfoPanelCloseBtn, characterContainer, rebootContainer, gameoverContainer,
      infoPanel, nameField, speciesField, fakeIdField;
  Kelo::Platform::Ref<Kelo::Platform::Image> panelBorderImage;
  Kelo::Platform::Ref<Kelo::Platform::Text> characterName, species, fakeId, description;
  Kelo::Platform::Ref<Kelo::Platform::ScrollView> scrollRect;
  Kelo::Platform::Ref<KeloPageSlider::PageSlider> _slider;

  ZeltUtility::Task<void> Initialize(OnFreshContentAddDelegate notifier) override;
  void ScrollToTop() override;
  bool GetBeaconStatus() const override { return beaconOn_; }
  void OnSectionShown() override;
  void OnSectionHidden() override;

  void SetRevealedCardStyles();
  void MarkAsFreshlyDiscoveredCards(const std::vector<std::string>& ids);
  void OnNewCardDrawPreCardInfoLoad();
  virtual void PlayNewCharacterDiscoverNotification();
  void ShowInfoPanel(std::string id);
  void CloseInfoPanel();

  // The stamps in the order of the database.
  std::vector<const CharacterStamp*> Stamps() const;
  CharacterStamp* Stamp(const std::string& id) const;
  const std::vector<std::string>& freshlyDiscoveredCardNames() const {
    return freshlyDiscoveredCardNames_;
  }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  ZeltUtility::Task<void> LoadCharacterModels();
  void ResetFreshList();
  void StoreFresh();
  void SetBeacon(bool on);
  void LayOut(Kelo::Platform::GameObject* container);
  Kelo::Platform::GameObject* ContainerOf(const std::string& category) const;

  ZeltViewModel::CharactersDB charactersDB_;
  std::map<std::string, Kelo::Platform::Ref<CharacterStamp>> characterStamps_;
  std::vector<std::string> order_;
  std::vector<std::string> discoveredCardNames_, freshlyDiscoveredCardNames_,
      viewedFreshlyDiscoveredCardNames_;
  bool playNewCharacterDiscoverNotification_ = false;
  bool beaconOn_ = false;
  bool listening_ = false;
  OnFreshContentAddDelegate freshContentNotifier_;
  ZeltLocalization::LanguageChangedSubscription languageChanged_;
};

}  // namespace ZeltViewGraphics
