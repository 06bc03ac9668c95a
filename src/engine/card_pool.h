// The static catalogue of cards. A card is an ID, the set of its responses and free
// tags; everything that changes during play lives in the state tree, never here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reflect/class_builder.h"
#include "reflect/ordered_map.h"

namespace ZeltCardGameEngine {

using ZeltUtility::OrderedMap;
using ZeltUtility::OrderedSet;

class CardPool;

class GameCard : public ZeltUtility::Reflectable {
  KELO_REFLECTABLE()

 public:
  // The pool is not used by the base card; subclasses read its tags. It may be null
  // when a saved graph is restored.
  GameCard(std::string CardID, CardPool* Pool);
  ~GameCard() override = default;
  GameCard(const GameCard&) = delete;
  GameCard& operator=(const GameCard&) = delete;

  const std::string& ID() const { return id_; }
  // The responses for which the card has Response rules; filled by the registry.
  OrderedSet<std::string> Responses;
  std::vector<std::string> Tags;

 private:
  std::string id_;
};
using GameCardPtr = std::shared_ptr<GameCard>;

class CardPool : public ZeltUtility::Reflectable {
  KELO_REFLECTABLE()

 public:
  CardPool() = default;
  ~CardPool() override = default;
  CardPool(const CardPool&) = delete;
  CardPool& operator=(const CardPool&) = delete;

  // A null card is ignored; a card whose ID is present replaces the old card and
  // leaves the ID list unchanged.
  void AddCard(GameCardPtr Card);
  // nullptr for an empty or unknown ID.
  GameCardPtr GetCard(const std::string& CardID) const;
  // The IDs in the order in which they were first added.
  const std::vector<std::string>& GetCardIDs() const { return cardIds_; }
  int Count() const { return static_cast<int>(cards_.size()); }
  const OrderedMap<std::string, GameCardPtr>& Cards() const { return cards_; }

  // A value no other pool of the process has, or this pool had before its last AddCard:
  // a card found in the pool may be kept, and used instead of a new lookup, for as long
  // as the stamp stays the same. Not persisted.
  uint64_t Stamp() const { return stamp_; }

 private:
  static uint64_t NextStamp();

  OrderedMap<std::string, GameCardPtr> cards_;
  std::vector<std::string> cardIds_;
  uint64_t stamp_ = NextStamp();
};
using CardPoolPtr = std::shared_ptr<CardPool>;

}  // namespace ZeltCardGameEngine
