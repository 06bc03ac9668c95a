#include "reflect/graph_io.h"

#include <algorithm>
#include <bit>

#include "reflect/value_traits.h"

namespace ZeltUtility {

namespace {
constexpr char kMagic[8] = {'K', 'E', 'L', 'O', 'G', 'R', 'P', 'H'};
constexpr int kMaxDepth = 200;

// Every string the game persists came from JSON text or from code, so it is UTF-8; a string
// that is not would make the tree impossible to dump or show.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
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
  WriteUInt(2);
  const ClassInfo& info = object->GetClassInfo();
  const uint32_t nextClass = static_cast<uint32_t>(classIds_.size());
  const uint32_t classId = classIds_.GetOrCreate(&info, nextClass);
  const bool newClass = classId == nextClass;
  WriteUInt(classId);
  if (newClass) {
    WriteString(info.QualifiedName());
    uint64_t persisted = 0;
    for (const PropertyInfo* p : info.Properties()) persisted += p->IsPersisted();
    WriteUInt(persisted);
    for (const PropertyInfo* p : info.Properties())
      if (p->IsPersisted()) WriteString(p->Name());
  }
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

int32_t GraphReader::ReadInt32() {
  int64_t v = ReadInt();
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

void GraphReader::ReadStringInto(std::string& out) {
  uint64_t n = ReadUInt();
  if (n > Remaining()) Fail("string longer than the data left");
  out.assign(bytes_.data() + pos_, static_cast<size_t>(n));
  pos_ += static_cast<size_t>(n);
  if (!IsValidUtf8(out)) Fail("string is not valid UTF-8");
}

size_t GraphReader::ReadCount() {
  uint64_t n = ReadUInt();
  if (n > Remaining()) Fail("count larger than the data left");
  return static_cast<size_t>(n);
}

uint32_t GraphReader::ReadClassEntry() {
  uint64_t index = ReadUInt();
  if (index < classes_.size()) return static_cast<uint32_t>(index);
  if (index != classes_.size()) Fail("unknown class index");
  std::string name = ReadString();
  const ClassInfo* info = registry_.Find(name);
  if (!info) Fail("class " + name + " is not registered");
  if (info->IsAbstract()) Fail("class " + name + " is abstract");
  ClassEntry entry{info, {}, {}};
  size_t count = ReadCount();
  entry.properties.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    std::string prop = ReadString();
    const PropertyInfo* p = info->Find(prop);
    entry.properties.push_back(p && p->IsPersisted() ? p : nullptr);
  }
  classes_.push_back(std::move(entry));
  return static_cast<uint32_t>(classes_.size() - 1);
}

std::shared_ptr<Reflectable> GraphReader::ReadObject(bool owning, uint32_t* idOut) {
  uint64_t tag = ReadUInt();
  if (tag == 0) return nullptr;
  if (tag == 1) {
    uint64_t id = ReadUInt();
    if (id >= objects_.size()) Fail("reference to an unknown object");
    if (owning && reading_[id]) Fail("an owning reference closes a cycle");
    if (idOut) *idOut = static_cast<uint32_t>(id);
    return objects_[id];
  }
  if (tag != 2) Fail("bad object tag");
  if (++depth_ > kMaxDepth) Fail("objects nested too deeply");
  const uint32_t entryIndex = ReadClassEntry();
  const ClassEntry& entry = classes_[entryIndex];  // stays in place (a deque)
  std::shared_ptr<Reflectable> object = entry.info->Create(ConstructArgs{});
  const size_t id = objects_.size();
  objects_.push_back(object);
  objectEntries_.push_back(entryIndex);
  reading_.push_back(1);
  Reflectable& target = *object;
  for (const PropertyInfo* p : entry.properties) {
    Need(4);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
    const uint32_t len = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    pos_ += 4;
    if (len > Remaining()) Fail("property longer than the data left");
    size_t end = pos_ + len;
    if (!p) {
      pos_ = end;
      continue;
    }
    size_t outer = limit_;
    limit_ = end;
    p->Read(*this, target);
    if (pos_ != end) Fail("property " + p->Name() + " of " + entry.info->QualifiedName() +
                          " has bytes left over");
    limit_ = outer;
  }
  reading_[id] = 0;
  if (std::string fault = entry.info->CheckRead(target); !fault.empty())
    Fail(entry.info->ShortName() + " " + fault);
  --depth_;
  if (idOut) *idOut = static_cast<uint32_t>(id);
  return object;
}

std::string WriteGraph(const Reflectable& root) {
  std::string out;
  out.reserve(64 * 1024);  // a save's size: spares the first dozen regrowths and copies
  GraphWriter writer(out);
  writer.WriteObject(&root);
  return out;
}

}  // namespace ZeltUtility
