/*
 * Advances the match calendar by days, rounds and acts, and requests a card once a year is
 * reached. Where a rule has a condition, it decides before RuleLogic acts. The rules hold only
 * their settings: date and request live in the state tree and are looked up through Require at
 * each run. The class infos make the rules and their settings known by name.
 */
#include "game/calendar_rules.h"

#include <climits>

#include "game/history_state.h"
#include "game/kelo_cards.h"
#include "game/request_states.h"
#include "game/table_card_filter.h"

namespace ZeltCardKeloGame {

using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

// Registered names are strings of their own, so renaming a member in C++ does not rename its
// field.
const ClassInfo& IncreaseDaysRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<IncreaseDaysRule>("ZeltCardKeloGame.IncreaseDaysRule", ClassKind::Rule,
                                                               &KeloGameRule::StaticClassInfo())
                                    .Field("DealTypes", &IncreaseDaysRule::DealTypes)
                                    .Field("MaxDays", &IncreaseDaysRule::MaxDays)
                                    .Field("MinDays", &IncreaseDaysRule::MinDays)
                                    .Field("PrioritizeTableCard", &IncreaseDaysRule::PrioritizeTableCard)
                                    .RuleFactory()
                                    .Build();
  return info;
}

const ClassInfo& IncreaseRoundRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<IncreaseRoundRule>("ZeltCardKeloGame.IncreaseRoundRule", ClassKind::Rule,
                                                                &KeloGameRule::StaticClassInfo())
                                    .RuleFactory()
                                    .Build();
  return info;
}

const ClassInfo& MoveToNextActRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<MoveToNextActRule>("ZeltCardKeloGame.MoveToNextActRule", ClassKind::Rule,
                                                                &KeloGameRule::StaticClassInfo())
                                    .RuleFactory()
                                    .Build();
  return info;
}

const ClassInfo& HandleMaxYearRule::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<HandleMaxYearRule>("ZeltCardKeloGame.HandleMaxYearRule", ClassKind::Rule,
                                                                &KeloGameRule::StaticClassInfo())
                                    .Field("Year", &HandleMaxYearRule::Year)
                                    .Field("RequestCard", &HandleMaxYearRule::RequestCard)
                                    .RuleFactory()
                                    .Build();
  return info;
}

// Next excludes its upper bound, so [2, 5] is drawn as Next(2, 6). Equal or reversed bounds return
// Lower without using the generator.
int DrawInclusive(ZeltCardGameEngine::Random& Rand, int Lower, int Upper) {
  if (Upper <= Lower) return Lower;
  // Upper + 1 would overflow at INT_MAX, hence the separate paths below. For [INT_MAX - 1,
  // INT_MAX], the shifted draw is Next(INT_MAX - 2, INT_MAX) + 1.
  if (Upper < INT_MAX) return Rand.Next(Lower, Upper + 1);
  // [Lower, INT_MAX] has no exclusive int bound: draw one below and shift up.
  if (Lower > INT_MIN) return Rand.Next(Lower - 1, Upper) + 1;
  // Each of the 2^32 possible values maps to exactly one int, so the draw stays uniform.
  return static_cast<int>(Rand.NextU32());  // the whole int range
}

// A refused deal type ends the run here, before a number is drawn.
bool IncreaseDaysRule::RuleCondition() { return DealTypeFilterPasses(*this, DealTypes); }

void IncreaseDaysRule::RuleLogic() {
  auto card = TableCardOf(*this);
  // Leaving before the draw keeps the shared generator's sequence unchanged when there is no
  // usable table card.
  if (!card) return;
  // The card's bounds are optionals, so a bound of 0 counts as set. With rule bounds 2 to 5 and a
  // card that sets only MaxDays to 8, the draw is from 2 to 8.
  const int upper = PrioritizeTableCard && card->MaxDays ? *card->MaxDays : MaxDays;
  const int lower = PrioritizeTableCard && card->MinDays ? *card->MinDays : MinDays;
  const int days = DrawInclusive(Rand(), lower, upper);
  Require(GameState()->History(), "state", "History")->IncreaseDays(days);
}

void IncreaseRoundRule::RuleLogic() { Require(GameState()->History(), "state", "History")->IncreaseRound(); }

void MoveToNextActRule::RuleLogic() { Require(GameState()->History(), "state", "History")->IncreaseAct(); }

// Compares with >=, so a jump past Year still triggers the rule.
bool HandleMaxYearRule::RuleCondition() {
  return Require(GameState()->History(), "state", "History")->Year() >= Year;
}

void HandleMaxYearRule::RuleLogic() {
  // Assigns even when RequestCard is absent, which replaces a pending request with an empty one.
  Require(GameState()->TableCardRequest(), "request", "TableCard")->RequestData = RequestCard.value_or("");
}

}  // namespace ZeltCardKeloGame
