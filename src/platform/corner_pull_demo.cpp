#include "platform/corner_pull_demo.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/settings.h"

namespace Kelo::Platform {

namespace {

constexpr int kGrid = 20;  // cells per side: a 21 x 21 vertex grid
constexpr Vec2 kCornerSigns[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
constexpr Vec4 kCornerUv[4] = {{0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};

// 1 at and beyond the pull plane, easing to 0 at 0.9 units before it.
float Weight(float h) {
  if (h <= 0) return 1;
  if (h > 0.9f) return 0;
  return Clamp01(1 - 3.7037039f * h * h + 2.7434845f * h * h * h);
}

}  // namespace

void CornerPullDemo::Load(Settings& s) {
  corner = s.Int("corner", corner);
  strength = s.Float("strength", strength);
  rampSeconds = s.Float("rampSeconds", rampSeconds);
  travel = s.Float("travel", travel);
  size = s.GetVec2("size", size);
  s.Bind("particles", particles_);
  if (corner < 0 || corner > 3) s.Fail("corner", "expected 0..3");
  if (strength < 0 || strength > 1) s.Fail("strength", "expected 0..1");
}

void CornerPullDemo::Start() {
  mesh_ = GetComponent<MeshRenderer>();
  if (!mesh_.get()) return;
  Mesh& mesh = mesh_->mesh;
  mesh.uv.clear();
  mesh.indices.clear();
  for (int i = 0; i <= kGrid; ++i)
    for (int j = 0; j <= kGrid; ++j) mesh.uv.push_back({0.05f * j, 0.05f * i});
  mesh.vertices.assign(mesh.uv.size(), Vec3{});
  for (int i = 0; i < kGrid; ++i)
    for (int j = 0; j < kGrid; ++j) {
      const int b = i * (kGrid + 1) + j;
      mesh.indices.insert(mesh.indices.end(),
                          {b + kGrid + 1, b + kGrid + 2, b, b + kGrid + 2, b + 1, b});
    }
  if (GameObject* p = particles_.get()) p->SetActive(false);
  Apply();
}

void CornerPullDemo::Update() {
  elapsed_ += static_cast<float>(engine().clock().deltaTime());
  Apply();
}

void CornerPullDemo::Apply() {
  MeshRenderer* renderer = mesh_.get();
  if (!renderer) return;
  pull_ = rampSeconds > 0 ? strength * Clamp01(elapsed_ / rampSeconds) : strength;

  const Vec2 extents = size / 2;
  const Vec2 cornerPoint = Scale(kCornerSigns[corner], extents);
  const Vec2 n = cornerPoint / cornerPoint.Length();
  // The body moves towards the corner; the corner's point stays put.
  const Vec2 shift = n * (travel * pull_);
  const Vec2 attractor = cornerPoint - shift;
  Mesh& mesh = renderer->mesh;
  for (size_t k = 0; k < mesh.uv.size(); ++k) {
    const Vec2 p = Scale(mesh.uv[k] * 2 - Vec2{1, 1}, extents);
    const float w = pull_ > 0 ? Weight(Dot(attractor - p, n)) : 0;
    mesh.vertices[k] = Vec3(Lerp(p, attractor, w) + shift, 0);
  }

  renderer->SetVector(MeshRenderer::kCorner, kCornerUv[corner]);
  renderer->SetFloat(MeshRenderer::kCornerFade, pull_ > 0 ? 0.4f + pull_ : 0.0f);

  GameObject* particles = particles_.get();
  if (!particles) return;
  const bool show = pull_ > 0.2f;
  if (show) {
    const float k = std::min(pull_, 0.7f) + 1.2f;
    // Drawn for the upper left corner; the other corners mirror it.
    const Vec2 sign = kCornerSigns[corner];
    particles->transform.position = Vec3(cornerPoint, 0);
    particles->transform.scale = {-sign.x * k, sign.y * k, 1};
  }
  if (show != particles->activeSelf()) particles->SetActive(show);
  if (show && !emitted_) {
    auto* system = particles->GetComponent<ParticleSystem>();
    if (system && !system->playing()) system->Play();
    emitted_ = true;
  }
}

}  // namespace Kelo::Platform
