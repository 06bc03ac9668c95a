// MeshRenderer: a textured triangle mesh in its object's space, drawn with SDL_RenderGeometry.
//
// Made for surfaces that deform every frame (the card's 21 x 21 grid): the presentation
// rewrites mesh.vertices in place and leaves uv and indices alone; nothing is reallocated per
// frame. uv coordinates have their origin at the texture's lower left (v grows upwards).
// Expects uv.size() == vertices.size() and every index below vertices.size(); a mesh that
// breaks this draws nothing.
#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "platform/drawable.h"

namespace Kelo::Platform {

struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<int> indices;  // three per triangle
};

class MeshRenderer : public Drawable {
 public:
  Mesh mesh;

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string path);
  // Draws with a texture owned elsewhere (for example a sprite renderer's); overrides the sprite.
  void SetTexture(const Texture* texture) { external_ = texture; }

  void Draw(Renderer& renderer, const DrawState& state) override;

 protected:
  // "sprite".
  void Load(Settings& settings) override;

 private:
  std::string sprite_;
  const Texture* texture_ = nullptr;
  const Texture* external_ = nullptr;
  bool resolved_ = false;
  std::vector<SDL_Vertex> screen_;  // reused every frame
};

}  // namespace Kelo::Platform
