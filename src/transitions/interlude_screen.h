// InterludeScreen: an Interlude seen as a Screen, so the manager can register it as a node of
// its graph. Starting the screen starts the interlude and ending it ends the interlude; the
// change callback is ignored, since an interlude finishes itself through
// ScreenManagerBehaviour::EndInterlude. Thread: main only.
#pragma once

#include "transitions/interlude.h"
#include "transitions/screen.h"

namespace ZeltTransitionEngine {

class InterludeScreen : public Screen {
 public:
  // `interlude` must outlive this screen.
  explicit InterludeScreen(Interlude& interlude) : interlude_(&interlude) {}

  void OnStart() override { interlude_->onStart(); }
  void onEnd(ScreenReadyToChange) override {}
  void End() override { interlude_->onEnd(); }

  Interlude& interlude() const { return *interlude_; }

 private:
  Interlude* interlude_;
};

}  // namespace ZeltTransitionEngine
