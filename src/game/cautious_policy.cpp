#include "game/cautious_policy.h"

#include <algorithm>
#include <climits>

#include "engine/game_context.h"
#include "engine/rule_registry.h"
#include "game/indicator_rules.h"
#include "game/indicator_state.h"

namespace ZeltCardKeloGame {

namespace {

using ZeltCardGameEngine::GameStatePtr;

std::shared_ptr<IndicatorState> Indicator(const GameStatePtr& indicators, const std::string& id) {
  if (!indicators) return nullptr;
  const GameStatePtr* child = indicators->Children().Find(id);
  return child ? std::dynamic_pointer_cast<IndicatorState>(*child) : nullptr;
}

}  // namespace

std::vector<std::string> WatchedIndicators(const ZeltCardGameEngine::CardDealer& dealer) {
  std::vector<std::string> watched;
  for (const auto& rule : dealer.GetRuleRegistry()->GetAllRules())
    if (auto balance = std::dynamic_pointer_cast<HandleIndicatorsBalanceRule>(rule);
        balance && balance->Indicators)
      for (const auto& id : *balance->Indicators)
        if (std::find(watched.begin(), watched.end(), id) == watched.end()) watched.push_back(id);
  if (!watched.empty()) return watched;
  const GameStatePtr root = dealer.GetGameContext()->GetRealState();
  const GameStatePtr* indicators = root ? root->Children().Find("Indicators") : nullptr;
  if (!indicators || !*indicators) return watched;
  for (const auto& [id, node] : (*indicators)->Children())
    if (auto indicator = std::dynamic_pointer_cast<IndicatorState>(node);
        indicator && indicator->MaxRate != INT_MAX && indicator->MinRate != INT_MIN)
      watched.push_back(id);
  return watched;
}

IndicatorSafety SafetyOf(const GameStatePtr& indicators, const std::vector<std::string>& watched,
                         const std::function<int(const IndicatorState&)>& rateOf) {
  IndicatorSafety safety{1, 0};
  for (const auto& id : watched) {
    auto indicator = Indicator(indicators, id);
    if (!indicator) continue;
    const double range = static_cast<double>(indicator->MaxRate) - indicator->MinRate;
    if (range <= 0) continue;
    const double rate = rateOf(*indicator);
    const double distance =
        std::max(0.0, std::min(rate - indicator->MinRate, indicator->MaxRate - rate) / range);
    safety.nearest = std::min(safety.nearest, distance);
    safety.total += distance;
  }
  return safety;
}

IndicatorSafety SafetyOf(const GameStatePtr& indicators, const std::vector<std::string>& watched) {
  return SafetyOf(indicators, watched, [](const IndicatorState& i) { return i.Rate; });
}

IndicatorSafety PredictedSafetyOf(const GameStatePtr& indicators,
                                  const std::vector<std::string>& watched,
                                  const std::string& responseId) {
  return SafetyOf(indicators, watched, [&](const IndicatorState& i) {
    const std::optional<int>* predicted = i.Predictions.Find(responseId);
    return predicted && predicted->has_value() ? **predicted : i.Rate;
  });
}

std::size_t PickSafest(const std::vector<IndicatorSafety>& outcomes,
                       ZeltCardGameEngine::Random& choices) {
  std::vector<std::size_t> best;
  IndicatorSafety bestSafety{-2, -2};
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    if (outcomes[i] < bestSafety) continue;
    if (bestSafety < outcomes[i]) best.clear();
    bestSafety = outcomes[i];
    best.push_back(i);
  }
  return best[best.size() == 1 ? 0 : static_cast<std::size_t>(choices.Next(static_cast<int32_t>(best.size())))];
}

}  // namespace ZeltCardKeloGame
