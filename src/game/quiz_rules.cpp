/*
 * Moves a quiz along by passing data between rules through the root's states. Starting and
 * answering change the quiz state; the handling rule reads it, draws a card of the current act and
 * leaves its ID in the table-card request. Dealing that card happens elsewhere. An answer must be
 * recorded before the handling rule runs again, or the same question can be drawn twice.
 */
#include "game/quiz_rules.h"

#include <algorithm>

#include "engine/extensions.h"
#include "game/card_states.h"
#include "game/history_state.h"
#include "game/kelo_card_pool.h"
#include "game/kelo_cards.h"
#include "game/quiz_state.h"
#include "game/request_states.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& StartQuizRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<StartQuizRule>("ZeltCardKeloGame.StartQuizRule", ClassKind::Rule,
                                  &KeloGameRule::StaticClassInfo())
          .RuleFactory()
          .Build();
  return info;
}

// Correct is a configurable parameter. A response rule that leaves it out keeps false and so
// records a wrong answer.
const ClassInfo& AnswerQuizRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<AnswerQuizRule>("ZeltCardKeloGame.AnswerQuizRule", ClassKind::Rule,
                                   &KeloGameRule::StaticClassInfo())
          .Field("Correct", &AnswerQuizRule::Correct)
          .RuleFactory()
          .Build();
  return info;
}

// The act and its lists are saved together because they belong together. LastAct restored without
// the lists would match the current act, skip the rebuild and end the quiz for want of cards.
const ClassInfo& HandleQuizRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<HandleQuizRule>("ZeltCardKeloGame.HandleQuizRule", ClassKind::Rule,
                                   &KeloGameRule::StaticClassInfo())
          .Field("LastAct", &HandleQuizRule::LastAct, Access::Internal)
          .Field("QuestionCards", &HandleQuizRule::QuestionCards, Access::Internal)
          .Field("SuccessCards", &HandleQuizRule::SuccessCards, Access::Internal)
          .Field("FailureCards", &HandleQuizRule::FailureCards, Access::Internal)
          .RuleFactory()
          .Build();
  return info;
}

void StartQuizRule::RuleLogic() {
  Require(GameState()->Quiz(), "quiz state", "Quiz")->Start();
}

// The card ID recorded here is what HandleQuizRule leaves out of later draws.
void AnswerQuizRule::RuleLogic() {
  Require(GameState()->Quiz(), "quiz state", "Quiz")->AnswerQuestion(CardID(), Correct);
}

std::shared_ptr<QuizState> HandleQuizRule::Quiz() const {
  return Require(GameState()->Quiz(), "quiz state", "Quiz");
}

// INT_MIN stands for "no act built yet", so the next RuleLogic rebuilds the lists even when the
// new match begins in the same act number.
void HandleQuizRule::OnFirstExecution() {
  LastAct = INT_MIN;
  QuestionCards.clear();
  SuccessCards.clear();
  FailureCards.clear();
}

bool HandleQuizRule::RuleCondition() {
  return Quiz()->Running;
}

void HandleQuizRule::BuildCardLists(int Act) {
  LastAct = Act;
  QuestionCards.clear();
  SuccessCards.clear();
  FailureCards.clear();
  auto pool = Require(CardPool(), "card pool", "KeloCardPool");
  // An act without quiz cards has no collection, or an empty one: the lists stay empty.
  auto collection = GameState()->CardCollection({pool->QuizTag(), std::to_string(Act)});
  if (!collection) return;
  for (const auto& id : collection->Cards) {
    // The cast gives null both for an ID the pool cannot resolve and for a card of another class,
    // and Require reports either as a quiz card not found.
    auto card = Require(std::dynamic_pointer_cast<QuizCard>(pool->GetCard(id)), "quiz card", id);
    // IsQuestion is tested first, so a card with both flags counts as a question. A card with
    // neither flag lands among the failure cards; IsFailure is not consulted.
    if (card->IsQuestion)
      QuestionCards.push_back(id);
    else if (card->IsSuccess)
      SuccessCards.push_back(id);
    else
      FailureCards.push_back(id);
  }
}

void HandleQuizRule::RuleLogic() {
  auto root = GameState();
  auto quiz = Quiz();
  const int act = Require(root->History(), "history", "History")->Act;
  if (act != LastAct) BuildCardLists(act);

  std::string picked;
  // Completion is checked before drawing, so a quiz of 0 questions goes straight to its closing
  // card.
  if (quiz->Completed()) {
    const auto& closing = quiz->Successful() ? SuccessCards : FailureCards;
    if (!closing.empty()) picked = Extensions::NextItem(Rand(), closing);
    quiz->Stop();
  } else {
    std::vector<std::string> unanswered;
    for (const auto& id : QuestionCards) {
      const auto& answered = quiz->AnsweredQuestions;
      if (std::find(answered.begin(), answered.end(), id) != answered.end()) continue;
      // A collection may list an ID twice. Without this check q1, q1, q2 would give q1 a chance of
      // 2/3 instead of 1/2.
      if (std::find(unanswered.begin(), unanswered.end(), id) != unanswered.end()) continue;
      unanswered.push_back(id);
    }
    if (!unanswered.empty()) picked = Extensions::NextItem(Rand(), unanswered);
  }
  // Nothing was picked because the closing list is empty or the act has run out of unanswered
  // questions. Returning here leaves the request as it was.
  if (picked.empty()) {
    quiz->Stop();
    return;
  }
  Require(root->TableCardRequest(), "request", "GameRequests.TableCard")->RequestData = picked;
}

void RegisterQuizRules(ZeltUtility::ClassRegistry& Registry) {
  Registry.Add(StartQuizRule::StaticClassInfo());
  Registry.Add(AnswerQuizRule::StaticClassInfo());
  Registry.Add(HandleQuizRule::StaticClassInfo());
}

}  // namespace ZeltCardKeloGame
