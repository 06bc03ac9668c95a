// The flow rules: dealing, the deck, the calendar, requests, gameover and reboot, and
// marking what was seen or answered.
#include "game/calendar_rules.h"
#include "game/deal_rules.h"
#include "game/deck_rules.h"
#include "game/game_classes.h"
#include "game/mark_rules.h"
#include "game/match_rules.h"
#include "game/request_rules.h"

namespace ZeltCardKeloGame {

void RegisterFlowRules(ZeltUtility::ClassRegistry& Registry) {
  Registry.Add(DealCardRule::StaticClassInfo());
  Registry.Add(DealRequestedCardRule::StaticClassInfo());
  Registry.Add(DealWeightedRandomCardRule::StaticClassInfo());
  Registry.Add(PutInDeckRule::StaticClassInfo());
  Registry.Add(FreezeTableCardRule::StaticClassInfo());
  Registry.Add(IncreaseDaysRule::StaticClassInfo());
  Registry.Add(IncreaseRoundRule::StaticClassInfo());
  Registry.Add(MoveToNextActRule::StaticClassInfo());
  Registry.Add(HandleMaxYearRule::StaticClassInfo());
  Registry.Add(RequestCardRule::StaticClassInfo());
  Registry.Add(RequestCardIfIndicatorRule::StaticClassInfo());
  Registry.Add(RequestGameoverRule::StaticClassInfo());
  Registry.Add(RequestRebootRule::StaticClassInfo());
  Registry.Add(HandleGameoverRule::StaticClassInfo());
  Registry.Add(HandleRebootRule::StaticClassInfo());
  Registry.Add(MarkGivenResponseRule::StaticClassInfo());
  Registry.Add(MarkSeenCardRule::StaticClassInfo());
  Registry.Add(MarkSeenCharacterRule::StaticClassInfo());
  Registry.Add(InitCardBasedStateRule::StaticClassInfo());
  Registry.Add(DoNothingRule::StaticClassInfo());
}

}  // namespace ZeltCardKeloGame
