// ParticleSystem: short-lived sprites emitted from its object's origin, drawn in its object's
// space (world or UI), so the object's position, rotation and scale place, turn and size the
// whole burst (a negative scale mirrors it).
//
// Emission: while playing, `rate` particles per second of game time, and `burst` at once each
// time Play starts it. Each particle starts at the origin (within `radius`), moves at a speed
// drawn from [speedMin, speedMax] in a direction within `spread` degrees around `direction`
// (degrees, 0 = +x, counter-clockwise), accelerates by `gravity`, and lives `lifetime` seconds,
// shrinking from sizeStart to sizeEnd and fading from colorStart to colorEnd. Drawn additively or
// alpha-blended (Drawable's "blend"), as squares of the sprite (solid squares without one),
// multiplied by the component's colour. Stop ends the emission; live particles finish their
// lives. The random draws come from a generator seeded with `seed` when the pool is made, so a
// run is reproducible (the generator is std::mt19937, the same on every platform).
//
// Each frame (Update, game time): live particles age, move and die first, then the rate's share
// of the frame is emitted; a particle emitted in a frame is drawn at its start in that frame.
// When the pool is full, further emissions are dropped.
//
// Hidden and shown again: disabling the component (or hiding its object) removes its live
// particles; "playOnStart" plays when it starts and again each time it is enabled after that,
// so an effect object that is shown bursts anew.
//
// Settings (scene file): "sprite" (path under the content folder), "playOnStart" (bool), "rate",
// "burst", "lifetime", "speedMin", "speedMax", "direction", "spread", "radius", "gravity"
// ([x, y]), "sizeStart", "sizeEnd", "colorStart", "colorEnd", "maxParticles", "seed", plus the
// Drawable settings. Operations: "Play", "Stop", "Clear".
//
// The particle pool is allocated once (maxParticles, read when it is made: at Start or at the
// first Play, whichever comes first) together with the drawing's vertex and index arrays;
// updating and drawing allocate nothing. Thread: main only.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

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
  std::uint32_t seed = 1;

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string path);

  // Starts emitting (the rate) and emits `burst` particles at once; while already playing it
  // only emits the burst again.
  void Play();
  void Stop();
  // Removes every live particle at once (emission goes on if playing).
  void Clear();
  bool playing() const { return playing_; }
  int aliveCount() const;
  // The pool's size once made (0 before): stays maxParticles for the component's life.
  int capacity() const { return static_cast<int>(pool_.size()); }
  // The live particles' positions in object space, in pool order (for tests and tools).
  template <class F>
  void ForEachAlive(F&& visit) const {
    for (const Particle& p : pool_)
      if (p.alive) visit(p.position);
  }

  void Draw(Renderer& renderer, const DrawState& state) override;

 protected:
  void Load(Settings& settings) override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age = 0, life = 0;
    bool alive = false;
  };
  void MakePool();
  void Emit(int count);
  float Uniform(float low, float high);

  std::string sprite_;
  const Texture* texture_ = nullptr;
  std::uint64_t resolvedIn_ = 0;  // the sprite cache's generation texture_ was looked up in
  bool playOnStart_ = false;
  bool playing_ = false;
  bool started_ = false;
  float pending_ = 0;  // fractional particles owed by the rate
  std::vector<Particle> pool_;
  std::vector<SDL_Vertex> vertices_;  // four per particle, sized with the pool
  std::vector<int> indices_;          // six per particle, sized with the pool
  std::mt19937 random_;
};

}  // namespace Kelo::Platform
