// The object-graph serialiser: persists a graph of Reflectable objects with shared and
// back references, the concrete class of every object and a format version.
//
// Byte format (all integers LEB128 varints, signed ones zig-zag encoded):
//   header   "KELOGRPH" + varint format version
//   object   0 (null) | 1 id (an object already read) | 2 class body
//   class    index into the class table; an index equal to the table's size introduces
//            a new entry: qualified name, property count, property names
//   body     for each property of the class entry: u32 little-endian byte length + value
//   shared   0 | 1 id | 2 value      (a non-reflectable value held by shared pointer)
// Properties are matched by name when read, so a class that gains a property still
// reads older files (the new property keeps its constructor value) and a property that
// was removed is skipped.
//
// The reader trusts nothing: it creates only registered, non-abstract classes, checks
// each reference against the type expected where it stands, refuses owning references
// that would close a cycle, bounds every count and length by the bytes left, limits
// nesting, and reports any violation as GraphError.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "reflect/ordered_map.h"
#include "reflect/reflect.h"

namespace ZeltUtility {

class GraphError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// 2: ordered containers carry their slot layout (value_traits.h). Format 1 is still read.
inline constexpr uint32_t kGraphFormatVersion = 2;

class GraphWriter {
 public:
  // Appends to out; writes the header at once.
  explicit GraphWriter(std::string& out);

  void WriteBool(bool v) { out_.push_back(v ? 1 : 0); }
  void WriteUInt(uint64_t v) {
    if (v < 0x80) {
      out_.push_back(static_cast<char>(v));  // tags, class indexes, counts, small values
      return;
    }
    WriteLongUInt(v);
  }
  void WriteInt(int64_t v) { WriteUInt((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void WriteFloat(float v);
  void WriteDouble(double v);
  void WriteString(std::string_view s);
  void WriteRaw(const void* data, size_t size) { out_.append(static_cast<const char*>(data), size); }

  // A reference to a reflectable object (or null), written in full the first time.
  void WriteObject(const Reflectable* object);
  // Every later reference to object is written as null: a graph without a part that is
  // persisted on its own (the engine without its state trees).
  void WriteAsNull(const Reflectable* object) {
    if (object) asNull_.push_back(object);
  }

  // Segments: independent graphs written one after another into one stream, sharing its
  // class table, so that a reader can restore any one of them alone (GraphReader::
  // ReadSegment). The stream starts with the declarations of every class its segments hold.
  //
  // Declares a class: later segments name it by its index alone.
  void DeclareClass(const ClassInfo& info);
  // Starts a segment. Objects and shared values written before are forgotten, so no
  // reference reaches into an earlier segment; meeting one of those objects again, or one
  // that `foreign` wrote (a graph the segments are kept apart from), throws GraphError: it
  // would come back as a second copy. The caller notes where each segment starts (Size()).
  void BeginSegment(const GraphWriter* foreign = nullptr);
  size_t Size() const { return out_.size(); }
  // Whether this writer wrote the object in full (in any segment).
  bool Wrote(const Reflectable* object) const;
  // The classes written so far, in the order of their indexes.
  std::vector<const ClassInfo*> Classes() const;

  // A non-reflectable value held by shared pointer, written once and referenced after.
  template <class T, class WriteValue>
  void WriteShared(const std::shared_ptr<T>& value, WriteValue&& writeValue) {
    if (!value) {
      WriteUInt(0);
      return;
    }
    const uint32_t next = static_cast<uint32_t>(sharedIds_.size());
    if (const uint32_t id = sharedIds_.GetOrCreate(value.get(), next); id != next) {
      WriteUInt(1);
      WriteUInt(id);
      return;
    }
    WriteUInt(2);
    writeValue(*value);
  }

 private:
  void WriteLongUInt(uint64_t v);
  // Writes the class's index, and its definition when the class is new.
  void WriteClass(const ClassInfo& info);
  // A new object of a segment: refused when an earlier segment or the foreign graph holds it.
  void CheckSegmentObject(const Reflectable* object);

  // Addresses spread over the index: their low bits are alignment, the same for all.
  struct AddressHash {
    size_t operator()(const void* p) const noexcept {
      uint64_t h = reinterpret_cast<uintptr_t>(p) * 0x9E3779B97F4A7C15ull;
      return static_cast<size_t>(h ^ (h >> 29));
    }
  };
  template <class K>
  using IdMap = OrderedMap<K, uint32_t, AddressHash>;

  std::string& out_;
  std::vector<const Reflectable*> asNull_;  // a few at most: a linear search is the fastest
  IdMap<const void*> objectIds_;
  IdMap<const void*> sharedIds_;
  IdMap<const void*> classIds_;
  bool segmented_ = false;
  const GraphWriter* foreign_ = nullptr;
  IdMap<const void*> earlierSegments_;  // objects of the segments before the current one
};

class GraphReader {
 public:
  // Reads from bytes, which must outlive the reader; checks the header at once.
  GraphReader(std::string_view bytes, const ClassRegistry& registry);

  bool ReadBool() {
    if (pos_ < limit_ && static_cast<unsigned char>(bytes_[pos_]) <= 1) return bytes_[pos_++] == 1;
    return ReadBoolSlow();
  }
  // Most integers of a graph (tags, class indexes, counts, small values) take one byte.
  uint64_t ReadUInt() {
    if (pos_ < limit_) {
      const auto c = static_cast<unsigned char>(bytes_[pos_]);
      if (c < 0x80) {
        ++pos_;
        return c;
      }
    }
    return ReadUIntSlow();
  }
  // The same, with two-byte values (object ids past 127) also taken inline.
  uint64_t ReadShortUInt() {
    if (limit_ - pos_ >= 2) {
      const auto c = static_cast<unsigned char>(bytes_[pos_]);
      if (c < 0x80) {
        ++pos_;
        return c;
      }
      const auto d = static_cast<unsigned char>(bytes_[pos_ + 1]);
      if (d < 0x80) {
        pos_ += 2;
        return (c & 0x7Fu) | (static_cast<uint64_t>(d) << 7);
      }
    }
    return ReadUInt();
  }
  int64_t ReadInt() {
    uint64_t u = ReadUInt();
    return static_cast<int64_t>((u >> 1) ^ (~(u & 1) + 1));
  }
  // Log entries and statistics are mostly small numbers: one or two bytes, always in range.
  int32_t ReadInt32() {
    if (limit_ - pos_ >= 2) {
      const auto c = static_cast<unsigned char>(bytes_[pos_]);
      if (c < 0x80) {
        ++pos_;
        return static_cast<int32_t>(c >> 1) ^ -static_cast<int32_t>(c & 1);
      }
      const auto d = static_cast<unsigned char>(bytes_[pos_ + 1]);
      if (d < 0x80) {
        pos_ += 2;
        const uint32_t u = (c & 0x7Fu) | (static_cast<uint32_t>(d) << 7);
        return static_cast<int32_t>(u >> 1) ^ -static_cast<int32_t>(u & 1);
      }
    }
    return ReadInt32Slow();
  }
  float ReadFloat();
  double ReadDouble();
  std::string ReadString();
  // The same into an existing string, reusing its storage.
  void ReadStringInto(std::string& out);
  // A count of elements that each take at least one byte: bounded by the bytes left.
  size_t ReadCount() {
    const uint64_t n = ReadUInt();
    if (n > Remaining()) FailCount();
    return static_cast<size_t>(n);
  }
  size_t Remaining() const { return limit_ - pos_; }
  // The format version the data was written in (1 to kGraphFormatVersion).
  uint32_t FormatVersion() const { return version_; }

  // A reference as written by WriteObject; the object must be of class T or derived.
  // An owning reference may not point to an object whose reading has not finished:
  // that would be an ownership cycle, which no valid graph holds.
  template <class T>
  std::shared_ptr<T> ReadObjectAs(bool owning = true) {
    const ObjectSlot* slot = ReadObjectSlot(owning);
    if (!slot) return nullptr;
    Reflectable* object = slot->object.get();
    // Every object of one class entry is of the same C++ class (the entry's factory made
    // it), so the dynamic_cast is needed once per entry and expected type; after that the
    // answer and the pointer adjustment are the same for each of them. Most entries are
    // only ever expected as one type: that answer is kept first, outside the list.
    ClassEntry& entry = *slot->entry;
    const std::type_info* expected = &typeid(T);
    if (entry.lastCast != expected) [[unlikely]] {
      bool isA = false;
      if (!FindCast(entry, expected, isA)) {
        isA = dynamic_cast<T*>(object) != nullptr;
        entry.casts.emplace_back(expected, isA);
      }
      entry.lastCast = expected;
      entry.lastIsA = isA;
    }
    if (!entry.lastIsA) FailKind(*object);
    // The aliasing constructor shares the slot's ownership: one reference count increment.
    return std::shared_ptr<T>(slot->object, static_cast<T*>(object));
  }
  std::shared_ptr<Reflectable> ReadObject(bool owning = true) {
    const ObjectSlot* slot = ReadObjectSlot(owning);
    return slot ? slot->object : nullptr;
  }

  // A value as written by WriteShared, into v. A value written in full is read from a
  // fresh T into the object v holds when v is its only holder (the value its owner's
  // constructor made, which the read would throw away): the same value, one allocation
  // and release fewer. readValue(T&) reads it; v is left null for a null reference.
  template <class T, class ReadValue>
  void ReadSharedInto(std::shared_ptr<T>& v, ReadValue&& readValue) {
    const uint64_t tag = ReadUInt();
    if (tag == 0) {
      v.reset();
      return;
    }
    if (tag == 1) {
      const uint64_t id = ReadShortUInt();
      if (id >= shared_.size()) Fail("reference to an unknown shared value");
      if (shared_[id].type != std::type_index(typeid(T))) Fail("shared value of another type");
      v = std::static_pointer_cast<T>(shared_[id].value);
      return;
    }
    if (tag != 2) Fail("bad shared value tag");
    if (v && v.use_count() == 1)
      *v = T();
    else
      v = std::make_shared<T>();
    shared_.push_back({v, std::type_index(typeid(T))});
    readValue(*v);
  }

  // A segmented stream (GraphWriter::BeginSegment). Reads the class declarations that
  // start it: `count` of them, each a new class.
  void ReadClassDeclarations(size_t count);
  // Restores the segment held in bytes [offset, offset + length): objects and shared values
  // of any segment read before are forgotten first, then `read(*this)` restores its values,
  // which must take the segment's bytes exactly. The reader (and its bytes) may be kept to
  // read further segments later, in any order.
  template <class ReadValues>
  void ReadSegment(size_t offset, size_t length, ReadValues&& read) {
    if (offset > bytes_.size() || length > bytes_.size() - offset) Fail("segment outside the data");
    objects_.clear();
    shared_.clear();
    depth_ = 0;
    pos_ = offset;
    limit_ = offset + length;
    read(*this);
    if (pos_ != limit_) Fail("bytes left over in a segment");
  }
  // A string, in place in the bytes (which the reader does not own), checked as ReadString
  // checks it.
  std::string_view ReadText();
  size_t Position() const { return pos_; }

  [[noreturn]] void Fail(const std::string& what) const;

 private:
  struct ClassEntry {
    const ClassInfo* info;
    std::vector<const PropertyInfo*> properties;  // nullptr: not known to this build, skipped
    // The expected type tested last against this class and whether the class is one.
    const std::type_info* lastCast = nullptr;
    bool lastIsA = false;
    // Every expected type tested so far against this class: whether it is one.
    std::vector<std::pair<const std::type_info*, bool>> casts;
  };
  struct ObjectSlot {
    std::shared_ptr<Reflectable> object;
    ClassEntry* entry;  // stays in place: classes_ is a deque
    bool reading;       // its body is still being read
  };
  struct SharedEntry {
    std::shared_ptr<void> value;
    std::type_index type;
  };
  void Need(size_t n) const {
    if (limit_ - pos_ < n) Fail("unexpected end of data");
  }
  uint64_t ReadUIntSlow();
  int32_t ReadInt32Slow();
  bool ReadBoolSlow();
  // A string in place in the input, checked as ReadStringInto checks it.
  std::string_view ReadStringView();
  [[noreturn]] void FailKind(const Reflectable& object) const;
  [[noreturn]] void FailCount() const;
  // The entry that the next bytes name (read now when new).
  ClassEntry& ReadClassEntry() {
    const uint64_t index = ReadUInt();
    if (index < classIndex_.size()) return *classIndex_[index];
    return ReadNewClassEntry(index);
  }
  // The entry of a class index past those known: a new entry, read now (index must be the
  // next one).
  ClassEntry& ReadNewClassEntry(uint64_t index);
  // The object a reference names, read in full when new; nullptr for a null reference.
  // The slot stays valid until the next object is read. Most references name an object
  // read before or none: those are taken here, without the frame of ReadNewObject.
  const ObjectSlot* ReadObjectSlot(bool owning) {
    const uint64_t tag = ReadUInt();
    if (tag == 0) return nullptr;
    if (tag == 1) {
      const uint64_t id = ReadShortUInt();
      if (id >= objects_.size()) FailUnknownObject();
      const ObjectSlot& slot = objects_[id];
      if (owning && slot.reading) FailCycle();
      return &slot;
    }
    return ReadNewObject(tag);
  }
  // The object of a reference whose tag is not 0 or 1: an object in full (tag 2).
  const ObjectSlot* ReadNewObject(uint64_t tag);
  [[noreturn]] void FailUnknownObject() const;
  [[noreturn]] void FailCycle() const;
  // Whether expected was tested against entry before; isA is then the answer.
  static bool FindCast(const ClassEntry& entry, const std::type_info* expected, bool& isA);

  std::string_view bytes_;
  size_t pos_ = 0;
  size_t limit_ = 0;
  int depth_ = 0;
  uint32_t version_ = 0;
  const ClassRegistry& registry_;
  // A deque: entries stay where they are while reading an object's body adds classes.
  std::deque<ClassEntry> classes_;
  std::vector<ClassEntry*> classIndex_;  // by class index: cheaper to index than the deque
  std::vector<ObjectSlot> objects_;  // by object id
  std::vector<SharedEntry> shared_;
};

// Serialises the graph reachable from root.
std::string WriteGraph(const Reflectable& root);

// Restores a graph written by WriteGraph; the top object must be of class T.
template <class T>
std::shared_ptr<T> ReadGraph(std::string_view bytes, const ClassRegistry& registry) {
  GraphReader reader(bytes, registry);
  auto root = reader.ReadObjectAs<T>();
  if (!root) reader.Fail("the graph holds no object");
  if (reader.Remaining() != 0) reader.Fail("trailing bytes after the graph");
  return root;
}

}  // namespace ZeltUtility
