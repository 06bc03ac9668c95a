/*
 * Simulates and draws particles in a fixed pool of slots. Play or Start makes the pool, Emit fills
 * free slots, Update ages and moves the live ones before emitting new ones, and Draw packs the
 * visible ones into the front of a shared vertex array. A slot's alive flag is the only thing that
 * marks it as used, so removing a particle frees no memory.
 */
#include "platform/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine.h"
#include "platform/sdl_color.h"
#include "platform/settings.h"

namespace Kelo::Platform {

// Setting resolvedIn_ to 0 makes Draw look the texture up again.
void ParticleSystem::SetSprite(std::string path) {
  if (path == sprite_) return;
  sprite_ = std::move(path);
  resolvedIn_ = 0;
}

// Most fields pass their present value as the default, so a setting left out keeps it. The limits
// are checked after reading, as some compare two fields.
void ParticleSystem::Load(Settings& s) {
  Drawable::Load(s);
  sprite_ = s.String("sprite", "");
  playOnStart_ = s.Bool("playOnStart", playOnStart_);
  rate = s.Float("rate", rate);
  burst = s.Int("burst", burst);
  lifetime = s.Float("lifetime", lifetime);
  speedMin = s.Float("speedMin", speedMin);
  speedMax = s.Float("speedMax", speedMax);
  direction = s.Float("direction", direction);
  spread = s.Float("spread", spread);
  radius = s.Float("radius", radius);
  gravity = s.GetVec2("gravity", gravity);
  sizeStart = s.Float("sizeStart", sizeStart);
  sizeEnd = s.Float("sizeEnd", sizeEnd);
  colorStart = s.GetColor("colorStart", colorStart);
  colorEnd = s.GetColor("colorEnd", colorEnd);
  maxParticles = s.Int("maxParticles", maxParticles);
  // Read as a double because a float holds whole numbers exactly only up to 16777216. The range is
  // checked before the cast, which would be undefined for a value that does not fit.
  const double seedValue = s.Double("seed", seed);
  if (rate < 0) s.Fail("rate", "must not be negative");
  if (burst < 0) s.Fail("burst", "must not be negative");
  if (lifetime <= 0) s.Fail("lifetime", "must be above 0");
  if (speedMax < speedMin) s.Fail("speedMax", "must not be below speedMin");
  if (radius < 0) s.Fail("radius", "must not be negative");
  if (maxParticles < 0 || maxParticles > 65536) s.Fail("maxParticles", "must be in 0..65536");
  if (seedValue < 0 || seedValue > 4294967295.0 || seedValue != std::floor(seedValue))
    s.Fail("seed", "must be a whole number in 0..4294967295");
  seed = static_cast<std::uint32_t>(seedValue);
}

// Does nothing once the pool exists, so later changes to maxParticles or seed have no effect, and
// a second Play continues the random sequence. With maxParticles at 0 the pool stays empty and
// Emit drops everything.
void ParticleSystem::MakePool() {
  if (!pool_.empty() || maxParticles <= 0) return;
  const auto n = static_cast<size_t>(maxParticles);
  pool_.assign(n, Particle{});
  vertices_.resize(4 * n);
  indices_.resize(6 * n);
  // The index pattern never changes: particle k's quad is vertices 4k..4k+3.
  for (size_t k = 0; k < n; ++k) {
    // Particle 1 gets the indices 4, 5, 6, 4, 6, 7.
    const int b = static_cast<int>(4 * k);
    const int quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::copy(std::begin(quad), std::end(quad), indices_.begin() + static_cast<long>(6 * k));
  }
  random_.seed(seed);
}

// The pool is made here too because Play may be called before Start, and Emit needs slots.
void ParticleSystem::Play() {
  MakePool();
  playing_ = true;
  Emit(burst);
}

// Dropping the owed fraction keeps it from leaking into the next Play.
void ParticleSystem::Stop() {
  playing_ = false;
  pending_ = 0;
}

void ParticleSystem::Clear() {
  for (Particle& p : pool_) p.alive = false;
}

int ParticleSystem::aliveCount() const {
  int count = 0;
  for (const Particle& p : pool_) count += p.alive ? 1 : 0;
  return count;
}

// Before Start has run this does nothing; otherwise the first burst would be emitted twice.
void ParticleSystem::OnEnable() {
  if (started_ && playOnStart_) Play();
}

void ParticleSystem::Start() {
  started_ = true;
  MakePool();
  if (playOnStart_) Play();
}

// playing_ is left as it is, so a system that was playing goes on emitting at its rate when
// updates resume.
void ParticleSystem::OnDisable() {
  Clear();
  pending_ = 0;
}

float ParticleSystem::Uniform(float low, float high) {
  // 24 random bits: an exact float in [0, 1), the same on every standard library.
  const float unit = static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
  // For Uniform(-0.5, 0.5), a unit of 0.75 gives 0.25.
  return low + (high - low) * unit;
}

// The slot only moves forward, so a call scans the pool at most once however many particles it
// makes. A count of zero or less makes none.
void ParticleSystem::Emit(int count) {
  size_t slot = 0;
  for (int made = 0; made < count; ++made) {
    while (slot < pool_.size() && pool_[slot].alive) ++slot;
    if (slot == pool_.size()) return;  // full: the rest is dropped
    Particle& p = pool_[slot];
    // Spread is the full width of the cone: 30 means up to 15 degrees to either side. The order of
    // the draws, angle then speed then offset, is part of what makes a seeded run repeatable.
    const float angle =
        (direction + Uniform(-0.5f, 0.5f) * spread) * std::numbers::pi_v<float> / 180.0f;
    const float speed = Uniform(speedMin, speedMax);
    const Vec2 heading{std::cos(angle), std::sin(angle)};
    Vec2 offset{};
    // A zero radius skips two random draws, so switching it on also changes the particles that
    // follow.
    if (radius > 0) {
      // Uniform over the disc: the square root keeps the centre from crowding.
      const float r = radius * std::sqrt(Uniform(0, 1));
      const float a = Uniform(0, 2 * std::numbers::pi_v<float>);
      offset = {r * std::cos(a), r * std::sin(a)};
    }
    p.position = offset;
    p.velocity = heading * speed;
    p.age = 0;
    // Copied for each particle, so changing lifetime affects only those emitted later.
    p.life = lifetime;
    p.alive = true;
  }
}

void ParticleSystem::Update() {
  const auto dt = static_cast<float>(engine().clock().deltaTime());
  for (Particle& p : pool_) {
    if (!p.alive) continue;
    p.age += dt;
    if (p.age >= p.life) {
      p.alive = false;
      continue;
    }
    // Velocity changes first, so the move already uses this frame's gravity.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  if (!playing_ || rate <= 0) return;
  // At rate 50 and 1/60 s a frame adds about 0.83: the first emits none, the second reaches 1.67,
  // emits one and keeps 0.67. Emissions dropped by a full pool are not owed again.
  pending_ += rate * dt;
  const int due = static_cast<int>(std::floor(pending_));
  pending_ -= static_cast<float>(due);
  Emit(due);
}

void ParticleSystem::Draw(Renderer& renderer, const DrawState& state) {
  if (resolvedIn_ != renderer.generation()) {
    texture_ = sprite_.empty() ? nullptr : renderer.Sprite(sprite_);
    resolvedIn_ = renderer.generation();
  }
  // A named sprite without a texture draws nothing, while an empty name goes on with a null
  // texture for solid squares.
  if (!sprite_.empty() && !texture_) return;
  const Affine2& m = state.toScreen;
  size_t quads = 0;
  for (const Particle& p : pool_) {
    if (!p.alive) continue;
    const float t = Clamp01(p.age / p.life);
    // With sizes 0.2 to 0, a particle halfway through its life has a side of 0.1 and a half of
    // 0.05.
    const float half = 0.5f * (sizeStart + (sizeEnd - sizeStart) * t);
    Color c = Lerp(colorStart, colorEnd, t) * color;
    c.a *= state.alpha;
    if (half <= 0 || c.a <= 0) continue;
    const SDL_Color bytes = ToBytes(c);
    // Object y grows upwards, texture rows downwards: the top corners take v = 0.
    const Vec2 corners[4] = {
        m.Apply(p.position + Vec2{-half, half}), m.Apply(p.position + Vec2{half, half}),
        m.Apply(p.position + Vec2{half, -half}), m.Apply(p.position + Vec2{-half, -half})};
    static constexpr SDL_FPoint kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Indexed by quads drawn, not by pool slot, so dead or invisible particles leave no gaps and
    // the first 6 × quads indices fit as they are.
    SDL_Vertex* v = &vertices_[4 * quads];
    for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, bytes, kUv[i]};
    ++quads;
  }
  if (quads == 0) return;
  // The spans stop at this frame's quads; the vertices beyond may be left from earlier frames.
  renderer.DrawTriangles(texture_, std::span<const SDL_Vertex>(vertices_.data(), 4 * quads),
                         std::span<const int>(indices_.data(), 6 * quads), blend);
}

}  // namespace Kelo::Platform
