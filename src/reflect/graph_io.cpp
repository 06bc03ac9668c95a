#include "reflect/graph_io.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "reflect/value_traits.h"

namespace ZeltUtility {

namespace {
constexpr char kMagic[8] = {'K', 'E', 'L', 'O', 'G', 'R', 'P', 'H'};
constexpr int kMaxDepth = 200;

// Every string the game persists came from JSON text or from code, so it is UTF-8; a string
// that is not would make the tree impossible to dump or show. Refused: bytes that start no
// sequence, truncated sequences, overlong forms, surrogates and code points past U+10FFFF.
// Out of line: the ASCII test below stays small enough to be inlined where strings are read.
[[gnu::noinline]] bool IsValidUtf8From(const unsigned char* s, size_t n, size_t i) {
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || len > n - i) return false;
    uint32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
      const unsigned char d = s[i + k];
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

uint64_t Load64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
uint32_t Load32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Nearly every persisted string is ASCII: that is tested a word at a time, and the full
// decoding starts only at the first word holding a byte past 0x7F. Every byte before that
// word is a whole (one-byte) character, so the decoding starts on a character boundary.
[[gnu::always_inline]] inline bool IsValidUtf8(const char* text, size_t n) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  for (; n - i >= 8; i += 8)
    if (Load64(s + i) & kHigh) return IsValidUtf8From(s, n, i);
  const size_t tail = n - i;
  bool ascii;
  if (n >= 8)
    ascii = (Load64(s + n - 8) & kHigh) == 0;  // overlaps bytes known to be ASCII
  else if (tail >= 4)
    ascii = ((Load32(s) | Load32(s + n - 4)) & 0x80808080u) == 0;
  else
    ascii = tail == 0 || ((s[0] | s[tail / 2] | s[tail - 1]) & 0x80) == 0;
  return ascii || IsValidUtf8From(s, n, i);
}

// A varint of one to four bytes from b, which must hold four bytes at least: whether it
// ends within them, its value and its length. Unrolled: past the one-byte values that the
// callers take inline, nearly every value of a save (timestamps, sums, ids) takes two to
// four bytes.
[[gnu::always_inline]] inline bool DecodeShortVarint(const unsigned char* b, uint64_t& v, size_t& n) {
  v = b[0] & 0x7Fu;
  if (!(b[0] & 0x80)) {
    n = 1;
    return true;
  }
  v |= (b[1] & 0x7Fu) << 7;
  if (!(b[1] & 0x80)) {
    n = 2;
    return true;
  }
  v |= (b[2] & 0x7Fu) << 14;
  if (!(b[2] & 0x80)) {
    n = 3;
    return true;
  }
  v |= (b[3] & 0x7Fu) << 21;
  n = 4;
  return !(b[3] & 0x80);
}
}  // namespace

GraphWriter::GraphWriter(std::string& out) : out_(out) {
  out_.append(kMagic, sizeof kMagic);
  WriteUInt(kGraphFormatVersion);
}

void GraphWriter::WriteLongUInt(uint64_t v) {
  char buf[10];
  int n = 0;
  while (v >= 0x80) {
    buf[n++] = static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  buf[n++] = static_cast<char>(v);
  out_.append(buf, n);
}

void GraphWriter::WriteFloat(float v) {
  uint32_t u = std::bit_cast<uint32_t>(v);
  char b[4] = {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
  out_.append(b, 4);
}

void GraphWriter::WriteDouble(double v) {
  uint64_t u = std::bit_cast<uint64_t>(v);
  char b[8];
  for (int i = 0; i < 8; ++i) b[i] = char(u >> (8 * i));
  out_.append(b, 8);
}

void GraphWriter::WriteString(std::string_view s) {
  WriteUInt(s.size());
  out_.append(s.data(), s.size());
}

void GraphWriter::WriteObject(const Reflectable* object) {
  if (!object || (!asNull_.empty() && std::find(asNull_.begin(), asNull_.end(), object) != asNull_.end())) {
    WriteUInt(0);
    return;
  }
  const uint32_t next = static_cast<uint32_t>(objectIds_.size());
  if (const uint32_t id = objectIds_.GetOrCreate(object, next); id != next) {
    WriteUInt(1);
    WriteUInt(id);
    return;
  }
  if (segmented_) CheckSegmentObject(object);
  WriteUInt(2);
  const ClassInfo& info = object->GetClassInfo();
  WriteClass(info);
  for (const PropertyInfo* p : info.Properties()) {
    if (!p->IsPersisted()) continue;
    size_t at = out_.size();
    // Room for the length, patched below; four stores cost less than a general append.
    for (int i = 0; i < 4; ++i) out_.push_back('\0');
    p->Write(*this, *object);
    const uint32_t len = static_cast<uint32_t>(out_.size() - at - 4);
    char* patch = out_.data() + at;
    patch[0] = static_cast<char>(len);
    patch[1] = static_cast<char>(len >> 8);
    patch[2] = static_cast<char>(len >> 16);
    patch[3] = static_cast<char>(len >> 24);
  }
}

void GraphWriter::WriteClass(const ClassInfo& info) {
  const uint32_t nextClass = static_cast<uint32_t>(classIds_.size());
  const uint32_t classId = classIds_.GetOrCreate(&info, nextClass);
  WriteUInt(classId);
  if (classId != nextClass) return;
  WriteString(info.QualifiedName());
  uint64_t persisted = 0;
  for (const PropertyInfo* p : info.Properties()) persisted += p->IsPersisted();
  WriteUInt(persisted);
  for (const PropertyInfo* p : info.Properties())
    if (p->IsPersisted()) WriteString(p->Name());
}

void GraphWriter::DeclareClass(const ClassInfo& info) {
  if (classIds_.Find(&info)) throw GraphError("object graph: class " + info.QualifiedName() + " declared twice");
  WriteClass(info);
}

void GraphWriter::BeginSegment(const GraphWriter* foreign) {
  for (const auto& [object, id] : objectIds_) earlierSegments_.GetOrCreate(object, id);
  objectIds_.Clear();
  sharedIds_.Clear();
  segmented_ = true;
  foreign_ = foreign;
}

bool GraphWriter::Wrote(const Reflectable* object) const {
  return objectIds_.Find(object) || earlierSegments_.Find(object);
}

std::vector<const ClassInfo*> GraphWriter::Classes() const {
  std::vector<const ClassInfo*> classes;
  classes.reserve(classIds_.size());
  for (const auto& [info, id] : classIds_) classes.push_back(static_cast<const ClassInfo*>(info));
  return classes;  // a map that is only added to iterates in insertion order: the indexes' order
}

void GraphWriter::CheckSegmentObject(const Reflectable* object) {
  if (earlierSegments_.Find(object) || (foreign_ && foreign_->Wrote(object)))
    throw GraphError("object graph: an object of class " + object->GetClassInfo().QualifiedName() +
                     " is shared with another segment or with the graph the segments are kept apart from");
}

GraphReader::GraphReader(std::string_view bytes, const ClassRegistry& registry)
    : bytes_(bytes), limit_(bytes.size()), registry_(registry) {
  Need(sizeof kMagic);
  if (bytes_.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic))
    Fail("not an object graph (bad header)");
  pos_ = sizeof kMagic;
  uint64_t version = ReadUInt();
  if (version == 0 || version > kGraphFormatVersion)
    Fail("unsupported format version " + std::to_string(version));
  version_ = static_cast<uint32_t>(version);
  // Saved graphs hold an object per 80 to 100 bytes; growing to the first estimate by
  // doubling would cost a dozen copies of the table. Far below the two bytes an object
  // takes at least, so damaged input cannot make this reservation large.
  objects_.reserve(bytes.size() / 64);
}

void GraphReader::Fail(const std::string& what) const {
  throw GraphError("object graph: " + what + " at byte " + std::to_string(pos_));
}

void GraphReader::FailKind(const Reflectable& object) const {
  Fail("object of class " + object.GetClassInfo().QualifiedName() + " where another kind was expected");
}

bool GraphReader::ReadBoolSlow() {
  Need(1);
  unsigned char c = static_cast<unsigned char>(bytes_[pos_++]);
  if (c > 1) Fail("bad boolean");
  return c == 1;
}

uint64_t GraphReader::ReadUIntSlow() {
  // Away from the end, a varint of up to nine bytes (all the format's values but the
  // largest) needs no bounds test per byte and can be neither too large nor too long; the
  // checked loop below reads the rest, from the same place.
  if (limit_ - pos_ >= 10) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data()) + pos_;
    uint64_t v;
    size_t n;
    if (DecodeShortVarint(b, v, n)) {
      pos_ += n;
      return v;
    }
    for (; n < 9; ++n) {
      v |= static_cast<uint64_t>(b[n] & 0x7F) << (7 * n);
      if (!(b[n] & 0x80)) {
        pos_ += n + 1;
        return v;
      }
    }
  }
  uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    Need(1);
    auto c = static_cast<unsigned char>(bytes_[pos_++]);
    if (shift == 63 && c > 1) Fail("integer too large");
    v |= static_cast<uint64_t>(c & 0x7F) << shift;
    if (!(c & 0x80)) return v;
  }
  Fail("integer too long");
}

int32_t GraphReader::ReadInt32Slow() {
  // An int32 takes five bytes at most: with that many left, it is decoded without a bounds
  // test per byte; up to four bytes it is in range. Anything else (the end of the data, a
  // longer form) goes the general way, which checks and reports as before.
  if (limit_ - pos_ >= 5) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data()) + pos_;
    uint64_t u;
    size_t n;
    const auto zigzag = [](uint64_t x) { return static_cast<int64_t>((x >> 1) ^ (~(x & 1) + 1)); };
    if (DecodeShortVarint(b, u, n)) {
      pos_ += n;
      return static_cast<int32_t>(zigzag(u));
    }
    if (!(b[4] & 0x80)) {
      pos_ += 5;
      const int64_t v = zigzag(u | (static_cast<uint64_t>(b[4]) << 28));
      if (v < INT32_MIN || v > INT32_MAX) Fail("integer out of range");
      return static_cast<int32_t>(v);
    }
  }
  const int64_t v = ReadInt();
  if (v < INT32_MIN || v > INT32_MAX) Fail("integer out of range");
  return static_cast<int32_t>(v);
}

float GraphReader::ReadFloat() {
  Need(4);
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
  pos_ += 4;
  return std::bit_cast<float>(u);
}

double GraphReader::ReadDouble() {
  Need(8);
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= uint64_t(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
  pos_ += 8;
  return std::bit_cast<double>(u);
}

std::string GraphReader::ReadString() {
  std::string s;
  ReadStringInto(s);
  return s;
}

[[gnu::always_inline]] inline std::string_view GraphReader::ReadStringView() {
  const uint64_t n = ReadUInt();
  if (n > Remaining()) Fail("string longer than the data left");
  const std::string_view s(bytes_.data() + pos_, static_cast<size_t>(n));
  pos_ += static_cast<size_t>(n);
  if (!IsValidUtf8(s.data(), s.size())) Fail("string is not valid UTF-8");
  return s;
}

std::string_view GraphReader::ReadText() { return ReadStringView(); }

void GraphReader::ReadStringInto(std::string& out) {
  const std::string_view s = ReadStringView();
  // clear + append: the target is nearly always a fresh, empty string, and append takes a
  // shorter path than assign's general replace (which allows for overlapping text).
  out.clear();
  out.append(s.data(), s.size());
}

void GraphReader::FailCount() const { Fail("count larger than the data left"); }

GraphReader::ClassEntry& GraphReader::ReadNewClassEntry(uint64_t index) {
  if (index != classIndex_.size()) Fail("unknown class index");
  const std::string_view name = ReadStringView();
  const ClassInfo* info = registry_.Find(name);
  if (!info) Fail("class " + std::string(name) + " is not registered");
  if (info->IsAbstract()) Fail("class " + std::string(name) + " is abstract");
  ClassEntry& entry = classes_.emplace_back();
  classIndex_.push_back(&entry);
  entry.info = info;
  size_t count = ReadCount();
  entry.properties.reserve(count);
  // The writer names the persisted properties in declaration order: when this build
  // declares the same ones, each name is that of the next persisted property, and the
  // lookup by name is needed only where they differ.
  const std::vector<const PropertyInfo*>& declared = info->Properties();
  size_t next = 0;
  for (size_t i = 0; i < count; ++i) {
    const std::string_view prop = ReadStringView();
    while (next < declared.size() && !declared[next]->IsPersisted()) ++next;
    const PropertyInfo* p;
    if (next < declared.size() && declared[next]->Name() == prop)
      p = declared[next++];
    else
      p = info->Find(prop);
    entry.properties.push_back(p && p->IsPersisted() ? p : nullptr);
  }
  return entry;
}

void GraphReader::ReadClassDeclarations(size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const size_t known = classIndex_.size();
    ReadClassEntry();
    if (classIndex_.size() != known + 1) Fail("a class declared twice");
  }
}

bool GraphReader::FindCast(const ClassEntry& entry, const std::type_info* expected, bool& isA) {
  for (const auto& [type, answer] : entry.casts) {
    if (type != expected) continue;
    isA = answer;
    return true;
  }
  return false;
}

void GraphReader::FailUnknownObject() const { Fail("reference to an unknown object"); }

void GraphReader::FailCycle() const { Fail("an owning reference closes a cycle"); }

const GraphReader::ObjectSlot* GraphReader::ReadNewObject(uint64_t tag) {
  if (tag != 2) Fail("bad object tag");
  if (++depth_ > kMaxDepth) Fail("objects nested too deeply");
  ClassEntry& entry = ReadClassEntry();
  const ClassInfo& info = *entry.info;
  const size_t id = objects_.size();
  // Reading the body may add objects and move the table: the object is reached through
  // its own pointer, its slot again by id.
  // A restored object is made with empty arguments: its properties bring its values.
  static const ConstructArgs kNoArgs;
  Reflectable& target = *objects_.emplace_back(ObjectSlot{info.Create(kNoArgs), &entry, true}).object;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
  const size_t outer = limit_;  // each property's value is read within its own length
  // The entry's list does not change while its objects are read, and each property that
  // is read must end where its length says: the bounds and the position are kept here
  // rather than loaded again after each property's (opaque) read. The reader's own
  // position and limit are set where a read or a failure needs them.
  const PropertyInfo* const* const last = entry.properties.data() + entry.properties.size();
  size_t at = pos_;
  for (const PropertyInfo* const* it = entry.properties.data(); it != last; ++it) {
    if (outer - at < 4) {
      pos_ = at;
      Fail("unexpected end of data");
    }
    const unsigned char* b = data + at;
    const uint32_t len = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    const size_t start = at + 4;
    if (len > outer - start) {
      pos_ = start;
      Fail("property longer than the data left");
    }
    at = start + len;
    const PropertyInfo* p = *it;
    if (!p) continue;
    pos_ = start;
    limit_ = at;
    p->Read(*this, target);
    if (pos_ != at) Fail("property " + p->Name() + " of " + info.QualifiedName() + " has bytes left over");
  }
  pos_ = at;
  limit_ = outer;
  objects_[id].reading = false;
  if (info.HasReadCheck())
    if (std::string fault = info.CheckRead(target); !fault.empty()) Fail(info.ShortName() + " " + fault);
  --depth_;
  return &objects_[id];
}

std::string WriteGraph(const Reflectable& root) {
  std::string out;
  out.reserve(64 * 1024);  // a save's size: spares the first dozen regrowths and copies
  GraphWriter writer(out);
  writer.WriteObject(&root);
  return out;
}

}  // namespace ZeltUtility
