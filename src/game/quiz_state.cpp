#include "game/quiz_state.h"

#include "game/log_state.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& QuizState::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<QuizState>("ZeltCardKeloGame.QuizState", ClassKind::State,
                              &KeloGameState::StaticClassInfo())
          .Field("MaxQuestions", &QuizState::MaxQuestions)
          .Field("Running", &QuizState::Running, Access::ReadOnly)
          .Field("AnsweredQuestions", &QuizState::AnsweredQuestions, Access::ReadOnly)
          .Field("Errors", &QuizState::Errors, Access::ReadOnly)
          .StateFactory()
          .Build();
  return info;
}

bool QuizState::Completed() const {
  return MaxQuestions >= 0 && AnsweredQuestions.size() == static_cast<size_t>(MaxQuestions);
}

void QuizState::Start() {
  if (Running) return;
  RestoreDefault();
  Running = true;
}

void QuizState::AnswerQuestion(const std::string& QuestionID, bool Correct) {
  // A negative MaxQuestions admits no answer, like a full quiz.
  if (!Running || MaxQuestions < 0 || AnsweredQuestions.size() >= static_cast<size_t>(MaxQuestions))
    return;
  AnsweredQuestions.push_back(QuestionID);
  if (!Correct) {
    ++Errors;
    return;
  }
  auto root = RootState();
  if (auto log = root ? root->QuizAnswerLog() : nullptr) log->NewEntry(QuestionID, 0, true);
}

void QuizState::OnReset() {
  MaxQuestions = 0;
  Running = false;
  Errors = 0;
  AnsweredQuestions.clear();
}

std::shared_ptr<QuizState> KeloRootState::Quiz() {
  return StateAs<QuizState>(Get("Quiz"));
}

}  // namespace ZeltCardKeloGame
