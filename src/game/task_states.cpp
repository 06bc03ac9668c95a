// Placeholder until this family's classes are written.
#include "game/game_classes.h"

namespace ZeltCardKeloGame {

void RegisterTaskClasses(ZeltUtility::ClassRegistry& /*Registry*/) {}

}  // namespace ZeltCardKeloGame
