// SpriteRenderer: a sprite drawn in the world, centred on its object's pivot point.
//
// Its size is given in world units, or derived from the sprite's pixels at pixelsPerUnit when
// not given (which needs the renderer: without one the size is zero).
#pragma once

#include <cstdint>

#include <string>

#include "platform/drawable.h"

namespace Kelo::Platform {

class SpriteRenderer : public Drawable {
 public:
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string path);
  bool greyscale() const { return greyscale_; }
  void SetGreyscale(bool on);

  Vec2 size;               // world units; zero: from the sprite
  Vec2 pivot{0.5f, 0.5f};  // which point of the sprite sits on the object's origin
  float pixelsPerUnit = 100;

  // The sprite's rectangle in object space, and its axis-aligned bounds in world space.
  Rect LocalBounds() const;
  Rect WorldBounds() const;

  // The loaded texture (nullptr without a renderer or sprite); lets a mesh reuse it.
  const Texture* texture() const;

  void Draw(Renderer& renderer, const DrawState& state) override;

 protected:
  // "sprite", "greyscale", "size", "pivot", "pixelsPerUnit".
  void Load(Settings& settings) override;

 private:
  std::string sprite_;
  bool greyscale_ = false;
  mutable const Texture* texture_ = nullptr;
  mutable std::uint64_t resolvedIn_ = 0;  // the sprite cache's generation texture_ was looked up in
};

}  // namespace Kelo::Platform
