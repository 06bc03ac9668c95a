// Collection helpers shared by the engine and the game: get-or-create and
// add-or-replace on maps, index tests, an indexed for-each, list trimming, and the two
// random picks (uniform, and weighted by a map of weights, which draws the deck).
// Generic over element, key and value types; outside any namespace by design, so the
// game's code reads `Extensions::NextWeightedItem(...)` wherever it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "reflect/ordered_map.h"

struct Extensions {
  // The value under Key; a default-constructed one is stored first when missing.
  template <class Map, class Key>
  static auto& GetOrCreate(Map& Items, const Key& Key_) {
    return Items.GetOrCreate(Key_);
  }
  // The value under Key; Value is stored first when missing (ignored otherwise).
  template <class Map, class Key, class Value>
  static auto& GetOrCreate(Map& Items, const Key& Key_, Value&& Value_) {
    if (auto* found = Items.Find(Key_)) return *found;
    return Items.Set(Key_, std::forward<Value>(Value_));
  }

  template <class Map, class Key, class Value>
  static void AddOrReplace(Map& Items, const Key& Key_, Value&& Value_) {
    Items.Set(Key_, std::forward<Value>(Value_));
  }

  template <class List>
  static bool ContainsIndex(const List& Items, int Index) {
    return Index >= 0 && static_cast<size_t>(Index) < Items.size();
  }
  template <class ListOfLists>
  static bool ContainsIndex(const ListOfLists& Items, int Index1, int Index2) {
    return ContainsIndex(Items, Index1) && ContainsIndex(Items[static_cast<size_t>(Index1)], Index2);
  }

  template <class Seq, class Handler>
  static void ForEachIndex(const Seq& Items, Handler&& handler) {
    int index = 0;
    for (const auto& item : Items) handler(item, index++);
  }

  // Shortens FromItems to the length of ToItems when ToItems is shorter; never lengthens.
  template <class From, class To>
  static void AdaptRange(From& FromItems, const To& ToItems) {
    if (ToItems.size() < FromItems.size()) FromItems.resize(ToItems.size());
  }

  // A uniformly drawn item; a default value for an empty list.
  template <class Rng, class List>
  static typename List::value_type NextItem(Rng& Rand, const List& Items) {
    if (Items.empty()) return {};
    return Items[static_cast<size_t>(Rand.Next(static_cast<int32_t>(Items.size())))];
  }

  // An item drawn with a chance proportional to its weight: running totals in map
  // order (32-bit sums), r uniform in [0, total), the first item whose running total
  // exceeds r. A default value for an empty map or when every weight is 0.
  template <class Rng, class Map>
  static typename Map::key_type NextWeightedItem(Rng& Rand, const Map& Items) {
    return WeightedPick(Items, [&](int32_t total) { return Rand.Next(total); });
  }

  // The weighted pick for a given draw function; exposed so the boundaries of the
  // draw can be tested value by value.
  template <class Map, class Draw>
  static typename Map::key_type WeightedPick(const Map& Items, Draw&& draw) {
    int32_t total = 0;
    for (const auto& kv : Items)
      total = static_cast<int32_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(kv.second));
    int32_t r = total > 0 ? draw(total) : 0;
    int32_t running = 0;
    for (const auto& kv : Items) {
      running = static_cast<int32_t>(static_cast<uint32_t>(running) + static_cast<uint32_t>(kv.second));
      if (running > r) return kv.first;
    }
    return {};
  }
};
