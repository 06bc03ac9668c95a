/*
 * Plays short matches through the game service, built from a JSON document, and judges the quiz
 * rules by the card that lies on the table. Each answer goes to that card, its response rules run,
 * and then the quiz rule may request the next card ahead of the normal deal. The quiz state,
 * answer log and cached lists are read to confirm what the table shows. Draws come from the shared
 * Rand, so the tests that depend on drawing seed it first.
 */
#include "game/quiz_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "game/quiz_state.h"
#include "game/task_test_support.h"

namespace ZeltCardKeloGame::testing {
namespace {

using Strings = std::vector<std::string>;

// Card "start" starts a quiz. Act 0 has the questions q1..q3, the success card "win"
// and the failure card "lose"; act 1 the questions p1, p2 and the success card "win1".
// A question's response "0" is right, "1" wrong, "2" right and moves to the next act.
// The quiz rule runs on the Round page, before the deal.
Json QuizDocument(int MaxQuestions) {
  // VisitCards, as an init rule, files the quiz cards under their acts in CardCollections, where
  // HandleQuiz looks for them. TaskTest.Deal offers just "start", so seeing "start" on the table
  // means that the quiz requested nothing.
  Json doc = Json::parse(R"({
    "Default": {"Namespace": "ZeltCardKeloGame", "Class": "KeloCardPool", "CardClass": "KeloGame",
                "StateClass": "KeloGame", "RootState": {"Class": "KeloRoot"}},
    "CardPool": {},
    "Cards": [
      {"CardID": "start", "ResponseRules": [{"ResponseIDs": ["0"], "Class": "StartQuiz"}]},
      {"CardID": "win", "Class": "Quiz", "Parameters": {"Acts": [0], "IsSuccess": true}},
      {"CardID": "lose", "Class": "Quiz", "Parameters": {"Acts": [0], "IsFailure": true}},
      {"CardID": "win1", "Class": "Quiz", "Parameters": {"Acts": [1], "IsSuccess": true}}
    ],
    "InitRules": [{"Class": "TaskTest.VisitCards"}],
    "RoundRules": [{"Class": "HandleQuiz"}],
    "DealRules": [{"Class": "TaskTest.Deal", "Parameters": {"Cards": ["start"], "BreakSignal": 1}}],
    "States": [
      {"StateID": "CardTable", "Class": "CardTable"},
      {"StateID": "GameRequests"},
      {"StateID": "GameRequests.TableCard", "Class": "GameRequest"},
      {"StateID": "GameRequests.Gameover", "Class": "GameRequest"},
      {"StateID": "GameRequests.Reboot", "Class": "GameRequest"},
      {"StateID": "History", "Class": "History"},
      {"StateID": "Cards", "AutoChild": {"Class": "Card"}},
      {"StateID": "CardCollections", "AutoChild": {"Class": "CardCollection"}, "Parameters": {"DeepAutoChild": true}},
      {"StateID": "Characters", "AutoChild": {"Class": "Character"}},
      {"StateID": "Log", "Class": "Log", "Parameters": {"IsContainer": true}},
      {"StateID": "Log.QuizAnswer", "Class": "Log"},
      {"StateID": "Quiz", "Class": "Quiz"},
      {"StateID": "PastHistory", "Class": "PastHistory"},
      {"StateID": "PastHistory.Log", "Class": "Log", "Parameters": {"IsContainer": true}},
      {"StateID": "PastHistory.Log.QuizAnswer", "Class": "Log"}
    ]
  })");
  // Index 11, counted from 0, is the Quiz entry. A state inserted above it would shift the
  // position and send MaxQuestions to another state.
  doc["States"][11]["Parameters"] = {{"MaxQuestions", MaxQuestions}};
  // Response "2" matches two rules: one records a right answer, the other moves to the next act.
  // The following draw therefore already belongs to the new act. The braces around act make a
  // one-element array, as Acts is a list.
  auto question = [](const std::string& id, int act) {
    return Json{{"CardID", id},
                {"Class", "Quiz"},
                {"Parameters", {{"Acts", {act}}, {"IsQuestion", true}}},
                {"ResponseRules", Json::parse(R"([
                   {"ResponseIDs": ["0", "2"], "Class": "AnswerQuiz", "Parameters": {"Correct": true}},
                   {"ResponseIDs": ["1"], "Class": "AnswerQuiz", "Parameters": {"Correct": false}},
                   {"ResponseIDs": ["2"], "Class": "TaskTest.NextAct"}])")}};
  };
  for (const char* id : {"q1", "q2", "q3"}) doc["Cards"].push_back(question(id, 0));
  for (const char* id : {"p1", "p2"}) doc["Cards"].push_back(question(id, 1));
  return doc;
}

// Members are constructed in the order of declaration, so factory has to stay above service, whose
// constructor takes it.
struct QuizGame {
  KeloJsonFactory factory;
  KeloGameService service;

  explicit QuizGame(int maxQuestions)
      : factory(QuizDocument(maxQuestions), &TaskTestClasses()), service(factory, nullptr) {}
  std::shared_ptr<KeloRootState> Root() { return service.GameState(); }
  std::string Table() { return Root()->CardTable()->TableCard; }
  // The answer goes to whatever card is on the table at the moment of the call, so a test that
  // needs the question's ID reads Table() first.
  void Answer(const std::string& response) { service.CatchResponse(Table(), response); }
};

// Each case plays one full quiz and checks the closing card, the errors and the log, then answers
// once more to see that the finished quiz stays silent.
TEST(QuizRules, AQuizAsksUnansweredQuestionsAndEndsWithItsClosingCard) {
  struct Case {
    int maxQuestions;
    Strings answers;
    const char* closing;
    int errors;
  };
  // The first row has a single wrong answer among three, which is already enough for the failure
  // card. In the third row three of four answers are given, so the quiz is not complete when the
  // questions run out and it ends by the empty draw.
  const Case cases[] = {
      {3, {"0", "1", "0"}, "lose", 1},
      {3, {"0", "0", "0"}, "win", 0},
      {4, {"0", "0", "0"}, "start", 0},  // no question left for the fourth: no closing card
      {0, {}, "win", 0},                 // complete and successful as soon as it starts
  };
  // The generator is seeded once per round and the four cases go on drawing from the same
  // sequence. Three seeds vary the order of the questions, while the expected results hold for any
  // order.
  for (int seed = 1; seed <= 3; ++seed) {
    KeloGameRule::Rand().Seed(static_cast<uint64_t>(seed));
    for (const Case& c : cases) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(c.maxQuestions) +
                   " questions, " + std::to_string(c.answers.size()) + " answers, " + c.closing);
      QuizGame game(c.maxQuestions);
      EXPECT_EQ(game.Table(), "start");
      auto quiz = game.Root()->Quiz();
      // Response "0" on "start" starts the quiz, and the quiz rule runs before the next deal, so
      // the first question is on the table when this returns.
      game.Answer("0");
      std::set<std::string> asked;
      for (const auto& answer : c.answers) {
        const std::string question = game.Table();
        EXPECT_EQ(question[0], 'q') << "a question of act 0";
        // insert reports false for an ID already in the set, which would mean that an answered
        // question was drawn again.
        EXPECT_TRUE(asked.insert(question).second) << question << " asked twice";
        EXPECT_TRUE(quiz->Running);
        game.Answer(answer);
      }
      EXPECT_EQ(game.Table(), c.closing);
      EXPECT_FALSE(quiz->Running);
      EXPECT_EQ(quiz->Errors, c.errors);
      // The answer log gains a record for right answers and none for wrong ones: three answers
      // with one error leave 2 records.
      EXPECT_EQ(static_cast<int>(game.Root()->QuizAnswerLog()->Records().size()),
                static_cast<int>(c.answers.size()) - c.errors);
      EXPECT_TRUE(game.Root()->TableCardRequest()->RequestData.empty()) << "the request was dealt";

      game.Answer("1");  // no rule on any closing card, nor on "start"
      EXPECT_EQ(game.Table(), "start") << "the quiz asks for nothing more";
      EXPECT_FALSE(quiz->Running);
    }
  }
}

// Three answers are spread over two acts: one question of act 0, then both questions of act 1. The
// count of answers carries over, while the card lists are rebuilt when the act changes.
TEST(QuizRules, AQuizRunningIntoTheNextActDrawsFromThatAct) {
  KeloGameRule::Rand().Seed(5);
  QuizGame game(3);
  game.Answer("0");
  ASSERT_EQ(game.Table()[0], 'q');
  game.Answer("2");  // right, and on to act 1
  EXPECT_EQ(game.Root()->History()->Act, 1);
  const std::string second = game.Table();
  EXPECT_EQ(second[0], 'p');
  game.Answer("0");
  const std::string third = game.Table();
  // Act 1 has two questions, so once one is answered the other is the sole candidate, whatever the
  // seed.
  EXPECT_EQ(third, second == "p1" ? "p2" : "p1");
  game.Answer("0");
  EXPECT_EQ(game.Table(), "win1") << "the closing card of the act the quiz ended in";

  // HandleQuiz is the one entry in RoundRules, so front() is that rule, and the cast gives access
  // to its cached lists.
  auto rule = std::dynamic_pointer_cast<HandleQuizRule>(
      game.service.GetCardDealer()->GetRuleRegistry()->GetRoundRules().front());
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->LastAct, 1);
  // Both questions are still listed although both were answered: the lists hold the act's cards,
  // and answered ones are filtered out at each draw. No failure card remains either, because the
  // rebuild cleared "lose" of act 0.
  EXPECT_EQ(rule->QuestionCards, (Strings{"p1", "p2"}));
  EXPECT_EQ(rule->SuccessCards, Strings{"win1"});
  EXPECT_TRUE(rule->FailureCards.empty());
}

// "start" is a plain card and not a QuizCard, so sorting the collection has to fail with an error
// that names the rule, the page and the card.
TEST(QuizRules, AReferencedQuizCardMustBeAQuizCard) {
  QuizGame game(3);
  // Adding the ID after construction is early enough: no quiz has run yet, so the lists of act 0
  // are first built during the answer below.
  game.Root()->CardCollection({"quiz", "0"})->Add("start");
  try {
    game.Answer("0");
    // Reached when the answer raises no error, which would mean that the foreign card was taken
    // into the quiz.
    ADD_FAILURE() << "accepted";
  } catch (const RuleError& e) {
    EXPECT_NE(std::string(e.what()).find("HandleQuizRule on page Round"), std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find("quiz card \"start\" not found"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace ZeltCardKeloGame::testing
