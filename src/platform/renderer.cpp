/*
 * Draws quads and triangles through an SDL renderer and keeps the sprites they use in a cache of
 * textures. On the software renderer a draw first tries to write straight into the screen's
 * surface, and falls back to SDL's own calls when that is refused. Sprites are decoded to
 * surfaces, adopted as textures under a key, stamped with the frame they were last drawn in, and
 * unloaded by EndFrame when the cache is over its budget. Texture pointers handed out can
 * therefore go stale at the end of a frame, which the generation counter records.
 */
#include "platform/renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include "platform/direct_quad.h"
#include "platform/direct_triangles.h"
#include "platform/font_cache.h"
#include "platform/sdl_color.h"
#include "platform/triangle_layer.h"

namespace Kelo::Platform {

namespace {

// Replaces each pixel's colour by its luma, keeping alpha.
SDL_Surface* MakeGreyscale(SDL_Surface* source) {
  // Works on a converted copy, so the source is unchanged and still the caller's to free, as is
  // the result. Null means the conversion failed.
  SDL_Surface* grey = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!grey) return nullptr;
  SDL_LockSurface(grey);
  for (int y = 0; y < grey->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(grey->pixels) + y * grey->pitch);
    for (int x = 0; x < grey->w; ++x) {
      const Uint32 p = row[x];
      const Uint32 r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // The weights add up to 256, so white stays 255 and no channel overflows; pure red gives 255
      // * 77 >> 8 = 76.
      const Uint32 l = (r * 77 + g * 150 + b * 29) >> 8;
      row[x] = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
    }
  }
  SDL_UnlockSurface(grey);
  return grey;
}

}  // namespace

SDL_BlendMode ToSdl(BlendMode blend) {
  return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

bool IsContainedPath(std::string_view path) {
  if (path.empty()) return false;
  const std::filesystem::path p{std::string(path)};
  // Joining the content root with a path that has its own root can drop the content root
  // altogether. The root name test also catches Windows paths such as "C:a.png", which are not
  // absolute.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

Renderer::Renderer(SDL_Renderer* sdl, std::filesystem::path contentRoot, SDL_Surface* surface)
    : sdl_(sdl), contentRoot_(std::move(contentRoot)), fonts_(std::make_unique<FontCache>()), surface_(surface) {
  SDL_RendererInfo info;
  // The order matters: info is filled in only once SDL_GetRendererInfo has succeeded, and a null
  // renderer stops before that call and counts as not software.
  software_ = sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0 &&
              ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string_view(info.name) == "software");
}

// Must run while the SDL renderer still exists, since destroying that frees its textures and would
// leave these handles dangling. Entries of sprites that failed to load are empty and skipped.
Renderer::~Renderer() {
  for (auto& [path, texture] : sprites_)
    if (texture) SDL_DestroyTexture(texture->handle);
  if (placeholder_) SDL_DestroyTexture(placeholder_->handle);
}

Vec2 Renderer::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Also ends a clip left over from earlier drawing, so what follows starts unclipped.
void Renderer::Clear(Color color) {
  SetClip(std::nullopt);
  const SDL_Color c = ToBytes(color);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(sdl_);
}

// Returns the surface that direct drawing may write into, or null when the caller must go through
// SDL. It is asked for at each draw, because the render target, scale, viewport and window surface
// can change in between.
SDL_Surface* Renderer::DirectTarget() {
  if (!software_ || SDL_GetRenderTarget(sdl_)) return nullptr;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(sdl_, &sx, &sy);
  SDL_Rect viewport{0, 0, 0, 0};
  SDL_RenderGetViewport(sdl_, &viewport);
  // Direct drawing takes surface pixels as its coordinates, so a scale or viewport offset that SDL
  // would apply must not be in force.
  if (sx != 1 || sy != 1 || viewport.x != 0 || viewport.y != 0) return nullptr;
  SDL_Surface* surface = surface_;
  if (!surface) {
    // The window's software renderer draws into the window's surface; asking for it again
    // returns that same surface (made anew after a resize, for both of us).
    SDL_Window* window = SDL_RenderGetWindow(sdl_);
    surface = window ? SDL_GetWindowSurface(window) : nullptr;
  }
  if (!surface || SDL_MUSTLOCK(surface) || !surface->pixels) return nullptr;
  const Uint32 format = surface->format->format;
  if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return nullptr;
  // Draws SDL has queued must land before pixels are written directly, or they would later cover
  // them. The flush comes last so that a refused target does not cost one.
  if (SDL_RenderFlush(sdl_) != 0) return nullptr;
  return surface;
}

SDL_Rect Renderer::clip() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  SDL_Rect area{0, 0, w, h};
  // Asks whether clipping is on first, because SDL reports an empty rectangle when it is off,
  // which would read as nothing visible.
  if (SDL_RenderIsClipEnabled(sdl_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(sdl_, &clip);
    SDL_Rect both{0, 0, 0, 0};
    if (!SDL_IntersectRect(&area, &clip, &both)) return {0, 0, 0, 0};
    area = both;
  }
  return area;
}

// Skips SDL when the clip is the one already stored. This relies on clip_ matching SDL's state, so
// a clip set on the SDL renderer elsewhere would go unnoticed here.
void Renderer::SetClip(const std::optional<Rect>& clip) {
  if (clip == clip_) return;
  clip_ = clip;
  if (!clip) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    return;
  }
  // Rounds outwards so partly covered pixels stay visible: x 10.4 with width 5.2 ends at 15.6 and
  // becomes 10 to 16, six pixels wide.
  const int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
  const int x1 = static_cast<int>(std::ceil(clip->x + clip->w)),
            y1 = static_cast<int>(std::ceil(clip->y + clip->h));
  const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(sdl_, &r);
}

void Renderer::DrawQuad(const Texture* texture, const Affine2& m, const Rect& local, Color color,
                        BlendMode blend, Rect uv) {
  // Leaves before the frame stamp below, so a fully transparent or empty quad does not keep its
  // sprite in the cache.
  if (color.a <= 0 || local.w == 0 || local.h == 0) return;
  if (texture) texture->lastDrawnFrame = frame_;
  if (uv.w == 0 || uv.h == 0) uv = {0, 0, 1, 1};
  const SDL_Color c = ToBytes(color);
  if (m.IsAxisAligned()) {
    // A negative scale swaps the mapped corners, so the rectangle is rebuilt from the smaller
    // coordinates and the absolute sizes; the mirroring itself is carried by the flip flags.
    const Vec2 p0 = m.Apply(local.min()), p1 = m.Apply(local.max());
    const SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x),
                        std::abs(p1.y - p0.y)};
    if (!texture) {
      // An opaque, non-additive fill needs no blending, so it goes to SDL as a plain overwrite
      // without trying the direct path.
      if ((c.a < 255 || blend == BlendMode::Additive) && FillQuadDirect(*this, dst, c, blend)) return;
      SDL_SetRenderDrawBlendMode(
          sdl_, c.a == 255 && blend == BlendMode::Alpha ? SDL_BLENDMODE_NONE : ToSdl(blend));
      SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(sdl_, &dst);
      return;
    }
    // Local y grows upwards while texture rows grow downwards: a matrix that flips y (the
    // usual case) draws the texture upright.
    int flip = SDL_FLIP_NONE;
    if (m.a < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (m.d > 0) flip |= SDL_FLIP_VERTICAL;
    // Rounds to the nearest texel: 0.25 of a width of 64 gives 16, and a product that float error
    // leaves at 15.999 still gives 16 where a cast would give 15.
    const SDL_Rect src{static_cast<int>(std::lround(uv.x * texture->width)),
                       static_cast<int>(std::lround(uv.y * texture->height)),
                       static_cast<int>(std::lround(uv.w * texture->width)),
                       static_cast<int>(std::lround(uv.h * texture->height))};
    if (DrawQuadDirect(*this, *texture, src, dst, flip, c, blend)) return;
    // The modulation stays on the texture after the copy, so all three settings are made afresh
    // each time.
    SDL_SetTextureColorMod(texture->handle, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture->handle, c.a);
    SDL_SetTextureBlendMode(texture->handle, ToSdl(blend));
    SDL_RenderCopyExF(sdl_, texture->handle, &src, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    return;
  }
  // Starts at the corner with the greatest local y and goes round, paired with texture corners
  // that start at the top row, so local up matches the top of the texture.
  const Vec2 corners[4] = {m.Apply({local.x, local.y + local.h}), m.Apply(local.max()),
                           m.Apply({local.x + local.w, local.y}), m.Apply(local.min())};
  const SDL_FPoint tex[4] = {
      {uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = {{corners[i].x, corners[i].y}, c, tex[i]};
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(texture, vertices, kIndices, blend);
}

// Tries three ways in turn: straight into the screen's surface, through the layer, then
// SDL_RenderGeometry. The first two need a texture with readable pixels, a layer and the software
// renderer.
void Renderer::DrawTriangles(const Texture* texture, std::span<const SDL_Vertex> vertices,
                             std::span<const int> indices, BlendMode blend, TriangleLayer* layer) {
  if (texture && layer && software_) {
    // The pixels are fetched before DirectTarget is asked, because reading them back can switch
    // the render target and issue draws, which DirectTarget's flush must come after.
    if (const SDL_Surface* pixels = SourcePixels(*texture)) {
      const TexelSource source{static_cast<const std::uint32_t*>(pixels->pixels), pixels->w, pixels->h,
                               pixels->pitch / 4};
      if (SDL_Surface* screen = DirectTarget()) {
        DrawTrianglesDirect(*screen, clip(), source, vertices, indices, blend);
        texture->lastDrawnFrame = frame_;
        return;
      }
      if (layer->Draw(sdl_, clip(), source, vertices, indices, blend)) {
        texture->lastDrawnFrame = frame_;
        return;
      }
    }
  }
  // Only the blend mode is set: SDL_RenderGeometry takes its colours from the vertices and ignores
  // the texture's colour and alpha modulation.
  if (texture) {
    texture->lastDrawnFrame = frame_;
    SDL_SetTextureBlendMode(texture->handle, ToSdl(blend));
  } else {
    SDL_SetRenderDrawBlendMode(sdl_, ToSdl(blend));
  }
  SDL_RenderGeometry(sdl_, texture ? texture->handle : nullptr, vertices.data(),
                     static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

namespace {

// The bytes a cached sprite holds: its texture and, once made, its CPU pixels.
std::size_t SpriteMemory(const Texture& texture) {
  // Must agree with what AdoptSprite and SourcePixels add to spriteBytes_, or the total drifts
  // with each unload. A 256 by 128 sprite counts 131072 bytes, and twice that with its CPU pixels.
  const std::size_t bytes = static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
  return texture.pixels ? 2 * bytes : bytes;
}

// Copies `texture` unchanged into a target texture and reads that back. The texture's own
// modulation and blend mode are set aside for the copy and put back after.
SDL_Surface* ReadTexturePixels(SDL_Renderer* sdl, const Texture& texture) {
  if (!SDL_RenderTargetSupported(sdl) || texture.width <= 0 || texture.height <= 0) return nullptr;
  UniqueTexture target(
      SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, texture.width, texture.height));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, texture.width, texture.height, 32, SDL_PIXELFORMAT_ARGB8888);
  // Either one may have failed alone; the target frees itself, the surface does not.
  if (!target || !surface) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetTextureColorMod(texture.handle, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture.handle, &a);
  SDL_GetTextureBlendMode(texture.handle, &mode);
  // Kept so the caller's render target can be put back, even when the copy or the reading fails.
  SDL_Texture* previous = SDL_GetRenderTarget(sdl);
  bool read = SDL_SetRenderTarget(sdl, target.get()) == 0;
  if (read) {
    SDL_SetTextureColorMod(texture.handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture.handle, 255);
    // Without blending the copy carries colour and alpha over as they are, whatever the new target
    // held before.
    SDL_SetTextureBlendMode(texture.handle, SDL_BLENDMODE_NONE);
    // Reading takes the current render target, so it has to happen before the previous one is set
    // again.
    read = SDL_RenderCopy(sdl, texture.handle, nullptr, nullptr) == 0 &&
           SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    SDL_SetRenderTarget(sdl, previous);
    SDL_SetTextureColorMod(texture.handle, r, g, b);
    SDL_SetTextureAlphaMod(texture.handle, a);
    SDL_SetTextureBlendMode(texture.handle, mode);
  }
  if (!read) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

}  // namespace

// Reads the pixels back on first use and keeps them with the texture, which owns the surface
// returned. A failure is not remembered, so the next call tries again.
const SDL_Surface* Renderer::SourcePixels(const Texture& texture) {
  if (texture.pixels) return texture.pixels.get();
  SDL_Surface* surface = ReadTexturePixels(sdl_, texture);
  if (!surface) return nullptr;
  texture.pixels.reset(surface, SDL_FreeSurface);
  // The placeholder lives outside the sprite cache and EndFrame never unloads it, so its pixels
  // must not count towards the budget.
  if (!placeholder_ || &texture != &*placeholder_)
    spriteBytes_ += static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
  return surface;
}

// The surface stays the caller's, and the texture is neither cached nor counted in the sprite
// budget.
UniqueTexture Renderer::CreateTexture(SDL_Surface* surface) const {
  return UniqueTexture(SDL_CreateTextureFromSurface(sdl_, surface));
}

namespace {

// Grey and coloured versions of one path are separate entries: "a.png" and "a.png#grey".
std::string SpriteKey(std::string_view path, bool greyscale) {
  std::string key(path);
  if (greyscale) key += "#grey";
  return key;
}

}  // namespace

// Uses only its arguments and no renderer state, which is what lets it run off the main thread.
// The caller owns the surface; null comes with `error` worded to follow the sprite's name in
// AdoptSprite's warning.
SDL_Surface* Renderer::DecodeSprite(const std::filesystem::path& contentRoot, std::string_view path,
                                    bool greyscale, std::string& error) {
  if (!IsContainedPath(path)) {
    error = "refused: sprite paths stay inside the content folder";
    return nullptr;
  }
  const std::string file = (contentRoot / std::string(path)).string();
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (!surface) {
    error = std::string("could not be loaded: ") + IMG_GetError();
    return nullptr;
  }
  // ARGB8888, the format SDL's software renderer blends fastest onto its xRGB surface (from
  // another, each blended copy takes SDL's generic per-pixel path) and the one our own blitters
  // read: converted here, so off the main thread for preloaded sprites.
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // Freed whether or not the conversion worked; from here on only the converted surface counts.
    SDL_FreeSurface(surface);
    surface = converted;
    if (!surface) {
      error = std::string("could not be converted: ") + SDL_GetError();
      return nullptr;
    }
  }
  if (greyscale) {
    SDL_Surface* grey = MakeGreyscale(surface);
    SDL_FreeSurface(surface);
    surface = grey;
    if (!surface) error = std::string("could not be made grey: ") + SDL_GetError();
  }
  return surface;
}

// True as well for a sprite whose load failed, since its empty entry is kept: it tells that a load
// was tried, not that there is a texture.
bool Renderer::HasSprite(std::string_view path, bool greyscale) const {
  return sprites_.contains(SpriteKey(path, greyscale));
}

// Takes over `surface` and frees it on every path where it is not null. If the key is already
// present, the first entry wins and the new surface is dropped.
const Texture* Renderer::AdoptSprite(std::string_view path, bool greyscale, SDL_Surface* surface,
                                     const std::string& error) {
  const std::string key = SpriteKey(path, greyscale);
  if (auto it = sprites_.find(key); it != sprites_.end()) {
    if (surface) SDL_FreeSurface(surface);
    return it->second ? &*it->second : nullptr;
  }
  // The entry is made before anything can fail, so a failure leaves it empty. Later lookups then
  // return null without trying the file or warning again.
  std::optional<Texture>& slot = sprites_[key];
  if (!surface) {
    spdlog::warn("Sprite \"{}\" {}", path, error);
    return nullptr;
  }
  SDL_Texture* handle = SDL_CreateTextureFromSurface(sdl_, surface);
  const int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!handle) {
    spdlog::warn("Sprite \"{}\" could not become a texture: {}", path, SDL_GetError());
    return nullptr;
  }
  // Stamped with the current frame, so a sprite loaded ahead of use does not look idle at once.
  slot = Texture{handle, w, h, frame_};
  spriteBytes_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  return &*slot;
}

// Exempts a loaded sprite from unloading in EndFrame; does nothing for one that is absent or
// failed.
void Renderer::KeepSprite(std::string_view path, bool greyscale) {
  if (auto it = sprites_.find(SpriteKey(path, greyscale)); it != sprites_.end() && it->second)
    it->second->kept = true;
}

// Unloads idle sprites, longest unused first, until the total fits the budget. It can stay over
// budget when the rest are kept or recently drawn.
void Renderer::EndFrame() {
  ++frame_;
  if (spriteBytes_ <= spriteBudget_) return;
  std::vector<std::pair<std::uint64_t, std::string>> idle;  // last drawn frame, key
  // Keys are collected first, since erasing while walking the map would break the loop. A sprite
  // last drawn exactly kIdleFrames ago still stays.
  for (const auto& [key, texture] : sprites_)
    if (texture && !texture->kept && texture->lastDrawnFrame + kIdleFrames < frame_) idle.emplace_back(texture->lastDrawnFrame, key);
  // Pairs sort by frame, then key. With 300 bytes held against a budget of 250, an 80-byte sprite
  // last drawn in frame 12 goes first and one from frame 30 survives.
  std::sort(idle.begin(), idle.end());
  bool unloaded = false;
  for (const auto& [frame, key] : idle) {
    if (spriteBytes_ <= spriteBudget_) break;
    auto it = sprites_.find(key);
    const Texture& texture = *it->second;
    // The size and handle are read before the erase, which ends the reference.
    spriteBytes_ -= SpriteMemory(texture);
    SDL_DestroyTexture(texture.handle);
    sprites_.erase(it);
    unloaded = true;
  }
  // Goes up once per pass that unloaded something, a sign that texture pointers taken earlier may
  // be gone.
  if (unloaded) ++generation_;
}

// Loads on the spot when the key is absent, which includes sprites EndFrame has unloaded. Null
// means the load failed, now or earlier.
const Texture* Renderer::Sprite(std::string_view path, bool greyscale) {
  if (auto it = sprites_.find(SpriteKey(path, greyscale)); it != sprites_.end())
    return it->second ? &*it->second : nullptr;
  std::string error;
  SDL_Surface* surface = DecodeSprite(contentRoot_, path, greyscale, error);
  return AdoptSprite(path, greyscale, surface, error);
}

// Built on first use and then reused; a failed attempt is not stored, so the next call tries
// again.
const Texture* Renderer::Placeholder() {
  if (placeholder_) return &*placeholder_;
  constexpr int kSize = 64, kSquare = 8;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < kSize; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    // Eight squares a side in alternating colours: pixel (9, 0) adds up to 1 and is black, (9, 9)
    // adds up to 2 and is magenta.
    for (int x = 0; x < kSize; ++x)
      row[x] = ((x / kSquare + y / kSquare) % 2 == 0) ? 0xFFFF00FFu : 0xFF000000u;
  }
  SDL_Texture* handle = SDL_CreateTextureFromSurface(sdl_, surface);
  SDL_FreeSurface(surface);
  if (!handle) return nullptr;
  // Keeps the edges of the squares sharp when the picture is stretched.
  SDL_SetTextureScaleMode(handle, SDL_ScaleModeNearest);
  placeholder_ = Texture{handle, kSize, kSize};
  return &*placeholder_;
}

}  // namespace Kelo::Platform
