#include "platform/line_renderer.h"

#include <cmath>

#include "platform/sdl_color.h"
#include "platform/settings.h"

namespace Kelo::Platform {

void LineRenderer::Load(Settings& s) {
  Graphic::Load(s);
  width = s.Float("width", width);
  if (const nlohmann::json* list = s.Find("points"); list && !list->is_null()) {
    if (!list->is_array()) s.Fail("points", "expected a list of [x, y]");
    points_.clear();
    for (size_t i = 0; i < list->size(); ++i)
      points_.push_back(ParseVec2((*list)[i], s.Place("points") + "[" + std::to_string(i) + "]"));
  }
}

void LineRenderer::SetPositionCount(int count) {
  points_.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::Draw(Renderer& renderer, const DrawState& state) {
  if (points_.size() < 2 || width <= 0) return;
  // Segments plus the inner joints, four corners each.
  const size_t quads = 2 * points_.size() - 3;
  if (vertices_.size() < 4 * quads) {
    vertices_.resize(4 * quads);
    indices_.resize(6 * quads);
    for (size_t q = 0; q < quads; ++q) {
      const int base = static_cast<int>(4 * q);
      const int pattern[6] = {0, 1, 2, 0, 2, 3};
      for (int k = 0; k < 6; ++k) indices_[6 * q + k] = base + pattern[k];
    }
  }
  Color c = color * tint;
  c.a *= state.alpha;
  const SDL_Color bytes = ToBytes(c);
  const float half = width / 2;
  const Affine2& m = state.toScreen;
  size_t used = 0;
  auto emit = [&](Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3) {
    SDL_Vertex* v = &vertices_[4 * used++];
    const Vec2 corners[4] = {m.Apply(p0), m.Apply(p1), m.Apply(p2), m.Apply(p3)};
    for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, bytes, {0, 0}};
  };
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    const Vec2 a = points_[i], b = points_[i + 1];
    const Vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length <= 0) continue;
    const Vec2 n{-d.y / length * half, d.x / length * half};
    emit(a + n, b + n, b - n, a - n);
    if (i + 2 < points_.size())
      emit(b + Vec2{-half, half}, b + Vec2{half, half}, b + Vec2{half, -half},
           b + Vec2{-half, -half});
  }
  if (used == 0) return;
  renderer.DrawTriangles(nullptr, std::span<const SDL_Vertex>(vertices_.data(), 4 * used),
                         std::span<const int>(indices_.data(), 6 * used), blend);
}

}  // namespace Kelo::Platform
