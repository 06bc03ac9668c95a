/*
 * Turns the Pickup and Response pages into one byte string and reads them back card by card.
 * Writing merges both pages into a sorted card list, serialises it once to learn which classes
 * occur and once for real, then puts the index in front of the segments. Opening an archive reads
 * the declarations and the index and checks that the segment lengths fill the data exactly,
 * leaving the segments themselves undecoded. Read later decodes a single card's segment, and
 * Forget marks that card as taken in the same index that the lookups search.
 */
#include "engine/card_page_archive.h"

#include <algorithm>

#include "reflect/value_traits.h"

namespace ZeltCardGameEngine {

using ZeltUtility::GraphError;
using ZeltUtility::GraphReader;
using ZeltUtility::GraphWriter;
using ZeltUtility::ValueTraits;

namespace {

// The pointers refer into the two page maps, so an entry is valid only while those maps stay
// unchanged.
struct CardEntry {
  const std::string* id;
  const RuleList* pickup;         // null: none
  const ResponseLists* responses;  // null: none
};

// Every card of either page, in ascending ID order: the order the index is written and
// searched in.
std::vector<CardEntry> SortedCards(const ZeltUtility::OrderedMap<std::string, RuleList>& pickup,
                                   const ZeltUtility::OrderedMap<std::string, ResponseLists>& responses) {
  std::vector<CardEntry> cards;
  cards.reserve(pickup.size() + responses.size());
  for (const auto& [id, list] : pickup) cards.push_back({&id, &list, responses.Find(id)});
  // Cards that have a Pickup list were added above, so this loop adds just the rest and no card
  // appears twice. Pickup {A, D} with Responses {B, A, C} gives A, D, B, C, which the sort turns
  // into A, B, C, D.
  for (const auto& [id, lists] : responses)
    if (!pickup.Find(id)) cards.push_back({&id, nullptr, &lists});
  std::sort(cards.begin(), cards.end(), [](const CardEntry& a, const CardEntry& b) { return *a.id < *b.id; });
  return cards;
}

// Writes every card's segment; each one's length goes to `lengths`.
void WriteSegments(GraphWriter& writer, const std::vector<CardEntry>& cards, const GraphWriter& engine,
                   std::vector<size_t>& lengths) {
  const RuleList noRules;
  const ResponseLists noLists;
  for (const CardEntry& card : cards) {
    const size_t start = writer.Size();
    writer.BeginSegment(&engine);
    // A missing page is written as an empty list, so every segment has the same two parts and the
    // reader needs no flag.
    ValueTraits<RuleList>::Write(writer, card.pickup ? *card.pickup : noRules);
    ValueTraits<ResponseLists>::Write(writer, card.responses ? *card.responses : noLists);
    lengths.push_back(writer.Size() - start);
  }
}

}  // namespace

std::string WriteCardPageArchive(const ZeltUtility::OrderedMap<std::string, RuleList>& Pickup,
                                 const ZeltUtility::OrderedMap<std::string, ResponseLists>& Responses,
                                 const ZeltUtility::Reflectable* Context, const GraphWriter& Engine) {
  const auto cards = SortedCards(Pickup, Responses);
  // A first pass finds the classes the segments hold, which the archive declares up front.
  std::vector<const ZeltUtility::ClassInfo*> classes;
  {
    std::string scratch;
    GraphWriter writer(scratch);
    writer.WriteAsNull(Context);
    std::vector<size_t> lengths;
    // This pass must write the same cards with the same null context as the second one; otherwise
    // the collected classes would not match those the real segments use.
    WriteSegments(writer, cards, Engine, lengths);
    classes = writer.Classes();
  }
  std::string head;
  GraphWriter writer(head);
  writer.WriteAsNull(Context);
  writer.WriteUInt(classes.size());
  for (const auto* info : classes) writer.DeclareClass(*info);
  const size_t indexAt = writer.Size();
  std::vector<size_t> lengths;
  WriteSegments(writer, cards, Engine, lengths);
  // The index goes between the declarations and the segments; a segment's bytes do not
  // depend on where they stand.
  std::string segments = head.substr(indexAt);
  // The lengths are known only once the segments are written, so the segments are cut off, the
  // index is appended through the same writer, and they are put back behind it.
  head.resize(indexAt);
  writer.WriteUInt(cards.size());
  for (size_t i = 0; i < cards.size(); ++i) {
    writer.WriteString(*cards[i].id);
    writer.WriteUInt(lengths[i]);
  }
  head += segments;
  return head;
}

CardPageArchive::CardPageArchive(std::string Bytes, const ZeltUtility::ClassRegistry& Registry)
    : bytes_(std::move(Bytes)), reader_(bytes_, Registry) {
  reader_.ReadClassDeclarations(reader_.ReadCount());
  const size_t count = reader_.ReadCount();
  cards_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    Card card;
    // The ID is a view into bytes_, not a copy, so bytes_ must not change or move for as long as
    // the archive lives.
    card.id = reader_.ReadText();
    card.length = static_cast<size_t>(reader_.ReadUInt());
    // The comparison is strict, so a repeated ID is refused as well. Find relies on this order for
    // its binary search.
    if (!cards_.empty() && !(cards_.back().id < card.id)) reader_.Fail("card pages: cards out of order");
    cards_.push_back(card);
  }
  size_t at = reader_.Position();
  for (Card& card : cards_) {
    // Subtracting keeps a huge length from overflowing, which at + length could do; at never
    // exceeds the size here. With 100 bytes and at = 90, a length of 10 passes and 11 fails.
    if (card.length > bytes_.size() - at) reader_.Fail("card pages: a card's rules run past the data");
    card.offset = at;
    at += card.length;
  }
  if (at != bytes_.size()) reader_.Fail("card pages: trailing bytes after the last card");
  held_ = cards_.size();
}

size_t CardPageArchive::Find(std::string_view id) const {
  // Taken cards stay in the vector, so the order the search needs is kept; they are filtered out
  // afterwards and reported like an unknown ID.
  auto it = std::lower_bound(cards_.begin(), cards_.end(), id, [](const Card& c, std::string_view v) { return c.id < v; });
  return it != cards_.end() && it->id == id && !it->taken ? static_cast<size_t>(it - cards_.begin()) : cards_.size();
}

bool CardPageArchive::Holds(std::string_view CardID) const { return Find(CardID) != cards_.size(); }

CardPages CardPageArchive::Read(std::string_view CardID) {
  CardPages pages;
  const size_t at = Find(CardID);
  if (at == cards_.size()) return pages;
  const Card& card = cards_[at];
  // The two reads must mirror the order in WriteSegments. If one throws, the card's entry is
  // untouched and the card remains held.
  reader_.ReadSegment(card.offset, card.length, [&pages](GraphReader& r) {
    ValueTraits<RuleList>::Read(r, pages.pickup);
    ValueTraits<ResponseLists>::Read(r, pages.responses);
  });
  return pages;
}

void CardPageArchive::Forget(std::string_view CardID) {
  const size_t at = Find(CardID);
  if (at == cards_.size()) return;
  // Marking instead of erasing keeps the indexes and the order intact. A second Forget finds no
  // held card and returns early, so held_ is not lowered twice.
  cards_[at].taken = true;
  --held_;
}

std::vector<std::string> CardPageArchive::HeldCards() const {
  std::vector<std::string> held;
  for (const Card& card : cards_)
    if (!card.taken) held.emplace_back(card.id);
  return held;
}

}  // namespace ZeltCardGameEngine
