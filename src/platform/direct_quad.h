// The renderer's stretched copies through our own blitter (quad_blit.h), straight into the
// software renderer's surface.
//
// Thread: main only (it draws with the renderer).
#pragma once

#include <SDL.h>

#include "platform/renderer.h"

namespace Kelo::Platform {

// Draws texels `src` of `texture` onto `dst` (screen pixels, placed as SDL's software renderer
// places a copy: each of x, y, w, h truncated to whole pixels), flipped by `flip`
// (SDL_RendererFlip bits), multiplied by `color`, blended by `blend`, inside the renderer's
// clip: the picture SDL_RenderCopyExF draws there, in one pass. Only takes the copies that SDL
// draws slowly (stretched or flipped) and only when the renderer offers its surface
// (Renderer::DirectTarget) and the texture's pixels (Renderer::SourcePixels); returns false,
// having drawn nothing, for the caller to draw through SDL otherwise.
bool DrawQuadDirect(Renderer& renderer, const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                    SDL_Color color, BlendMode blend);

// Blends `color` over `dst` (placed as SDL's software renderer places a filled rectangle) by
// `blend`, inside the renderer's clip: SDL_RenderFillRectF's picture, for a colour that is not
// opaque or is added. Returns false, having drawn nothing, when the renderer does not offer
// its surface.
bool FillQuadDirect(Renderer& renderer, const SDL_FRect& dst, SDL_Color color, BlendMode blend);

}  // namespace Kelo::Platform
