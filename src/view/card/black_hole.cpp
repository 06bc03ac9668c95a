#include "view/card/black_hole.h"

#include <memory>

#include "platform/game_object.h"
#include "platform/settings.h"
#include "platform/sprite_renderer.h"
#include "transitions/fixed_transition_adapter.h"
#include "transitions/transitions_engine_component.h"

namespace ZeltViewGraphics {

using Kelo::Platform::Ref;
using ZeltTransitionEngine::FixedTransitionAdapter;
using ZeltTransitionEngine::TransitionsEngineComponent;

void BlackHole::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("spriteRenderer", spriteRenderer);
  settings.Bind("particles", particles);
  transitionsTiming = settings.Float("transitionsTiming", transitionsTiming);
  color = settings.GetColor("color", color);
}

void BlackHole::SetAlpha(float alpha) {
  if (spriteRenderer) spriteRenderer->color = color.WithAlpha(alpha);
}

void BlackHole::Activate() {
  if (active) return;
  active = true;
  Ref<BlackHole> self(this);
  const float timing = transitionsTiming;
  TransitionsEngineComponent::LaunchTransition(std::make_shared<FixedTransitionAdapter>(
      timing, [self, timing](float t) {
        if (self) self->SetAlpha(timing > 0 ? t / timing : 1);
      }));
  if (particles) particles->SendMessage("Play");
}

void BlackHole::Dectivate() {
  Ref<BlackHole> self(this);
  const float timing = transitionsTiming;
  TransitionsEngineComponent::LaunchTransition(std::make_shared<FixedTransitionAdapter>(
      timing,
      [self, timing](float t) {
        if (self) self->SetAlpha(timing > 0 ? 1 - t / timing : 0);
      },
      [self] {
        if (self) self->active = false;
      }));
  if (particles) particles->SendMessage("Stop");
}

}  // namespace ZeltViewGraphics
