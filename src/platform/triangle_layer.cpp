/*
 * Fills a mesh on the CPU into a cleared part of a streaming texture, then copies that part to
 * where the mesh lies on screen. A draw measures the bounds, makes the texture fit, locks and
 * fills it, and unlocks it before the copy.
 */
#include "platform/triangle_layer.h"

#include <algorithm>
#include <cstring>

namespace Kelo::Platform {

namespace {

// Sizes grow in steps, so a card that bends a little wider each frame does not make a new
// texture each frame.
int LayerStep(int needed) {
  // Rounds up to a multiple of 64: 64 stays 64 and 65 becomes 128.
  constexpr int kStep = 64;
  return (needed + kStep - 1) / kStep * kStep;
}

}  // namespace

bool TriangleLayer::Draw(SDL_Renderer* sdl, const SDL_Rect& area, const TexelSource& source,
                         std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                         BlendMode blend) {
  const SDL_Rect bounds = TriangleBounds(vertices, indices, area);
  if (bounds.w <= 0 || bounds.h <= 0) return true;
  if (owner_ != sdl) {
    texture_.reset();
    width_ = height_ = 0;
    owner_ = sdl;
  }
  if (bounds.w > width_ || bounds.h > height_) {
    // Neither side shrinks: a 128 x 64 texture asked for 64 x 128 becomes 128 x 128.
    const int w = std::max(width_, LayerStep(bounds.w)), h = std::max(height_, LayerStep(bounds.h));
    texture_.reset(SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!texture_) {
      width_ = height_ = 0;
      return false;
    }
    width_ = w;
    height_ = h;
  }
  const SDL_Rect part{0, 0, bounds.w, bounds.h};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_.get(), &part, &pixels, &pitch) != 0) return false;
  // Locked memory need not hold the old pixels, and texels outside the triangles must add nothing.
  // Rows are cleared one by one because the pitch may exceed their width.
  auto* rows = static_cast<std::uint8_t*>(pixels);
  for (int y = 0; y < bounds.h; ++y)
    std::memset(rows + static_cast<std::ptrdiff_t>(y) * pitch, 0, static_cast<std::size_t>(bounds.w) * 4);
  const FillTarget target{static_cast<std::uint32_t*>(pixels), bounds.w, bounds.h, pitch / 4, bounds.x, bounds.y};
  FillTriangles(source, vertices, indices, blend == BlendMode::Additive ? FillBlend::Additive : FillBlend::Over,
                target);
  SDL_UnlockTexture(texture_.get());
  SDL_SetTextureBlendMode(texture_.get(), ToSdl(blend));
  SDL_RenderCopy(sdl, texture_.get(), &part, &bounds);
  return true;
}

}  // namespace Kelo::Platform
