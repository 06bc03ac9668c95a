/*
 * Looks a sprite's texture up by path when it is first needed and draws it as one quad. The
 * setters only mark the lookup as stale; texture() repeats it for drawing, or for bounds that
 * depend on the picture's size. A change of the renderer's generation makes the lookup stale too.
 */
#include "platform/sprite_renderer.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/settings.h"

namespace Kelo::Platform {

void SpriteRenderer::SetSprite(std::string path) {
  if (path == sprite_) return;
  sprite_ = std::move(path);
  // Zero marks the texture as not looked up, which relies on generation() being something else.
  resolvedIn_ = 0;
}

void SpriteRenderer::SetGreyscale(bool on) {
  if (on == greyscale_) return;
  greyscale_ = on;
  resolvedIn_ = 0;
}

void SpriteRenderer::Load(Settings& s) {
  Drawable::Load(s);
  sprite_ = s.String("sprite", "");
  greyscale_ = s.Bool("greyscale", false) || s.String("material", "") == "greyscale";
  size = s.GetVec2("size", size);
  pivot = s.GetVec2("pivot", pivot);
  pixelsPerUnit = s.Float("pixelsPerUnit", pixelsPerUnit);
  if (pixelsPerUnit <= 0) s.Fail("pixelsPerUnit", "must be above 0");
}

const Texture* SpriteRenderer::texture() const {
  Renderer* renderer = engine().renderer();
  if (!renderer) return nullptr;
  if (resolvedIn_ != renderer->generation()) {
    texture_ = sprite_.empty() ? nullptr : renderer->Sprite(sprite_, greyscale_);
    if (!sprite_.empty() && !texture_) texture_ = renderer->Placeholder();
    resolvedIn_ = renderer->generation();
  }
  return texture_;
}

Rect SpriteRenderer::LocalBounds() const {
  Vec2 s = size;
  // Only a size of zero on both axes is derived. A 200 x 100 texture at 100 pixels per unit gives
  // 2 x 1, and the default pivot puts its corner at (-1, -0.5).
  if (s.x == 0 && s.y == 0) {
    if (const Texture* t = texture())
      s = Vec2{static_cast<float>(t->width), static_cast<float>(t->height)} / pixelsPerUnit;
  }
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect SpriteRenderer::WorldBounds() const {
  return TransformBounds(gameObject().WorldMatrix(), LocalBounds());
}

void SpriteRenderer::Draw(Renderer& renderer, const DrawState& state) {
  const Texture* t = texture();
  if (!sprite_.empty() && !t) return;
  Color c = color;
  c.a *= state.alpha;
  renderer.DrawQuad(t, state.toScreen, LocalBounds(), c, blend);
}

}  // namespace Kelo::Platform
