// MeshRenderer: a textured triangle mesh in its object's space, drawn with SDL_RenderGeometry.
//
// Made for surfaces that deform every frame (the card's 21 x 21 grid): the presentation
// rewrites mesh.vertices in place and leaves uv and indices alone; nothing is reallocated per
// frame. uv coordinates have their origin at the texture's lower left (v grows upwards).
// Expects uv.size() == vertices.size() and every index below vertices.size(); a mesh that
// breaks this draws nothing.
//
// Material: named float and vector parameters that the drawing reads, set by code each frame as
// a shader's uniforms would be. The one effect drawn today is the corner glow, for a card pulled
// towards a corner: with "_Corner" = (u, v, 0, 0) (the corner in the texture's uv) and
// "_Corner_fade" = f > 0, vertices near that corner are tinted towards `glowColor` by f times a
// falloff of their uv distance to it (radius `glowRadius` in uv units), and the sprite
// `glowSprite`, when set, is drawn additively over the mesh point of that corner, sized
// `glowSize` in the object's units and with alpha min(f, 1). With f <= 0 the mesh draws plain.
// Settings: "sprite", "glowSprite", "glowColor", "glowRadius", "glowSize".
#pragma once

#include <string>
#include <unordered_map>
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

  // Material parameters (see above). Unknown names are kept and ignored by the drawing.
  void SetFloat(const std::string& name, float value);
  void SetVector(const std::string& name, Vec4 value);
  float GetFloat(const std::string& name) const;  // 0 when never set
  Vec4 GetVector(const std::string& name) const;  // zero when never set

  std::string glowSprite;
  Color glowColor{1, 1, 1, 1};
  float glowRadius = 0.5f;
  float glowSize = 1;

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
  std::unordered_map<std::string, float> floats_;
  std::unordered_map<std::string, Vec4> vectors_;
};

}  // namespace Kelo::Platform
