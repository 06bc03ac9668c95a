// The quiz family: its state and the three rules that drive it.
#include "game/game_classes.h"
#include "game/quiz_rules.h"
#include "game/quiz_state.h"

namespace ZeltCardKeloGame {

void RegisterQuizClasses(ZeltUtility::ClassRegistry& Registry) {
  Registry.Add(QuizState::StaticClassInfo());
  RegisterQuizRules(Registry);
}

}  // namespace ZeltCardKeloGame
