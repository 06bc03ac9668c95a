// TransitionsEngineComponent: the scene's transitions engine, advanced every frame by the game
// time, and the class-level entry point through which the presentation launches transitions.
//
// The last component that started is the instance. Its engine is created when it starts and is
// then set to the current game time, so a transition launched before the component's first
// frame update starts from its own time 0 instead of jumping forward by the time the game ran
// before this scene. Each frame the engine gets the game time in seconds.
// Thread: main only.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/object.h"
#include "transitions/transition.h"
#include "transitions/transitions_engine.h"

namespace ZeltTransitionEngine {

class TransitionsEngineComponent : public Kelo::Platform::Component {
 public:
  // The component that started last, or nullptr when none has started or it is destroyed.
  static TransitionsEngineComponent* instance() { return instance_.get(); }

  // Queues `t` on the instance's engine. Without an instance the error "You don't have an
  // active TransitionEngineComponent istance in your scene (You should fine one in a prefab
  // named GameManager!)." is logged and `t` is dropped; nothing is thrown.
  static void LaunchTransition(std::shared_ptr<Transition> t);

  // Null until the component starts.
  TransitionsEngine* transitionEngine() const { return transitionEngine_.get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  float GameTime() const;

  static Kelo::Platform::Ref<TransitionsEngineComponent> instance_;
  std::unique_ptr<TransitionsEngine> transitionEngine_;
};

}  // namespace ZeltTransitionEngine
