// Plain value types of the platform layer: points, colours, rectangles and the 2D affine
// matrix every object's placement reduces to.
//
// Conventions, used throughout the layer:
// - World and canvas space have y pointing up; screen space (window pixels, as SDL reports
//   them) has y pointing down with the origin at the top left.
// - Angles are degrees, counter-clockwise in y-up space.
// - Colours are linear 0..1 floats with straight (not premultiplied) alpha.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace Kelo::Platform {

struct Vec2 {
  float x = 0, y = 0;

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
  friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
  Vec2& operator+=(Vec2 b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  Vec2& operator-=(Vec2 b) {
    x -= b.x;
    y -= b.y;
    return *this;
  }
  float Length() const { return std::sqrt(x * x + y * y); }
};

constexpr Vec2 Scale(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}
constexpr float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }

  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
};

constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Four floats, as a material's vector parameter holds them (a corner's uv in x, y).
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;

  friend constexpr bool operator==(Vec4 a, Vec4 b) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  friend constexpr bool operator==(Color x, Color y) = default;
  // Component-wise product: how tints, group alpha and vertex colours combine.
  friend constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  // "#RRGGBB" or "#RRGGBBAA" (the '#' is required); nullopt for anything else.
  static std::optional<Color> FromHex(std::string_view text);
  std::string ToHex() const;  // "#RRGGBBAA"
};

constexpr Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y: the minimum corner

  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + w, y + h}; }
  constexpr Vec2 size() const { return {w, h}; }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Intersection of two rectangles; an empty intersection has zero width or height.
Rect Intersect(const Rect& a, const Rect& b);

// p' = (a·x + c·y + tx, b·x + d·y + ty). Composition reads right to left: (P * C) maps through C
// first, then P.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 ScaleBy(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Translation * rotation * scale: the placement of one object in its parent.
  static Affine2 TRS(Vec2 t, float degrees, Vec2 s);

  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  friend constexpr Affine2 operator*(const Affine2& p, const Affine2& q) {
    return {p.a * q.a + p.c * q.b, p.b * q.a + p.d * q.b,          p.a * q.c + p.c * q.d,
            p.b * q.c + p.d * q.d, p.a * q.tx + p.c * q.ty + p.tx, p.b * q.tx + p.d * q.ty + p.ty};
  }
  // The inverse; a singular matrix (zero scale) yields nullopt.
  std::optional<Affine2> Inverse() const;
  // No rotation or shear: the matrix maps axis-aligned rectangles to axis-aligned rectangles.
  bool IsAxisAligned() const { return std::abs(b) < 1e-6f && std::abs(c) < 1e-6f; }
};

// Axis-aligned bounds of a rectangle after a transform.
Rect TransformBounds(const Affine2& m, const Rect& r);

constexpr float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace Kelo::Platform
