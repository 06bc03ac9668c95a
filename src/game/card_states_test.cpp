#include "game/card_states.h"

#include <gtest/gtest.h>

#include "game/model_test_support.h"

namespace ZeltCardKeloGame::testing {
namespace {

using Strings = std::vector<std::string>;

TEST(CardStates, CreatedFromTheTemplateAndResetByRestoreDefault) {
  ModelTree tree;
  auto card = tree.root->Card("c1");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->FullID(), "Cards.c1");
  EXPECT_EQ(tree.root->Card("c1"), card);
  card->SetAsSeen();
  card->GivenResponses.Add("0");
  card->BlockedResponses.Add("1");
  tree.root->Get("Cards")->RestoreDefault();
  EXPECT_FALSE(card->IsSeen);
  EXPECT_TRUE(card->GivenResponses.empty());
  EXPECT_TRUE(card->BlockedResponses.empty());

  tree.root->Get("Cards")->Set(Node<TokenState>("odd"));
  EXPECT_THROW(tree.root->Card("odd"), StateClassError);
}

TEST(CardCollections, NestedSectionsComeFromTheTemplate) {
  ModelTree tree;
  auto quiz1 = tree.root->CardCollection({"quiz", "1"});
  ASSERT_NE(quiz1, nullptr);
  EXPECT_EQ(quiz1->FullID(), "CardCollections.quiz.1");
  EXPECT_EQ(tree.root->CardCollection({"quiz"}),
            StateAs<CardCollectionState>(tree.root->Get("CardCollections.quiz")));
  quiz1->Add("q1");
  quiz1->Add("q2");
  quiz1->Add("q1");
  EXPECT_EQ(quiz1->Cards.Items(), (Strings{"q1", "q2"}));
  tree.root->Get("CardCollections")->RestoreDefault();
  EXPECT_TRUE(quiz1->Cards.empty());

  tree.root->Get("CardCollections")->SetAutoChild(nullptr);
  EXPECT_EQ(tree.root->CardCollection({"reboot"}), nullptr) << "no template: empty";
}

TEST(RequestStates, TokensAndRequestsAreConsumedByReset) {
  ModelTree tree;
  auto request = tree.root->TableCardRequest();
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request, tree.root->GameRequest("TableCard"));
  EXPECT_EQ(tree.root->GameoverRequest()->ID(), "Gameover");
  EXPECT_EQ(tree.root->RebootRequest()->ID(), "Reboot");
  request->RequestData = "c7";
  request->Reset();
  EXPECT_EQ(request->RequestData, "");
  EXPECT_EQ(tree.root->GameRequest("Other"), nullptr);

  EXPECT_EQ(tree.root->Token("t"), nullptr);
  tree.root->Get("Tokens")->Set(Node<TokenState>("t"));
  tree.root->Token("t")->Value = "v";
  tree.root->Get("Tokens")->RestoreDefault();
  EXPECT_EQ(tree.root->Token("t")->Value, "");
  tree.root->Get("GameRequests")->Set(Node<TokenState>("Reboot"));
  EXPECT_THROW(tree.root->RebootRequest(), StateClassError);
}

}  // namespace
}  // namespace ZeltCardKeloGame::testing
