// Building the engine: a factory fills the three ingredients (card pool, rules, state
// tree) and wires them into a CardDealer; GameService is the entry point the rest of
// the program holds.
#pragma once

#include <memory>
#include <string>

#include "engine/card_dealer.h"

namespace ZeltCardGameEngine {

class GameFactory {
 public:
  virtual ~GameFactory() = default;

  // Builds the engine on State, or on a new tree from CreateGameState() when State is
  // null, in which case the Init page and the first round are played. Initiated then
  // equals whether State was given. The pool is filled before the rules, so that the
  // registry can record each card's responses.
  virtual CardDealerPtr CreateCardDealer(GameStatePtr State);
  // A new root "root" filled by FillGameState (which may substitute another root).
  GameStatePtr CreateGameState();

  // Each fill may work on the object it is given or replace it by another.
  virtual void FillCardPool(CardPoolPtr& Pool) = 0;
  virtual void FillRuleRegistry(RuleRegistryPtr& Registry) = 0;
  virtual void FillGameState(GameStatePtr& State) = 0;
};

class GameService {
 public:
  // CardDealer = Factory.CreateCardDealer(State): a fresh match (first round played)
  // when State is null, a resumed one otherwise.
  GameService(GameFactory& Factory, GameStatePtr State);
  virtual ~GameService() = default;

  // The player answered CardID with ResponseID: one round.
  void CatchResponse(const std::string& CardID, const std::string& ResponseID);
  GameCardPtr CardData(const std::string& CardID) const;
  GameStatePtr GetGameState() const;
  const CardDealerPtr& GetCardDealer() const { return dealer_; }

 private:
  CardDealerPtr dealer_;
};

}  // namespace ZeltCardGameEngine
