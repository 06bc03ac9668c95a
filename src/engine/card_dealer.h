// Plays the rounds: one PlayRound per answer of the player, running the registry's
// pages in a fixed order (Response, Round, Deck per card, Deal, Pickup, Wrapup, then
// a prediction of every response of the dealt card, then a gameover restart). After
// PlayRound returns the table always holds the next card to show.
#pragma once

#include <memory>
#include <string>

#include "engine/rule_registry.h"

namespace ZeltCardGameEngine {

class CardDealer : public ZeltUtility::Reflectable {
  KELO_REFLECTABLE()

 public:
  CardDealer() = default;  // for restoring a saved graph
  // With IsFirstRound, runs the Init page and plays the first round at once.
  CardDealer(RuleRegistryPtr Registry, bool IsFirstRound);
  ~CardDealer() override = default;
  CardDealer(const CardDealer&) = delete;
  CardDealer& operator=(const CardDealer&) = delete;

  // Whether the Init page has run for the current match.
  bool Initiated = false;

  const RuleRegistryPtr& GetRuleRegistry() const { return registry_; }
  const GameContextPtr& GetGameContext() const { return registry_->GetGameContext(); }

  // The player answered CardID with ResponseID (both empty for the first round of a
  // match). Failures of rules propagate to the caller. A configuration whose new match
  // ends at once, again and again, is reported as a std::runtime_error after
  // kMaxRestarts restarts within one call instead of recursing without end.
  void PlayRound(const std::string& CardID, const std::string& ResponseID);
  static constexpr int kMaxRestarts = 32;

 private:
  void InitGame();
  void HandleCardResponse(const std::string& CardID, const std::string& ResponseID);
  void HandleRoundTasks();
  void UpdateCardDeck();
  std::string DealCard();
  void HandleCardPickup(const std::string& CardID);
  void FinalizeRound();
  void PredictCardResponses(const std::string& CardID);
  void HandleGameover();

  RuleRegistryPtr registry_;
  int restarts_ = 0;  // gameover restarts inside the current outermost PlayRound
};
using CardDealerPtr = std::shared_ptr<CardDealer>;

}  // namespace ZeltCardGameEngine
