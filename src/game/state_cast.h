// Typed views of state nodes. A node found where a class is expected must be of that
// class: anything else is an error of the configuration, reported to the caller as a
// failed conversion and never used as if it were of the class.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/game_state.h"

namespace ZeltCardKeloGame {

using ZeltCardGameEngine::GameState;
using ZeltCardGameEngine::GameStatePtr;

class StateClassError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowStateClass(const GameState& node, const std::string& expected);

// node as T: nullptr for nullptr; throws StateClassError for a node of another class.
template <class T>
std::shared_ptr<T> StateAs(const GameStatePtr& node) {
  if (!node) return nullptr;
  if (auto typed = std::dynamic_pointer_cast<T>(node)) return typed;
  ThrowStateClass(*node, T::StaticClassInfo().ShortName());
}

}  // namespace ZeltCardKeloGame
