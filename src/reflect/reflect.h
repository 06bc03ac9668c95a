// Named properties and the class registry.
//
// Each configurable or persisted class describes its fields once, in a ClassInfo:
// name, type, and how the field may be reached (Access). That one description drives
// everything that needs fields by name: the configuration reader (exact name first,
// then a match ignoring case), copying default parameters, the JSON dump of a state
// tree, and the object-graph serialiser (graph_io.h).
//
// The ClassRegistry maps qualified names ("ZeltCardGameEngine.GameState") to those
// descriptions and to a factory for the class's constructor shape, so a document can
// create a class by name and a saved graph can only restore registered classes of the
// kind expected where they appear.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace ZeltUtility {

using Json = nlohmann::ordered_json;

class ClassInfo;
class GraphWriter;
class GraphReader;

// Every object that a configuration names or a saved graph holds.
class Reflectable {
 public:
  virtual ~Reflectable() = default;
  virtual const ClassInfo& GetClassInfo() const = 0;
};

// A configuration or data error, with the place in the document where it was found
// ("Cards[3].ResponseRules[1].ResponseIDs") and what was expected there.
class ConfigError : public std::runtime_error {
 public:
  ConfigError(const std::string& path, const std::string& message)
      : std::runtime_error(path.empty() ? message : path + ": " + message),
        path_(path),
        message_(message) {}
  const std::string& Path() const { return path_; }
  const std::string& Message() const { return message_; }

 private:
  std::string path_;
  std::string message_;
};

// The kinds of class a configuration can create; each has one constructor shape.
enum class ClassKind {
  Other,      // persisted, never created by a configuration (dealer, registry, context)
  State,      // (ID)
  Card,       // (ID, card pool)
  CardPool,   // ()
  Rule,       // (card ID, response ID)
  Condition,  // ()
};
std::string_view ClassKindName(ClassKind kind);

// How a property may be reached.
enum class Access {
  ReadWrite,   // public; the configuration sets it
  ReadOnly,    // public; the configuration fills it only when it is a container
  Internal,    // not public; persisted and dumped
  Structural,  // persisted only: children, back links, templates, snapshots
  Derived,     // public and settable, computed from other fields: never persisted
};

class PropertyInfo {
 public:
  PropertyInfo(std::string name, Access access, bool container)
      : name_(std::move(name)), access_(access), container_(container) {}
  virtual ~PropertyInfo() = default;
  PropertyInfo(const PropertyInfo&) = delete;
  PropertyInfo& operator=(const PropertyInfo&) = delete;

  const std::string& Name() const { return name_; }
  Access GetAccess() const { return access_; }
  bool IsContainer() const { return container_; }
  bool IsPublic() const {
    return access_ == Access::ReadWrite || access_ == Access::ReadOnly ||
           access_ == Access::Derived;
  }
  bool IsConfigurable() const {
    return access_ == Access::ReadWrite || access_ == Access::Derived ||
           (access_ == Access::ReadOnly && container_);
  }
  bool IsPersisted() const { return access_ != Access::Derived; }
  bool IsDumped() const { return access_ != Access::Structural; }

  virtual std::type_index Type() const = 0;
  // The value as JSON, for dumps.
  virtual Json ToJson(const Reflectable& object) const = 0;
  // Sets the value from configuration JSON; containers get the elements appended
  // (maps: keys added or replaced). Throws ConfigError naming path.
  virtual void FromConfig(Reflectable& object, const Json& value, const std::string& path) const = 0;
  // Whether the value is empty in the sense of "null": an absent optional, a null reference.
  virtual bool IsNull(const Reflectable& object) const = 0;
  // Assigns this property's value on `from` to property `to` of `target`. Returns false
  // (and changes nothing) when the two properties are not of the same type.
  virtual bool CopyTo(const Reflectable& from, const PropertyInfo& to, Reflectable& target) const = 0;
  // Assigns a value of type Type() given by address; false when the type differs.
  virtual bool Assign(Reflectable& target, const void* value, std::type_index type) const = 0;
  virtual void Write(GraphWriter& out, const Reflectable& object) const = 0;
  virtual void Read(GraphReader& in, Reflectable& object) const = 0;

 private:
  std::string name_;
  Access access_;
  bool container_;
};

// Arguments of the constructor shapes; each kind reads the ones it takes.
struct ConstructArgs {
  std::string id;          // a state's ID, a card's ID, a rule's card ID
  std::string responseId;  // a rule's response ID
  Reflectable* pool = nullptr;  // a card's pool (may be null when restoring a saved graph)
};
using ClassFactory = std::function<std::shared_ptr<Reflectable>(const ConstructArgs&)>;
// The same factory as a plain function, when it has no state: a direct call where a graph
// creates every object it restores (ClassBuilder supplies it for capture-free factories).
using DirectFactory = std::shared_ptr<Reflectable> (*)(const ConstructArgs&);
// Checks an object just restored from a saved graph for what its fields cannot show one
// by one (that its children are its own, say); returns the fault, or empty when sound.
using ReadCheck = std::string (*)(const Reflectable&);

class ClassInfo {
 public:
  // No factory: the class is abstract. direct, when given, must make what factory makes;
  // it is ignored without a factory.
  ClassInfo(std::string qualifiedName, ClassKind kind, const ClassInfo* base,
            std::vector<std::unique_ptr<PropertyInfo>> own, ClassFactory factory,
            ReadCheck readCheck = nullptr, DirectFactory direct = nullptr);
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;

  const std::string& QualifiedName() const { return qualifiedName_; }
  // The name without its namespace ("IndicatorState").
  const std::string& ShortName() const { return shortName_; }
  ClassKind Kind() const { return kind_; }
  const ClassInfo* Base() const { return base_; }
  bool IsAbstract() const { return !factory_; }
  bool IsA(const ClassInfo& other) const;

  // Every property, base classes first, in declaration order.
  const std::vector<const PropertyInfo*>& Properties() const { return all_; }
  // Exact name among all properties, or nullptr.
  const PropertyInfo* Find(std::string_view name) const;
  // A public property by exact name, else by a match ignoring case; nullptr when none.
  const PropertyInfo* FindPublic(std::string_view name) const;

  // Creates an instance; throws std::logic_error for an abstract class.
  std::shared_ptr<Reflectable> Create(const ConstructArgs& args) const {
    if (direct_) return direct_(args);
    return CreateThroughFactory(args);
  }
  // Runs the read checks of the class and of its bases on a restored object: the first
  // fault found, or empty.
  std::string CheckRead(const Reflectable& object) const;
  // Whether the class or a base has a read check (CheckRead finds nothing otherwise).
  bool HasReadCheck() const { return hasReadCheck_; }

 private:
  std::shared_ptr<Reflectable> CreateThroughFactory(const ConstructArgs& args) const;

  std::string qualifiedName_;
  std::string shortName_;
  ClassKind kind_;
  const ClassInfo* base_;
  std::vector<std::unique_ptr<PropertyInfo>> own_;
  std::vector<const PropertyInfo*> all_;
  std::unordered_map<std::string_view, const PropertyInfo*> byName_;
  ClassFactory factory_;
  ReadCheck readCheck_;
  DirectFactory direct_;
  bool hasReadCheck_;
};

// Qualified class names to descriptions. Built once at start-up by the layers'
// registration functions, then only read.
class ClassRegistry {
 public:
  // Adds a class; a second class with the same qualified name is a programming error.
  void Add(const ClassInfo& info);
  // The class with exactly this qualified name, or nullptr.
  const ClassInfo* Find(std::string_view qualifiedName) const;
  // Every registered class in registration order.
  const std::vector<const ClassInfo*>& Classes() const { return classes_; }
  // The creatable classes of one kind, in registration order.
  std::vector<const ClassInfo*> Creatable(ClassKind kind) const;

 private:
  std::vector<const ClassInfo*> classes_;
  std::unordered_map<std::string_view, const ClassInfo*> byName_;
};

// object as a T: a plain pointer comparison of the dynamic type when the object is of
// exactly class T (the common case on hot paths), else a dynamic_pointer_cast; nullptr
// when it is neither.
template <class T, class U>
std::shared_ptr<T> FastPointerCast(const std::shared_ptr<U>& object) {
  if (!object) return nullptr;
  const U& ref = *object;
  if (typeid(ref) == typeid(T)) return std::static_pointer_cast<T>(object);
  return std::dynamic_pointer_cast<T>(object);
}

// Sets the properties of object from a configuration "Parameters" object: each key
// names a public property (exact case first, else ignoring case); keys that match
// nothing, and read-only non-container properties, are ignored.
void PopulateProperties(Reflectable& object, const Json& parameters, const std::string& path);

// The dumped properties of object, in declaration order, as a JSON object.
Json PropertiesToJson(const Reflectable& object);

// Copies the named public properties whose value on `from` is not null onto `to`,
// when `to` has a configurable property of that name and type (read-only scalars such
// as an ID are left alone); other names are skipped.
template <class Names>
void CopyParameters(const Names& names, const Reflectable& from, Reflectable& to) {
  const ClassInfo& fromInfo = from.GetClassInfo();
  const ClassInfo& toInfo = to.GetClassInfo();
  for (const auto& name : names) {
    const PropertyInfo* src = fromInfo.Find(name);
    if (!src || !src->IsPublic() || src->IsNull(from)) continue;
    const PropertyInfo* dst = toInfo.Find(name);
    if (!dst || !dst->IsConfigurable()) continue;
    src->CopyTo(from, *dst, to);
  }
}

}  // namespace ZeltUtility

// Declares the reflection hooks inside a class body.
#define KELO_REFLECTABLE()                                         \
 public:                                                           \
  static const ::ZeltUtility::ClassInfo& StaticClassInfo();        \
  const ::ZeltUtility::ClassInfo& GetClassInfo() const override {  \
    return StaticClassInfo();                                      \
  }
