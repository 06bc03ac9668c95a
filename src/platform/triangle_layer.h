// TriangleLayer: draws a textured mesh on the software renderer through our own filler
// (software_triangles.h) instead of SDL_RenderGeometry, at the cost of a blit. Renderer uses it
// where the filler cannot write the screen's pixels itself (a render target set, see
// direct_triangles.h).
//
// The triangles are filled into a streaming texture the size of their on-screen bounds
// (clipped to the renderer's output and clip rectangle), which is then blended onto the target
// with one SDL_RenderCopy: SDL_BLENDMODE_BLEND for BlendMode::Alpha, SDL_BLENDMODE_ADD for
// BlendMode::Additive. The screen ends as SDL_RenderGeometry would have left it, within a step
// of rounding. The texture is kept between draws and made again only when the bounds outgrow
// it; one layer may serve several draws of a frame (locking it again waits, inside SDL, for the
// previous copy to be done).
//
// Expects a renderer without a render scale or a viewport offset (ours draws in output pixels).
// Owns its texture, which belongs to the SDL_Renderer it was made with: draw one layer with one
// renderer, and destroy it before the renderer. Thread: main only.
#pragma once

#include <cstdint>
#include <span>

#include <SDL.h>

#include "platform/renderer.h"
#include "platform/software_triangles.h"

namespace Kelo::Platform {

class TriangleLayer {
 public:
  // Draws `indices` of `vertices` (screen pixels, SDL_RenderGeometry's meaning) sampling
  // `source`, inside `area` (the pixels drawing may touch: Renderer::clip()). False, having drawn nothing, when the layer's texture cannot be made or locked:
  // the caller then draws another way. True also when nothing was on screen.
  bool Draw(SDL_Renderer* sdl, const SDL_Rect& area, const TexelSource& source, std::span<const SDL_Vertex> vertices,
            std::span<const int> indices, BlendMode blend);

  // The texture's size (0 before the first draw), for tests of its reuse.
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  UniqueTexture texture_;
  SDL_Renderer* owner_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace Kelo::Platform
