/*
 * Checks the database of character models: finding, refusing duplicates, the category questions,
 * resetting, and translating while the contents change. The tests hold their own shared pointers
 * to some models, which lets them compare identity and read a model after Reset has dropped it.
 */
#include "viewmodel/character_models_db.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "viewmodel/test_support.h"

namespace ZeltViewModel {
namespace {

CharacterModelPtr Model(const std::string& id, const std::string& category) {
  auto model = std::make_shared<CharacterModel>();
  model->id = id;
  model->category = category;
  return model;
}

TEST(CharacterModelsDB, FindsModelsByIdentifierAndRefusesDuplicates) {
  CharacterModelsDB db;
  auto mayor = Model("mayor", "Character");
  db.AddCharacterModel(mayor);
  db.AddCharacterModel(Model("meltdown", "Reboot"));
  db.AddCharacterModel(Model("the_end", "Gameover"));
  // Compares pointers, so it must be the very same model and not an equal one.
  EXPECT_EQ(db.FindCharacterModel("mayor"), mayor);
  EXPECT_EQ(db.GetAllCharacterModels().Keys(),
            (std::vector<std::string>{"mayor", "meltdown", "the_end"}));

  // The refused model has another category; the pointer check that follows shows it did not
  // replace the first.
  EXPECT_THROW(db.AddCharacterModel(Model("mayor", "Reboot")), std::invalid_argument);
  EXPECT_EQ(db.FindCharacterModel("mayor"), mayor) << "the first stays";
  EXPECT_THROW(db.AddCharacterModel(nullptr), std::invalid_argument);
  EXPECT_THROW(db.FindCharacterModel("nobody"), std::out_of_range);

  EXPECT_FALSE(db.IsDeathOrEndingCard("mayor"));
  EXPECT_TRUE(db.IsDeathOrEndingCard("meltdown"));
  EXPECT_TRUE(db.IsDeathOrEndingCard("the_end"));
  EXPECT_FALSE(db.IsGameoverCard("meltdown"));
  EXPECT_TRUE(db.IsGameoverCard("the_end"));
  EXPECT_THROW(db.IsGameoverCard("nobody"), std::out_of_range);

  db.Reset();
  EXPECT_EQ(db.GetAllCharacterModels().size(), 0u);
  EXPECT_EQ(mayor->id, "mayor") << "a model outlives the database that held it";
}

TEST(CharacterModelsDB, TranslatesEveryModelAndARebuildMeanwhileLeavesThePassOnItsModels) {
  testing::EnglishTable table(R"({"mayor.n": "Mayor Quill", "clerk.n": "Clerk Oda"})");
  CharacterModelsDB db;
  auto mayor = Model("mayor", "Character");
  auto clerk = Model("clerk", "Character");
  db.AddCharacterModel(mayor);
  db.AddCharacterModel(clerk);

  ZeltUtility::Task<void> pass = db.TranslateCharacterModels(table.Translations());
  pass.Start();  // waits for the table's first load
  // Reset has to come after Start: the task is lazy and takes its list of models only once it
  // runs. Both models have left the database by now, yet the pass still reaches them through its
  // own pointers.
  db.Reset();
  db.AddCharacterModel(Model("other", "Character"));
  table.Run(std::move(pass));
  EXPECT_EQ(mayor->name, "Mayor Quill");
  EXPECT_EQ(clerk->name, "Clerk Oda");
  // The name keeps its empty initial value; had the pass reached this model, it would read
  // "OTHER", the upper-case default.
  EXPECT_EQ(db.FindCharacterModel("other")->name, "") << "added after the pass began";
}

}  // namespace
}  // namespace ZeltViewModel
