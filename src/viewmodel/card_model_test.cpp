/*
 * Checks how a card model orders its responses, blocks positions, recognises its kind by tag and
 * translates its texts. One helper builds a card up to SetAnswers; a test that needs blocked
 * responses or translated texts calls SetBlockedAnswers or Translate after it. Translate reads the
 * answer names SetAnswers left, so that order matters.
 */
#include "viewmodel/card_model.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "viewmodel/tag_enum_value.h"
#include "viewmodel/test_support.h"

namespace ZeltViewModel {
namespace {

using Strings = std::vector<std::string>;

// Leaves blockedAnswers unset and the texts untranslated. The characterId is fixed to "mayor", so
// a test of a missing name has to replace it.
CardModel Card(const std::string& name, const OrderedSet<std::string>& responses,
               Strings tags = {}) {
  CardModel card;
  card.name = name;
  card.characterId = "mayor";
  card.tags = std::move(tags);
  card.SetAnswers(responses);
  return card;
}

TEST(CardModel, SortsTheResponsesAsTextAndNamesEachAnswerByItsIdentifierPlusOne) {
  struct Case {
    OrderedSet<std::string> responses;
    Strings values;
    Strings names;
  };
  // In the second case "10" comes before "2" because the texts are compared by their first
  // characters. It stands at position 2 yet is named "a11": the name follows the identifier, not
  // the position.
  const std::vector<Case> cases = {
      {{"1", "0"}, {"0", "1"}, {"a1", "a2"}},
      {{"2", "10", "0", "1"}, {"0", "1", "10", "2"}, {"a1", "a2", "a11", "a3"}},
      {{"3"}, {"3"}, {"a4"}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    CardModel card = Card("c", c.responses);
    EXPECT_EQ(card.answerValues, c.values);
    EXPECT_EQ(card.answers, c.names);
  }
  // One bad identifier beside a valid one is enough to refuse the set. "1a" and " 1" are texts a
  // lenient number parser would take as 1.
  for (const char* bad : {"x", "", "1a", " 1"}) {
    CardModel card;
    EXPECT_THROW(card.SetAnswers({"0", bad}), std::invalid_argument) << "\"" << bad << "\"";
  }
}

TEST(CardModel, GivesTheResponseShownAtAPositionAndBlocksPositionsWithoutOne) {
  CardModel card = Card("c", {"1", "0"});
  EXPECT_EQ(card.GetAnswerValue(0), "0");
  EXPECT_EQ(card.GetAnswerValue(1), "1");
  EXPECT_EQ(card.GetAnswerValue(2), "") << "a two-answer card";
  EXPECT_EQ(card.GetAnswerValue(-1), "") << "no position";
  EXPECT_EQ(card.GetAnswerValue(5), "5") << "whatever the card";
  EXPECT_EQ(Card("empty", {}).GetAnswerValue(4), "4");

  // SetBlockedAnswers has not been called: positions 0 and 1 are open, and the others are blocked
  // only because no answer stands there.
  EXPECT_FALSE(card.IsResponseBlocked(0));
  EXPECT_FALSE(card.IsResponseBlocked(1));
  EXPECT_TRUE(card.IsResponseBlocked(2));
  EXPECT_TRUE(card.IsResponseBlocked(3));
  EXPECT_TRUE(card.IsResponseBlocked(-1));
}

TEST(CardModel, BlocksTheAnswerWhoseResponseIsBlockedAndEveryAnswerOfADiceCard) {
  struct Case {
    OrderedSet<std::string> responses;
    OrderedSet<std::string> blocked;
    std::vector<bool> blockedAt;  // positions 0..3
  };
  // With responses "0" and "2", position 1 shows "2". Blocking "2" therefore closes position 1,
  // while blocking "1" closes nothing that is shown; positions 2 and 3 are closed for lack of an
  // answer.
  const std::vector<Case> cases = {
      {{"0", "1", "2", "3"}, {"1"}, {false, true, false, false}},
      {{"0", "1", "2", "3"}, {}, {false, false, false, false}},
      {{"0", "1"}, {"0", "1"}, {true, true, true, true}},
      // Identifiers that are not their positions: the response shown at the corner counts.
      {{"0", "2"}, {"2"}, {false, true, true, true}},
      {{"0", "2"}, {"1"}, {false, false, true, true}},
      {{"3"}, {"0"}, {false, true, true, true}},
  };
  for (const Case& c : cases) {
    CardModel card = Card("c", c.responses);
    card.SetBlockedAnswers(c.blocked);
    for (int pos = 0; pos < 4; ++pos) {
      EXPECT_EQ(card.IsResponseBlocked(pos), c.blockedAt[static_cast<std::size_t>(pos)])
          << "responses " << ::testing::PrintToString(c.responses.Items()) << ", blocked "
          << ::testing::PrintToString(c.blocked.Items()) << ", position " << pos;
    }
  }

  // No response is blocked here, so the tag alone closes each position, from -1 through the
  // corners to 4 and 5.
  CardModel dice = Card("d", {"0", "1", "2", "3"}, {"dice"});
  for (int pos = -1; pos < 6; ++pos) EXPECT_TRUE(dice.IsResponseBlocked(pos)) << pos;
}

TEST(CardModel, RecognisesItsKindByTag) {
  struct Case {
    Strings tags;
    bool reboot, gameover, dice, mission, special;
  };
  const std::vector<Case> cases = {
      {{}, false, false, false, false, false},
      {{"reboot"}, true, false, false, false, true},
      {{"x", "gameover"}, false, true, false, false, true},
      {{"dice"}, false, false, true, false, true},
      {{"mission"}, false, false, false, true, false},
      {{"Reboot", "DICE"}, false, false, false, false, false},  // tags are case-sensitive
  };
  for (const Case& c : cases) {
    CardModel card;
    card.tags = c.tags;
    SCOPED_TRACE(::testing::PrintToString(c.tags));
    EXPECT_EQ(card.IsRebootCard(), c.reboot);
    EXPECT_EQ(card.IsGameoverCard(), c.gameover);
    EXPECT_EQ(card.IsDiceCard(), c.dice);
    EXPECT_EQ(card.IsMissionCard(), c.mission);
    EXPECT_EQ(card.IsSpecialCard(), c.special);
  }
  // The free function compares a tag with the enumerator's spelling, so case counts here too.
  EXPECT_TRUE(HasTag({"a", "GLITCH"}, TagEnumValue::GLITCH));
  EXPECT_FALSE(HasTag({"glitch"}, TagEnumValue::GLITCH));
  EXPECT_TRUE(HasTag({"dice"}, TagEnumValue::dice));
}

TEST(CardModel, TranslatesNameQuestionAndAnswersFallingBackToEmptyAndToTheAnswerKey) {
  testing::EnglishTable table(
      R"({"mayor.n": "The Mayor", "c1.q": "Raise taxes?", "c1.a1": "Yes"})");
  // The keys looked up are c1.a1 and c1.a2; only the first is in the table, so the second answer
  // shows its key.
  CardModel card = Card("c1", {"1", "0"});
  table.Run(card.Translate(table.Translations()));
  EXPECT_EQ(card.characterName, "The Mayor");
  EXPECT_EQ(card.question, "Raise taxes?");
  EXPECT_EQ(card.answers, (Strings{"Yes", "c1.a2"}));
  EXPECT_EQ(card.answerValues, (Strings{"0", "1"})) << "untouched";

  CardModel bare = Card("c2", {"0"});
  bare.characterId = "nobody";
  table.Run(bare.Translate(table.Translations()));
  EXPECT_EQ(bare.characterName, "");
  EXPECT_EQ(bare.question, "");
  EXPECT_EQ(bare.answers, Strings{"c2.a1"});
}

}  // namespace
}  // namespace ZeltViewModel
