/*
 * Checks which picture a character shows for a requested name and which texts it gets when
 * translations are missing. The picture tests work on one sample character with four styles and
 * vary its two discovery flags. The translation test runs the tasks against a small English table
 * that covers one character in part and the other not at all.
 */
#include "viewmodel/character_model.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "viewmodel/test_support.h"

namespace ZeltViewModel {
namespace {

// Each picture is "art/mayor/" plus its style, so a test can tell which artwork it was given. The
// style "a:b" holds a colon itself, to show that a requested name is split only at its first one.
CharacterModel Mayor(bool discovered, bool discoveredInPast) {
  CharacterModel mayor;
  mayor.id = "mayor";
  mayor.isDiscovered = discovered;
  mayor.isDiscoveredInPast = discoveredInPast;
  for (const char* style : {"default", "silhouette", "angry", "a:b"}) {
    mayor.AddArtwork({style, std::string("art/mayor/") + style});
  }
  return mayor;
}

TEST(CharacterModel, ShowsTheSilhouetteUntilDiscoveredAndThenTheStyleAsked) {
  struct Case {
    bool discovered, discoveredInPast;
    std::string asked;
    std::string shown;
  };
  // While both flags are false the requested name is not looked at, so even "nonsense" is no
  // error.
  const std::vector<Case> cases = {
      {false, false, "angry", "silhouette"},
      {false, false, "mayor", "silhouette"},
      {false, false, "nonsense", "silhouette"},
      {true, false, "mayor", "default"},  // the character's own identifier
      {false, true, "mayor", "default"},  // discovered in an earlier match counts
      {true, false, "mayor:angry", "angry"},
      {true, false, "angry", "angry"},
      {true, false, "x:a:b", "a:b"},  // after the first colon
      {true, true, "silhouette", "silhouette"},
  };
  for (const Case& c : cases) {
    CharacterModel mayor = Mayor(c.discovered, c.discoveredInPast);
    EXPECT_EQ(mayor.GetArtwork(c.asked).name, c.shown) << c.asked;
    EXPECT_EQ(mayor.GetArtwork(c.asked).picture, "art/mayor/" + c.shown);
  }

  CharacterModel mayor = Mayor(true, false);
  // EXPECT_THROW would check only the type; the message matters too, and it names the style after
  // the colon, not the whole request.
  try {
    mayor.GetArtwork("mayor:sad");
    ADD_FAILURE() << "no error for a missing style";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "character \"mayor\" has no artwork \"sad\"");
  }
  // A new model has both flags false, so it is the silhouette that is looked up and not found.
  CharacterModel bare;
  bare.id = "ghost";
  EXPECT_THROW(bare.GetArtwork("ghost"), std::out_of_range) << "not even a silhouette";
}

TEST(CharacterModel, AddArtworkReplacesAPictureOfTheSameStyleInItsPlace) {
  CharacterModel mayor = Mayor(true, false);
  mayor.AddArtwork({"default", "art/new"});
  EXPECT_EQ(mayor.GetArtwork("mayor").picture, "art/new");
  EXPECT_EQ(mayor.artworks.Keys(),
            (std::vector<std::string>{"default", "silhouette", "angry", "a:b"}));
}

TEST(CharacterModel, TranslatesItsTextsWithTheirDefaults) {
  // "mayor.i" is absent and "mayor.d" is present but empty; both end in the default.
  testing::EnglishTable table(R"({"mayor.n": "Mayor Quill", "mayor.s": "Human", "mayor.d": "",
                                  "clerk.d": "Files everything."})");
  CharacterModel mayor = Mayor(true, false);
  table.Run(mayor.Translate(table.Translations()));
  EXPECT_EQ(mayor.name, "Mayor Quill");
  EXPECT_EQ(mayor.species, "Human");
  EXPECT_EQ(mayor.fakeId, "---");
  EXPECT_EQ(mayor.description, "No description") << "an empty text counts as missing";

  CharacterModel clerk;
  // The table holds "clerk.d" but nothing for "clerk_42": keys are built from the whole
  // identifier.
  clerk.id = "clerk_42";
  table.Run(clerk.Translate(table.Translations()));
  EXPECT_EQ(clerk.name, "CLERK_42") << "the identifier in upper case";
  EXPECT_EQ(clerk.species, "---");
  EXPECT_EQ(clerk.fakeId, "---");
  EXPECT_EQ(clerk.description, "No description");

  EXPECT_EQ(table.Run(CharacterModel::GetTranslation("clerk.d", "?", table.Translations())),
            "Files everything.");
  EXPECT_EQ(table.Run(CharacterModel::GetTranslation("clerk.x", "?", table.Translations())), "?");
}

}  // namespace
}  // namespace ZeltViewModel
