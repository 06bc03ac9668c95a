// A blitter of our own for stretched, tinted, blended copies on the software renderer.
//
// SDL's software renderer draws a scaled copy with a colour or alpha modulation through a
// general path: the whole destination rectangle (off-screen parts included) is first stretched
// into a temporary surface, which a second blit then tints and blends, pixel by pixel. A glow
// stretched past the screen cost 10-20 ms a frame that way. BlitQuad does it in one pass over
// the visible pixels only, reading the texture's CPU pixels and writing the screen's surface.
//
// It draws what SDL draws for the same copy, within a level or two of each colour channel:
//   sampling   Linear as SDL's linear stretch: 16.16 fixed-point steps of source/destination,
//              the first pixel centre mapped to step/2 - 0.5, 7-bit weights, the sub-rectangle's
//              edge texels repeated past its edges. Nearest as SDL's scaling blitters: 16.16
//              steps from half a step in.
//   flips      mirror the stretched picture within its rectangle.
//   tint       colour and alpha multiply the texel, each product divided by 255, truncated.
//   blend      Over:     d = s·a/255 + d·(255-a)/255, alpha too (an RGB888 target ignores it).
//              Additive: d = min(255, d + s·a/255); alpha kept.
// SDL itself rounds ±1 differently depending on which of its blitters it picks, so nothing
// finer than that is promised. One difference is deliberate: a clip rectangle narrows only
// what is drawn, never the sampling (SDL re-fits the source to a clipped destination, which
// shifts the picture by a fraction of a texel where the clip cuts it).
//
// FillQuad does the same for a blended solid rectangle, which SDL fills a pixel at a time.
//
// The loops run eight pixels at a time with AVX2 where the processor has it (quad_blit_avx2.h),
// four with SSE2 where the compiler targets it, one at a time otherwise: the same arithmetic.
//
// Thread: any; touches only its arguments.
#pragma once

#include <cstdint>

#include <SDL.h>

namespace Kelo::Platform {

// The picture sampled, ARGB8888 (0xAARRGGBB words), straight alpha; `pitch` in pixels. Not
// owned; must outlive the call.
struct BlitPicture {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
};

enum class BlitSampling { Nearest, Linear };
enum class BlitBlend { Over, Additive };

struct QuadBlit {
  SDL_Rect from{};  // texels of the picture; must lie inside it, w and h > 0
  SDL_Rect to{};    // screen pixels the picture is stretched onto; nothing drawn unless w, h > 0
  bool flipX = false, flipY = false;
  SDL_Color tint{255, 255, 255, 255};  // multiplies each texel, alpha included
  BlitSampling sampling = BlitSampling::Linear;
  BlitBlend blend = BlitBlend::Over;
};

// True when BlitQuad can draw into `target`: 32-bit xRGB pixels (ARGB8888 or RGB888), no lock
// needed, and the sizes are below SDL's own limit for a scaled copy (65535).
bool CanBlitQuad(const SDL_Surface* target, const QuadBlit& quad);

// Draws `quad` of `picture` into `target`, only inside `clip` (screen pixels; cut to the
// target). Expects CanBlitQuad(target, quad) and `quad.from` inside the picture (checked:
// nothing is drawn otherwise).
void BlitQuad(SDL_Surface* target, const SDL_Rect& clip, const BlitPicture& picture, const QuadBlit& quad);

// Blends `color` over `rect` of `target`, only inside `clip`, as SDL's blended rectangle fill
// does (the blends above with the colour for texel; exact). Expects a target CanBlitQuad takes.
void FillQuad(SDL_Surface* target, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color color, BlitBlend blend);

}  // namespace Kelo::Platform
