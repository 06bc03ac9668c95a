// The table ("CardTable"): the card shown to the player, the weighted deck the next card
// is drawn from, and the recently shown cards that stay out of the deck for a while.
// One thread at a time, like the whole tree.
#pragma once

#include <deque>
#include <string>

#include "game/kelo_root_state.h"

namespace ZeltCardKeloGame {

class CardTableState : public KeloGameState {
  KELO_STATE(CardTableState)

 public:
  explicit CardTableState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  std::string TableCard;     // the card shown to the player
  std::string LastDealType;  // the label of the deal rule that dealt it
  // Card ID -> weight: the cards that may be dealt next, in insertion order.
  OrderedMap<std::string, int> DeckCards;
  int MaxFrozenDeckCards = 0;  // how many recently shown cards stay frozen
  // Recently shown cards, newest first; may hold a card more than once.
  std::deque<std::string> FrozenDeckCards;

  void DealCard(const std::string& CardID, const std::string& DealType) {
    TableCard = CardID;
    LastDealType = DealType;
  }
  // Adds the card, or replaces the weight of a card already there (keeping its place in
  // the deck). Always true.
  bool AddCardToDeck(const std::string& CardID, int Weight) {
    DeckCards.Set(CardID, Weight);
    return true;
  }
  // Whether the card was in the deck.
  bool RemoveCardFromDeck(const std::string& CardID) { return DeckCards.Remove(CardID); }
  // Puts the card at the front of FrozenDeckCards, without a check for duplicates, then
  // drops one entry from the back when the list holds more than MaxFrozenDeckCards.
  // With MaxFrozenDeckCards 0 the card leaves again at once.
  void FreezeDeckCard(const std::string& CardID);
  // Asked by every deck rule every round, mostly of an empty or short list.
  bool IsFrozenDeckCard(const std::string& CardID) const {
    return !FrozenDeckCards.empty() && FindFrozenDeckCard(CardID);
  }

 protected:
  // No table card, no deal type, empty deck and frozen list, MaxFrozenDeckCards 0.
  void OnReset() override;

 private:
  bool FindFrozenDeckCard(const std::string& CardID) const;
};

}  // namespace ZeltCardKeloGame
