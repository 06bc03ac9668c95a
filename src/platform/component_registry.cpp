/*
 * Keeps component types findable by name and by class. The name map owns the entries and the type
 * map points into them; because each entry is allocated separately, builders and found pointers
 * survive the maps' growth.
 */
#include "platform/component_registry.h"

#include <stdexcept>

namespace Kelo::Platform {

ComponentType& ComponentRegistry::Add(std::string name, std::type_index type,
                                      std::function<std::unique_ptr<Component>()> create) {
  // Both checks come before any insertion, so a rejected registration leaves both maps unchanged.
  if (byName_.contains(name))
    throw std::logic_error("component type \"" + name + "\" is registered twice");
  if (byType_.contains(type))
    throw std::logic_error("component class of \"" + name + "\" is registered twice");
  // The name is copied here because it is moved into the map key below.
  auto entry = std::make_unique<ComponentType>(ComponentType{name, type, std::move(create), {}});
  ComponentType& result = *entry;
  byType_[type] = &result;
  byName_[std::move(name)] = std::move(entry);
  return result;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  const ComponentType* type = Find(name);
  // The caller owns the new component; the registry keeps no reference to it.
  return type ? type->create() : nullptr;
}

}  // namespace Kelo::Platform
