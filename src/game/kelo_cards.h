// The game's cards: the static catalogue of who presents a card, how likely it is to be
// dealt, in which acts and days it may appear, and its category. Nothing here changes
// during play; the play state of a card lives under "Cards" in the state tree.
//
// The special cards (mission, quiz, reboot) take their category from the pool's tags,
// so they are constructed with the game's KeloCardPool. A card restored from a saved
// graph is constructed without a pool: its category and tags come back with the data.
//
// Cards are built once with the pool and then only read; visiting changes the state
// tree, one thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/card_pool.h"
#include "game/kelo_card_pool.h"
#include "game/kelo_root_state.h"

namespace ZeltCardKeloGame {

class KeloGameCard : public ZeltCardGameEngine::GameCard {
  KELO_REFLECTABLE()

 public:
  // Pool: not owned, may be null.
  KeloGameCard(std::string CardID, ZeltCardGameEngine::CardPool* Pool);

  std::vector<int> Acts;       // the acts in which the card belongs; none by default
  int BaseWeight = 100;        // the deck weight before the deck rule's adjustment
  std::optional<int> MaxDays;  // latest day on which the card may appear
  std::optional<int> MinDays;  // earliest day
  std::string Character;       // the character who presents the card
  bool IsFreezable = true;     // whether the card is frozen after being shown
  // Read-only for everyone but the card classes, which write it through SetCategory.
  std::string Category;

  // Makes sure every state the card refers to exists: the character's state (created
  // from the template under "Characters" when needed), then whatever OnStateVisit adds.
  // A rule of the game visits every card of the pool in pool order.
  void VisitGameState(KeloRootState& RootState);

 protected:
  // Sets Category and appends it to Tags unless it is there already.
  void SetCategory(const std::string& Value);
  virtual void OnStateVisit(KeloRootState& /*RootState*/) {}
};

// A card about missions: visiting it creates each mission's task state.
class MissionCard : public KeloGameCard {
  KELO_REFLECTABLE()

 public:
  // Category: the pool's MissionTag (left empty without a pool).
  MissionCard(std::string CardID, KeloCardPool* Pool);

  std::vector<std::string> Missions;  // mission IDs; none by default

 protected:
  void OnStateVisit(KeloRootState& RootState) override;
};

// A quiz question or answer card. Visiting it files its ID in the collection
// Category.<act> under "CardCollections" for each of its acts.
class QuizCard : public KeloGameCard {
  KELO_REFLECTABLE()

 public:
  // Category: the pool's QuizTag (left empty without a pool).
  QuizCard(std::string CardID, KeloCardPool* Pool);

  bool IsQuestion = false;
  bool IsSuccess = false;
  bool IsFailure() const { return !IsSuccess; }
  void SetIsFailure(bool Value) { IsSuccess = !Value; }

 protected:
  // Throws ZeltUtility::ConfigError when "CardCollections" cannot provide a collection.
  void OnStateVisit(KeloRootState& RootState) override;
};

// The card shown when an indicator reaches an end of its range. Visiting it files its
// ID in the collection Category under "CardCollections".
class RebootCard : public KeloGameCard {
  KELO_REFLECTABLE()

 public:
  // Category: the pool's RebootTag (left empty without a pool).
  RebootCard(std::string CardID, KeloCardPool* Pool);

  std::string Indicator;  // the indicator whose extreme the card is about
  bool IsOverflow = false;
  bool IsUnderflow() const { return !IsOverflow; }
  void SetIsUnderflow(bool Value) { IsOverflow = !Value; }

 protected:
  // Throws ZeltUtility::ConfigError when "CardCollections" cannot provide the collection.
  void OnStateVisit(KeloRootState& RootState) override;
};

}  // namespace ZeltCardKeloGame
