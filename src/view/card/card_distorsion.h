// CardDistorsion: the card's surface while it is held. The flat picture is swapped for a
// deformable 21 x 21 grid (CardMesh over CardShape3) whose pulled corner stays stuck where it
// lay when the drag began, so the card looks sucked into that corner; a glow at the corner and
// a burst of particles grow with the pull.
//
// UpdateShape(d, feedback), for every move and animation step of the card, with the card's
// (scaled) displacement d:
//   1. the shape follows the card and gives the pull's strength (CardShape3); a strength of
//      exactly 0 (a corner without a response) tells the drag controller
//      (HandleInactiveCornerReach);
//   2. with feedback, the corner of d's quadrant (x > 0, y > 0: 1; x > 0, y <= 0: 2; x <= 0,
//      y > 0: 0; x <= 0, y < 0: 3; none at x <= 0, y = 0) is reported to the corner listener
//      when it is active, and the material is updated for it (an inactive one leaves the
//      material as it is); without feedback, or without a corner, only "_Corner_fade" is set;
//   3. the grid is rebuilt.
// Material for corner c and strength s: "_Corner_fade" = minEffectIntensity + s when s > 0,
// else 0; "_Corner" = the corner in texture coordinates ((0, 1), (1, 1), (1, 0), (0, 0)); the
// particles are shown at beaconsPosition[c], turned by beaconsRotation[c] and scaled by
// k = min(s, 0.7) + particleScaleMultiplier, mirrored towards the card's centre, while
// s > particlesSystemThreshold, and hidden otherwise.
//
// The "material" is the MeshRenderer on this object (its corner-glow parameters); the glow and
// the particles (a ParticleSystem on the particles' object, when there is one) take the
// corner's colour from cornerColors. The particles' object should not move with the card, so
// that they stay at the corner the card is sucked into.
//
// Scene settings: "controlledRenderer" (the flat picture, a SpriteRenderer), "cardDragController",
// "disintegrationParticles" (an object, shown and hidden; its components take "Play"),
// "particleScaleMultiplier" (1.2), "particlesSystemThreshold" (0.2), "minEffectIntensity" (0.4),
// "beaconsPosition", "beaconsRotation" (4 vectors each), "distorsionAttractors" (4 points,
// default (-0.78, 1.18), (0.78, 1.18), (0.78, -1.18), (-0.78, -1.18)), "cornerColors" (4
// colours), "flatRenderers" (sprites that belong to the flat card only, such as its shadow:
// hidden with the flat picture while the grid shows). Thread: main only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "view/card/card_mesh.h"
#include "view/card/card_shape.h"

namespace Kelo::Platform {
class GameObject;
class MeshRenderer;
class Settings;
class SpriteRenderer;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class CardDragController;

class CardDistorsion : public Kelo::Platform::Component {
 public:
  using CornerListener = std::function<void(int index, float strenght)>;

  Kelo::Platform::Ref<Kelo::Platform::SpriteRenderer> controlledRenderer;
  Kelo::Platform::Ref<CardDragController> cardDragController;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> disintegrationParticles;
  float particleScaleMultiplier = 1.2f;
  float particlesSystemThreshold = 0.2f;
  float minEffectIntensity = 0.4f;
  CornerPoints beaconsPosition{};
  CornerPoints beaconsRotation{};
  CornerPoints distorsionAttractors{{{-0.78f, 1.18f, 0}, {0.78f, 1.18f, 0},
                                     {0.78f, -1.18f, 0}, {-0.78f, -1.18f, 0}}};
  std::vector<Kelo::Platform::Ref<Kelo::Platform::SpriteRenderer>> flatRenderers;
  std::array<Kelo::Platform::Color, 4> cornerColors{
      {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}};

  // Starts a pull of the card `transform` (the object that moves; this object lies on it with
  // no placement of its own). `cornerListener` gets the selected corner's strength.
  void Activate(Kelo::Platform::GameObject& transform, CornerListener cornerListener,
                const CornerFlags& activeCorners);
  // See the file comment. Nothing before the first Activate.
  void UpdateShape(Kelo::Platform::Vec2 relativeDisplacement, bool activeFeedback);
  // Hides the grid and the particles and shows the flat picture again.
  void Deactivate();
  // The material and particles for corner c at strength s (see the file comment).
  void UpdateMaterial(int corner, float strength);

  Kelo::Platform::MeshRenderer* meshRenderer() const { return meshRenderer_.get(); }
  const CardMesh* cardMesh() const { return cardMesh_.get(); }
  bool allCornersInactive() const { return allCornersInactive_; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;

 private:
  float CornerFade(float strength) const;
  void HideParticles();

  Kelo::Platform::Ref<Kelo::Platform::MeshRenderer> meshRenderer_;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> transform_;
  CornerListener cornerListener_;
  CornerFlags activeCorners_{};
  std::unique_ptr<CardMesh> cardMesh_;
  bool allCornersInactive_ = true;
};

}  // namespace ZeltViewGraphics
