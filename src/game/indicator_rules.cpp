/*
 * Changes indicator rates, predicts those changes for a response, and turns an indicator at its
 * limit into a request for a reboot card. RuleLogic works on the tree GameState() returns; the
 * prediction hooks then write to the real tree, either the rate reached in the prediction copy or,
 * for random rules, an entry without a rate. The balance rule first sorts the reboot cards by
 * indicator and later picks from those tables. Rules that draw random numbers do so in list order,
 * so the order of a configured list affects replay.
 */
#include "game/indicator_rules.h"

#include <algorithm>
#include <climits>

#include "engine/extensions.h"
#include "game/card_states.h"
#include "game/character_rules.h"
#include "game/effect_rules.h"
#include "game/game_classes.h"
#include "game/indicator_state.h"
#include "game/kelo_card_pool.h"
#include "game/kelo_cards.h"
#include "game/paired_lists.h"
#include "game/request_states.h"
#include "game/response_rules.h"
#include "game/token_rules.h"

namespace ZeltCardKeloGame {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

namespace {

// A failure of the rule's configuration, named like KeloGameRule::Require names a
// missing state.
[[noreturn]] void ThrowRuleFailure(const KeloGameRule& Rule, const std::string& Message) {
  // The class name comes from the rule's own class info, so the message names the concrete rule.
  // An empty page name is shown as "?".
  throw RuleError(Rule.GetClassInfo().ShortName() + " on page " +
                  (Rule.PageName().empty() ? "?" : Rule.PageName()) + " (card \"" + Rule.CardID() +
                  "\", response \"" + Rule.ResponseID() + "\"): " + Message);
}

// A uniform integer in [Low, High], both included, over the whole int range. Unlike the
// calendar's DrawInclusive it draws even when Low == High: saved matches replay that sequence.
int DrawRateInclusive(ZeltCardGameEngine::Random& Rand, int Low, int High) {
  // Next leaves out its upper bound, hence High + 1: for -3 to 3 it is Next(-3, 4), one of seven
  // values. With High at INT_MAX that sum would overflow, so the next line draws one lower and
  // shifts back: 0 to INT_MAX becomes Next(-1, INT_MAX) + 1.
  if (High < INT_MAX) return Rand.Next(Low, High + 1);
  if (Low > INT_MIN) return Rand.Next(Low - 1, High) + 1;
  // Only the full int range gets here. It has 2^32 values, exactly those of NextU32, so the cast
  // maps each draw to a different int.
  return static_cast<int>(Rand.NextU32());
}

// Writes the rate each indicator reached in the prediction copy into the real tree,
// under the rule's response.
void PredictReachedRates(const KeloGameRule& Rule, const std::vector<std::string>& Indicators,
                         size_t Count) {
  // Needs both trees at once: rates are read from the copy and recorded in the real one, whose own
  // rates stay untouched. Count must not exceed the length of Indicators.
  auto prediction = Rule.PredictionState();
  auto real = Rule.RealState();
  for (size_t i = 0; i < Count; ++i) {
    const std::string& id = Indicators[i];
    // The rate is read back rather than worked out from the configured values, so whatever the
    // indicator did with the change is included. An id listed twice yields the same final rate
    // both times.
    int reached = Rule.Require(prediction->Indicator(id), "indicator", id)->Rate;
    Rule.Require(real->Indicator(id), "indicator", id)->AddPrediction(Rule.ResponseID(), reached);
  }
}

// Records "something will happen, no rate known" for every listed indicator.
void PredictUnknownRates(const KeloGameRule& Rule,
                         const std::optional<std::vector<std::string>>& Indicators) {
  // An unset list records nothing. Otherwise each listed indicator gets an entry with no rate,
  // even when the rule will alter just one of them, because which one is decided by the draw.
  if (!Indicators) return;
  auto real = Rule.RealState();
  for (const std::string& id : *Indicators)
    Rule.Require(real->Indicator(id), "indicator", id)
        ->AddPrediction(Rule.ResponseID(), std::nullopt);
}

}  // namespace

// --- AlterIndicatorRule ---------------------------------------------------------------

const ClassInfo& AlterIndicatorRule::StaticClassInfo() {
  // The strings are the names by which a configuration sets these fields, so they must stay as
  // they are even if a member is renamed.
  static const ClassInfo info =
      ClassBuilder<AlterIndicatorRule>("ZeltCardKeloGame.AlterIndicatorRule", ClassKind::Rule,
                                       &KeloGameRule::StaticClassInfo())
          .Field("Indicators", &AlterIndicatorRule::Indicators)
          .Field("Values", &AlterIndicatorRule::Values)
          .RuleFactory()
          .Build();
  return info;
}

// Pairs the two lists before the first run; the logic and the prediction still take their bound
// from PairedCount.
void AlterIndicatorRule::OnFirstExecution() {
  TrimPaired(Indicators, Values);
}

void AlterIndicatorRule::RuleLogic() {
  auto state = GameState();
  // The body dereferences both lists unchecked. It relies on PairedCount being 0 when either is
  // unset and never above the shorter length. Pairs apply in order, so an id listed twice is
  // transformed twice.
  for (size_t i = 0, n = PairedCount(Indicators, Values); i < n; ++i) {
    const std::string& id = (*Indicators)[i];
    Require(state->Indicator(id), "indicator", id)->TransformRate((*Values)[i]);
  }
}

void AlterIndicatorRule::OnPredictionExecution() {
  // The test guards the dereference, which would happen before a count of 0 could stop the loop.
  if (Indicators) PredictReachedRates(*this, *Indicators, PairedCount(Indicators, Values));
}

// --- SetIndicatorRule -----------------------------------------------------------------

const ClassInfo& SetIndicatorRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<SetIndicatorRule>("ZeltCardKeloGame.SetIndicatorRule", ClassKind::Rule,
                                     &KeloGameRule::StaticClassInfo())
          .Field("Indicators", &SetIndicatorRule::Indicators)
          .Field("Values", &SetIndicatorRule::Values)
          .RuleFactory()
          .Build();
  return info;
}

void SetIndicatorRule::OnFirstExecution() {
  TrimPaired(Indicators, Values);
}

void SetIndicatorRule::RuleLogic() {
  auto state = GameState();
  // Same pairing as in AlterIndicatorRule, but each value goes to SetRate instead of
  // TransformRate. For a repeated id the later pair acts last.
  for (size_t i = 0, n = PairedCount(Indicators, Values); i < n; ++i) {
    const std::string& id = (*Indicators)[i];
    Require(state->Indicator(id), "indicator", id)->SetRate((*Values)[i]);
  }
}

void SetIndicatorRule::OnPredictionExecution() {
  if (Indicators) PredictReachedRates(*this, *Indicators, PairedCount(Indicators, Values));
}

// --- AlterRandomIndicatorRule ---------------------------------------------------------

const ClassInfo& AlterRandomIndicatorRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<AlterRandomIndicatorRule>("ZeltCardKeloGame.AlterRandomIndicatorRule",
                                             ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .Field("Indicators", &AlterRandomIndicatorRule::Indicators)
          .Field("Value", &AlterRandomIndicatorRule::Value)
          .RuleFactory()
          .Build();
  return info;
}

void AlterRandomIndicatorRule::RuleLogic() {
  // Returns before drawing, so an unset or empty list uses up no random number.
  if (!Indicators || Indicators->empty()) return;
  // A single draw picks the indicator; Value itself is fixed.
  const std::string id = Extensions::NextItem(Rand(), *Indicators);
  Require(GameState()->Indicator(id), "indicator", id)->TransformRate(Value);
}

void AlterRandomIndicatorRule::OnPredictionExecution() {
  PredictUnknownRates(*this, Indicators);
}

// --- RandomlyAlterIndicatorRule -------------------------------------------------------

const ClassInfo& RandomlyAlterIndicatorRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<RandomlyAlterIndicatorRule>("ZeltCardKeloGame.RandomlyAlterIndicatorRule",
                                               ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .Field("Indicators", &RandomlyAlterIndicatorRule::Indicators)
          .Field("MinValue", &RandomlyAlterIndicatorRule::MinValue)
          .Field("MaxValue", &RandomlyAlterIndicatorRule::MaxValue)
          .RuleFactory()
          .Build();
  return info;
}

void RandomlyAlterIndicatorRule::RuleLogic() {
  // Every listed indicator gets a draw of its own, so three indicators take three draws. The
  // indicator is looked up before its draw, so a missing one throws without using a number.
  if (!Indicators || Indicators->empty()) return;
  auto state = GameState();
  for (const std::string& id : *Indicators)
    Require(state->Indicator(id), "indicator", id)
        ->TransformRate(DrawRateInclusive(Rand(), MinValue, MaxValue));
}

void RandomlyAlterIndicatorRule::OnPredictionExecution() {
  PredictUnknownRates(*this, Indicators);
}

// --- HandleIndicatorsBalanceRule ------------------------------------------------------

const ClassInfo& HandleIndicatorsBalanceRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<HandleIndicatorsBalanceRule>("ZeltCardKeloGame.HandleIndicatorsBalanceRule",
                                                ClassKind::Rule, &KeloGameRule::StaticClassInfo())
          .Field("Indicators", &HandleIndicatorsBalanceRule::Indicators)
          .Field("OverflowCards", &HandleIndicatorsBalanceRule::OverflowCards, Access::Internal)
          .Field("UnderflowCards", &HandleIndicatorsBalanceRule::UnderflowCards, Access::Internal)
          .RuleFactory()
          .Build();
  return info;
}

void HandleIndicatorsBalanceRule::OnFirstExecution() {
  // Rebuilt from scratch: a restarted match sees the collection as it stands now.
  OverflowCards.Clear();
  // Both tables are cleared before the check for Indicators, so a rule without a list ends up with
  // empty tables, not stale ones.
  UnderflowCards.Clear();
  if (!Indicators) return;
  // Gives every listed indicator an empty entry in both tables. The entries also act as a filter:
  // further down, Find succeeds only for listed indicators.
  for (const std::string& id : *Indicators) {
    OverflowCards.Set(id, {});
    UnderflowCards.Set(id, {});
  }
  auto pool = CardPool();
  if (!pool) ThrowRuleFailure(*this, "the card pool is not a KeloCardPool");
  auto collection = GameState()->CardCollection({pool->RebootTag()});
  if (!collection) return;  // no reboot cards were filed
  for (const std::string& cardId : collection->Cards) {
    // A card id that the pool does not know, or whose card is not a RebootCard, gives null after
    // the cast, and Require stops the rule with an error naming that id.
    auto card = Require(std::dynamic_pointer_cast<RebootCard>(pool->GetCard(cardId)), "reboot card",
                        cardId);
    if (card->Indicator.empty()) continue;
    auto& table = card->IsOverflow ? OverflowCards : UnderflowCards;
    // Cards for an indicator this rule does not list are skipped. The others keep the collection's
    // order, which is the order the later random pick sees.
    if (auto* cards = table.Find(card->Indicator)) cards->push_back(cardId);
  }
}

// The rule runs once any listed indicator is at a limit, whether or not a reboot card exists for
// it; RuleLogic deals with the lack of cards. The search stops at the first match, so a missing
// indicator later in the list goes unnoticed here.
bool HandleIndicatorsBalanceRule::RuleCondition() {
  if (!Indicators) return false;
  auto state = GameState();
  return std::any_of(Indicators->begin(), Indicators->end(), [&](const std::string& id) {
    return Require(state->Indicator(id), "indicator", id)->IsExtremeRate();
  });
}

void HandleIndicatorsBalanceRule::RuleLogic() {
  if (!Indicators) return;
  auto state = GameState();
  // List order is priority. With "ex" at its highest rate but no overflow card, and "an" at its
  // lowest with two underflow cards, "ex" is passed over and one of the two cards for "an" is
  // requested.
  for (const std::string& id : *Indicators) {
    auto indicator = Require(state->Indicator(id), "indicator", id);
    const std::vector<std::string>* cards = nullptr;
    // The highest rate is tested first, so an indicator for which both tests hold uses its
    // overflow cards.
    if (indicator->IsHighestRate())
      cards = OverflowCards.Find(id);
    else if (indicator->IsLowestRate())
      cards = UnderflowCards.Find(id);
    if (!cards || cards->empty()) continue;
    // Only stores the card id in the table card request; dealing it is left to another rule.
    Require(state->TableCardRequest(), "game request", "TableCard")->RequestData =
        Extensions::NextItem(Rand(), *cards);
    // Stops after one request, since a second indicator at its limit would overwrite the card just
    // chosen.
    return;
  }
}

// --- ClearPredictionsRule -------------------------------------------------------------

const ClassInfo& ClearPredictionsRule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<ClearPredictionsRule>("ZeltCardKeloGame.ClearPredictionsRule", ClassKind::Rule,
                                         &KeloGameRule::StaticClassInfo())
          .Field("Indicators", &ClearPredictionsRule::Indicators)
          .RuleFactory()
          .Build();
  return info;
}

void ClearPredictionsRule::RuleLogic() {
  if (!Indicators) return;
  auto state = GameState();
  // Empties the whole prediction list of each indicator, so entries made under other responses go
  // too, not just those of this rule's response.
  for (const std::string& id : *Indicators)
    Require(state->Indicator(id), "indicator", id)->Predictions.Clear();
}

// --- Registration ---------------------------------------------------------------------

void RegisterIndicatorRules(ZeltUtility::ClassRegistry& Registry) {
  Registry.Add(AlterIndicatorRule::StaticClassInfo());
  Registry.Add(SetIndicatorRule::StaticClassInfo());
  Registry.Add(AlterRandomIndicatorRule::StaticClassInfo());
  Registry.Add(RandomlyAlterIndicatorRule::StaticClassInfo());
  Registry.Add(HandleIndicatorsBalanceRule::StaticClassInfo());
  Registry.Add(ClearPredictionsRule::StaticClassInfo());
  // The ten classes from here on come from the effect, response, token and character headers, but
  // are registered with this family. One left out here could not be named in a configuration.
  Registry.Add(EnableEffectRule::StaticClassInfo());
  Registry.Add(DisableEffectRule::StaticClassInfo());
  Registry.Add(DisableAllEffectsRule::StaticClassInfo());
  Registry.Add(HandleEffectsRule::StaticClassInfo());
  Registry.Add(ObtainRandomBonusEffectRule::StaticClassInfo());
  Registry.Add(BlockResponseRule::StaticClassInfo());
  Registry.Add(SetTokenRule::StaticClassInfo());
  Registry.Add(SetCharacterStateRule::StaticClassInfo());
  Registry.Add(SetCharacterStyleRule::StaticClassInfo());
  Registry.Add(HandleCharacterStyleRule::StaticClassInfo());
}

}  // namespace ZeltCardKeloGame
