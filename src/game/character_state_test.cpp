/*
 * Exercises a character's style changes, the recording of seen styles and the reset. The style
 * tests use a bare CharacterState, while the sighting tests need a ModelTree, because a sighting
 * writes to the match's character log and, when it is the first ever, to the log and twin node
 * kept under PastHistory. The match's record can be reset while the past one stays, and the tests
 * use this to tell "first this match" from "first ever".
 */
#include "game/character_state.h"

#include <gtest/gtest.h>

#include "game/model_test_support.h"

namespace ZeltCardKeloGame::testing {
namespace {

using Names = std::vector<std::optional<std::string>>;

Names LoggedNames(const std::shared_ptr<LogState>& log) {
  Names out;
  for (const auto& e : log->Records()) out.push_back(e.Name);
  return out;
}

TEST(CharacterStyles, TemporaryStylesReturnToTheLastLastingOne) {
  CharacterState hero("hero");
  hero.SetStyle("s1", false);
  hero.SetStyle("t1", true);
  hero.SetStyle("t2", true);
  // t2 was set while t1 was still temporary, so the remembered style must stay s1; remembering t1
  // would make a temporary style permanent on removal.
  EXPECT_EQ(hero.PreviousStyle, "s1");
  hero.RemoveTemporaryStyle();
  EXPECT_EQ(hero.CurrentStyle, "s1");
  EXPECT_FALSE(hero.IsTemporaryStyle);
  hero.RemoveTemporaryStyle();
  EXPECT_EQ(hero.CurrentStyle, "s1") << "nothing to remove";

  hero.SetStyle("t3", true);
  hero.SetStyle("s2", false);  // a lasting style replaces the temporary one
  // s2 cleared the temporary flag, so this removal does nothing; restoring the remembered s1 here
  // would lose s2.
  hero.RemoveTemporaryStyle();
  EXPECT_EQ(hero.CurrentStyle, "s2");
  hero.SetStyle("t4", true);
  hero.RemoveTemporaryStyle();
  EXPECT_EQ(hero.CurrentStyle, "s2");
}

TEST(CharacterSeen, EachStyleIsLoggedOncePerMatchAndMarkedOnFirstSightingEver) {
  ModelTree tree;
  auto hero = tree.root->Character("hero");
  ASSERT_NE(hero, nullptr);
  auto log = tree.root->CharacterLog();
  auto pastLog = StateAs<LogState>(tree.root->Get("PastHistory.Log.Characters"));
  EXPECT_FALSE(hero->IsSeen());

  hero->CurrentStyle = "a";
  hero->SetAsSeen();
  hero->SetAsSeen();
  EXPECT_TRUE(hero->IsSeen());
  EXPECT_TRUE(hero->IsSeen("a"));
  EXPECT_FALSE(hero->IsSeen("b"));
  EXPECT_FALSE(hero->IsSeen(""));
  EXPECT_EQ(LoggedNames(log), (Names{"hero:a"}));
  EXPECT_EQ(LoggedNames(pastLog), (Names{"hero:a"})) << "first sighting ever";
  auto twin = hero->PastHistory();
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->FullID(), "PastHistory.Characters.hero");
  EXPECT_TRUE(twin->IsSeen("a"));

  // A new match: the main tree is reset, the past history is not.
  tree.root->Characters()->RestoreDefault();
  EXPECT_FALSE(hero->IsSeen());
  hero->CurrentStyle = "a";
  hero->SetAsSeen();
  // Style b is new to both records, so it reaches both logs, while the repeated a reaches the
  // match log alone.
  hero->CurrentStyle = "b";
  hero->SetAsSeen();
  EXPECT_EQ(LoggedNames(log), (Names{"hero:a", "hero:a", "hero:b"}));
  EXPECT_EQ(LoggedNames(pastLog), (Names{"hero:a", "hero:b"})) << "seen before: not passed on";
  EXPECT_EQ(twin->SeenStyles.Items(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(twin->PastHistory(), twin) << "a node of the past history is its own twin";
}

TEST(CharacterSeen, WithoutPastHistoryEveryFirstSightingOfTheMatchIsLogged) {
  ModelTree tree(/*withPastHistory=*/false);
  auto hero = tree.root->Character("hero");
  EXPECT_EQ(hero->PastHistory(), nullptr);
  hero->CurrentStyle = "a";
  hero->SetAsSeen();
  EXPECT_EQ(LoggedNames(tree.root->CharacterLog()), (Names{"hero:a"}));

  // Marking a style as seen must not depend on the log, so the mark is expected even after the log
  // node is gone.
  tree.root->UnSet("Log");
  hero->CurrentStyle = "b";
  hero->SetAsSeen();
  EXPECT_TRUE(hero->IsSeen("b")) << "seen, with no log to write to";
}

TEST(CharacterReset, RestoreDefaultForgetsStylesAndLabels) {
  ModelTree tree;
  auto hero = tree.root->Character("hero");
  hero->State = "angry";
  hero->SetStyle("s", false);
  hero->SetStyle("t", true);
  hero->SetAsSeen();
  hero->RestoreDefault();
  EXPECT_EQ(hero->State, "");
  EXPECT_EQ(hero->CurrentStyle, "");
  EXPECT_EQ(hero->PreviousStyle, "");
  EXPECT_FALSE(hero->IsTemporaryStyle);
  EXPECT_TRUE(hero->SeenStyles.empty());

  // A node of another class under a character's ID must raise an error rather than look like a
  // missing character.
  tree.root->Characters()->Set(Node<CardState>("odd"));
  EXPECT_THROW(tree.root->Character("odd"), StateClassError);
}

}  // namespace
}  // namespace ZeltCardKeloGame::testing
