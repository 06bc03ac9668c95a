// Internal: the rules that keep component hooks in step with activation. Not part of the
// layer's interface; used by GameObject, Scene and SceneBuilder.
#pragma once

#include <exception>

#include <spdlog/spdlog.h>

#include "platform/game_object.h"

namespace Kelo::Platform {

struct Lifecycle {
  // Delivers whatever hooks bring the component to its required state: awake once its object
  // is live, enabled exactly while it is enabled and its object is live. Safe to call at any
  // time and repeatedly; re-checks the state after each hook.
  static void Sync(Component& component);
  // Recomputes activeInHierarchy for `object`'s subtree, then syncs every component in it.
  static void Refresh(GameObject& object);
  // Destroys the subtree now: OnDisable for every live component, then OnDestroy for every
  // awoken one, then detaches and frees it.
  static void DestroyNow(GameObject& object);
  static void DestroyNow(Component& component);
  static void SetScene(GameObject& object, Scene& scene);

  // Runs one hook. An exception escaping it is logged with the hook's place and goes no
  // further: one faulty component must not stop the frame loop or its neighbours' hooks.
  template <class F>
  static void Guard(const Component& component, const char* hook, F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      spdlog::error("{} of {} on {}: {}", hook,
                    component.typeName().empty() ? "a component" : component.typeName(),
                    component.gameObject().Path(), e.what());
    }
  }
};

}  // namespace Kelo::Platform
