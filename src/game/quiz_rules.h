// The rules that drive the quiz (quiz_state.h).
//
// The quiz cards of an act are the card IDs of the collection
// CardCollections.<pool's QuizTag>.<act> (filed there when the cards are visited); each
// is a question, or else a success card (IsSuccess) or a failure card.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "game/kelo_game_rule.h"
#include "reflect/reflect.h"

namespace ZeltCardKeloGame {

class QuizState;

// Starts a quiz unless one runs.
class StartQuizRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

 protected:
  void RuleLogic() override;
};

// A response rule of a question card: records the answer to the rule's own card,
// right when Correct.
class AnswerQuizRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;
  bool Correct = false;

 protected:
  void RuleLogic() override;
};

// While a quiz runs, requests its next card through the table-card request: an
// unanswered question of the current act, drawn uniformly (Rand); once the quiz is
// completed, a success card when it was successful, a failure card otherwise, and the
// quiz stops. With nothing to request the quiz stops without a closing card.
//
// The act's card lists are built when the act differs from the one they were built
// for, and again after a restart (first execution).
class HandleQuizRule : public KeloGameRule {
  KELO_REFLECTABLE()

 public:
  using KeloGameRule::KeloGameRule;

  // Internal, kept between runs and persisted.
  int LastAct = INT_MIN;  // the act the lists were built for
  std::vector<std::string> QuestionCards;
  std::vector<std::string> SuccessCards;
  std::vector<std::string> FailureCards;

 protected:
  void OnFirstExecution() override;
  bool RuleCondition() override;
  void RuleLogic() override;

 private:
  std::shared_ptr<QuizState> Quiz() const;
  void BuildCardLists(int Act);
};

// Registers the rules above (called by RegisterQuizClasses).
void RegisterQuizRules(ZeltUtility::ClassRegistry& Registry);

}  // namespace ZeltCardKeloGame
