/*
 * Draws a rectangle filled with a sprite or a plain colour. Draw looks the texture up through the
 * renderer and remembers the result together with the renderer's generation, so the lookup is
 * repeated only when that generation changes or a setter resets resolvedIn_ to 0. FitInside
 * supplies the smaller rectangle when proportions are to be kept.
 */
#include "platform/image.h"

#include "platform/game_object.h"
#include "platform/settings.h"

namespace Kelo::Platform {

Rect FitInside(const Rect& area, Vec2 content) {
  if (content.x <= 0 || content.y <= 0 || area.w <= 0 || area.h <= 0) return area;
  // The tighter side decides: content 200 x 50 in a 100 x 100 area gives min(0.5, 2) = 0.5, hence
  // 100 x 25, with 37.5 left free below and above.
  const float scale = std::min(area.w / content.x, area.h / content.y);
  const Vec2 size = content * scale;
  const Vec2 c = area.center();
  return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

void Image::SetSprite(std::string path) {
  if (path == sprite_) return;
  sprite_ = std::move(path);
  resolvedIn_ = 0;
}

void Image::SetGreyscale(bool on) {
  if (on == greyscale_) return;
  greyscale_ = on;
  resolvedIn_ = 0;
}

void Image::Load(Settings& s) {
  Graphic::Load(s);
  sprite_ = s.String("sprite", "");
  greyscale_ = s.Bool("greyscale", false) || s.String("material", "") == "greyscale";
  preserveAspect = s.Bool("preserveAspect", false);
}

bool Image::CoversOpaquely(const DrawState& state, const Rect& screen) const {
  // A sprite may have transparent pixels, and a clip may cut the quad short, so neither counts as
  // covering.
  if (!sprite_.empty() || blend != BlendMode::Alpha || state.clip) return false;
  if (color.a * tint.a * state.alpha < 1 || !state.toScreen.IsAxisAligned()) return false;
  const Rect r = TransformBounds(state.toScreen, gameObject().LocalRect());
  return r.x <= screen.x && r.y <= screen.y && r.x + r.w >= screen.x + screen.w &&
         r.y + r.h >= screen.y + screen.h;
}

void Image::Draw(Renderer& renderer, const DrawState& state) {
  if (resolvedIn_ != renderer.generation()) {
    texture_ = sprite_.empty() ? nullptr : renderer.Sprite(sprite_, greyscale_);
    if (!sprite_.empty() && !texture_) texture_ = renderer.Placeholder();
    resolvedIn_ = renderer.generation();
  }
  // Without even a placeholder nothing is drawn; going on with a null texture would paint a solid
  // quad where a sprite was asked for.
  if (!sprite_.empty() && !texture_) return;
  Rect area = gameObject().LocalRect();
  if (preserveAspect && texture_)
    area = FitInside(area,
                     {static_cast<float>(texture_->width), static_cast<float>(texture_->height)});
  Color c = color * tint;
  c.a *= state.alpha;
  renderer.DrawQuad(texture_, state.toScreen, area, c, blend);
}

}  // namespace Kelo::Platform
