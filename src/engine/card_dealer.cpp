/*
 * Drives a match through the rule registry: InitGame runs the opening rules and then a first
 * round, and PlayRound passes the card id from DealCard on to the pickup rules and the
 * predictions. A gameover leads back through InitGame into a nested PlayRound, with restarts_
 * counting the chain. registry_ must be set before a round is played.
 */
#include "engine/card_dealer.h"

#include <stdexcept>

namespace ZeltCardGameEngine {

using ZeltUtility::Access;
using ZeltUtility::ClassBuilder;
using ZeltUtility::ClassInfo;
using ZeltUtility::ClassKind;

const ClassInfo& CardDealer::StaticClassInfo() {
  static const ClassInfo info = ClassBuilder<CardDealer>("ZeltCardGameEngine.CardDealer", ClassKind::Other)
                                    .Field("Initiated", &CardDealer::Initiated)
                                    .Field("RuleRegistry", &CardDealer::registry_, Access::Structural)
                                    .DefaultFactory()
                                    .Build();
  return info;
}

CardDealer::CardDealer(RuleRegistryPtr Registry, bool IsFirstRound) : registry_(std::move(Registry)) {
  if (IsFirstRound) InitGame();
}

void CardDealer::InitGame() {
  if (Initiated) return;
  registry_->Execute(registry_->GetInitRules(), false);
  Initiated = true;
  // Empty ids mean no card was answered, so HandleCardResponse skips its rules and the round goes
  // on to deal.
  PlayRound({}, {});
}

void CardDealer::PlayRound(const std::string& CardID, const std::string& ResponseID) {
  HandleCardResponse(CardID, ResponseID);
  HandleRoundTasks();
  UpdateCardDeck();
  std::string dealt = DealCard();
  HandleCardPickup(dealt);
  FinalizeRound();
  // Comes after wrapup, so predictions start from the state that the round's own rules leave
  // behind. An empty dealt id skips both pickup and prediction.
  PredictCardResponses(dealt);
  HandleGameover();
}

void CardDealer::HandleCardResponse(const std::string& CardID, const std::string& ResponseID) {
  if (CardID.empty() || ResponseID.empty()) return;
  registry_->Execute(registry_->GetResponseRules(CardID, ResponseID), false);
}

void CardDealer::HandleRoundTasks() { registry_->Execute(registry_->GetRoundRules(), false); }

void CardDealer::UpdateCardDeck() {
  // Each card's list is its own run: a break stops only that card's list.
  for (const auto& [card, rules] : registry_->GetDeckRules()) registry_->Run(rules, false);
}

std::string CardDealer::DealCard() { return registry_->Execute(registry_->GetDealRules(), false); }

void CardDealer::HandleCardPickup(const std::string& CardID) {
  if (CardID.empty()) return;
  registry_->Execute(registry_->GetPickupRules(CardID), false);
}

void CardDealer::FinalizeRound() { registry_->Execute(registry_->GetWrapupRules(), false); }

void CardDealer::PredictCardResponses(const std::string& CardID) {
  if (CardID.empty()) return;
  const auto* responses = registry_->GetResponseRules(CardID);
  if (!responses) return;
  // Every response is predicted from a fresh copy of the same real state.
  for (const auto& [response, rules] : *responses) registry_->Execute(rules, true);
}

void CardDealer::HandleGameover() {
  if (!registry_->IsGameover) return;
  // The count spans nested rounds: restarts 1 to 32 go ahead and the 33rd throws. Zeroing it
  // before the throw lets a later call count afresh.
  if (++restarts_ > kMaxRestarts) {
    restarts_ = 0;
    throw std::runtime_error("every new match ends in a gameover before its first card (" +
                             std::to_string(kMaxRestarts) + " restarts in one round)");
  }
  registry_->Restart();
  // InitGame returns at once while Initiated is true, so without this the new match would get
  // neither its init rules nor a first round.
  Initiated = false;
  InitGame();
  // Reached once the nested round has returned normally, which ends the chain and restores the
  // full allowance.
  restarts_ = 0;
}

}  // namespace ZeltCardGameEngine
