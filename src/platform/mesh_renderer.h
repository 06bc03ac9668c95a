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
// "_Corner_fade" = f > 0, vertices near that corner are tinted towards `glowColor` by
// t = min(f × falloff, 1), where falloff = (1 − d / glowRadius)² for a vertex at uv distance d
// from the corner (0 beyond glowRadius): the vertex colour moves from `color` to `glowColor` and
// the texture is brightened by glowColor × t added on top (a second, additive pass over the
// triangles that have a tinted vertex), so the pulled corner burns hot rather than darkening.
// Then the sprite `glowSprite`, when set, is drawn additively centred on the mesh point of that
// corner (the vertex whose uv is nearest to "_Corner", wherever the deformation moved it), a
// square of `glowSize` object units, coloured glowColor with alpha min(f, 1). With f <= 0 the
// mesh draws plain. The glow draws in the mesh's own place in the drawing order.
// Settings: "sprite", "glowSprite", "glowColor", "glowRadius" (above 0), "glowSize" (not
// negative), plus the Drawable settings.
//
// On SDL's software renderer the triangles are filled by our own rasteriser into a kept layer
// the size of the mesh on screen and blended with one copy per pass (triangle_layer.h), the
// same picture at a fraction of SDL_RenderGeometry's cost there; other renderers draw them with
// SDL_RenderGeometry.
//
// Per frame the drawing allocates nothing once the mesh has been drawn at its size: the screen
// vertex arrays, the glow's index list and the layer are kept, and setting a parameter that
// exists already reuses its entry. Thread: main only.
#pragma once

#include <cstdint>

#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/drawable.h"
#include "platform/triangle_layer.h"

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
  // Given in one generation of the sprite cache, it is dropped (for the sprite) in the next.
  void SetTexture(const Texture* texture);

  // Material parameters (see above). Unknown names are kept and ignored by the drawing.
  void SetFloat(const std::string& name, float value);
  void SetVector(const std::string& name, Vec4 value);
  float GetFloat(const std::string& name) const;  // 0 when never set
  Vec4 GetVector(const std::string& name) const;  // zero when never set

  // Material parameter names the drawing reads.
  static constexpr const char* kCorner = "_Corner";
  static constexpr const char* kCornerFade = "_Corner_fade";

  std::string glowSprite;
  Color glowColor{1.0f, 0.62f, 0.25f, 1};  // warm amber
  float glowRadius = 0.55f;
  float glowSize = 1;

  // Kept scratch space, for tests of the no-allocation promise.
  size_t scratchCapacity() const { return screen_.capacity() + glow_.capacity(); }

  void Draw(Renderer& renderer, const DrawState& state) override;

 protected:
  // "sprite", "glowSprite", "glowColor", "glowRadius", "glowSize".
  void Load(Settings& settings) override;

 private:
  std::string sprite_;
  const Texture* texture_ = nullptr;
  const Texture* external_ = nullptr;
  std::uint64_t externalIn_ = 0;  // the sprite cache's generation when external_ was given
  const Texture* glowTexture_ = nullptr;
  std::string glowResolved_;  // the glowSprite that glowTexture_ was looked up for
  std::uint64_t resolvedIn_ = 0;  // the sprite cache's generation the textures were looked up in
  std::vector<SDL_Vertex> screen_;  // reused every frame
  std::vector<SDL_Vertex> glow_;    // the additive pass's vertices, reused
  std::vector<int> glowIndices_;    // the triangles the glow touches, reused
  TriangleLayer layer_;             // the software renderer's fill, reused by both passes
  std::unordered_map<std::string, float> floats_;
  std::unordered_map<std::string, Vec4> vectors_;
};

}  // namespace Kelo::Platform
