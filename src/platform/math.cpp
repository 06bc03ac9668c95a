#include "platform/math.h"

#include <cstdio>
#include <numbers>

namespace Kelo::Platform {

namespace {

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = HexDigit(text[1 + i * 2]);
    const int lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex() const {
  auto byte = [](float v) { return static_cast<unsigned>(std::lround(Clamp01(v) * 255.0f)); };
  char buffer[10];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
  return buffer;
}

Rect Intersect(const Rect& p, const Rect& q) {
  const float x0 = std::max(p.x, q.x), y0 = std::max(p.y, q.y);
  const float x1 = std::min(p.x + p.w, q.x + q.w), y1 = std::min(p.y + p.h, q.y + q.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Affine2 Affine2::TRS(Vec2 t, float degrees, Vec2 s) {
  if (degrees == 0) return {s.x, 0, 0, s.y, t.x, t.y};
  const float radians = degrees * static_cast<float>(std::numbers::pi / 180.0);
  const float cs = std::cos(radians), sn = std::sin(radians);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

std::optional<Affine2> Affine2::Inverse() const {
  const float det = a * d - b * c;
  if (std::abs(det) < 1e-12f) return std::nullopt;
  const float inv = 1.0f / det;
  Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Rect TransformBounds(const Affine2& m, const Rect& r) {
  const Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}),
                           m.Apply({r.x + r.w, r.y + r.h}), m.Apply({r.x, r.y + r.h})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& p : corners) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace Kelo::Platform
