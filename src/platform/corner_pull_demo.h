// CornerPullDemo: a developer component that shows the card's corner effects without the card
// screen's code. On an object with a MeshRenderer it builds the 21 x 21 grid of a card of
// `size` object units, pulls the grid into one corner as a dragged card is pulled (the corner
// stays where it lay while the body moves towards it and squashes into that point), and sets
// the mesh material's "_Corner" and "_Corner_fade" as the card screen does (fade = 0.4 + pull).
// An optional particle object is placed on the corner, mirrored towards the corner's side and
// grown with the pull, and played once the pull passes 0.2.
//
// Settings: "corner" (0 upper left, 1 upper right, 2 lower right, 3 lower left), "strength"
// (0..1, the pull), "rampSeconds" (the pull grows from 0 to strength over this much game time;
// 0: at once), "travel" (how far the body moves at full pull, object units), "size" ([w, h]),
// "particles" (reference to an object with a ParticleSystem, optional).
// For scenes that try the effects out; the game does not use it. Thread: main only.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"

namespace Kelo::Platform {

class MeshRenderer;
class ParticleSystem;

class CornerPullDemo : public Component {
 public:
  int corner = 0;
  float strength = 0.6f;
  float rampSeconds = 0;
  float travel = 0.9f;
  Vec2 size{1.56f, 2.36f};

  // The pull now (0..strength).
  float pull() const { return pull_; }

 protected:
  void Load(Settings& settings) override;
  void Start() override;
  void Update() override;

 private:
  void Apply();

  Ref<GameObject> particles_;
  Ref<MeshRenderer> mesh_;
  float pull_ = 0;
  float elapsed_ = 0;
  bool emitted_ = false;
};

}  // namespace Kelo::Platform
