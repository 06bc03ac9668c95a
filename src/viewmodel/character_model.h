// CharacterModel: one character (or reboot or game-over card) as the stamp screens show it —
// its translated texts, its pictures by style, and whether the player has discovered it.
//
// Pictures: one artwork per style the character can show, plus "silhouette", shown while the
// character has been discovered neither in this match nor in an earlier one. Its "default"
// artwork stands for the character as a whole.
//
// Translation keys (with the text used when a key is missing): name <id>.n (the identifier in
// upper case), species <id>.s ("---"), displayed identifier <id>.i ("---"), description <id>.d
// ("No description").
//
// Thread: main thread only.
#pragma once

#include <string>

#include "localization/translations.h"
#include "reflect/ordered_map.h"
#include "runtime/task.h"
#include "viewmodel/artwork.h"

namespace ZeltViewModel {

class CharacterModel {
 public:
  static constexpr const char* kSilhouetteStyle = "silhouette";
  static constexpr const char* kDefaultStyle = "default";

  std::string id;
  std::string name;                                        // translated by Translate
  std::string species;                                     // translated by Translate
  std::string fakeId;                                      // translated by Translate
  std::string description;                                 // translated by Translate
  ZeltUtility::OrderedMap<std::string, Artwork> artworks;  // by style name, in insertion order
  bool isDiscovered = false;
  bool isDiscoveredInPast = false;
  bool muteDiscoverNotification = false;
  std::string category = "Character";  // "Character", "Reboot" or "Gameover"

  // The artwork to show for styleName: the silhouette while undiscovered (whatever is asked);
  // else "default" for the character's own identifier, the part after the first ":" of a name
  // "<character>:<style>", or the style itself. Throws std::out_of_range, naming the character
  // and the style, when there is no artwork of that style. The reference lives until the
  // artworks change.
  const Artwork& GetArtwork(const std::string& styleName) const;
  // Stores the artwork under its own name, replacing one of the same name in its place.
  void AddArtwork(Artwork artwork);

  // Fills name, species, fakeId and description, one look-up after another, each with its
  // default. Lazily started; the model and `translations` must outlive the task.
  ZeltUtility::Task<void> Translate(
      ZeltLocalization::Translations& translations = ZeltLocalization::Translations::Shared());
  // The translation of term, or DefaultValue when there is none. Expects: `translations`
  // outlives the task.
  static ZeltUtility::Task<std::string> GetTranslation(
      std::string term, std::string DefaultValue,
      ZeltLocalization::Translations& translations = ZeltLocalization::Translations::Shared());
};

}  // namespace ZeltViewModel
