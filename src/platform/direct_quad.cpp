#include "platform/direct_quad.h"

#include <algorithm>
#include <cstdint>

#include "platform/quad_blit.h"

namespace Kelo::Platform {

bool DrawQuadDirect(Renderer& renderer, const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                    SDL_Color color, BlendMode blend) {
  // SDL's software renderer keeps a copy's rectangle in whole pixels, truncating each number.
  const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                    static_cast<int>(dst.h)};
  // An unscaled, untinted copy takes SDL's own fast blending blit; a tinted one its generic path.
  if (src.w == to.w && src.h == to.h && flip == SDL_FLIP_NONE && color.r == 255 && color.g == 255 &&
      color.b == 255 && color.a == 255)
    return false;
  if (!renderer.software() || src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 ||
      src.x + src.w > texture.width || src.y + src.h > texture.height)
    return false;
  QuadBlit quad;
  quad.from = src;
  quad.to = to;
  quad.flipX = (flip & SDL_FLIP_HORIZONTAL) != 0;
  quad.flipY = (flip & SDL_FLIP_VERTICAL) != 0;
  quad.tint = color;
  quad.blend = blend == BlendMode::Additive ? BlitBlend::Additive : BlitBlend::Over;
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  if (SDL_GetTextureScaleMode(texture.handle, &mode) != 0) return false;
  quad.sampling = mode == SDL_ScaleModeNearest ? BlitSampling::Nearest : BlitSampling::Linear;
  // A CPU copy of the pixels doubles a sprite's share of the sprite budget, and a fuller budget
  // unloads idle sprites sooner, to be decoded again on the main thread when they show (a card
  // picture preloaded while a death screen played was, taking a 60 ms frame). So one is read
  // back only for a picture stretched to at least four times its area (a glow over the screen)
  // or tinted in colour, a look that lasts (the card's shadow, on every frame the card shows);
  // one drawn near its size and only fading (each card's picture, a panel) is left to SDL
  // unless something else needed its pixels already.
  const bool tinted = color.r != 255 || color.g != 255 || color.b != 255;
  if (!texture.pixels && !tinted &&
      4 * static_cast<long long>(texture.width) * texture.height > static_cast<long long>(to.w) * static_cast<long long>(to.h))
    return false;
  // The pixels before the surface: reading them back draws, which must not happen between
  // flushing SDL's queue and writing the surface.
  const SDL_Surface* pixels = renderer.SourcePixels(texture);
  if (!pixels || pixels->w != texture.width || pixels->h != texture.height) return false;
  SDL_Surface* target = renderer.DirectTarget();
  if (!target || !CanBlitQuad(target, quad)) return false;
  if (to.w <= 0 || to.h <= 0) return true;  // SDL draws nothing either
  const BlitPicture picture{static_cast<const std::uint32_t*>(pixels->pixels), pixels->w, pixels->h,
                            pixels->pitch / 4};
  BlitQuad(target, renderer.clip(), picture, quad);
  return true;
}

bool FillQuadDirect(Renderer& renderer, const SDL_FRect& dst, SDL_Color color, BlendMode blend) {
  if (!renderer.software()) return false;
  SDL_Surface* target = renderer.DirectTarget();
  if (!target || !CanBlitQuad(target, QuadBlit{})) return false;
  // SDL's software renderer fills at least one pixel each way.
  const SDL_Rect rect{static_cast<int>(dst.x), static_cast<int>(dst.y), std::max(static_cast<int>(dst.w), 1),
                      std::max(static_cast<int>(dst.h), 1)};
  FillQuad(target, renderer.clip(), rect, color, blend == BlendMode::Additive ? BlitBlend::Additive : BlitBlend::Over);
  return true;
}

}  // namespace Kelo::Platform
