// The per-card pages a card needs only when it is dealt or answered (Pickup and Response),
// persisted apart from the engine's graph so that a restored engine reads a card's rules only
// when the card first needs them. Those pages hold most of the rules of a configuration, and
// one launch deals only some of its cards: reading them card by card keeps the start of the
// game short. (The Deck page runs for every card every round, so it stays in the graph.)
//
// Byte layout: a segmented object graph (graph_io.h):
//   header, varint class count, the class declarations,
//   varint card count, then for each card in ascending ID order: card ID, varint length,
//   then each card's segment in the same order: its Pickup list, then its map from response
//   ID to rule list.
// The rules are written without their context (the registry gives them its own when it files
// them); no object of a segment is shared with another segment or with the engine's graph.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_rule.h"
#include "reflect/graph_io.h"

namespace ZeltCardGameEngine {

using RuleList = std::vector<GameRulePtr>;
using ResponseLists = ZeltUtility::OrderedMap<std::string, RuleList>;  // response ID -> rules

// The archived pages of one card.
struct CardPages {
  RuleList pickup;
  ResponseLists responses;
};

// The archive of the Pickup page (card ID -> list) and the Response page (card ID -> lists).
// Context (may be null) is written as null wherever a rule names it; Engine is the writer of
// the engine's graph, written before: an object of the pages that it also wrote, or that two
// cards share, throws ZeltUtility::GraphError (it would come back as two objects).
std::string WriteCardPageArchive(const ZeltUtility::OrderedMap<std::string, RuleList>& Pickup,
                                 const ZeltUtility::OrderedMap<std::string, ResponseLists>& Responses,
                                 const ZeltUtility::Reflectable* Context, const ZeltUtility::GraphWriter& Engine);

// A read archive: owns its bytes and restores one card's pages at a time. Not thread-safe.
class CardPageArchive {
 public:
  // Reads the class declarations and the card index now; a damaged one throws
  // ZeltUtility::GraphError. Registry must outlive the archive.
  CardPageArchive(std::string Bytes, const ZeltUtility::ClassRegistry& Registry);
  CardPageArchive(const CardPageArchive&) = delete;
  CardPageArchive& operator=(const CardPageArchive&) = delete;

  // Whether the archive still holds the card's pages.
  bool Holds(std::string_view CardID) const;
  // Restores the card's pages, which the archive still holds until Forget; a card not held
  // yields empty pages. A damaged segment throws ZeltUtility::GraphError. The rules come
  // without a context.
  CardPages Read(std::string_view CardID);
  void Forget(std::string_view CardID);
  // Read, then Forget once the read succeeded.
  CardPages Take(std::string_view CardID) {
    CardPages pages = Read(CardID);
    Forget(CardID);
    return pages;
  }
  // The cards still held, in ascending order.
  std::vector<std::string> HeldCards() const;
  bool Empty() const { return held_ == 0; }

 private:
  struct Card {
    std::string_view id;  // in bytes_
    size_t offset = 0, length = 0;
    bool taken = false;
  };
  // The index of the held card with that ID; cards_.size() when none.
  size_t Find(std::string_view id) const;

  std::string bytes_;
  ZeltUtility::GraphReader reader_;  // keeps the class declarations for every segment
  std::vector<Card> cards_;          // ascending by id
  size_t held_ = 0;
};

}  // namespace ZeltCardGameEngine
