// CardInfoLoader: fills the card for the card on the table — its display model (published
// through the view model), its picture and its texts — and fills them again when the player
// changes the language.
//
// LoadInfo: the model of the table card (name, character, responses, blocked responses, tags),
// translated; IsMainMissionCard when it is a mission card whose mission the missions database
// holds; published as ViewModel::cardModel; the picture is the character's artwork in its
// current style; the question (its {token} placeholders replaced) and the character's name go
// to the card's texts. A card whose question has no translation shows an empty question, with
// a warning, rather than stopping the card loop.
//
// Pictures: the artwork's picture handle from the character models database when it names one,
// else "scenes/art/characters/<character>/<style>.svg" (the style "default" when the
// character has none).
//
// Token replacement: every "{name}" (the shortest text between braces), in order of
// appearance, becomes the translation of the token's value (CoreKeeper::GetTokenValue, "NULL"
// for a token without one); every occurrence of the same placeholder is replaced at once, and
// one without a translation is removed.
//
// Scene settings (paths): "cardText", "cardArtwork" (SpriteRenderer), "cardChange"; the
// missions database is the content's db/missions.json. Operation: "LoadInfo".
// Reads CoreKeeper::instance(), ViewModel::instance() and, unless SetTranslations gave others,
// Translations::Shared(). Thread: main only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "localization/language_changed_event.h"
#include "platform/component.h"
#include "platform/object.h"
#include "runtime/task.h"
#include "view/flow/card_loop_ports.h"
#include "viewmodel/content_databases.h"

namespace Kelo::Platform {
class Settings;
class SpriteRenderer;
}  // namespace Kelo::Platform

namespace ZeltLocalization {
class Translations;
}

namespace ZeltViewModel {
class CardModel;
}

namespace ZeltViewGraphics {

class CardChangeTransition;
class CardText;

class CardInfoLoader : public Kelo::Platform::Component, public ICardInfoLoader {
 public:
  Kelo::Platform::Ref<CardText> cardText;
  Kelo::Platform::Ref<Kelo::Platform::SpriteRenderer> cardArtwork;
  Kelo::Platform::Ref<CardChangeTransition> cardChange;
  // Loaded when first needed; empty when the file cannot be read (logged).
  std::optional<ZeltViewModel::MissionsDB> missionsDB;

  // Loads the table card (see above). The task must not outlive this component: the scene
  // flow awaits it in a sequence of the same scene.
  ZeltUtility::Task<void> LoadInfo() override;
  // The question with its placeholders replaced.
  ZeltUtility::Task<std::string> GetTokenReplacedQuestion(std::string question);

  // Tests: the translations to read (borrowed; nullptr: Translations::Shared()).
  void SetTranslations(ZeltLocalization::Translations* translations) { translations_ = translations; }

  // The picture of a character in a style (see above).
  static std::string PictureOf(const std::string& characterId, const std::string& style);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Start() override;

 private:
  ZeltLocalization::Translations& translations() const;
  bool IsMainMission(const ZeltViewModel::CardModel& model);
  std::string CardPicture(const ZeltViewModel::CardModel& model) const;
  void OnLangChanged();
  ZeltUtility::Task<void> Reload();

  ZeltLocalization::Translations* translations_ = nullptr;
  ZeltLocalization::LanguageChangedSubscription languageChanged_;
};

}  // namespace ZeltViewGraphics
