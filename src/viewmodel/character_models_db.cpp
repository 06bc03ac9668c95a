/*
 * Keeps the character models by identifier and answers questions about them. Adding checks the
 * model before storing it, and the category checks go through the same throwing look-up as
 * everyone else. Translation works on its own copy of the pointers, so the stored map may change
 * while it waits.
 */
#include "viewmodel/character_models_db.h"

#include <stdexcept>
#include <vector>

namespace ZeltViewModel {

using ZeltUtility::Task;

// Refers to the stored pointer; copy it to keep the model past a Reset.
const CharacterModelPtr& CharacterModelsDB::FindCharacterModel(const std::string& id) const {
  const CharacterModelPtr* model = characterModels.Find(id);
  if (!model) throw std::out_of_range("no character model \"" + id + "\"");
  return *model;
}

void CharacterModelsDB::AddCharacterModel(CharacterModelPtr model) {
  if (!model) throw std::invalid_argument("no character model to add");
  if (characterModels.Contains(model->id)) {
    throw std::invalid_argument("character model \"" + model->id + "\" is already present");
  }
  // The key is copied because model is moved away in the next call. A later change of model->id
  // does not refile the entry.
  std::string id = model->id;
  characterModels.Set(id, std::move(model));
}

Task<void> CharacterModelsDB::TranslateCharacterModels(
    ZeltLocalization::Translations& translations) {
  // The models of the moment: a reset or rebuild while the look-ups wait leaves this pass on
  // the models it started with.
  std::vector<CharacterModelPtr> models;
  for (const auto& entry : characterModels) models.push_back(entry.second);
  for (const CharacterModelPtr& model : models) {
    Task<void> translate = model->Translate(translations);
    co_await translate;
  }
}

bool CharacterModelsDB::IsDeathOrEndingCard(const std::string& id) const {
  const std::string& category = FindCharacterModel(id)->category;
  return category == "Reboot" || category == "Gameover";
}

bool CharacterModelsDB::IsGameoverCard(const std::string& id) const {
  return FindCharacterModel(id)->category == "Gameover";
}

}  // namespace ZeltViewModel
