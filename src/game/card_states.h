// Per-card play state ("Cards.<card ID>") and collections of card IDs by category
// ("CardCollections", nested by sections such as quiz.1). One thread at a time, like
// the whole tree.
#pragma once

#include <string>

#include "game/kelo_root_state.h"

namespace ZeltCardKeloGame {

class CardState : public KeloGameState {
  KELO_STATE(CardState)

 public:
  explicit CardState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  OrderedSet<std::string> BlockedResponses;  // responses the player cannot give now
  OrderedSet<std::string> GivenResponses;    // responses already given on this card
  bool IsSeen = false;                       // whether the card has been shown

  void SetAsSeen() { IsSeen = true; }

 protected:
  void OnReset() override {
    BlockedResponses.Clear();
    GivenResponses.Clear();
    IsSeen = false;
  }
};

class CardCollectionState : public KeloGameState {
  KELO_STATE(CardCollectionState)

 public:
  explicit CardCollectionState(std::string StateID) : KeloGameState(std::move(StateID)) {}

  OrderedSet<std::string> Cards;  // the card IDs of the collection, in insertion order

  // Adds the card ID; an ID already present keeps its place.
  void Add(const std::string& ID) { Cards.Add(ID); }

 protected:
  void OnReset() override { Cards.Clear(); }
};

}  // namespace ZeltCardKeloGame
