// CharacterModelsDB: every character model by character identifier, in the order they were
// added (the stamp screens lay their stamps out in that order).
//
// Models are shared: the stamps keep the model they show, and a model stays valid for them
// after the database is reset or rebuilt.
//
// Thread: main thread only.
#pragma once

#include <memory>
#include <string>

#include "localization/translations.h"
#include "reflect/ordered_map.h"
#include "runtime/task.h"
#include "viewmodel/character_model.h"

namespace ZeltViewModel {

using CharacterModelPtr = std::shared_ptr<CharacterModel>;

class CharacterModelsDB {
 public:
  // The model of that identifier; std::out_of_range, naming it, when absent.
  const CharacterModelPtr& FindCharacterModel(const std::string& id) const;
  // Adds the model under model->id. Expects a model (std::invalid_argument otherwise); an
  // identifier already present is std::invalid_argument, naming it, and changes nothing.
  void AddCharacterModel(CharacterModelPtr model);
  const ZeltUtility::OrderedMap<std::string, CharacterModelPtr>& GetAllCharacterModels() const {
    return characterModels;
  }
  // Translates every model present when the task starts, one after another, in order. The
  // database may change meanwhile; `translations` must outlive the task.
  ZeltUtility::Task<void> TranslateCharacterModels(
      ZeltLocalization::Translations& translations = ZeltLocalization::Translations::Shared());
  // The character's category is "Reboot" or "Gameover"; std::out_of_range when absent.
  bool IsDeathOrEndingCard(const std::string& id) const;
  // The character's category is "Gameover"; std::out_of_range when absent.
  bool IsGameoverCard(const std::string& id) const;
  // Forgets every model.
  void Reset() { characterModels = {}; }

 private:
  ZeltUtility::OrderedMap<std::string, CharacterModelPtr> characterModels;
};

}  // namespace ZeltViewModel
