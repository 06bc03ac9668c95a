// BlackHole: a dark overlay at a corner of the card that fades in while the card is drawn
// towards that corner, with its particles.
//
// Activate (ignored while active) fades the sprite's colour to `color` over transitionsTiming
// seconds and starts the particles; Dectivate fades it out again, stops the particles and
// clears `active` when the fade ends. Both fades are fixed transitions of the scene's
// transitions engine. Nothing in the game's code calls it: the scene drives it (the beacons'
// animations call Activate and Dectivate as events).
//
// Scene settings: "spriteRenderer" (SpriteRenderer), "particles" (an object whose components
// take the "Play" and "Stop" operations, a ParticleSystem), "transitionsTiming" (0.2 s),
// "color" (opaque black). Operations: "Activate", "Dectivate". Thread: main only.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace Kelo::Platform {
class GameObject;
class Settings;
class SpriteRenderer;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class BlackHole : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<Kelo::Platform::SpriteRenderer> spriteRenderer;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> particles;
  float transitionsTiming = 0.2f;
  Kelo::Platform::Color color{0, 0, 0, 1};
  bool active = false;

  void Activate();
  void Dectivate();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  void SetAlpha(float alpha);
};

}  // namespace ZeltViewGraphics
