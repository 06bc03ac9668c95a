/*
 * Connects the transition queue to the engine's clock and gives code without a component reference
 * a static way to reach it. Start must run first: it creates the queue that Update and
 * LaunchTransition use.
 */
#include "transitions/transitions_engine_component.h"

#include <utility>

#include "platform/engine.h"
#include "runtime/log.h"

namespace ZeltTransitionEngine {

Kelo::Platform::Ref<TransitionsEngineComponent> TransitionsEngineComponent::instance_;

void TransitionsEngineComponent::LaunchTransition(std::shared_ptr<Transition> t) {
  TransitionsEngineComponent* component = instance_.get();
  if (!component || !component->transitionEngine_) {
    ZeltUtility::LogError(
        "You don't have an active TransitionEngineComponent istance in your scene (You should "
        "fine one in a prefab named GameManager!).");
    return;
  }
  component->transitionEngine_->enqueue(std::move(t));
}

float TransitionsEngineComponent::GameTime() const {
  return static_cast<float>(engine().clock().time());
}

void TransitionsEngineComponent::Start() {
  instance_ = this;
  // Starting again would replace the queue, dropping whatever was still waiting in it.
  transitionEngine_ = std::make_unique<TransitionsEngine>();
  // With nothing queued yet, this only stores the clock's time as the base for the next step.
  transitionEngine_->updateTime(GameTime());
}

void TransitionsEngineComponent::Update() {
  transitionEngine_->updateTime(GameTime());
}

}  // namespace ZeltTransitionEngine
