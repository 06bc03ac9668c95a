#include "game/character_rules.h"

#include <gtest/gtest.h>

#include "game/character_state.h"
#include "game/kelo_cards.h"
#include "game/rule_test_support.h"

namespace ZeltCardKeloGame::ruletest {
namespace {

using OptionalStrings = std::optional<std::vector<std::string>>;

TEST(SetCharacterStateRule, PairsCharactersWithStatesByPosition) {
  struct Case {
    const char* name;
    OptionalStrings characters, states;
    std::string mayor, baker;
    OptionalStrings charactersAfter;
  };
  const Case cases[] = {
      {"same length", std::vector<std::string>{"mayor", "baker"},
       std::vector<std::string>{"calm", "angry"}, "calm", "angry",
       std::vector<std::string>{"mayor", "baker"}},
      {"states shorter: characters cut", std::vector<std::string>{"mayor", "baker"},
       std::vector<std::string>{"calm"}, "calm", "", std::vector<std::string>{"mayor"}},
      {"states longer", std::vector<std::string>{"mayor"},
       std::vector<std::string>{"calm", "angry"}, "calm", "", std::vector<std::string>{"mayor"}},
      {"no states: nothing", std::vector<std::string>{"mayor"}, std::nullopt, "", "",
       std::vector<std::string>{"mayor"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RuleBench bench;
    auto rule = bench.Make<SetCharacterStateRule>();
    rule->Characters = c.characters;
    rule->States = c.states;
    bench.Run(*rule);
    EXPECT_EQ(bench.tree.root->Character("mayor")->State, c.mayor);
    EXPECT_EQ(bench.tree.root->Character("baker")->State, c.baker);
    EXPECT_EQ(rule->Characters, c.charactersAfter);
  }
}

TEST(SetCharacterStyleRule, TemporaryEntriesMissingOrAbsentMeanLasting) {
  RuleBench bench;
  auto rule = bench.Make<SetCharacterStyleRule>();
  rule->Characters = std::vector<std::string>{"mayor", "baker", "smith"};
  rule->Styles = std::vector<std::string>{"hat", "apron"};
  rule->Temporary = std::vector<bool>{true, false, true};
  bench.Run(*rule);
  EXPECT_EQ(rule->Characters, (std::vector<std::string>{"mayor", "baker"}));
  EXPECT_EQ(rule->Temporary, (std::vector<bool>{true, false})) << "cut to the styles too";
  auto mayor = bench.tree.root->Character("mayor");
  auto baker = bench.tree.root->Character("baker");
  EXPECT_EQ(mayor->CurrentStyle, "hat");
  EXPECT_TRUE(mayor->IsTemporaryStyle);
  EXPECT_EQ(baker->CurrentStyle, "apron");
  EXPECT_FALSE(baker->IsTemporaryStyle);
  EXPECT_FALSE(bench.tree.root->Get("Characters")->Children().Contains("smith"))
      << "cut away, never touched";

  auto shortFlags = bench.Make<SetCharacterStyleRule>();
  shortFlags->Characters = std::vector<std::string>{"mayor", "baker"};
  shortFlags->Styles = std::vector<std::string>{"coat", "cap"};
  shortFlags->Temporary = std::vector<bool>{true};
  bench.Run(*shortFlags);
  EXPECT_TRUE(mayor->IsTemporaryStyle);
  EXPECT_FALSE(baker->IsTemporaryStyle) << "a missing entry counts as false";

  auto noFlags = bench.Make<SetCharacterStyleRule>();
  noFlags->Characters = std::vector<std::string>{"baker"};
  noFlags->Styles = std::vector<std::string>{"bare"};
  bench.Run(*noFlags);
  EXPECT_EQ(baker->CurrentStyle, "bare");
  EXPECT_FALSE(baker->IsTemporaryStyle);
}

TEST(HandleCharacterStyleRule, ReturnsTheTableCardsCharacterToItsLastLastingStyle) {
  PlayDocument play({"a", "b"}, Json::parse(R"({
    "Cards": [
      {"CardID": "a", "Parameters": {"Character": "mayor"}, "ResponseRules": [
        {"ResponseIDs": ["0"], "Class": "SetCharacterStyle",
         "Parameters": {"Characters": ["mayor"], "Styles": ["sash"], "Temporary": [false]}},
        {"ResponseIDs": ["1"], "Class": "SetCharacterStyle",
         "Parameters": {"Characters": ["mayor"], "Styles": ["mask"], "Temporary": [true]}}]},
      {"CardID": "b", "Parameters": {"Character": "baker"}, "ResponseRules": [{"ResponseIDs": ["0"],
        "Class": "SetCharacterStyle", "Parameters": {"Characters": ["mayor"], "Styles": ["wig"], "Temporary": [true]}}]}],
    "WrapupRules": [{"Class": "HandleCharacterStyle"}]})"));
  // The style rule wraps the round up: it looks at the card just dealt.
  auto mayor = play.Root()->Character("mayor");
  ASSERT_EQ(play.TableCard(), "a");
  play.Answer("0");  // a: sash, lasting; b dealt, the baker's card leaves the mayor alone
  EXPECT_EQ(mayor->CurrentStyle, "sash");
  play.Answer("0");  // b: wig, temporary; a dealt, the mayor's card
  EXPECT_EQ(mayor->CurrentStyle, "sash") << "the temporary wig is gone once the mayor's card is up";
  EXPECT_FALSE(mayor->IsTemporaryStyle);

  play.Answer("1");  // a: mask, temporary; b dealt
  EXPECT_EQ(mayor->CurrentStyle, "mask");
  EXPECT_TRUE(mayor->IsTemporaryStyle);
  play.Answer("0");  // b: wig on top of the mask; a dealt
  EXPECT_EQ(mayor->CurrentStyle, "sash")
      << "back to the last lasting style, not to the first temporary one";
  EXPECT_FALSE(mayor->IsTemporaryStyle);
}

TEST(HandleCharacterStyleRule, ATableCardOutsideThePoolOrWithoutACharacterChangesNothing) {
  RuleBench bench;
  auto mayor = bench.tree.root->Character("mayor");
  mayor->SetStyle("mask", true);
  auto rule = bench.Make<HandleCharacterStyleRule>();
  bench.tree.root->CardTable()->DealCard("ghost", "");
  bench.Run(*rule);
  bench.pool->AddCard(std::make_shared<KeloGameCard>("plain", bench.pool.get()));
  bench.tree.root->CardTable()->DealCard("plain", "");
  bench.Run(*rule);
  EXPECT_TRUE(mayor->IsTemporaryStyle);
}

}  // namespace
}  // namespace ZeltCardKeloGame::ruletest
