// Describing a class: its fields, in declaration order, and its constructor shape.
//
//   const ClassInfo& IndicatorState::StaticClassInfo() {
//     static const ClassInfo info =
//         ClassBuilder<IndicatorState>("ZeltCardKeloGame.IndicatorState", ClassKind::State,
//                                      &KeloGameState::StaticClassInfo())
//             .Field("Rate", &IndicatorState::Rate)
//             .Field("Predictions", &IndicatorState::Predictions, Access::ReadOnly)
//             .StateFactory()
//             .Build();
//     return info;
//   }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "reflect/reflect.h"
#include "reflect/value_traits.h"

namespace ZeltUtility {

// A data member reached through a member pointer. With a setter, the configuration
// and CopyParameters assign through it (for a property whose assignment has effects),
// while dumps and the serialiser use the member itself.
template <class C, class T>
class FieldProperty final : public PropertyInfo {
 public:
  using Setter = std::function<void(C&, T)>;
  FieldProperty(std::string name, T C::*member, Access access, Setter setter = {})
      : PropertyInfo(std::move(name), access, ValueTraits<T>::kContainer),
        member_(member),
        setter_(std::move(setter)) {}

  std::type_index Type() const override { return typeid(T); }
  Json ToJson(const Reflectable& o) const override { return ValueTraits<T>::ToJson(Get(o)); }
  void FromConfig(Reflectable& o, const Json& j, const std::string& path) const override {
    if (!setter_) {
      ValueTraits<T>::FromConfig(Get(o), j, path);
      return;
    }
    T v = Get(o);
    ValueTraits<T>::FromConfig(v, j, path);
    setter_(static_cast<C&>(o), std::move(v));
  }
  bool IsNull(const Reflectable& o) const override { return ValueTraits<T>::IsNull(Get(o)); }
  bool CopyTo(const Reflectable& from, const PropertyInfo& to, Reflectable& target) const override {
    return to.Assign(target, &Get(from), typeid(T));
  }
  bool Assign(Reflectable& target, const void* value, std::type_index type) const override {
    if (type != std::type_index(typeid(T))) return false;
    if (setter_)
      setter_(static_cast<C&>(target), *static_cast<const T*>(value));
    else
      Get(target) = *static_cast<const T*>(value);
    return true;
  }
  void Write(GraphWriter& w, const Reflectable& o) const override {
    ValueTraits<T>::Write(w, Get(o));
  }
  void Read(GraphReader& r, Reflectable& o) const override { ValueTraits<T>::Read(r, Get(o)); }

 private:
  T& Get(Reflectable& o) const { return static_cast<C&>(o).*member_; }
  const T& Get(const Reflectable& o) const { return static_cast<const C&>(o).*member_; }
  T C::*member_;
  Setter setter_;
};

// A property computed by a getter and a setter (Access::Derived): configured and dumped,
// never persisted, because the fields behind it are.
template <class C, class T>
class AccessorProperty final : public PropertyInfo {
 public:
  using Getter = std::function<T(const C&)>;
  using Setter = std::function<void(C&, T)>;
  AccessorProperty(std::string name, Getter get, Setter set)
      : PropertyInfo(std::move(name), Access::Derived, false),
        get_(std::move(get)),
        set_(std::move(set)) {}

  std::type_index Type() const override { return typeid(T); }
  Json ToJson(const Reflectable& o) const override {
    return ValueTraits<T>::ToJson(get_(static_cast<const C&>(o)));
  }
  void FromConfig(Reflectable& o, const Json& j, const std::string& path) const override {
    T v{};
    ValueTraits<T>::FromConfig(v, j, path);
    set_(static_cast<C&>(o), std::move(v));
  }
  bool IsNull(const Reflectable& o) const override {
    return ValueTraits<T>::IsNull(get_(static_cast<const C&>(o)));
  }
  bool CopyTo(const Reflectable& from, const PropertyInfo& to, Reflectable& target) const override {
    T v = get_(static_cast<const C&>(from));
    return to.Assign(target, &v, typeid(T));
  }
  bool Assign(Reflectable& target, const void* value, std::type_index type) const override {
    if (type != std::type_index(typeid(T))) return false;
    set_(static_cast<C&>(target), *static_cast<const T*>(value));
    return true;
  }
  void Write(GraphWriter&, const Reflectable&) const override {}
  void Read(GraphReader&, Reflectable&) const override {}

 private:
  Getter get_;
  Setter set_;
};

template <class C>
class ClassBuilder {
 public:
  ClassBuilder(std::string qualifiedName, ClassKind kind, const ClassInfo* base = nullptr)
      : name_(std::move(qualifiedName)), kind_(kind), base_(base) {}

  template <class T, class Owner>
  ClassBuilder& Field(std::string name, T Owner::*member, Access access = Access::ReadWrite) {
    static_assert(std::is_base_of_v<Owner, C>);
    props_.push_back(std::make_unique<FieldProperty<C, T>>(
        std::move(name), static_cast<T C::*>(member), access));
    return *this;
  }

  // A field whose configured or copied value goes through setter.
  template <class T, class Owner>
  ClassBuilder& Field(std::string name, T Owner::*member, Access access,
                      typename FieldProperty<C, T>::Setter setter) {
    static_assert(std::is_base_of_v<Owner, C>);
    props_.push_back(std::make_unique<FieldProperty<C, T>>(std::move(name), static_cast<T C::*>(member), access,
                                                           std::move(setter)));
    return *this;
  }

  template <class T>
  ClassBuilder& Computed(std::string name, typename AccessorProperty<C, T>::Getter get,
                         typename AccessorProperty<C, T>::Setter set) {
    props_.push_back(
        std::make_unique<AccessorProperty<C, T>>(std::move(name), std::move(get), std::move(set)));
    return *this;
  }

  ClassBuilder& Factory(ClassFactory factory) {
    factory_ = std::move(factory);
    direct_ = nullptr;
    return *this;
  }
  // A capture-free factory (every constructor shape's): also kept as a plain function,
  // which a graph read calls for each object it creates.
  template <class F>
    requires(std::is_empty_v<F> && std::is_default_constructible_v<F> &&
             std::is_invocable_v<const F&, const ConstructArgs&>)
  ClassBuilder& Factory(F factory) {
    factory_ = std::move(factory);
    direct_ = [](const ConstructArgs& a) -> std::shared_ptr<Reflectable> { return F{}(a); };
    return *this;
  }
  // The constructor shape of the class's kind.
  ClassBuilder& StateFactory() {
    return Factory([](const ConstructArgs& a) { return std::make_shared<C>(a.id); });
  }
  ClassBuilder& RuleFactory() {
    return Factory([](const ConstructArgs& a) { return std::make_shared<C>(a.id, a.responseId); });
  }
  ClassBuilder& DefaultFactory() {
    return Factory([](const ConstructArgs&) { return std::make_shared<C>(); });
  }

  // A check run on every restored object of the class (and of its subclasses).
  ClassBuilder& AfterRead(ReadCheck check) {
    readCheck_ = check;
    return *this;
  }

  ClassInfo Build() {
    return ClassInfo(name_, kind_, base_, std::move(props_), std::move(factory_), readCheck_, direct_);
  }

 private:
  std::string name_;
  ClassKind kind_;
  const ClassInfo* base_;
  std::vector<std::unique_ptr<PropertyInfo>> props_;
  ClassFactory factory_;
  DirectFactory direct_ = nullptr;
  ReadCheck readCheck_ = nullptr;
};

}  // namespace ZeltUtility
