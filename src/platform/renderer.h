// Drawing through SDL's renderer: textured and solid quads, triangle meshes, clipping, and the
// sprite cache.
//
// Everything is drawn in screen pixels. A quad is given as a rectangle in some local space and
// the matrix from that space to the screen: axis-aligned results go through SDL_RenderCopyExF
// (the fast blit path of the software renderer), rotated or sheared ones through
// SDL_RenderGeometry. Colours multiply the texture (or fill a solid quad).
//
// Sprites are image files (PNG or SVG, through SDL2_image) named by a path relative to the
// content folder; each is loaded once and cached. The cache has a budget of texture memory:
// past it, at the end of a frame, the sprites drawn least recently (and not in the last
// kIdleFrames frames) are unloaded and the cache's generation() moves on; a component that
// keeps a sprite's pointer looks it up again when the generation it looked it up in is gone
// (see Image::Draw), so nothing draws an unloaded texture. A grey-scale variant is made on
// request from the same pixels. Paths that are absolute or step outside the
// content folder ("..") are refused. A sprite that cannot be loaded is reported once as a
// warning and draws nothing.
//
// Ownership: the renderer does not own the SDL_Renderer; textures it creates are destroyed with
// it, so it must outlive every component that draws (the app unloads scenes first).
// Thread: main only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL.h>

#include "platform/math.h"

namespace Kelo::Platform {

class FontCache;
class TriangleLayer;

enum class BlendMode { Alpha, Additive };

struct Texture {
  SDL_Texture* handle = nullptr;
  int width = 0, height = 0;
  // The renderer's frame in which the texture was last drawn (sprites' cache bookkeeping).
  mutable std::uint64_t lastDrawnFrame = 0;
  // Never unloaded for the budget (the pictures a scene preloads for later, see SpritePreloader).
  bool kept = false;
  // The texture's pixels on the CPU, ARGB8888, for the software renderer's own triangle filler;
  // made on first need by Renderer::SourcePixels and freed with the texture.
  mutable std::shared_ptr<SDL_Surface> pixels;
};

// Owns one SDL texture (text components keep theirs this way).
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using UniqueTexture = std::unique_ptr<SDL_Texture, TextureDeleter>;

class Renderer {
 public:
  // `surface`: the surface `sdl` draws into when it was made by SDL_CreateSoftwareRenderer (not
  // owned; must outlive the renderer), so that DirectTarget() can offer it; a renderer of a
  // window finds its surface itself.
  Renderer(SDL_Renderer* sdl, std::filesystem::path contentRoot, SDL_Surface* surface = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return sdl_; }
  Vec2 outputSize() const;
  const std::filesystem::path& contentRoot() const { return contentRoot_; }
  FontCache& fonts() { return *fonts_; }

  void Clear(Color color);

  // Draws `local` mapped by `toScreen`, sampling `uv` of the texture (0..1, origin at the
  // texture's top left; a zero-size uv means the whole texture) multiplied by `color`.
  // A null texture fills the quad with `color`.
  void DrawQuad(const Texture* texture, const Affine2& toScreen, const Rect& local, Color color,
                BlendMode blend, Rect uv = {});
  // Triangles in screen pixels; vertex colours multiply the texture. Given a layer (owned by
  // the caller, kept between frames), a textured mesh on the software renderer is filled by our
  // own rasteriser, which costs a fraction of SDL_RenderGeometry there: straight onto the
  // screen's pixels when DirectTarget() offers them (direct_triangles.h), else into that layer,
  // blended with one copy (triangle_layer.h). Elsewhere, or when that cannot be done, SDL
  // draws them.
  void DrawTriangles(const Texture* texture, std::span<const SDL_Vertex> vertices,
                     std::span<const int> indices, BlendMode blend, TriangleLayer* layer = nullptr);
  // True when SDL's renderer is its software one (checked once, when made).
  bool software() const { return software_; }
  // The pixels SDL's software renderer draws into, for fillers of our own that write them
  // directly instead of going through SDL: what SDL has queued is drawn first (flushed), so
  // drawing keeps its order; the caller writes inside the current clip (clip()). Null on other
  // renderers, while a render target texture is set, under a render scale or a viewport that
  // does not start at the top left, and when the surface is not 32-bit xRGB (ARGB8888 or
  // RGB888, that is 0x..RRGGBB words) or needs locking: draw through SDL then. Valid until the
  // next call into SDL that may resize the window; ask again for each draw.
  SDL_Surface* DirectTarget();
  // The clip rectangle in whole screen pixels (the output's rectangle when there is none).
  SDL_Rect clip() const;
  // `texture`'s pixels as an ARGB8888 surface, read back from the texture on first call and
  // kept with it (counted in the sprite budget while the texture is a cached sprite); null when
  // they cannot be read. Owned by the texture; valid while the texture is. Reading back draws
  // into a target texture, so call it between draws, not while a target of one's own is set.
  const SDL_Surface* SourcePixels(const Texture& texture);

  // Limits drawing to a screen rectangle (nullopt: no limit).
  void SetClip(const std::optional<Rect>& clip);

  // The sprite at `path` (relative to the content folder), optionally in grey scale; nullptr
  // when it cannot be loaded. The pointer stays valid while generation() stays the same.
  const Texture* Sprite(std::string_view path, bool greyscale = false);
  // Reads and rasterises the picture of the sprite at `path` (relative to `contentRoot`), in
  // grey scale if asked. Touches nothing shared, so it may run on any thread (the asset loader
  // does, see sprite_preload.h). Null with the reason in `error` when it cannot be read or the
  // path leaves the content folder. The caller owns the surface.
  static SDL_Surface* DecodeSprite(const std::filesystem::path& contentRoot, std::string_view path,
                                   bool greyscale, std::string& error);
  // True when the cache already answers for this sprite (loaded, or known not to load).
  bool HasSprite(std::string_view path, bool greyscale = false) const;
  // Puts a decoded picture (taken over; null: it could not be read, `error` says why, and it is
  // warned once) in the cache as the sprite at `path`, unless the cache has it already; returns
  // the cached sprite as Sprite() does.
  const Texture* AdoptSprite(std::string_view path, bool greyscale, SDL_Surface* surface,
                             const std::string& error);
  // Drops the cached sprite at `path`, in colour and in grey scale, so that the next Sprite()
  // reads the file again (the picture changed on disk); the generation moves on when one was
  // cached, so components look their pointers up again. Defined in renderer_forget.cpp.
  void ForgetSprite(std::string_view path);
  // Keeps a cached sprite out of the budget's unloading (no effect when it is not cached).
  void KeepSprite(std::string_view path, bool greyscale = false);
  // Moves on after every drawn frame: unloads sprites past the budget (see above).
  void EndFrame();
  // Changes whenever sprites were unloaded; pointers from Sprite() of an older generation may
  // be gone. Never 0, so 0 can mean "not looked up".
  std::uint64_t generation() const { return generation_; }
  // Bytes of texture memory the cache may keep (an RGBA pixel is 4 bytes).
  void SetSpriteBudget(std::size_t bytes) { spriteBudget_ = bytes; }
  std::size_t spriteBytes() const { return spriteBytes_; }
  static constexpr std::size_t kDefaultSpriteBudget = 64u << 20;
  static constexpr std::uint64_t kIdleFrames = 120;

  // What a component draws in place of a sprite that cannot be loaded: a magenta and black
  // checkerboard (8 x 8 squares, drawn unsmoothed), so a missing picture shows where it should
  // be instead of leaving a hole nobody notices. Made on first use; never nullptr unless the
  // renderer cannot make a texture at all.
  const Texture* Placeholder();
  // A texture from a surface (not taken over).
  UniqueTexture CreateTexture(SDL_Surface* surface) const;

 private:
  SDL_Renderer* sdl_;
  std::filesystem::path contentRoot_;
  std::unique_ptr<FontCache> fonts_;
  std::unordered_map<std::string, std::optional<Texture>> sprites_;
  std::size_t spriteBytes_ = 0;
  std::size_t spriteBudget_ = kDefaultSpriteBudget;
  std::uint64_t frame_ = 1;
  std::uint64_t generation_ = 1;
  std::optional<Rect> clip_;
  std::optional<Texture> placeholder_;
  SDL_Surface* surface_ = nullptr;
  bool software_ = false;
};

SDL_BlendMode ToSdl(BlendMode blend);

// True for a relative path with no ".." component: one that stays inside its root.
bool IsContainedPath(std::string_view path);

}  // namespace Kelo::Platform
