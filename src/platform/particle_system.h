// ParticleSystem: short-lived sprites emitted from its object's origin, drawn in its object's
// space (world or UI), so the object's position, rotation and scale place, turn and size the
// whole burst (a negative scale mirrors it).
//
// Emission: while playing, `rate` particles per second of game time, and `burst` at once each
// time Play starts it. Each particle starts at the origin (within `radius`), moves at a speed
// drawn from [speedMin, speedMax] in a direction within `spread` degrees around `direction`
// (degrees, 0 = +x, counter-clockwise), accelerates by `gravity`, and lives `lifetime` seconds,
// shrinking from sizeStart to sizeEnd and fading from colorStart to colorEnd. Drawn additively or
// alpha-blended (Drawable's "blend"). Stop ends the emission; live particles finish their lives.
// The random draws come from a generator seeded with `seed`, so a run is reproducible.
//
// Settings (scene file): "sprite" (path under the content folder), "playOnStart" (bool), "rate",
// "burst", "lifetime", "speedMin", "speedMax", "direction", "spread", "radius", "gravity"
// ([x, y]), "sizeStart", "sizeEnd", "colorStart", "colorEnd", "maxParticles", "seed", plus the
// Drawable settings. Operations: "Play", "Stop", "Clear".
//
// The particle pool is allocated once (maxParticles); updating and drawing allocate nothing.
// Thread: main only.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/drawable.h"

namespace Kelo::Platform {

class ParticleSystem : public Drawable {
 public:
  float rate = 0;
  int burst = 0;
  float lifetime = 0.6f;
  float speedMin = 1, speedMax = 2;
  float direction = 90, spread = 360;
  float radius = 0;
  Vec2 gravity{0, 0};
  float sizeStart = 0.2f, sizeEnd = 0;
  Color colorStart{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};
  int maxParticles = 128;

  void Play();
  void Stop();
  // Removes every live particle at once.
  void Clear();
  bool playing() const { return playing_; }
  int aliveCount() const;

  void Draw(Renderer& renderer, const DrawState& state) override;

 protected:
  void Load(Settings& settings) override;
  void Start() override;
  void Update() override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age = 0, life = 0;
    bool alive = false;
  };
  void Emit(int count);

  std::string sprite_;
  bool playOnStart_ = false;
  bool playing_ = false;
  float pending_ = 0;  // fractional particles owed by the rate
  std::vector<Particle> pool_;
  std::mt19937 random_;
};

}  // namespace Kelo::Platform
