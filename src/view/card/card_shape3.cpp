#include "view/card/card_shape3.h"

#include <algorithm>

namespace ZeltViewGraphics {

using Kelo::Platform::Affine2;
using Kelo::Platform::Rect;
using Kelo::Platform::Vec2;
using Kelo::Platform::Vec3;

namespace {

Vec2 UnitOrZero(Vec3 v) {
  const Vec2 flat = v.xy();
  const float length = flat.Length();
  return length > 0.00001f ? flat / length : Vec2{};
}

}  // namespace

void CardShape3::Init(const Affine2& transform, Rect bounds, const CornerPoints& beaconsPositions,
                      const CornerFlags& activeCorners) {
  center_ = bounds.center();
  extents_ = bounds.size() / 2;
  attractor_ = {};
  intensity_ = 0;
  beaconsPositions_ = beaconsPositions;
  activeCorners_ = activeCorners;
  for (int i = 0; i < 4; ++i) transformedBeaconsPositions_[i] = transform.Apply(beaconsPositions[i].xy());
}

float CardShape3::Update(const Affine2& transform, Vec2 d) {
  bool chosen = true;
  int corner = cornerIndex_;
  if (d.x > 0)
    corner = d.y > 0.34f ? 1 : 2;
  else if (d.y > 0)
    corner = 0;
  else if (d.y < 0)
    corner = 3;
  else
    chosen = false;
  cornerIndex_ = corner;

  if (!activeCorners_[corner]) {
    cornerActivatedEffectively_ = false;
    intensity_ = 0;
    return 0;
  }
  cornerActivatedEffectively_ = chosen;
  const auto inverse = transform.Inverse();
  // A card scaled to nothing has no coordinates: nothing is pulled.
  if (!inverse) {
    cornerActivatedEffectively_ = false;
    return intensity_;
  }
  attractor_ = Vec3(inverse->Apply(transformedBeaconsPositions_[corner]), 0);
  intensity_ = 1 - INTENSITY_MULTIPLIER * Dot(attractor_.xy(), UnitOrZero(beaconsPositions_[corner]));
  return intensity_;
}

float CardShape3::SmoothStep(float h) {
  float w;
  if (h <= 0)
    w = 1;
  else if (h <= DISTORSION_SMOOTHNESS)
    w = 1 - 3.7037039f * h * h + 2.7434845f * h * h * h;
  else
    w = 0;
  return std::clamp(w, 0.0f, 1.0f);
}

Vec3 CardShape3::Eval(Vec2 uv) const {
  const Vec2 p = center_ - extents_ + 2.0f * Scale(uv, extents_);
  if (!cornerActivatedEffectively_ || !activeCorners_[cornerIndex_]) return Vec3(p, 0);
  const Vec2 n = UnitOrZero(beaconsPositions_[cornerIndex_]);
  const Vec2 a = attractor_.xy();
  const float w = SmoothStep(Dot(a - p, n));
  return Vec3(p * (1 - w) + a * w, attractor_.z * w);
}

}  // namespace ZeltViewGraphics
