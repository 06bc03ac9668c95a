/*
 * Chooses which picture of a character to show and fills in its translated texts. GetArtwork turns
 * the requested name into a style and looks it up among the artworks AddArtwork has filed.
 * Translate awaits its four look-ups in turn and builds their keys from id, so id must be set
 * before it runs.
 */
#include "viewmodel/character_model.h"

#include <cctype>
#include <stdexcept>

#include "viewmodel/translation_lookup.h"

namespace ZeltViewModel {

using ZeltUtility::Task;

namespace {

std::string UpperCase(std::string text) {
  // std::toupper is defined only for EOF and values an unsigned char can hold, so a negative char
  // is converted first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

const Artwork& CharacterModel::GetArtwork(const std::string& styleName) const {
  std::string style;
  if (!isDiscovered && !isDiscoveredInPast) {
    style = kSilhouetteStyle;
  } else if (styleName == id) {
    style = kDefaultStyle;
  } else if (auto colon = styleName.find(':'); colon != std::string::npos) {
    // Only the first colon splits, so "x:a:b" gives "a:b"; the part before it is not compared with
    // id.
    style = styleName.substr(colon + 1);
  } else {
    style = styleName;
  }
  const Artwork* artwork = artworks.Find(style);
  if (!artwork)
    throw std::out_of_range("character \"" + id + "\" has no artwork \"" + style + "\"");
  return *artwork;
}

void CharacterModel::AddArtwork(Artwork artwork) {
  // The name is copied out first because the artwork is moved away in the next call.
  std::string style = artwork.name;
  artworks.Set(style, std::move(artwork));
}

Task<std::string> CharacterModel::GetTranslation(std::string term, std::string DefaultValue,
                                                 ZeltLocalization::Translations& translations) {
  Task<std::string> lookup = TranslationOr(translations, term, DefaultValue);
  co_return co_await lookup;
}

Task<void> CharacterModel::Translate(ZeltLocalization::Translations& translations) {
  // Each look-up is named before it is awaited: g++ 12 destroys temporaries built inside a
  // co_await expression twice.
  Task<std::string> nameLookup = TranslationOr(translations, id + ".n", UpperCase(id));
  name = co_await nameLookup;
  Task<std::string> speciesLookup = TranslationOr(translations, id + ".s", "---");
  species = co_await speciesLookup;
  Task<std::string> fakeIdLookup = TranslationOr(translations, id + ".i", "---");
  fakeId = co_await fakeIdLookup;
  Task<std::string> descriptionLookup = TranslationOr(translations, id + ".d", "No description");
  description = co_await descriptionLookup;
}

}  // namespace ZeltViewModel
