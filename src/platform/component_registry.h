// The component registry: component types by name, so scene files create components by their
// type name and buttons and animation events call operations by name.
//
// Every layer registers its own types once at start-up, before scenes load:
//
//   registry.Register<DiceRollController>("DiceRollController")
//       .Operation("RollDice", &DiceRollController::RollDice)
//       .Operation("ToggleDice", &DiceRollController::ToggleDice);   // one std::string argument
//
// An operation takes no argument or one of bool, int, float, double or std::string, converted
// from the JSON argument of the caller. Thread: main only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/component.h"

namespace Kelo::Platform {

using Operation = std::function<void(Component&, const nlohmann::json& argument)>;

struct ComponentType {
  std::string name;
  std::type_index type;
  std::function<std::unique_ptr<Component>()> create;
  std::unordered_map<std::string, Operation> operations;
};

template <class T>
class ComponentTypeBuilder;

class ComponentRegistry {
 public:
  // Registers T under `name`. T must be default-constructible. Throws std::logic_error when
  // the name or the type is registered already.
  template <class T>
  ComponentTypeBuilder<T> Register(std::string name);

  // nullptr when unknown.
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;

  // A new component of the named type with its type attached; nullptr when unknown.
  std::unique_ptr<Component> Create(std::string_view name) const;

 private:
  template <class T>
  friend class ComponentTypeBuilder;
  ComponentType& Add(std::string name, std::type_index type,
                     std::function<std::unique_ptr<Component>()> create);

  std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(&type) {}

  ComponentTypeBuilder& Operation(std::string name, void (T::*fn)()) {
    type_->operations[std::move(name)] = [fn](Component& c, const nlohmann::json&) {
      (static_cast<T&>(c).*fn)();
    };
    return *this;
  }
  template <class A>
  ComponentTypeBuilder& Operation(std::string name, void (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    static_assert(std::is_same_v<Arg, bool> || std::is_same_v<Arg, int> ||
                      std::is_same_v<Arg, float> || std::is_same_v<Arg, double> ||
                      std::is_same_v<Arg, std::string>,
                  "operations take no argument or one of bool, int, float, double, string");
    type_->operations[std::move(name)] = [fn](Component& c, const nlohmann::json& argument) {
      (static_cast<T&>(c).*fn)(argument.is_null() ? Arg{} : argument.get<Arg>());
    };
    return *this;
  }
  // Any callable taking (T&, const nlohmann::json&).
  template <class F>
  ComponentTypeBuilder& OperationWith(std::string name, F fn) {
    type_->operations[std::move(name)] = [fn](Component& c, const nlohmann::json& argument) {
      fn(static_cast<T&>(c), argument);
    };
    return *this;
  }

 private:
  ComponentType* type_;
};

template <class T>
ComponentTypeBuilder<T> ComponentRegistry::Register(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  return ComponentTypeBuilder<T>(Add(std::move(name), std::type_index(typeid(T)),
                                     [] { return std::unique_ptr<Component>(new T()); }));
}

}  // namespace Kelo::Platform
