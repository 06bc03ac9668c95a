// Components that draw. The scene drawing pass (scene_drawing.h) visits them in draw order and
// hands each the matrix from its object's space to the screen, the opacity inherited from
// fading groups, and the clip of enclosing masks.
//
// Graphic is the base of the UI widgets' visuals (Image, Text): it can be hit by the UI raycast
// and carries a tint, separate from its colour, that buttons use for their pressed and disabled
// looks. World drawables (sprites, meshes) are ordered by sortingOrder, then tree order; UI
// graphics draw in tree order within their canvas.
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/renderer.h"

namespace Kelo::Platform {

struct DrawState {
  Affine2 toScreen;          // object space to screen pixels
  float alpha = 1;           // product of enclosing fading groups
  std::optional<Rect> clip;  // screen rectangle of enclosing masks
};

class Drawable : public Component {
 public:
  Color color{1, 1, 1, 1};
  int sortingOrder = 0;
  BlendMode blend = BlendMode::Alpha;

  // Draws with `renderer`; the clip has been applied already.
  virtual void Draw(Renderer& renderer, const DrawState& state) = 0;
  // True when drawing fills every pixel of `screen` with opaque colour, so the frame need not
  // be cleared first. False unless a drawable knows better.
  virtual bool CoversOpaquely(const DrawState&, const Rect& /*screen*/) const { return false; }

 protected:
  // Reads "color", "sortingOrder" and "blend" ("alpha" or "additive").
  void Load(Settings& settings) override;
};

class Graphic : public Drawable {
 public:
  bool raycastTarget = true;
  Color tint{1, 1, 1, 1};

  // The area the raycast tests, in object space.
  virtual Rect RaycastRect() const;

 protected:
  // Adds "raycastTarget".
  void Load(Settings& settings) override;
};

}  // namespace Kelo::Platform
