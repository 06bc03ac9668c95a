#include "platform/particle_system.h"

#include "platform/settings.h"

namespace Kelo::Platform {

void ParticleSystem::Play() {
  playing_ = true;
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::Clear() {
  for (Particle& p : pool_) p.alive = false;
}

int ParticleSystem::aliveCount() const {
  int count = 0;
  for (const Particle& p : pool_) count += p.alive ? 1 : 0;
  return count;
}

void ParticleSystem::Load(Settings& s) {
  Drawable::Load(s);
  sprite_ = s.String("sprite", "");
  playOnStart_ = s.Bool("playOnStart", false);
}

void ParticleSystem::Start() {
  if (playOnStart_) Play();
}

void ParticleSystem::Update() {}

void ParticleSystem::Emit(int) {}

void ParticleSystem::Draw(Renderer&, const DrawState&) {}

}  // namespace Kelo::Platform
