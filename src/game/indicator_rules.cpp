// Placeholder until this family's classes are written.
#include "game/game_classes.h"

namespace ZeltCardKeloGame {

void RegisterIndicatorRules(ZeltUtility::ClassRegistry& /*Registry*/) {}

}  // namespace ZeltCardKeloGame
