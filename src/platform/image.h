// Image: a UI graphic filling its object's rectangle with a sprite, or with its colour when it
// has none. The grey-scale variant draws the sprite's luma (a desaturating material).
#pragma once

#include <cstdint>

#include <string>

#include "platform/drawable.h"

namespace Kelo::Platform {

class Image : public Graphic {
 public:
  // Path relative to the content folder; empty: a solid quad in the image's colour.
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string path);

  bool greyscale() const { return greyscale_; }
  void SetGreyscale(bool on);

  // Keeps the sprite's proportions, centred inside the rectangle.
  bool preserveAspect = false;

  void Draw(Renderer& renderer, const DrawState& state) override;
  // A solid, opaque, unrotated image that spans the screen (a screen's background).
  bool CoversOpaquely(const DrawState& state, const Rect& screen) const override;

 protected:
  // "sprite", "greyscale" (or "material": "greyscale"), "preserveAspect".
  void Load(Settings& settings) override;

 private:
  std::string sprite_;
  bool greyscale_ = false;
  const Texture* texture_ = nullptr;
  std::uint64_t resolvedIn_ = 0;  // the sprite cache's generation texture_ was looked up in; 0: not yet
};

// The rectangle of size `content` fitted inside `area` with its proportions kept, centred.
Rect FitInside(const Rect& area, Vec2 content);

}  // namespace Kelo::Platform
