// Typed views of state nodes. A node found where a class is expected must be of that
// class: anything else is an error of the configuration, reported to the caller as a
// failed conversion and never used as if it were of the class.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/game_state.h"
#include "reflect/reflect.h"

namespace ZeltCardKeloGame {

using ZeltCardGameEngine::GameState;
using ZeltCardGameEngine::GameStatePtr;

class StateClassError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowStateClass(const GameState& node, const std::string& expected);

// node as T: nullptr for nullptr; throws StateClassError for a node of another class.
// Rules convert the same few nodes many times a round, and a node is nearly always of
// exactly the class asked for: that case is settled by comparing the dynamic type, which
// costs a fraction of a dynamic_cast through the state hierarchy's multiple bases.
template <class T>
std::shared_ptr<T> StateAs(const GameStatePtr& node) {
  if (!node) return nullptr;
  if (auto typed = ZeltUtility::FastPointerCast<T>(node)) return typed;
  ThrowStateClass(*node, T::StaticClassInfo().ShortName());
}

// The same test for a plain pointer, where no reference of the caller's own is needed.
template <class T>
T* StatePtrAs(const GameStatePtr& node) {
  if (!node) return nullptr;
  GameState& object = *node;
  if (typeid(object) == typeid(T)) return static_cast<T*>(&object);
  if (auto* typed = dynamic_cast<T*>(&object)) return typed;
  ThrowStateClass(object, T::StaticClassInfo().ShortName());
}

}  // namespace ZeltCardKeloGame
