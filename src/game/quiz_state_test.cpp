#include "game/quiz_state.h"

#include <gtest/gtest.h>

#include "game/task_test_support.h"

namespace ZeltCardKeloGame::testing {
namespace {

using Strings = std::vector<std::string>;

// A tree with a quiz whose configured default is MaxQuestions questions.
struct QuizTree : TaskTree {
  std::shared_ptr<QuizState> quiz = std::make_shared<QuizState>("Quiz");

  explicit QuizTree(int maxQuestions) {
    auto defaults = std::make_shared<QuizState>("Quiz");
    defaults->MaxQuestions = maxQuestions;
    quiz->AddDefaultParameters(NameSet{"MaxQuestions"}, defaults);
    root->Set(quiz);
  }
};

TEST(QuizState, AnswersCountOnlyWhileRunningAndUpToMaxQuestions) {
  QuizTree tree(3);
  tree.quiz->AnswerQuestion("q0", true);
  EXPECT_TRUE(tree.quiz->AnsweredQuestions.empty()) << "no quiz runs";

  tree.quiz->Start();
  EXPECT_TRUE(tree.quiz->Running);
  EXPECT_EQ(tree.quiz->MaxQuestions, 3) << "the configured value";
  tree.quiz->AnswerQuestion("q1", true);
  tree.quiz->AnswerQuestion("q1", false);
  EXPECT_FALSE(tree.quiz->Completed());
  tree.quiz->Start();
  EXPECT_EQ(tree.quiz->AnsweredQuestions.size(), 2u) << "starting a running quiz changes nothing";
  tree.quiz->AnswerQuestion("q2", true);
  tree.quiz->AnswerQuestion("q3", true);
  EXPECT_EQ(tree.quiz->AnsweredQuestions, (Strings{"q1", "q1", "q2"}))
      << "a question answered twice counts twice";
  EXPECT_TRUE(tree.quiz->Completed());
  EXPECT_FALSE(tree.quiz->Successful());
  EXPECT_EQ(tree.quiz->Errors, 1);
  EXPECT_EQ(tree.Logged("QuizAnswer"), (Strings{"q1", "q2"})) << "correct answers only";
  EXPECT_EQ(tree.Logged("QuizAnswer", true), (Strings{"q1", "q2"}))
      << "passed on to the past history";

  tree.quiz->Stop();
  EXPECT_EQ(tree.quiz->Errors, 1) << "the answers stay until the next start";
  tree.quiz->MaxQuestions = 9;
  tree.quiz->Start();
  EXPECT_TRUE(tree.quiz->AnsweredQuestions.empty());
  EXPECT_EQ(tree.quiz->Errors, 0);
  EXPECT_EQ(tree.quiz->MaxQuestions, 3);
}

TEST(QuizState, NoQuestionsMakeAStartedQuizSuccessfulAtOnce) {
  QuizTree tree(0);
  tree.quiz->Start();
  EXPECT_TRUE(tree.quiz->Completed());
  EXPECT_TRUE(tree.quiz->Successful());
  tree.quiz->AnswerQuestion("q", true);
  EXPECT_TRUE(tree.quiz->AnsweredQuestions.empty()) << "beyond MaxQuestions";

  auto copy = StateAs<QuizState>(tree.quiz->DeepClone());
  copy->MaxQuestions = 1;
  copy->AnswerQuestion("q", false);
  EXPECT_TRUE(tree.quiz->AnsweredQuestions.empty()) << "a copy has its own list";
  EXPECT_EQ(copy->AnsweredQuestions, Strings{"q"});
}

}  // namespace
}  // namespace ZeltCardKeloGame::testing
