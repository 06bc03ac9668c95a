// The cautious player: of the answers a card allows, the one whose round leaves the watched
// indicators furthest from the ends of their ranges. Shared by the designer's simulator, which
// judges each answer by playing it on a copy of the engine, and the game's scripted player,
// which judges it by the predictions the engine wrote for the card on the table.
//
// An outcome's safety: for each watched indicator with a range wider than 0, its distance from
// the nearer end as a share of the range (0 at or beyond an end); the smallest of these comes
// first, their sum second (larger is safer). A round that ends the match is worse than any.
// The watched indicators are those whose ends request reboot cards
// (HandleIndicatorsBalanceRule), or, with no such rule, every indicator with a bounded range.
// Thread: the caller's; nothing here is shared.
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/card_dealer.h"
#include "engine/game_state.h"
#include "engine/random.h"

namespace ZeltCardKeloGame {

class IndicatorState;

struct IndicatorSafety {
  double nearest = 0;  // the smallest distance, as a share of the range
  double total = 0;    // the sum of the distances
  auto operator<=>(const IndicatorSafety&) const = default;

  // The outcome of a round that ends the match.
  static constexpr IndicatorSafety MatchEnded() { return {-1, -1}; }
};

// The watched indicators of the engine (see above), in the order the rules or the tree give.
// Reads every rule of the registry (restoring archived cards' pages).
std::vector<std::string> WatchedIndicators(const ZeltCardGameEngine::CardDealer& dealer);

// The safety of the indicators under `indicators` (the root's "Indicators" node) when each
// watched one stands at rateOf(it). Watched indicators that are missing are skipped.
IndicatorSafety SafetyOf(const ZeltCardGameEngine::GameStatePtr& indicators,
                         const std::vector<std::string>& watched,
                         const std::function<int(const IndicatorState&)>& rateOf);
// The same at the indicators' current rates.
IndicatorSafety SafetyOf(const ZeltCardGameEngine::GameStatePtr& indicators,
                         const std::vector<std::string>& watched);
// The same at the rates predicted for `responseId` of the table card (an indicator without a
// prediction for it stays at its current rate).
IndicatorSafety PredictedSafetyOf(const ZeltCardGameEngine::GameStatePtr& indicators,
                                  const std::vector<std::string>& watched,
                                  const std::string& responseId);

// The index of the safest outcome; ties are drawn uniformly with `choices`, which is drawn from
// only when there is a tie. Expects at least one outcome.
std::size_t PickSafest(const std::vector<IndicatorSafety>& outcomes,
                       ZeltCardGameEngine::Random& choices);

}  // namespace ZeltCardKeloGame
