// How each field type is dumped, configured and serialised: one ValueTraits<T> per
// family of types, so a new field type is supported everywhere by one specialisation.
//
//   static Json ToJson(const T&)
//   static void FromConfig(T&, const Json&, const std::string& path)   containers append
//   static bool IsNull(const T&)
//   static void Write(GraphWriter&, const T&)
//   static void Read(GraphReader&, T&)
//   static constexpr bool kContainer
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "reflect/cow.h"
#include "reflect/graph_io.h"
#include "reflect/ordered_map.h"
#include "reflect/reflect.h"

namespace ZeltUtility {

template <class T, class Enable = void>
struct ValueTraits;

std::string JsonTypeName(const Json& value);
[[noreturn]] void ThrowConversion(const std::string& path, const Json& value, const char* expected);

// Reads a JSON value as text: strings as they are, numbers in decimal text form.
std::string JsonAsText(const Json& value, const std::string& path);

template <>
struct ValueTraits<bool> {
  static constexpr bool kContainer = false;
  static Json ToJson(bool v) { return v; }
  static void FromConfig(bool& v, const Json& j, const std::string& path) {
    if (!j.is_boolean()) ThrowConversion(path, j, "true or false");
    v = j.get<bool>();
  }
  static bool IsNull(bool) { return false; }
  static void Write(GraphWriter& w, bool v) { w.WriteBool(v); }
  static void Read(GraphReader& r, bool& v) { v = r.ReadBool(); }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr bool kContainer = false;
  static Json ToJson(T v) { return v; }
  static void FromConfig(T& v, const Json& j, const std::string& path) {
    if (j.is_number_integer()) {
      if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max()))
          ThrowConversion(path, j, "an integer in range");
        v = static_cast<T>(u);
        return;
      }
      auto i = j.get<int64_t>();
      if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        ThrowConversion(path, j, "an integer in range");
      v = static_cast<T>(i);
      return;
    }
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (std::trunc(d) != d || d < static_cast<double>(std::numeric_limits<T>::min()) ||
          d > static_cast<double>(std::numeric_limits<T>::max()))
        ThrowConversion(path, j, "an integer");
      v = static_cast<T>(d);
      return;
    }
    ThrowConversion(path, j, "an integer");
  }
  static bool IsNull(T) { return false; }
  static void Write(GraphWriter& w, T v) {
    if constexpr (std::is_signed_v<T>)
      w.WriteInt(v);
    else
      w.WriteUInt(v);
  }
  static void Read(GraphReader& r, T& v) {
    if constexpr (std::is_signed_v<T>) {
      int64_t i = r.ReadInt();
      if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max())
        r.Fail("integer out of range");
      v = static_cast<T>(i);
    } else {
      uint64_t u = r.ReadUInt();
      if (u > std::numeric_limits<T>::max()) r.Fail("integer out of range");
      v = static_cast<T>(u);
    }
  }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr bool kContainer = false;
  static Json ToJson(T v) { return v; }
  static void FromConfig(T& v, const Json& j, const std::string& path) {
    if (!j.is_number()) ThrowConversion(path, j, "a number");
    v = j.get<T>();
  }
  static bool IsNull(T) { return false; }
  static void Write(GraphWriter& w, T v) {
    if constexpr (sizeof(T) == 4)
      w.WriteFloat(v);
    else
      w.WriteDouble(v);
  }
  static void Read(GraphReader& r, T& v) {
    if constexpr (sizeof(T) == 4)
      v = r.ReadFloat();
    else
      v = r.ReadDouble();
  }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static constexpr bool kContainer = false;
  static Json ToJson(T v) { return static_cast<U>(v); }
  static void FromConfig(T& v, const Json& j, const std::string& path) {
    U u{};
    ValueTraits<U>::FromConfig(u, j, path);
    v = static_cast<T>(u);
  }
  static bool IsNull(T) { return false; }
  static void Write(GraphWriter& w, T v) { ValueTraits<U>::Write(w, static_cast<U>(v)); }
  static void Read(GraphReader& r, T& v) {
    U u{};
    ValueTraits<U>::Read(r, u);
    v = static_cast<T>(u);
  }
};

template <>
struct ValueTraits<std::string> {
  static constexpr bool kContainer = false;
  static Json ToJson(const std::string& v) { return v; }
  static void FromConfig(std::string& v, const Json& j, const std::string& path) {
    if (!j.is_string()) ThrowConversion(path, j, "a string");
    v = j.get<std::string>();
  }
  static bool IsNull(const std::string&) { return false; }
  static void Write(GraphWriter& w, const std::string& v) { w.WriteString(v); }
  static void Read(GraphReader& r, std::string& v) { r.ReadStringInto(v); }
};

template <class T>
struct ValueTraits<std::optional<T>> {
  static constexpr bool kContainer = false;
  static Json ToJson(const std::optional<T>& v) {
    return v ? ValueTraits<T>::ToJson(*v) : Json(nullptr);
  }
  static void FromConfig(std::optional<T>& v, const Json& j, const std::string& path) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    T inner{};
    ValueTraits<T>::FromConfig(inner, j, path);
    v = std::move(inner);
  }
  static bool IsNull(const std::optional<T>& v) { return !v.has_value(); }
  static void Write(GraphWriter& w, const std::optional<T>& v) {
    w.WriteBool(v.has_value());
    if (v) ValueTraits<T>::Write(w, *v);
  }
  static void Read(GraphReader& r, std::optional<T>& v) {
    if (!r.ReadBool()) {
      v.reset();
      return;
    }
    T inner{};
    ValueTraits<T>::Read(r, inner);
    v = std::move(inner);
  }
};

// Sequences: std::vector and std::deque.
template <class Seq>
struct SequenceTraits {
  using T = typename Seq::value_type;
  static constexpr bool kContainer = true;
  static Json ToJson(const Seq& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(ValueTraits<T>::ToJson(e));
    return a;
  }
  static void FromConfig(Seq& v, const Json& j, const std::string& path) {
    if (!j.is_array()) ThrowConversion(path, j, "an array");
    size_t i = 0;
    for (const auto& e : j) {
      T item{};
      ValueTraits<T>::FromConfig(item, e, path + "[" + std::to_string(i++) + "]");
      v.push_back(std::move(item));
    }
  }
  static bool IsNull(const Seq&) { return false; }
  static void Write(GraphWriter& w, const Seq& v) {
    w.WriteUInt(v.size());
    for (const auto& e : v) ValueTraits<T>::Write(w, e);
  }
  static void Read(GraphReader& r, Seq& v) {
    size_t n = r.ReadCount();  // each element takes a byte at least: bounded by the input
    v.clear();
    if constexpr (requires { v.reserve(n); }) v.reserve(n);
    if constexpr (std::is_same_v<T, bool>) {  // vector<bool> has no element to read into
      for (size_t i = 0; i < n; ++i) v.push_back(r.ReadBool());
    } else {
      // Each element is read where it stays, from a value-initialised one.
      for (size_t i = 0; i < n; ++i) ValueTraits<T>::Read(r, v.emplace_back());
    }
  }
};
template <class T>
struct ValueTraits<std::vector<T>> : SequenceTraits<std::vector<T>> {};
template <class T>
struct ValueTraits<std::deque<T>> : SequenceTraits<std::deque<T>> {};

// Ordered containers are written with their slot layout (slot count, free slots in
// reuse order), so that a restored container places later insertions where the
// original would have: the entries follow in slot order. Format 1 wrote the entries
// only, as a compact container.
template <class C>
void WriteSlotLayout(GraphWriter& w, const C& c) {
  const std::vector<uint32_t> free = c.FreeSlots();
  w.WriteUInt(c.SlotCount());
  w.WriteUInt(free.size());
  for (uint32_t s : free) w.WriteUInt(s);
}
// The head of a layout: the slot count and the number of free slots. Nearly every
// container is compact (no free slot): its layout is then complete, and its `slots`
// entries follow. Otherwise ReadFreeSlots reads the rest.
inline void ReadSlotCounts(GraphReader& r, size_t& slots, size_t& free) {
  free = 0;
  if (r.FormatVersion() < 2) {
    slots = r.ReadCount();  // each entry takes a byte at least
    return;
  }
  // Each slot is an entry (a byte at least) or a free slot (a byte in the free list).
  slots = r.ReadCount();
  free = r.ReadCount();
  if (free == 0) {
    if (slots > r.Remaining()) r.Fail("count larger than the data left");
    return;
  }
  if (free > slots) r.Fail("more free slots than slots");
}
// The free slots of a layout whose head gave `free` of them (at least one and at most
// `slots`), in reuse order; the slots - free entries follow.
inline std::vector<uint32_t> ReadFreeSlots(GraphReader& r, size_t slots, size_t free) {
  std::vector<uint32_t> list;
  list.reserve(free);
  for (size_t i = 0; i < free; ++i) {
    const uint64_t s = r.ReadUInt();
    if (s >= slots) r.Fail("free slot out of range");
    list.push_back(static_cast<uint32_t>(s));
  }
  if (slots - free > r.Remaining()) r.Fail("count larger than the data left");
  return list;
}

template <class T>
struct ValueTraits<OrderedSet<T>> {
  static constexpr bool kContainer = true;
  static Json ToJson(const OrderedSet<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(ValueTraits<T>::ToJson(e));
    return a;
  }
  static void FromConfig(OrderedSet<T>& v, const Json& j, const std::string& path) {
    if (!j.is_array()) ThrowConversion(path, j, "an array");
    size_t i = 0;
    for (const auto& e : j) {
      T item{};
      ValueTraits<T>::FromConfig(item, e, path + "[" + std::to_string(i++) + "]");
      v.Add(item);
    }
  }
  static bool IsNull(const OrderedSet<T>&) { return false; }
  static void Write(GraphWriter& w, const OrderedSet<T>& v) {
    WriteSlotLayout(w, v);
    for (const auto& e : v) ValueTraits<T>::Write(w, e);
  }
  static void Read(GraphReader& r, OrderedSet<T>& v) {
    size_t slots, free;
    ReadSlotCounts(r, slots, free);
    if (free == 0) {  // the common case, read in place
      if (!v.AssignCompact(slots, [&r](T& item) { ValueTraits<T>::Read(r, item); }))
        r.Fail("a set's layout is inconsistent");
      return;
    }
    const std::vector<uint32_t> freeSlots = ReadFreeSlots(r, slots, free);
    std::vector<T> items(slots - free);
    for (auto& item : items) ValueTraits<T>::Read(r, item);
    if (!v.AssignLayout(slots, freeSlots, std::move(items))) r.Fail("a set's layout is inconsistent");
  }
};

// Map keys: text as it is, integers and enums in decimal text.
template <class K>
struct MapKey {
  static std::string ToText(const K& k) {
    if constexpr (std::is_same_v<K, std::string>)
      return k;
    else if constexpr (std::is_enum_v<K>)
      return std::to_string(static_cast<std::underlying_type_t<K>>(k));
    else
      return std::to_string(k);
  }
  static K FromText(const std::string& text, const std::string& path) {
    if constexpr (std::is_same_v<K, std::string>) {
      return text;
    } else {
      using I = typename std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>,
                                            std::type_identity<K>>::type;
      try {
        size_t used = 0;
        long long v = std::stoll(text, &used);
        if (used != text.size()) throw std::invalid_argument(text);
        if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max())
          throw std::out_of_range(text);
        return static_cast<K>(static_cast<I>(v));
      } catch (const std::logic_error&) {
        throw ConfigError(path, "key \"" + text + "\" is not an integer");
      }
    }
  }
};

template <class K, class V>
struct ValueTraits<OrderedMap<K, V>> {
  static constexpr bool kContainer = true;
  static Json ToJson(const OrderedMap<K, V>& m) {
    Json o = Json::object();
    for (const auto& [k, v] : m) o[MapKey<K>::ToText(k)] = ValueTraits<V>::ToJson(v);
    return o;
  }
  static void FromConfig(OrderedMap<K, V>& m, const Json& j, const std::string& path) {
    if (!j.is_object()) ThrowConversion(path, j, "an object");
    for (const auto& [key, value] : j.items()) {
      V item{};
      ValueTraits<V>::FromConfig(item, value, path + "." + key);
      m.Set(MapKey<K>::FromText(key, path), std::move(item));
    }
  }
  static bool IsNull(const OrderedMap<K, V>&) { return false; }
  static void Write(GraphWriter& w, const OrderedMap<K, V>& m) {
    WriteSlotLayout(w, m);
    for (const auto& [k, v] : m) {
      ValueTraits<K>::Write(w, k);
      ValueTraits<V>::Write(w, v);
    }
  }
  static void Read(GraphReader& r, OrderedMap<K, V>& m) {
    size_t slots, free;
    ReadSlotCounts(r, slots, free);
    if (free == 0) {  // the common case, read in place
      if (!m.AssignCompact(slots, [&r](K& k, V& v) {
            ValueTraits<K>::Read(r, k);
            ValueTraits<V>::Read(r, v);
          }))
        r.Fail("a map's layout is inconsistent");
      return;
    }
    const std::vector<uint32_t> freeSlots = ReadFreeSlots(r, slots, free);
    std::vector<std::pair<K, V>> entries(slots - free);
    for (auto& [k, v] : entries) {
      ValueTraits<K>::Read(r, k);
      ValueTraits<V>::Read(r, v);
    }
    if (!m.AssignLayout(slots, freeSlots, std::move(entries))) r.Fail("a map's layout is inconsistent");
  }
};

// References to reflectable objects: identity kept across a save.
template <class T>
struct ValueTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Reflectable, T>>> {
  static constexpr bool kContainer = false;
  static Json ToJson(const std::shared_ptr<T>& v) {
    if (!v) return nullptr;
    Json o = Json::object();
    o["Class"] = v->GetClassInfo().ShortName();
    o["Properties"] = PropertiesToJson(*v);
    return o;
  }
  static void FromConfig(std::shared_ptr<T>&, const Json& j, const std::string& path) {
    ThrowConversion(path, j, "no value (an object reference cannot be configured)");
  }
  static bool IsNull(const std::shared_ptr<T>& v) { return !v; }
  static void Write(GraphWriter& w, const std::shared_ptr<T>& v) { w.WriteObject(v.get()); }
  static void Read(GraphReader& r, std::shared_ptr<T>& v) { v = r.ReadObjectAs<T>(); }
};

template <class T>
struct ValueTraits<std::weak_ptr<T>, std::enable_if_t<std::is_base_of_v<Reflectable, T>>> {
  static constexpr bool kContainer = false;
  static Json ToJson(const std::weak_ptr<T>&) { return nullptr; }
  static void FromConfig(std::weak_ptr<T>&, const Json& j, const std::string& path) {
    ThrowConversion(path, j, "no value (an object reference cannot be configured)");
  }
  static bool IsNull(const std::weak_ptr<T>& v) { return v.expired(); }
  static void Write(GraphWriter& w, const std::weak_ptr<T>& v) { w.WriteObject(v.lock().get()); }
  static void Read(GraphReader& r, std::weak_ptr<T>& v) { v = r.ReadObjectAs<T>(false); }
};

// Shared plain values (a set of names shared between a node and its clones).
template <class T>
struct ValueTraits<std::shared_ptr<T>, std::enable_if_t<!std::is_base_of_v<Reflectable, T>>> {
  static constexpr bool kContainer = false;
  static Json ToJson(const std::shared_ptr<T>& v) {
    return v ? ValueTraits<T>::ToJson(*v) : Json(nullptr);
  }
  static void FromConfig(std::shared_ptr<T>& v, const Json& j, const std::string& path) {
    if (!v) v = std::make_shared<T>();
    ValueTraits<T>::FromConfig(*v, j, path);
  }
  static bool IsNull(const std::shared_ptr<T>& v) { return !v; }
  static void Write(GraphWriter& w, const std::shared_ptr<T>& v) {
    w.WriteShared(v, [&w](const T& value) { ValueTraits<T>::Write(w, value); });
  }
  static void Read(GraphReader& r, std::shared_ptr<T>& v) {
    r.ReadSharedInto(v, [&r](T& value) { ValueTraits<T>::Read(r, value); });
  }
};

// Copy-on-write values: dumped and configured as their value, shared in a save as
// they are in memory (the real tree and its prediction copy share their history).
template <class T>
struct ValueTraits<Cow<T>> {
  static constexpr bool kContainer = ValueTraits<T>::kContainer;
  static Json ToJson(const Cow<T>& v) { return ValueTraits<T>::ToJson(v.Get()); }
  static void FromConfig(Cow<T>& v, const Json& j, const std::string& path) {
    ValueTraits<T>::FromConfig(v.Mutable(), j, path);
  }
  static bool IsNull(const Cow<T>&) { return false; }
  static void Write(GraphWriter& w, const Cow<T>& v) {
    w.WriteShared(v.Shared(), [&w](const T& value) { ValueTraits<T>::Write(w, value); });
  }
  static void Read(GraphReader& r, Cow<T>& v) {
    // Taken out of the holder, so that a value held by it alone is read in place. A holder
    // is never left empty, not even in an object of a refused graph.
    std::shared_ptr<T> value = v.Shared();
    v.Reset(nullptr);
    try {
      r.ReadSharedInto(value, [&r](T& item) { ValueTraits<T>::Read(r, item); });
    } catch (...) {
      v.Reset(std::make_shared<T>());
      throw;
    }
    if (!value) {
      v.Reset(std::make_shared<T>());
      r.Fail("missing copy-on-write value");
    }
    v.Reset(std::move(value));
  }
};

}  // namespace ZeltUtility
