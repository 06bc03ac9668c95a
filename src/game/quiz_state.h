// The quiz in progress ("Quiz"): a run of question cards inside a match. While a quiz
// runs, HandleQuizRule requests one unanswered question of the current act after
// another; each answer is recorded here; once MaxQuestions answers are in, a success
// card (no errors) or a failure card closes the quiz.
//
// Lifecycle: idle (Running false) -> Start() -> answers -> Completed -> idle again. A
// reboot ends a running quiz (Running false) without a closing card. The answers of the
// last quiz stay here until the next Start().
//
// MaxQuestions comes from the configuration as a default parameter of "Quiz"; Start()
// restores the defaults, so an earlier quiz's answers and errors are cleared and
// MaxQuestions takes its configured value again. One thread at a time.
#pragma once

#include <string>
#include <vector>

#include "game/kelo_root_state.h"

namespace ZeltCardKeloGame {

class QuizState : public KeloGameState {
  KELO_STATE(QuizState)

 public:
  explicit QuizState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  int MaxQuestions = 0;  // questions in a quiz (configured default)
  bool Running = false;  // a quiz is in progress
  // The question cards answered in this quiz, in answer order; a question answered
  // twice is listed twice.
  std::vector<std::string> AnsweredQuestions;
  int Errors = 0;  // wrong answers in this quiz

  // AnsweredQuestions holds exactly MaxQuestions IDs.
  bool Completed() const;
  // Completed with no wrong answer.
  bool Successful() const { return Completed() && Errors == 0; }

  // Begins a quiz unless one runs: the defaults come back (RestoreDefault), then
  // Running is set.
  void Start();
  void Stop() { Running = false; }
  // Records an answer while a quiz runs and fewer than MaxQuestions answers are in;
  // ignored otherwise. A correct answer is logged in the "QuizAnswer" log (entry
  // QuestionID, value 0, passed on to the past history; nothing is logged when the tree
  // has no such log); a wrong one counts an error.
  void AnswerQuestion(const std::string& QuestionID, bool Correct);

 protected:
  // MaxQuestions 0, not running, no errors, no answers; the configured defaults are
  // applied after this by RestoreDefault.
  void OnReset() override;
};

}  // namespace ZeltCardKeloGame
