/*
 * Builds class descriptions, looks classes and properties up by name, and moves JSON into and out
 * of objects through them. A ClassInfo merges its base's property list with its own once, in its
 * constructor, so the base must be complete first; the lookups then only read the result.
 * PopulateProperties resolves each key with FindPublic and leaves the conversion to the property,
 * while PropertiesToJson walks the merged list in the other direction. A value of the wrong type
 * ends in ThrowConversion, which reports the path built up on the way down.
 */
#include "reflect/reflect.h"

#include <algorithm>
#include <cctype>

#include "reflect/value_traits.h"

namespace ZeltUtility {

std::string_view ClassKindName(ClassKind kind) {
  switch (kind) {
    case ClassKind::State: return "state";
    case ClassKind::Card: return "card";
    case ClassKind::CardPool: return "card pool";
    case ClassKind::Rule: return "rule";
    case ClassKind::Condition: return "condition";
    case ClassKind::Other: break;
  }
  // Reached by Other and by a value outside the enumeration. The switch has no default, so a
  // compiler can warn when a new kind is not handled.
  return "other";
}

namespace {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values other than EOF, which a plain char can
           // hold; hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

// Members initialise in declaration order, so direct_ can test factory_, which is already set by
// then. The base and the properties it owns must outlive this object, since all_ keeps pointers to
// them.
ClassInfo::ClassInfo(std::string qualifiedName, ClassKind kind, const ClassInfo* base,
                     std::vector<std::unique_ptr<PropertyInfo>> own, ClassFactory factory,
                     ReadCheck readCheck, DirectFactory direct)
    : qualifiedName_(std::move(qualifiedName)),
      kind_(kind),
      base_(base),
      own_(std::move(own)),
      factory_(std::move(factory)),
      readCheck_(readCheck),
      direct_(factory_ ? direct : nullptr),
      hasReadCheck_(readCheck != nullptr || (base != nullptr && base->hasReadCheck_)) {
  // "Test.SpecialNode" gives "SpecialNode"; a name without a dot is kept whole.
  auto dot = qualifiedName_.rfind('.');
  shortName_ = dot == std::string::npos ? qualifiedName_ : qualifiedName_.substr(dot + 1);
  if (base_) all_ = base_->all_;
  for (auto& p : own_) {
    // A subclass may describe a base property again (to change nothing but its
    // place); the most derived description wins and keeps the base's position.
    auto same = std::find_if(all_.begin(), all_.end(),
                             [&](const PropertyInfo* q) { return q->Name() == p->Name(); });
    if (same != all_.end())
      *same = p.get();
    else
      all_.push_back(p.get());
  }
  // Indexed after the merge, so a name leads to the most derived description. The keys are views
  // of names held by the properties themselves.
  for (auto* p : all_) byName_[p->Name()] = p;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
  // Classes are compared by address, so a class must have a single ClassInfo.
  for (const ClassInfo* c = this; c; c = c->base_)
    if (c == &other) return true;
  return false;
}

const PropertyInfo* ClassInfo::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const PropertyInfo* ClassInfo::FindPublic(std::string_view name) const {
  if (const PropertyInfo* p = Find(name); p && p->IsPublic()) return p;
  // Also reached when the exact name belongs to a property that is not public. Among names
  // differing only in case, the first in property order wins.
  for (const PropertyInfo* p : all_)
    if (p->IsPublic() && EqualsIgnoreCase(p->Name(), name)) return p;
  return nullptr;
}

std::shared_ptr<Reflectable> ClassInfo::CreateThroughFactory(const ConstructArgs& args) const {
  if (!factory_) throw std::logic_error("class " + qualifiedName_ + " is abstract");
  return factory_(args);
}

std::string ClassInfo::CheckRead(const Reflectable& object) const {
  for (const ClassInfo* c = this; c; c = c->base_)
    if (c->readCheck_)
      if (std::string fault = c->readCheck_(object); !fault.empty()) return fault;
  return {};
}

void ClassRegistry::Add(const ClassInfo& info) {
  // The key is a view of info's own name, so info must outlive the registry. A duplicate throws
  // before classes_ changes, which keeps the two containers in step.
  auto [it, added] = byName_.emplace(info.QualifiedName(), &info);
  if (!added) throw std::logic_error("class " + info.QualifiedName() + " registered twice");
  classes_.push_back(&info);
}

const ClassInfo* ClassRegistry::Find(std::string_view qualifiedName) const {
  auto it = byName_.find(qualifiedName);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::Creatable(ClassKind kind) const {
  std::vector<const ClassInfo*> out;
  for (const ClassInfo* c : classes_)
    if (c->Kind() == kind && !c->IsAbstract()) out.push_back(c);
  return out;
}

void PopulateProperties(Reflectable& object, const Json& parameters, const std::string& path) {
  if (!parameters.is_object()) ThrowConversion(path, parameters, "an object");
  const ClassInfo& info = object.GetClassInfo();
  // Keys apply in document order, and an exception leaves the earlier ones set.
  for (const auto& [key, value] : parameters.items()) {
    const PropertyInfo* p = info.FindPublic(key);
    if (!p || !p->IsConfigurable()) continue;
    p->FromConfig(object, value, path.empty() ? key : path + "." + key);
  }
}

Json PropertiesToJson(const Reflectable& object) {
  Json out = Json::object();
  for (const PropertyInfo* p : object.GetClassInfo().Properties())
    if (p->IsDumped()) out[p->Name()] = p->ToJson(object);
  return out;
}

std::string JsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    default: return "a value";
  }
}

void ThrowConversion(const std::string& path, const Json& value, const char* expected) {
  std::string shown = value.dump();
  // The cut keeps 57 characters plus three dots, 60 in all.
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  throw ConfigError(path, std::string("expected ") + expected + ", found " + JsonTypeName(value) +
                              " " + shown);
}

std::string JsonAsText(const Json& value, const std::string& path) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return value.dump();
  if (value.is_number_float()) return value.dump();
  // Declared [[noreturn]], so no return is needed for booleans, null, arrays and objects.
  ThrowConversion(path, value, "a string");
}

}  // namespace ZeltUtility
