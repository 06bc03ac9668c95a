// ICardShape: the shape function of the card's deformable grid — where each point of the flat
// card goes while the card is pulled towards a corner, and how strongly that corner is pulled.
//
// Corners are numbered as the card's answer positions: 0 upper left, 1 upper right, 2 lower
// right, 3 lower left. Coordinates are the card's own (its object space); `transform` is the
// card's object-to-world matrix at the moment of the call. Thread: main only.
#pragma once

#include <array>

#include "platform/math.h"

namespace ZeltViewGraphics {

using CornerFlags = std::array<bool, 4>;
using CornerPoints = std::array<Kelo::Platform::Vec3, 4>;

class ICardShape {
 public:
  virtual ~ICardShape() = default;

  // Starts a pull: `bounds` is the flat picture in card space, `beaconsPositions` the corners'
  // attractors in card space, `activeCorners` which corners may be pulled. The card is expected
  // to be at rest: the attractors' world positions are taken now.
  virtual void Init(const Kelo::Platform::Affine2& transform, Kelo::Platform::Rect bounds,
                    const CornerPoints& beaconsPositions, const CornerFlags& activeCorners) = 0;
  // Follows the card to `transform`; `relativeDisplacement` chooses the corner. Returns the
  // pull's strength (0 exactly for a corner that is not active).
  virtual float Update(const Kelo::Platform::Affine2& transform,
                       Kelo::Platform::Vec2 relativeDisplacement) = 0;
  // The point of the deformed card for the flat card's texture coordinate `uv` (0..1 each).
  virtual Kelo::Platform::Vec3 Eval(Kelo::Platform::Vec2 uv) const = 0;
};

}  // namespace ZeltViewGraphics
