// CardShape3: the card shape in use. The pulled corner stays stuck at the world point where it
// lay when the pull began, and the part of the card beyond that point (along the corner's
// direction) is squashed into it, with a smooth step over 0.9 card units so the fold does not
// show as a crease.
//
// Strength: 1 - INTENSITY_MULTIPLIER * (P . n), where P is that world point in the card's
// current coordinates and n the unit direction of the corner's attractor. At rest it is about
// -0.70 for the default attractors (+-0.78, +-1.18) and grows linearly as the card travels
// towards the corner.
//
// Corner chosen by the displacement (x, y): x > 0 and y > 0.34 -> 1, x > 0 otherwise -> 2,
// x <= 0 and y > 0 -> 0, x <= 0 and y < 0 -> 3; (x <= 0, y = 0) keeps the last corner (0 at
// first) but pulls nothing. Thread: main only.
#pragma once

#include "view/card/card_shape.h"

namespace ZeltViewGraphics {

class CardShape3 : public ICardShape {
 public:
  static constexpr float INTENSITY_MULTIPLIER = 1.2f;
  static constexpr float DISTORSION_SMOOTHNESS = 0.9f;

  void Init(const Kelo::Platform::Affine2& transform, Kelo::Platform::Rect bounds,
            const CornerPoints& beaconsPositions, const CornerFlags& activeCorners) override;
  float Update(const Kelo::Platform::Affine2& transform,
               Kelo::Platform::Vec2 relativeDisplacement) override;
  Kelo::Platform::Vec3 Eval(Kelo::Platform::Vec2 uv) const override;

  // The weight of the pull at depth h behind the stuck point: 1 for h <= 0, a cubic falling to
  // 0 at h = 0.9, 0 beyond.
  static float SmoothStep(float h);

  int cornerIndex() const { return cornerIndex_; }
  bool cornerActivatedEffectively() const { return cornerActivatedEffectively_; }
  Kelo::Platform::Vec3 attractor() const { return attractor_; }
  float intensity() const { return intensity_; }

 private:
  // Centre and extents of the flat picture.
  Kelo::Platform::Vec2 center_, extents_;
  Kelo::Platform::Vec3 attractor_;
  float intensity_ = 0;
  CornerPoints beaconsPositions_{};
  std::array<Kelo::Platform::Vec2, 4> transformedBeaconsPositions_{};
  CornerFlags activeCorners_{};
  int cornerIndex_ = 0;
  bool cornerActivatedEffectively_ = false;
};

}  // namespace ZeltViewGraphics
