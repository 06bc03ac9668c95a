#include "platform/mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/sdl_color.h"
#include "platform/settings.h"

namespace Kelo::Platform {

namespace {

// Built once, so that looking a parameter up each frame makes no string.
const std::string& CornerName() {
  static const std::string name = MeshRenderer::kCorner;
  return name;
}
const std::string& CornerFadeName() {
  static const std::string name = MeshRenderer::kCornerFade;
  return name;
}

}  // namespace

void MeshRenderer::SetSprite(std::string path) {
  if (path == sprite_) return;
  sprite_ = std::move(path);
  resolvedIn_ = 0;
}

void MeshRenderer::SetTexture(const Texture* texture) {
  external_ = texture;
  const Renderer* renderer = engine().renderer();
  externalIn_ = renderer ? renderer->generation() : 0;
}

void MeshRenderer::SetFloat(const std::string& name, float value) {
  if (auto it = floats_.find(name); it != floats_.end())
    it->second = value;
  else
    floats_.emplace(name, value);
}

void MeshRenderer::SetVector(const std::string& name, Vec4 value) {
  if (auto it = vectors_.find(name); it != vectors_.end())
    it->second = value;
  else
    vectors_.emplace(name, value);
}

float MeshRenderer::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

Vec4 MeshRenderer::GetVector(const std::string& name) const {
  auto it = vectors_.find(name);
  return it == vectors_.end() ? Vec4{} : it->second;
}

void MeshRenderer::Load(Settings& s) {
  Drawable::Load(s);
  sprite_ = s.String("sprite", "");
  glowSprite = s.String("glowSprite", glowSprite);
  glowColor = s.GetColor("glowColor", glowColor);
  glowRadius = s.Float("glowRadius", glowRadius);
  glowSize = s.Float("glowSize", glowSize);
  if (glowRadius <= 0) s.Fail("glowRadius", "must be above 0");
  if (glowSize < 0) s.Fail("glowSize", "must not be negative");
}

void MeshRenderer::Draw(Renderer& renderer, const DrawState& state) {
  if (resolvedIn_ != renderer.generation()) {
    texture_ = sprite_.empty() ? nullptr : renderer.Sprite(sprite_);
    if (!sprite_.empty() && !texture_) texture_ = renderer.Placeholder();
    glowResolved_.clear();  // looked up again below
    if (external_ && externalIn_ != renderer.generation()) external_ = nullptr;
    resolvedIn_ = renderer.generation();
  }
  const Texture* texture = external_ ? external_ : texture_;
  if (mesh.vertices.empty() || mesh.uv.size() != mesh.vertices.size()) return;
  const int count = static_cast<int>(mesh.vertices.size());
  for (int index : mesh.indices)
    if (index < 0 || index >= count) return;

  Color base = color;
  base.a *= state.alpha;
  const SDL_Color plain = ToBytes(base);
  const float fade = GetFloat(CornerFadeName());
  screen_.resize(mesh.vertices.size());
  if (fade <= 0) {
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const Vec2 p = state.toScreen.Apply(mesh.vertices[i].xy());
      screen_[i] = {{p.x, p.y}, plain, {mesh.uv[i].x, 1.0f - mesh.uv[i].y}};
    }
    renderer.DrawTriangles(texture, screen_, mesh.indices, blend, &layer_);
    return;
  }

  const Vec4 cornerParameter = GetVector(CornerName());
  const Vec2 corner{cornerParameter.x, cornerParameter.y};
  glow_.resize(mesh.vertices.size());
  size_t nearest = 0;
  float nearestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec2 p = state.toScreen.Apply(mesh.vertices[i].xy());
    const SDL_FPoint uv{mesh.uv[i].x, 1.0f - mesh.uv[i].y};
    const float d = (mesh.uv[i] - corner).Length();
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = i;
    }
    const float reach = std::max(0.0f, 1.0f - d / glowRadius);
    const float t = std::min(fade * reach * reach, 1.0f);
    Color tinted = Lerp(color, glowColor, t);
    tinted.a = base.a;
    screen_[i] = {{p.x, p.y}, t > 0 ? ToBytes(tinted) : plain, uv};
    const Color added{glowColor.r * t, glowColor.g * t, glowColor.b * t, base.a};
    glow_[i] = {{p.x, p.y}, ToBytes(added), uv};
  }
  renderer.DrawTriangles(texture, screen_, mesh.indices, blend, &layer_);

  // The additive pass covers only the triangles with a tinted vertex: on the software renderer
  // the cost is in the pixels filled.
  glowIndices_.clear();
  glowIndices_.reserve(mesh.indices.size());
  for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
    const int a = mesh.indices[k], b = mesh.indices[k + 1], c = mesh.indices[k + 2];
    auto lit = [&](int v) { return glow_[v].color.r | glow_[v].color.g | glow_[v].color.b; };
    if (lit(a) || lit(b) || lit(c)) glowIndices_.insert(glowIndices_.end(), {a, b, c});
  }
  if (!glowIndices_.empty())
    renderer.DrawTriangles(texture, glow_, glowIndices_, BlendMode::Additive, &layer_);

  if (glowSprite.empty() || glowSize <= 0) return;
  if (glowResolved_ != glowSprite) {
    glowTexture_ = renderer.Sprite(glowSprite);
    glowResolved_ = glowSprite;
  }
  if (!glowTexture_) return;
  Color halo = glowColor;
  halo.a *= std::min(fade, 1.0f) * state.alpha;
  const Vec2 at = mesh.vertices[nearest].xy();
  const Rect square{at.x - glowSize / 2, at.y - glowSize / 2, glowSize, glowSize};
  renderer.DrawQuad(glowTexture_, state.toScreen, square, halo, BlendMode::Additive);
}

}  // namespace Kelo::Platform
