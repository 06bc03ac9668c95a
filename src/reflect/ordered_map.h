// Insertion-ordered map and set used by every enumerated container of the game.
//
// Enumeration follows slot order. A new key takes the most recently freed slot if
// there is one, otherwise a new slot at the end; replacing the value of an existing
// key keeps its slot; removing a key frees its slot. So a key removed and set again
// with no insertion in between returns to its old place, and Clear starts afresh.
// (This is the order rule the game's saved data and configuration were written
// against, which is why it is written by hand rather than taken from a library.)
//
// Small maps (the common case: a node's children, a card's responses) are searched
// linearly; past a few entries an open-addressing index of slot numbers is kept. Both
// are flat vectors, so copying a map (every deep copy of the state tree copies the
// deck and the logs' maps) costs a few vector copies and no per-entry allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <climits>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ZeltUtility {

// The hash of the index of text keys (card, response and state IDs: a few bytes each,
// looked up by every rule every round). A few multiplications for such keys where the
// standard library's string hash takes several times as many instructions; its value for
// a string and for a view of the same text are equal, so either may look a key up. Only
// the index uses it: enumeration order never depends on a hash.
struct TextHash {
  size_t operator()(std::string_view text) const noexcept {
    const char* p = text.data();
    size_t n = text.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xC2B2AE3D27D4EB4Full);
    for (; n > 8; n -= 8, p += 8) h = Mix(h ^ Load64(p));
    h = Mix(h ^ Tail(p, n));
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return static_cast<size_t>(h);
  }

  // Byte-wise equality of two texts of the same length n, a word at a time.
  static bool SameText(const char* a, const char* b, size_t n) noexcept {
    for (; n > 8; n -= 8, a += 8, b += 8)
      if (Load64(a) != Load64(b)) return false;
    return Tail(a, n) == Tail(b, n);
  }

 private:
  static uint64_t Load64(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  }
  static uint64_t Load32(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  // The last 0 to 8 bytes as one word. Overlapping loads cover every byte, so for a given
  // length two texts give the same word only when they are equal.
  static uint64_t Tail(const char* p, size_t n) {
    if (n >= 4) return Load32(p) | (Load32(p + n - 4) << 32);
    if (n == 0) return 0;
    const auto byte = [p](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])); };
    return byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16);
  }
  static uint64_t Mix(uint64_t h) {
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
  }
};

// The hash an ordered map uses by default: TextHash for text, the standard hash else.
template <class K>
struct OrderedHash : std::hash<K> {};
template <>
struct OrderedHash<std::string> : TextHash {};

template <class K, class V, class Hash = OrderedHash<K>>
class OrderedMap {
  static constexpr bool kViewLookup =
      std::is_same_v<K, std::string> && std::is_base_of_v<TextHash, Hash>;

 public:
  using key_type = K;
  using mapped_type = V;

  struct Slot {
    std::optional<std::pair<K, V>> entry;  // empty while the slot is free
    int32_t nextFree = -1;
  };

  class const_iterator;
  class iterator {
   public:
    using value_type = std::pair<K, V>;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    std::pair<K, V>& operator*() const { return *(*slots_)[i_].entry; }
    std::pair<K, V>* operator->() const { return &*(*slots_)[i_].entry; }
    iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    iterator operator++(int) {
      iterator t = *this;
      ++*this;
      return t;
    }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    friend class OrderedMap;
    friend class const_iterator;
    iterator(std::vector<Slot>* s, size_t i) : slots_(s), i_(i) { Skip(); }
    void Skip() {
      while (i_ < slots_->size() && !(*slots_)[i_].entry) ++i_;
    }
    std::vector<Slot>* slots_ = nullptr;
    size_t i_ = 0;
  };

  class const_iterator {
   public:
    using value_type = std::pair<K, V>;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    const_iterator(iterator it) : slots_(it.slots_), i_(it.i_) {}  // NOLINT: implicit by design
    const std::pair<K, V>& operator*() const { return *(*slots_)[i_].entry; }
    const std::pair<K, V>* operator->() const { return &*(*slots_)[i_].entry; }
    const_iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator t = *this;
      ++*this;
      return t;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    friend class OrderedMap;
    const_iterator(const std::vector<Slot>* s, size_t i) : slots_(s), i_(i) { Skip(); }
    void Skip() {
      while (i_ < slots_->size() && !(*slots_)[i_].entry) ++i_;
    }
    const std::vector<Slot>* slots_ = nullptr;
    size_t i_ = 0;
  };

  OrderedMap() = default;
  OrderedMap(std::initializer_list<std::pair<K, V>> items) {
    for (auto& [k, v] : items) Set(k, v);
  }

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  iterator begin() { return iterator(&slots_, 0); }
  iterator end() { return iterator(&slots_, slots_.size()); }
  const_iterator begin() const { return const_iterator(&slots_, 0); }
  const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

  bool Contains(const K& key) const { return FindSlot(key) >= 0; }

  // The value under key, or nullptr. The pointer stays valid until the next insertion.
  V* Find(const K& key) {
    int32_t s = FindSlot(key);
    return s < 0 ? nullptr : &slots_[s].entry->second;
  }
  const V* Find(const K& key) const {
    int32_t s = FindSlot(key);
    return s < 0 ? nullptr : &slots_[s].entry->second;
  }
  // Lookup of a text key by a view, without building a string (text keys under
  // TextHash, whose value for a string equals that for its view).
  template <class Q>
    requires(kViewLookup && std::is_same_v<Q, std::string_view>)
  V* Find(Q key) {
    int32_t s = FindSlot(key);
    return s < 0 ? nullptr : &slots_[s].entry->second;
  }
  template <class Q>
    requires(kViewLookup && std::is_same_v<Q, std::string_view>)
  const V* Find(Q key) const {
    int32_t s = FindSlot(key);
    return s < 0 ? nullptr : &slots_[s].entry->second;
  }

  // Adds or replaces; a replaced key keeps its place. Returns the stored value.
  V& Set(const K& key, V value) {
    int32_t s = FindSlot(key);
    if (s >= 0) {
      slots_[s].entry->second = std::move(value);
      return slots_[s].entry->second;
    }
    return Insert(key, std::move(value));
  }

  // The value under key, default-constructed and stored when missing.
  V& GetOrCreate(const K& key) {
    int32_t s = FindSlot(key);
    if (s >= 0) return slots_[s].entry->second;
    return Insert(key, V{});
  }
  V& operator[](const K& key) { return GetOrCreate(key); }
  // The value under key; `value` is stored first when the key is missing (one lookup).
  V& GetOrCreate(const K& key, V value) {
    int32_t s = FindSlot(key);
    if (s >= 0) return slots_[s].entry->second;
    return Insert(key, std::move(value));
  }

  // Removes key; returns whether it was present.
  bool Remove(const K& key) {
    int32_t s = FindSlot(key);
    if (s < 0) return false;
    if (!index_.empty()) index_[IndexPosition(key)] = kTombstone;
    slots_[s].entry.reset();
    slots_[s].nextFree = freeList_;
    freeList_ = s;
    --count_;
    return true;
  }

  void Clear() {
    slots_.clear();
    index_.clear();
    indexUsed_ = 0;
    freeList_ = -1;
    count_ = 0;
  }

  // Room for n entries without reallocation or a new index.
  void Reserve(size_t n) {
    slots_.reserve(n);
    if (n > kIndexThreshold && IndexSizeFor(n) > index_.size()) Reindex(n);
  }

  // A compact copy (no free slots) whose values are f(key, value), in this map's
  // order: what a new map filled by Set in enumeration order would hold. When this
  // map has no free slots the index is copied instead of rebuilt.
  template <class F>
  OrderedMap MapValues(F&& f) const {
    OrderedMap out;
    out.slots_.reserve(count_);
    for (const auto& slot : slots_)
      if (slot.entry)
        out.slots_.push_back(
            Slot{std::make_optional(std::pair<K, V>(slot.entry->first, f(slot.entry->first, slot.entry->second))), -1});
    out.count_ = count_;
    if (freeList_ < 0 && !index_.empty()) {
      out.index_ = index_;
      out.indexUsed_ = indexUsed_;
    } else if (count_ > kIndexThreshold) {
      out.Reindex();
    }
    return out;
  }

  // The slot layout, for a serialiser that must restore a map exactly: where the next
  // insertions land depends on the free slots and the order they are reused in, not only
  // on the entries (a saved and restored match must deal as the uninterrupted one).
  size_t SlotCount() const { return slots_.size(); }
  // The free slots, in the order insertions will take them.
  std::vector<uint32_t> FreeSlots() const {
    std::vector<uint32_t> free;
    for (int32_t s = freeList_; s >= 0; s = slots_[s].nextFree) free.push_back(static_cast<uint32_t>(s));
    return free;
  }
  // Replaces the contents with a map of slotCount slots: those in freeSlots free (reused
  // in that order), the others holding entries in slot order. Returns false, leaving the
  // map empty, when the layout cannot be one of a map: a free slot out of range or listed
  // twice, a number of entries other than the slots left, or a key present twice.
  bool AssignLayout(size_t slotCount, const std::vector<uint32_t>& freeSlots, std::vector<std::pair<K, V>>&& entries) {
    Clear();
    if (freeSlots.size() > slotCount || entries.size() != slotCount - freeSlots.size() ||
        slotCount > static_cast<size_t>(INT32_MAX))
      return false;
    std::vector<bool> isFree(slotCount, false);
    for (uint32_t s : freeSlots) {
      if (s >= slotCount || isFree[s]) return false;
      isFree[s] = true;
    }
    slots_.resize(slotCount);
    if (entries.size() > kIndexThreshold) index_.assign(IndexSizeFor(entries.size()), kEmpty);
    size_t next = 0;
    for (size_t i = 0; i < slotCount; ++i) {
      if (isFree[i]) continue;
      if (FindSlot(entries[next].first) >= 0) {
        Clear();
        return false;
      }
      slots_[i].entry.emplace(std::move(entries[next++]));
      ++count_;
      if (!index_.empty()) IndexInsert(slots_[i].entry->first, static_cast<int32_t>(i));
    }
    for (size_t k = 0; k + 1 < freeSlots.size(); ++k) slots_[freeSlots[k]].nextFree = static_cast<int32_t>(freeSlots[k + 1]);
    freeList_ = freeSlots.empty() ? -1 : static_cast<int32_t>(freeSlots[0]);
    return true;
  }

  // Replaces the contents with a compact map (no free slots) of n entries, built in place:
  // fill(key, value) sets each entry in slot order, starting from a default key and value.
  // Every entry is filled even when one is refused, so a reader consumes its input the
  // same way. Returns false, leaving the map empty, when a key is present twice or n
  // exceeds the slots a map can have. When fill throws, the map is left empty.
  template <class Fill>
  bool AssignCompact(size_t n, Fill&& fill) {
    Clear();
    if (n > static_cast<size_t>(INT32_MAX)) {
      for (size_t i = 0; i < n; ++i) {
        std::pair<K, V> entry;
        fill(entry.first, entry.second);
      }
      return false;
    }
    try {
      slots_.reserve(n);
      if (n > kIndexThreshold) index_.assign(IndexSizeFor(n), kEmpty);
      bool unique = true;
      for (size_t i = 0; i < n; ++i) {
        std::pair<K, V>& entry = slots_.emplace_back().entry.emplace();
        ++count_;
        fill(entry.first, entry.second);
        if (!unique) continue;
        // The new key is not indexed yet, and a linear search stops short of its slot.
        unique = index_.empty() ? FindSlotBefore(entry.first, i) < 0
                                : IndexInsertNew(entry.first, static_cast<int32_t>(i));
      }
      if (!unique) Clear();
      return unique;
    } catch (...) {
      Clear();
      throw;
    }
  }

  // Keys in enumeration order.
  std::vector<K> Keys() const {
    std::vector<K> keys;
    keys.reserve(count_);
    for (auto& kv : *this) keys.push_back(kv.first);
    return keys;
  }

  bool operator==(const OrderedMap& o) const {
    if (count_ != o.count_) return false;
    auto a = begin(), b = o.begin();
    for (; a != end(); ++a, ++b)
      if (!(a->first == b->first && a->second == b->second)) return false;
    return true;
  }

 private:
  static constexpr size_t kIndexThreshold = 8;
  static constexpr int32_t kEmpty = -1;
  static constexpr int32_t kTombstone = -2;

  size_t Mask() const { return index_.size() - 1; }

  static size_t HashOf(const K& key) { return Hash{}(key); }
  static size_t HashOf(std::string_view key)
    requires kViewLookup
  {
    return Hash{}(key);
  }

  template <class Q>
  int32_t FindSlot(const Q& key) const {
    if (!index_.empty()) {
      int32_t pos = IndexPosition(key);
      return pos < 0 ? -1 : index_[pos];
    }
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].entry && KeyEquals(slots_[i].entry->first, key)) return static_cast<int32_t>(i);
    return -1;
  }

  // The slot before `end` holding key, or -1 (a linear search).
  int32_t FindSlotBefore(const K& key, size_t end) const {
    for (size_t i = 0; i < end; ++i)
      if (slots_[i].entry && KeyEquals(slots_[i].entry->first, key)) return static_cast<int32_t>(i);
    return -1;
  }

  template <class Q>
  static bool KeyEquals(const K& stored, const Q& key) {
    if constexpr (kViewLookup) {
      const std::string_view view(key);
      return stored.size() == view.size() && TextHash::SameText(stored.data(), view.data(), view.size());
    } else {
      return stored == key;
    }
  }

  // The index position holding key's slot, or -1.
  template <class Q>
  int32_t IndexPosition(const Q& key) const {
    for (size_t pos = HashOf(key) & Mask();; pos = (pos + 1) & Mask()) {
      int32_t s = index_[pos];
      if (s == kEmpty) return -1;
      if (s >= 0 && KeyEquals(slots_[s].entry->first, key)) return static_cast<int32_t>(pos);
    }
  }

  void IndexInsert(const K& key, int32_t slot) {
    for (size_t pos = Hash{}(key) & Mask();; pos = (pos + 1) & Mask()) {
      if (index_[pos] < 0) {
        if (index_[pos] == kEmpty) ++indexUsed_;
        index_[pos] = slot;
        return;
      }
    }
  }

  // Indexes slot under key unless the index holds key already (one probe for both);
  // returns whether it did. For an index without tombstones.
  bool IndexInsertNew(const K& key, int32_t slot) {
    for (size_t pos = Hash{}(key) & Mask();; pos = (pos + 1) & Mask()) {
      const int32_t s = index_[pos];
      if (s == kEmpty) {
        ++indexUsed_;
        index_[pos] = slot;
        return true;
      }
      if (s >= 0 && KeyEquals(slots_[s].entry->first, key)) return false;
    }
  }

  static size_t IndexSizeFor(size_t n) {
    size_t size = 16;
    while (size < n * 2 + 2) size *= 2;
    return size;
  }

  // A fresh index for the entries, with room for `room` of them (at least count_).
  void Reindex(size_t room = 0) {
    index_.assign(IndexSizeFor(room > count_ ? room : count_), kEmpty);
    indexUsed_ = 0;
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].entry) IndexInsert(slots_[i].entry->first, static_cast<int32_t>(i));
  }

  V& Insert(const K& key, V&& value) {
    int32_t s;
    if (freeList_ >= 0) {
      s = freeList_;
      freeList_ = slots_[s].nextFree;
      slots_[s].nextFree = -1;
      slots_[s].entry.emplace(key, std::move(value));
    } else {
      s = static_cast<int32_t>(slots_.size());
      slots_.push_back(Slot{std::make_optional(std::pair<K, V>(key, std::move(value))), -1});
    }
    ++count_;
    if (!index_.empty()) {
      // Keep at most half the positions used (tombstones included).
      if ((indexUsed_ + 1) * 2 > index_.size())
        Reindex();
      else
        IndexInsert(key, s);
    } else if (count_ > kIndexThreshold) {
      Reindex();
    }
    return slots_[s].entry->second;
  }

  std::vector<Slot> slots_;
  std::vector<int32_t> index_;  // empty while the map is searched linearly
  size_t indexUsed_ = 0;
  int32_t freeList_ = -1;
  size_t count_ = 0;
};

// A set with the same order rule as OrderedMap.
template <class K, class Hash = OrderedHash<K>>
class OrderedSet {
  struct Unit {
    bool operator==(const Unit&) const { return true; }
  };
  using Map = OrderedMap<K, Unit, Hash>;

 public:
  using value_type = K;

  class const_iterator {
   public:
    using value_type = K;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    const K& operator*() const { return it_->first; }
    const K* operator->() const { return &it_->first; }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator t = *this;
      ++it_;
      return t;
    }
    bool operator==(const const_iterator& o) const { return it_ == o.it_; }

   private:
    friend class OrderedSet;
    explicit const_iterator(typename Map::const_iterator it) : it_(it) {}
    typename Map::const_iterator it_;
  };
  using iterator = const_iterator;

  OrderedSet() = default;
  OrderedSet(std::initializer_list<K> items) {
    for (auto& k : items) Add(k);
  }

  size_t size() const { return map_.size(); }
  bool empty() const { return map_.empty(); }
  const_iterator begin() const { return const_iterator(map_.begin()); }
  const_iterator end() const { return const_iterator(map_.end()); }

  bool Contains(const K& key) const { return map_.Contains(key); }
  // Returns true when key was added, false when it was present already.
  bool Add(const K& key) {
    if (map_.Contains(key)) return false;
    map_.Set(key, Unit{});
    return true;
  }
  bool Remove(const K& key) { return map_.Remove(key); }
  void Clear() { map_.Clear(); }
  std::vector<K> Items() const { return map_.Keys(); }
  bool operator==(const OrderedSet& o) const { return map_ == o.map_; }

  // The slot layout, as OrderedMap's.
  size_t SlotCount() const { return map_.SlotCount(); }
  std::vector<uint32_t> FreeSlots() const { return map_.FreeSlots(); }
  bool AssignLayout(size_t slotCount, const std::vector<uint32_t>& freeSlots, std::vector<K>&& items) {
    std::vector<std::pair<K, Unit>> entries;
    entries.reserve(items.size());
    for (auto& k : items) entries.emplace_back(std::move(k), Unit{});
    return map_.AssignLayout(slotCount, freeSlots, std::move(entries));
  }
  // As OrderedMap::AssignCompact: fill(key) sets each key in slot order.
  template <class Fill>
  bool AssignCompact(size_t n, Fill&& fill) {
    return map_.AssignCompact(n, [&fill](K& key, Unit&) { fill(key); });
  }

 private:
  Map map_;
};

}  // namespace ZeltUtility
