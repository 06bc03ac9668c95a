#include "platform/mesh_renderer.h"

#include <cmath>

#include "platform/settings.h"

namespace Kelo::Platform {

void MeshRenderer::SetSprite(std::string path) {
  if (path == sprite_) return;
  sprite_ = std::move(path);
  resolved_ = false;
}

void MeshRenderer::SetFloat(const std::string& name, float value) {
  floats_[name] = value;
}

void MeshRenderer::SetVector(const std::string& name, Vec4 value) {
  vectors_[name] = value;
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
}

void MeshRenderer::Draw(Renderer& renderer, const DrawState& state) {
  if (!resolved_) {
    texture_ = sprite_.empty() ? nullptr : renderer.Sprite(sprite_);
    resolved_ = true;
  }
  const Texture* texture = external_ ? external_ : texture_;
  if (mesh.vertices.empty() || mesh.uv.size() != mesh.vertices.size()) return;
  const int count = static_cast<int>(mesh.vertices.size());
  for (int index : mesh.indices)
    if (index < 0 || index >= count) return;

  auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
  const SDL_Color c{byte(color.r), byte(color.g), byte(color.b), byte(color.a * state.alpha)};
  screen_.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec2 p = state.toScreen.Apply(mesh.vertices[i].xy());
    screen_[i] = {{p.x, p.y}, c, {mesh.uv[i].x, 1.0f - mesh.uv[i].y}};
  }
  renderer.DrawTriangles(texture, screen_, mesh.indices, blend);
}

}  // namespace Kelo::Platform
