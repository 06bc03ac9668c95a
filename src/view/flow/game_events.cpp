#include "view/flow/game_events.h"

namespace ZeltEventSystem {

GameEvents* GameEvents::current = nullptr;

GameEvents::~GameEvents() {
  if (current == this) current = nullptr;
}

void GameEvents::Awake() {
  current = this;
}

}  // namespace ZeltEventSystem
