#include "view/card/card_distorsion.h"

#include <algorithm>
#include <string>

#include "platform/game_object.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/settings.h"
#include "platform/sprite_renderer.h"
#include "view/card/card_drag_controller.h"
#include "view/card/card_shape3.h"

namespace ZeltViewGraphics {

using Kelo::Platform::Color;
using Kelo::Platform::Vec2;
using Kelo::Platform::Vec3;
using Kelo::Platform::Vec4;

namespace {

template <class T, class Parse>
void ReadFour(Kelo::Platform::Settings& s, const char* key, std::array<T, 4>& out, Parse parse) {
  const nlohmann::json* value = s.Find(key);
  if (!value || value->is_null()) return;
  if (!value->is_array() || value->size() != 4) s.Fail(key, "expected a list of 4 entries");
  for (size_t i = 0; i < 4; ++i) out[i] = parse((*value)[i], s.Place(key) + "[" + std::to_string(i) + "]");
}

// The corner of the displacement's quadrant, -1 at x <= 0, y = 0.
int FeedbackCorner(Vec2 d) {
  if (d.x > 0) return d.y > 0 ? 1 : 2;
  if (d.y > 0) return 0;
  if (d.y < 0) return 3;
  return -1;
}

constexpr Vec4 kCornerUv[4] = {{0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};
// Mirrors the particles' burst towards the card's centre.
constexpr Vec2 kParticleSign[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

}  // namespace

void CardDistorsion::Load(Kelo::Platform::Settings& s) {
  s.Bind("controlledRenderer", controlledRenderer);
  s.Bind("cardDragController", cardDragController);
  s.Bind("disintegrationParticles", disintegrationParticles);
  particleScaleMultiplier = s.Float("particleScaleMultiplier", particleScaleMultiplier);
  particlesSystemThreshold = s.Float("particlesSystemThreshold", particlesSystemThreshold);
  minEffectIntensity = s.Float("minEffectIntensity", minEffectIntensity);
  ReadFour(s, "beaconsPosition", beaconsPosition, Kelo::Platform::ParseVec3);
  ReadFour(s, "beaconsRotation", beaconsRotation, Kelo::Platform::ParseVec3);
  ReadFour(s, "distorsionAttractors", distorsionAttractors, Kelo::Platform::ParseVec3);
  ReadFour(s, "cornerColors", cornerColors, Kelo::Platform::ParseColor);
  s.BindList("flatRenderers", flatRenderers);
}

void CardDistorsion::Awake() {
  if (!meshRenderer_) meshRenderer_ = GetComponent<Kelo::Platform::MeshRenderer>();
}

void CardDistorsion::Activate(Kelo::Platform::GameObject& transform, CornerListener cornerListener,
                              const CornerFlags& activeCorners) {
  cornerListener_ = std::move(cornerListener);
  activeCorners_ = activeCorners;
  allCornersInactive_ = std::none_of(activeCorners.begin(), activeCorners.end(), [](bool b) { return b; });
  transform_ = &transform;
  if (!meshRenderer_) meshRenderer_ = GetComponent<Kelo::Platform::MeshRenderer>();
  if (!cardMesh_) cardMesh_ = std::make_unique<CardMesh>(std::make_unique<CardShape3>());

  Kelo::Platform::Rect bounds{-0.78f, -1.18f, 1.56f, 2.36f};
  if (controlledRenderer) {
    bounds = controlledRenderer->LocalBounds();
    if (meshRenderer_) {
      meshRenderer_->SetSprite(controlledRenderer->sprite());
      meshRenderer_->SetTexture(controlledRenderer->texture());
      meshRenderer_->color = controlledRenderer->color;
    }
  }
  cardMesh_->cardShape().Init(transform.WorldMatrix(), bounds, distorsionAttractors, activeCorners_);
  if (meshRenderer_) cardMesh_->Build(meshRenderer_->mesh);
  UpdateShape({0, 0}, true);
  if (meshRenderer_) meshRenderer_->SetEnabled(true);
  if (controlledRenderer) controlledRenderer->SetEnabled(false);
  for (const auto& flat : flatRenderers)
    if (flat) flat->SetEnabled(false);
}

float CardDistorsion::CornerFade(float strength) const {
  return strength > 0 ? minEffectIntensity + strength : 0;
}

void CardDistorsion::UpdateShape(Vec2 d, bool activeFeedback) {
  if (!cardMesh_ || !transform_) return;
  const float strength = cardMesh_->cardShape().Update(transform_->WorldMatrix(), d);
  if (strength == 0 && cardDragController) cardDragController->HandleInactiveCornerReach();

  const int corner = FeedbackCorner(d);
  if (activeFeedback && corner >= 0 && activeCorners_[corner] && cornerListener_)
    cornerListener_(corner, strength);

  if (!activeFeedback || corner < 0) {
    if (meshRenderer_) meshRenderer_->SetFloat("_Corner_fade", CornerFade(strength));
  } else if (activeCorners_[corner]) {
    UpdateMaterial(corner, strength);
  }
  if (meshRenderer_) cardMesh_->Rebuild(meshRenderer_->mesh);
}

void CardDistorsion::UpdateMaterial(int c, float s) {
  if (c < 0 || c > 3) return;
  if (meshRenderer_) {
    meshRenderer_->SetFloat("_Corner_fade", CornerFade(s));
    meshRenderer_->SetVector("_Corner", kCornerUv[c]);
    meshRenderer_->glowColor = cornerColors[c];
  }
  if (!disintegrationParticles) return;
  if (s > particlesSystemThreshold) {
    auto& particles = *disintegrationParticles;
    particles.transform.position = beaconsPosition[c];
    particles.transform.rotation = beaconsRotation[c];
    const float k = std::min(s, 0.7f) + particleScaleMultiplier;
    particles.transform.scale = Vec3(kParticleSign[c].x * k, kParticleSign[c].y * k, 0);
    if (auto* system = particles.GetComponent<Kelo::Platform::ParticleSystem>()) {
      system->colorStart = Lerp(Color{1, 1, 1, 1}, cornerColors[c], 0.6f);
      system->colorEnd = cornerColors[c].WithAlpha(0);
    }
    if (!particles.activeSelf()) {
      particles.SetActive(true);
      particles.SendMessage("Play");
    }
  } else {
    HideParticles();
  }
}

void CardDistorsion::HideParticles() {
  if (disintegrationParticles && disintegrationParticles->activeSelf())
    disintegrationParticles->SetActive(false);
}

void CardDistorsion::Deactivate() {
  if (meshRenderer_) meshRenderer_->SetEnabled(false);
  if (controlledRenderer) controlledRenderer->SetEnabled(true);
  for (const auto& flat : flatRenderers)
    if (flat) flat->SetEnabled(true);
  HideParticles();
}

}  // namespace ZeltViewGraphics
