#include "view/card/card_text.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "transitions/transitions_engine_component.h"
#include "view/card/card_test_support.h"

namespace ZeltViewGraphics {
namespace {

class CardTextTest : public ::testing::Test, public Testing::CardSceneFixture {
 protected:
  CardTextTest() {
    text = scene->Find("Texts")->GetComponent<CardText>();
    text->answerColor = {1, 0.68f, 0.24f, 1};
  }
  Kelo::Platform::Vec3 AnswerAt() const { return text->answer->gameObject().transform.position; }
  std::size_t Pending() const {
    auto* engine = ZeltTransitionEngine::TransitionsEngineComponent::instance()->transitionEngine();
    return engine->queued() + (engine->isRunning() ? 1 : 0);
  }

  CardText* text = nullptr;
};

TEST_F(CardTextTest, TheAnswerSlidesAndFadesInWithEasedProgress) {
  text->PlaceAnswer(0.5f);  // eased 0.5 stays 0.5
  EXPECT_NEAR(AnswerAt().y, -20, 1e-4);
  EXPECT_NEAR(text->answer->color.a, 0.5f, 1e-6);
  EXPECT_EQ(text->answer->color.g, 0.68f);
  text->PlaceAnswer(0.25f);  // 0.25^2 (3 - 0.5) = 0.15625
  EXPECT_NEAR(text->answer->color.a, 0.15625f, 1e-6);
  text->PlaceAnswer(2);  // as 1
  EXPECT_NEAR(AnswerAt().y, -40, 1e-4);
  EXPECT_EQ(text->answer->color.a, 1.0f);
  text->PlaceAnswer(-1);
  EXPECT_NEAR(AnswerAt().y, 0, 1e-4);
  EXPECT_EQ(text->answer->color.a, 0.0f);
}

TEST_F(CardTextTest, TheQuestionFadesOutAndInUnlessKeptVisible) {
  text->LaunchQuestionOutTransition();
  Play(100);
  EXPECT_GT(text->question->color.a, 0.05f);
  EXPECT_LT(text->question->color.a, 0.95f);
  EXPECT_EQ(text->question->color.a, text->characterName->color.a);
  Play(150);
  EXPECT_EQ(text->question->color.a, 0.0f);
  EXPECT_NEAR(text->characterName->color.g, 0.753f, 1e-6);
  text->LaunchQuestionInAnswerOutTransition({});
  Play(250);
  EXPECT_EQ(text->question->color.a, 1.0f);

  text->keepQuestionVisibile = true;
  text->LaunchQuestionOutTransition();
  for (int i = 0; i < 25; ++i) {
    Play(10);
    EXPECT_EQ(text->question->color.a, 1.0f);
    EXPECT_EQ(text->characterName->color.a, 1.0f);
  }
}

TEST_F(CardTextTest, AnAnswerInLaunchedWhileOneRunsIsIgnored) {
  text->answerTransitionsTiming = 0.5f;
  EXPECT_FALSE(text->answerNameField->activeSelf());
  text->LaunchAnswerInTransition();
  EXPECT_TRUE(text->answerNameField->activeSelf());
  EXPECT_TRUE(text->onAnswerTransition());
  text->LaunchAnswerInTransition();
  EXPECT_EQ(Pending(), 1u);
  Play(520);
  EXPECT_FALSE(text->onAnswerTransition());
  EXPECT_EQ(text->answer->color.a, 1.0f);
  text->LaunchAnswerInTransition();
  EXPECT_EQ(Pending(), 1u) << "accepted again once the first has ended";
}

}  // namespace
}  // namespace ZeltViewGraphics
