// Interlude: a short animated piece the screen manager plays between two given screens. It is
// started instead of the screen it leads to and finishes itself by calling
// ScreenManagerBehaviour::EndInterlude (a change request without a name), after which the
// manager ends it and starts the screen it led to. Thread: main only.
#pragma once

namespace ZeltTransitionEngine {

class Interlude {
 public:
  virtual ~Interlude() = default;

  virtual void onStart() = 0;
  virtual void onEnd() = 0;
};

}  // namespace ZeltTransitionEngine
