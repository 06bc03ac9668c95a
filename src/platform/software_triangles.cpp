#include "platform/software_triangles.h"

#include <algorithm>
#include <cmath>

namespace Kelo::Platform {

namespace {

// Positions are kept in 1/16 pixel (whole pixels today, see ToFixed). Coordinates stay below 2^16 pixels, so every edge
// product fits a double exactly (below 2^53) and the span ends computed by one double division
// land on the right pixel (see RowSpan).
constexpr int kSubpixels = 16;
constexpr float kFarthest = 65536.0f;

struct FixedVertex {
  std::int64_t x, y;  // 1/16 pixel
};

bool ToFixed(const SDL_FPoint& p, FixedVertex& out) {
  // Written so that NaN fails too.
  if (!(std::fabs(p.x) <= kFarthest && std::fabs(p.y) <= kFarthest)) return false;
  // Whole pixels, truncated, as SDL's software renderer places them: the picture stays the
  // one SDL_RenderGeometry drew, pixel for pixel along the edges.
  out = {static_cast<std::int64_t>(std::trunc(p.x)) * kSubpixels,
         static_cast<std::int64_t>(std::trunc(p.y)) * kSubpixels};
  return true;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Pixel rows or columns whose centre (16 i + 8) lies within [lo, hi] (1/16 pixel units).
std::int64_t FirstCentreAtOrAbove(std::int64_t lo) { return -FloorDiv(-(lo - 8), kSubpixels); }
std::int64_t LastCentreAtOrBelow(std::int64_t hi) { return FloorDiv(hi - 8, kSubpixels); }

// One edge a -> b of a triangle wound so that its inside is where every edge function
// E(p) = (b - a) × (p - a) is at least the edge's bias: 0 on a top or left edge, 1 elsewhere, so
// that a pixel centre exactly on an edge shared by two triangles belongs to one of them.
struct TriEdge {
  std::int64_t dx, dy, ax, ay, bias;
  TriEdge(const FixedVertex& a, const FixedVertex& b)
      : dx(b.x - a.x), dy(b.y - a.y), ax(a.x), ay(a.y),
        bias((dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1) {}

  // Narrows [first, last] (pixel columns) to the centres of row `py` (1/16 pixel) inside this
  // edge. E at column x is K - 16 dy x.
  void RowSpan(std::int64_t py, std::int64_t& first, std::int64_t& last) const {
    const std::int64_t k = dx * (py - ay) - dy * (8 - ax) - bias;  // K - bias: E >= bias <=> K - bias >= 16 dy x
    if (dy == 0) {
      if (k < 0) last = first - 1;
      return;
    }
    // The exact quotient is either an integer (the double is exact) or at least 1/(16 |dy|)
    // from one, more than the division's rounding for any column on a screen.
    const double q = static_cast<double>(k) / static_cast<double>(kSubpixels * dy);
    if (dy > 0) {
      last = std::min(last, static_cast<std::int64_t>(std::max(std::floor(q), -1.0e15)));
    } else {
      first = std::max(first, static_cast<std::int64_t>(std::min(std::ceil(q), 1.0e15)));
    }
  }
};

// An attribute as a plane over the screen: value = at00 + ddx x + ddy y at pixel centre (x, y).
struct Plane {
  double at00 = 0, ddx = 0, ddy = 0;
};

Plane MakePlane(const FixedVertex (&p)[3], double area, double f0, double f1, double f2) {
  const double x1 = static_cast<double>(p[1].x - p[0].x), y1 = static_cast<double>(p[1].y - p[0].y);
  const double x2 = static_cast<double>(p[2].x - p[0].x), y2 = static_cast<double>(p[2].y - p[0].y);
  Plane plane;
  plane.ddx = ((f1 - f0) * y2 - (f2 - f0) * y1) / area * kSubpixels;
  plane.ddy = ((f2 - f0) * x1 - (f1 - f0) * x2) / area * kSubpixels;
  // Pixel (0, 0)'s centre is (8, 8) in 1/16 pixel.
  plane.at00 = f0 + plane.ddx * (8 - static_cast<double>(p[0].x)) / kSubpixels +
               plane.ddy * (8 - static_cast<double>(p[0].y)) / kSubpixels;
  return plane;
}

// The texel times the colour, per channel rounded: (a b + 127) / 255 exactly.
inline std::uint32_t MulByte(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// s over d, both straight alpha, d not transparent and s not opaque: what blending s then d
// onto anything would leave, as one pixel.
inline std::uint32_t OverStraight(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t sa = s >> 24;
  const std::uint32_t db = MulByte(d >> 24, 255 - sa);  // d's share under s
  const std::uint32_t oa = sa + db;
  if (oa == 0) return 0;
  std::uint32_t out = oa << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    out |= ((sc * sa + dc * db + oa / 2) / oa) << shift;
  }
  return out;
}

enum class Shade { Plain, Tinted, Graded };  // colour white, one colour, colours per vertex

struct TriangleSetup {
  FixedVertex p[3];
  SDL_Color c[3];
  std::int64_t firstRow, lastRow;
  Plane u, v, r, g, b, a;
  Shade shade;
};

bool Setup(const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2, const TexelSource* source,
           TriangleSetup& t) {
  const SDL_Vertex* v[3] = {&v0, &v1, &v2};
  for (int i = 0; i < 3; ++i)
    if (!ToFixed(v[i]->position, t.p[i])) return false;
  std::int64_t area = (t.p[1].x - t.p[0].x) * (t.p[2].y - t.p[0].y) - (t.p[1].y - t.p[0].y) * (t.p[2].x - t.p[0].x);
  if (area == 0) return false;
  if (area < 0) {  // facing away: drawn all the same, wound the other way
    std::swap(t.p[1], t.p[2]);
    std::swap(v[1], v[2]);
    area = -area;
  }
  t.firstRow = FirstCentreAtOrAbove(std::min({t.p[0].y, t.p[1].y, t.p[2].y}));
  t.lastRow = LastCentreAtOrBelow(std::max({t.p[0].y, t.p[1].y, t.p[2].y}));
  for (int i = 0; i < 3; ++i) t.c[i] = v[i]->color;
  if (!source) return true;
  // Texture coordinates become whole texels at the vertices, and a triangle spanning n texels
  // samples n - 1 of them from its first, as SDL's software renderer does: the picture stays
  // the one SDL_RenderGeometry drew.
  const double fa = static_cast<double>(area);
  auto texels = [&](float SDL_FPoint::*axis, int size, Plane& plane) {
    double c[3];
    for (int i = 0; i < 3; ++i) c[i] = std::trunc(static_cast<double>(v[i]->tex_coord.*axis) * size);
    const double lo = std::min({c[0], c[1], c[2]}), span = std::max({c[0], c[1], c[2]}) - lo;
    if (span > 0)
      for (double& x : c) x = lo + (x - lo) * (span - 1) / span;
    plane = MakePlane(t.p, fa, c[0], c[1], c[2]);
  };
  texels(&SDL_FPoint::x, source->width, t.u);
  texels(&SDL_FPoint::y, source->height, t.v);
  auto same = [](SDL_Color x, SDL_Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
  if (same(t.c[0], t.c[1]) && same(t.c[0], t.c[2])) {
    const SDL_Color c = t.c[0];
    t.shade = (c.r & c.g & c.b & c.a) == 255 ? Shade::Plain : Shade::Tinted;
  } else {
    t.shade = Shade::Graded;
    t.r = MakePlane(t.p, fa, t.c[0].r, t.c[1].r, t.c[2].r);
    t.g = MakePlane(t.p, fa, t.c[0].g, t.c[1].g, t.c[2].g);
    t.b = MakePlane(t.p, fa, t.c[0].b, t.c[1].b, t.c[2].b);
    t.a = MakePlane(t.p, fa, t.c[0].a, t.c[1].a, t.c[2].a);
  }
  return true;
}

constexpr double kUnit = 65536.0;  // attributes step in 16.16 fixed point

inline std::int64_t FixedAt(const Plane& p, std::int64_t x, std::int64_t y) {
  return std::llround((p.at00 + p.ddx * static_cast<double>(x) + p.ddy * static_cast<double>(y)) * kUnit);
}

inline std::uint32_t ClampByte(std::int64_t fixed) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(fixed >> 16, 0, 255));
}

// Fills one triangle's rows; the shade and the blend are fixed for the whole loop so the
// per-pixel work has no branch on them.
template <Shade kShade, FillBlend kBlend>
void FillRows(const TriangleSetup& t, const TexelSource& src, const FillTarget& dst) {
  const TriEdge edges[3] = {TriEdge(t.p[0], t.p[1]), TriEdge(t.p[1], t.p[2]), TriEdge(t.p[2], t.p[0])};
  const std::int64_t rowFrom = std::max<std::int64_t>(t.firstRow, dst.top);
  const std::int64_t rowTo = std::min<std::int64_t>(t.lastRow, dst.top + dst.height - 1);
  const std::int64_t colFrom = dst.left, colTo = dst.left + dst.width - 1;
  const std::int64_t du = std::llround(t.u.ddx * kUnit), dv = std::llround(t.v.ddx * kUnit);
  std::int64_t dr = 0, dg = 0, db = 0, da = 0;
  if constexpr (kShade == Shade::Graded) {
    dr = std::llround(t.r.ddx * kUnit);
    dg = std::llround(t.g.ddx * kUnit);
    db = std::llround(t.b.ddx * kUnit);
    da = std::llround(t.a.ddx * kUnit);
  }
  const std::uint32_t tr = t.c[0].r, tg = t.c[0].g, tb = t.c[0].b, ta = t.c[0].a;
  const std::int64_t maxU = src.width - 1, maxV = src.height - 1;

  for (std::int64_t y = rowFrom; y <= rowTo; ++y) {
    std::int64_t first = colFrom, last = colTo;
    const std::int64_t py = y * kSubpixels + 8;
    for (const TriEdge& e : edges) e.RowSpan(py, first, last);
    if (first > last) continue;
    std::int64_t u = FixedAt(t.u, first, y), v = FixedAt(t.v, first, y);
    std::int64_t r = 0, g = 0, b = 0, a = 0;
    if constexpr (kShade == Shade::Graded) {
      r = FixedAt(t.r, first, y);
      g = FixedAt(t.g, first, y);
      b = FixedAt(t.b, first, y);
      a = FixedAt(t.a, first, y);
    }
    std::uint32_t* out = dst.pixels + (y - dst.top) * dst.pitch + (first - dst.left);
    for (std::int64_t x = first; x <= last; ++x, ++out, u += du, v += dv) {
      const std::int64_t tu = std::clamp<std::int64_t>(u >> 16, 0, maxU);
      const std::int64_t tv = std::clamp<std::int64_t>(v >> 16, 0, maxV);
      const std::uint32_t texel = src.pixels[tv * src.pitch + tu];
      std::uint32_t sa = texel >> 24, sr = (texel >> 16) & 0xFF, sg = (texel >> 8) & 0xFF, sb = texel & 0xFF;
      if constexpr (kShade == Shade::Tinted) {
        sa = MulByte(sa, ta);
        sr = MulByte(sr, tr);
        sg = MulByte(sg, tg);
        sb = MulByte(sb, tb);
      } else if constexpr (kShade == Shade::Graded) {
        sa = MulByte(sa, ClampByte(a));
        sr = MulByte(sr, ClampByte(r));
        sg = MulByte(sg, ClampByte(g));
        sb = MulByte(sb, ClampByte(b));
        r += dr;
        g += dg;
        b += db;
        a += da;
      }
      if (sa == 0) continue;  // a fully transparent texel adds nothing in either blend
      if constexpr (kBlend == FillBlend::Over) {
        const std::uint32_t s = (sa << 24) | (sr << 16) | (sg << 8) | sb;
        const std::uint32_t d = *out;
        *out = (sa == 255 || (d >> 24) == 0) ? s : OverStraight(s, d);
      } else {
        const std::uint32_t d = *out;
        const std::uint32_t ar = std::min<std::uint32_t>(255, ((d >> 16) & 0xFF) + MulByte(sr, sa));
        const std::uint32_t ag = std::min<std::uint32_t>(255, ((d >> 8) & 0xFF) + MulByte(sg, sa));
        const std::uint32_t ab = std::min<std::uint32_t>(255, (d & 0xFF) + MulByte(sb, sa));
        *out = 0xFF000000u | (ar << 16) | (ag << 8) | ab;
      }
    }
  }
}

template <FillBlend kBlend>
void FillOne(const TriangleSetup& t, const TexelSource& src, const FillTarget& dst) {
  switch (t.shade) {
    case Shade::Plain: FillRows<Shade::Plain, kBlend>(t, src, dst); break;
    case Shade::Tinted: FillRows<Shade::Tinted, kBlend>(t, src, dst); break;
    case Shade::Graded: FillRows<Shade::Graded, kBlend>(t, src, dst); break;
  }
}

// Calls `each(v0, v1, v2)` for every triangle whose indices are all in range.
template <class Each>
void ForEachTriangle(std::span<const SDL_Vertex> vertices, std::span<const int> indices, Each each) {
  const auto count = static_cast<std::int64_t>(vertices.size());
  for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
    const int i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) continue;
    each(vertices[i0], vertices[i1], vertices[i2]);
  }
}

}  // namespace

void FillTriangles(const TexelSource& source, std::span<const SDL_Vertex> vertices,
                   std::span<const int> indices, FillBlend blend, const FillTarget& target) {
  if (!source.pixels || source.width <= 0 || source.height <= 0 || !target.pixels ||
      target.width <= 0 || target.height <= 0)
    return;
  ForEachTriangle(vertices, indices, [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    TriangleSetup t;
    if (!Setup(a, b, c, &source, t)) return;
    if (t.lastRow < target.top || t.firstRow >= target.top + target.height) return;
    if (blend == FillBlend::Over)
      FillOne<FillBlend::Over>(t, source, target);
    else
      FillOne<FillBlend::Additive>(t, source, target);
  });
}

SDL_Rect TriangleBounds(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                        const SDL_Rect& clip) {
  std::int64_t x0 = clip.x + static_cast<std::int64_t>(clip.w), y0 = clip.y + static_cast<std::int64_t>(clip.h);
  std::int64_t x1 = clip.x - 1, y1 = clip.y - 1;  // inclusive pixel bounds, empty so far
  ForEachTriangle(vertices, indices, [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    TriangleSetup t;
    if (!Setup(a, b, c, nullptr, t)) return;
    x0 = std::min(x0, FirstCentreAtOrAbove(std::min({t.p[0].x, t.p[1].x, t.p[2].x})));
    x1 = std::max(x1, LastCentreAtOrBelow(std::max({t.p[0].x, t.p[1].x, t.p[2].x})));
    y0 = std::min(y0, t.firstRow);
    y1 = std::max(y1, t.lastRow);
  });
  x0 = std::max<std::int64_t>(x0, clip.x);
  y0 = std::max<std::int64_t>(y0, clip.y);
  x1 = std::min<std::int64_t>(x1, clip.x + static_cast<std::int64_t>(clip.w) - 1);
  y1 = std::min<std::int64_t>(y1, clip.y + static_cast<std::int64_t>(clip.h) - 1);
  if (x1 < x0 || y1 < y0) return {clip.x, clip.y, 0, 0};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0 + 1), static_cast<int>(y1 - y0 + 1)};
}

}  // namespace Kelo::Platform
