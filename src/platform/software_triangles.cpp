#include "platform/software_triangles.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kelo::Platform {

namespace {

// Positions are kept in 1/16 pixel (whole pixels today, see ToFixed). Coordinates stay below
// 2^16 pixels, so every edge product stays far inside 64 bits and the spans' ends are exact
// integer quotients (see EdgeWalk).
constexpr int kSubpixels = 16;
constexpr float kFarthest = 65536.0f;
// Rows per band. A band's triangles share its texture rows while they are still in the cache;
// taller bands let them drop out again (measured on the held card, 1080 x 1920: 16 to 64 rows
// cost about the same, a triangle at a time cost a third more).
constexpr std::int64_t kBandRows = 32;
// Texture coordinates beyond this many texels from the origin are taken as this far: far
// enough that every texel of a real texture is reached as before, near enough that the
// attributes' fixed-point steps cannot overflow.
constexpr double kFarthestTexel = 1048576.0;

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
  std::int64_t dx = 0, dy = 0, ax = 0, ay = 0, bias = 0;
  TriEdge() = default;
  TriEdge(const FixedVertex& a, const FixedVertex& b)
      : dx(b.x - a.x), dy(b.y - a.y), ax(a.x), ay(a.y),
        bias((dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1) {}

  // E at column x of the row whose centre is at `py` (1/16 pixel) is K - 16 dy x; this is
  // K - bias, so that the pixel is inside this edge when K - bias >= 16 dy x.
  std::int64_t RowConstant(std::int64_t py) const { return dx * (py - ay) - dy * (8 - ax) - bias; }
};

// Walks one edge down the rows, giving the bound it puts on each row's columns: for dy > 0 the
// last column, floor(k / 16 dy); for dy < 0 the first, ceil(k / 16 dy) = -floor(k / 16 |dy|);
// for dy = 0 the whole row or none. k grows by 16 dx a row, so the quotient is kept with its
// remainder and stepped exactly, without a division per row.
struct EdgeWalk {
  std::int64_t k = 0, stepK = 0;  // K - bias, for a horizontal edge
  std::int64_t q = 0, r = 0, stepQ = 0, stepR = 0, divisor = 1;
  int side = 0;  // +1 bounds the last column, -1 the first, 0 horizontal

  EdgeWalk(const TriEdge& e, std::int64_t row) {
    k = e.RowConstant(row * kSubpixels + 8);
    stepK = kSubpixels * e.dx;
    if (e.dy == 0) return;
    side = e.dy > 0 ? 1 : -1;
    divisor = kSubpixels * (e.dy > 0 ? e.dy : -e.dy);
    q = FloorDiv(k, divisor);
    r = k - q * divisor;
    stepQ = FloorDiv(stepK, divisor);
    stepR = stepK - stepQ * divisor;
  }

  void Narrow(std::int64_t& first, std::int64_t& last) const {
    if (side > 0) {
      last = std::min(last, q);
    } else if (side < 0) {
      first = std::max(first, -q);
    } else if (k < 0) {
      last = first - 1;
    }
  }

  void NextRow() {
    k += stepK;
    q += stepQ;
    r += stepR;
    if (r >= divisor) {
      r -= divisor;
      ++q;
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
  TriEdge edges[3];
  SDL_Color c[3];
  std::int64_t firstRow, lastRow, firstColumn, lastColumn;
  Plane u, v, r, g, b, a;
  std::int64_t texelFrom[2], texelTo[2];  // the texels it may sample: columns [0], rows [1]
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
  t.firstColumn = FirstCentreAtOrAbove(std::min({t.p[0].x, t.p[1].x, t.p[2].x}));
  t.lastColumn = LastCentreAtOrBelow(std::max({t.p[0].x, t.p[1].x, t.p[2].x}));
  for (int i = 0; i < 3; ++i) t.c[i] = v[i]->color;
  if (!source) return true;
  t.edges[0] = TriEdge(t.p[0], t.p[1]);
  t.edges[1] = TriEdge(t.p[1], t.p[2]);
  t.edges[2] = TriEdge(t.p[2], t.p[0]);
  // Texture coordinates become whole texels at the vertices, and a triangle spanning n texels
  // samples n - 1 of them from its first, as SDL's software renderer does: the picture stays
  // the one SDL_RenderGeometry drew.
  const double fa = static_cast<double>(area);
  auto texels = [&](float SDL_FPoint::*axis, int size, Plane& plane, int along) {
    double c[3];
    for (int i = 0; i < 3; ++i) {
      c[i] = std::trunc(static_cast<double>(v[i]->tex_coord.*axis) * size);
      if (!(std::fabs(c[i]) <= kFarthestTexel)) c[i] = c[i] > 0 ? kFarthestTexel : -kFarthestTexel;  // NaN too
    }
    const double lo = std::min({c[0], c[1], c[2]}), span = std::max({c[0], c[1], c[2]}) - lo;
    if (span > 0)
      for (double& x : c) x = lo + (x - lo) * (span - 1) / span;
    plane = MakePlane(t.p, fa, c[0], c[1], c[2]);
    const double from = std::max(lo, 0.0), to = std::min(std::max({c[0], c[1], c[2]}), size - 1.0);
    t.texelFrom[along] = static_cast<std::int64_t>(std::min(from, size - 1.0));
    t.texelTo[along] = static_cast<std::int64_t>(std::max(to, 0.0));
  };
  texels(&SDL_FPoint::x, source->width, t.u, 0);
  texels(&SDL_FPoint::y, source->height, t.v, 1);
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

// A rectangle of a picture whose cache lines are fetched ahead, a few at a time, while the
// band before it is drawn: the texture and the target are read in short pieces of rows far
// apart, which the processor does not foresee, and each piece would otherwise wait for memory.
struct Prefetch {
  const char* base = nullptr;  // the rectangle's first byte
  std::ptrdiff_t pitch = 0;    // bytes from one row to the next
  std::ptrdiff_t rowBytes = 0;
  std::int64_t rows = 0, row = 0;
  std::ptrdiff_t at = 0;
  std::int64_t perStep = 0;  // lines each Step fetches

  static constexpr std::ptrdiff_t kLine = 64;

  Prefetch() = default;
  Prefetch(const void* first, std::ptrdiff_t pitchBytes, std::int64_t width, std::int64_t height)
      : base(static_cast<const char*>(first)), pitch(pitchBytes), rowBytes(width * 4), rows(height) {}
  std::int64_t Lines() const { return rows * ((rowBytes + kLine - 1) / kLine + 1); }
  // Fetches the next lines, spread so that `steps` calls fetch the whole rectangle.
  void Spread(std::int64_t steps) { perStep = steps > 0 ? (Lines() + steps - 1) / steps : Lines(); }
  template <bool kForWriting>
  void Step() {
    for (std::int64_t n = perStep; n > 0 && row < rows; --n) {
      __builtin_prefetch(base + row * pitch + at, kForWriting ? 1 : 0, 3);
      at += kLine;
      if (at >= rowBytes + kLine) {  // the row's last bytes may start a line of their own
        at = 0;
        ++row;
      }
    }
  }
};

struct BandPrefetch {
  Prefetch texels, target;
  void Step() {
    texels.Step<false>();
    target.Step<true>();
  }
};

constexpr double kUnit = 65536.0;  // attributes step in 16.16 fixed point

// At a pixel inside the triangle, where the value lies between the vertices' (so it fits).
// Rounded half away from zero, as llround does, without its call.
inline std::int64_t FixedAt(const Plane& p, std::int64_t x, std::int64_t y) {
  const double value = (p.at00 + p.ddx * static_cast<double>(x) + p.ddy * static_cast<double>(y)) * kUnit;
  return static_cast<std::int64_t>(value + std::copysign(0.5, value));
}

inline std::uint32_t ClampByte(std::int64_t fixed) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(fixed >> 16, 0, 255));
}

constexpr bool OntoScreen(FillBlend blend) {
  return blend == FillBlend::ScreenBlend || blend == FillBlend::ScreenAdd;
}

// The texel's channel times the colour's. SDL's triangles truncate; into a layer it is
// rounded, which the layer's own blit then truncates.
template <FillBlend kBlend>
inline std::uint32_t Modulate(std::uint32_t texel, std::uint32_t colour) {
  if constexpr (OntoScreen(kBlend))
    return texel * colour / 255;
  else
    return MulByte(texel, colour);
}

// The colour attributes along a row, for Shade::Graded (16.16 fixed point), stepped per pixel.
struct RowColour {
  std::int64_t r = 0, g = 0, b = 0, a = 0;
};

// Draws one texel onto one pixel: modulated by the colour, blended as `kBlend` says.
template <Shade kShade, FillBlend kBlend>
inline void DrawTexel(std::uint32_t texel, std::uint32_t* out, const SDL_Color& tint, RowColour& colour,
                      const RowColour& step) {
  if constexpr (kShade == Shade::Plain && (kBlend == FillBlend::Over || kBlend == FillBlend::ScreenBlend)) {
    if ((texel >> 24) == 255) {  // the usual case, an opaque texel unchanged
      *out = texel;
      return;
    }
  }
  std::uint32_t sa = texel >> 24, sr = (texel >> 16) & 0xFF, sg = (texel >> 8) & 0xFF, sb = texel & 0xFF;
  if constexpr (kShade == Shade::Tinted) {
    sa = Modulate<kBlend>(sa, tint.a);
    sr = Modulate<kBlend>(sr, tint.r);
    sg = Modulate<kBlend>(sg, tint.g);
    sb = Modulate<kBlend>(sb, tint.b);
  } else if constexpr (kShade == Shade::Graded) {
    sa = Modulate<kBlend>(sa, ClampByte(colour.a));
    sr = Modulate<kBlend>(sr, ClampByte(colour.r));
    sg = Modulate<kBlend>(sg, ClampByte(colour.g));
    sb = Modulate<kBlend>(sb, ClampByte(colour.b));
    colour.r += step.r;
    colour.g += step.g;
    colour.b += step.b;
    colour.a += step.a;
  }
  if (sa == 0) return;  // a fully transparent texel adds nothing in any blend
  if constexpr (kBlend == FillBlend::Over || kBlend == FillBlend::ScreenBlend) {
    if (sa == 255) {  // covers what is under it (SDL's sum is then the texel itself too)
      *out = 0xFF000000u | (sr << 16) | (sg << 8) | sb;
      return;
    }
  }
  // Read only now: an opaque texel's pixel need not wait for the target's cache line.
  const std::uint32_t d = *out;
  if constexpr (kBlend == FillBlend::Over) {
    const std::uint32_t s = (sa << 24) | (sr << 16) | (sg << 8) | sb;
    *out = (d >> 24) == 0 ? s : OverStraight(s, d);
  } else if constexpr (kBlend == FillBlend::Additive) {
    const std::uint32_t ar = std::min<std::uint32_t>(255, ((d >> 16) & 0xFF) + MulByte(sr, sa));
    const std::uint32_t ag = std::min<std::uint32_t>(255, ((d >> 8) & 0xFF) + MulByte(sg, sa));
    const std::uint32_t ab = std::min<std::uint32_t>(255, (d & 0xFF) + MulByte(sb, sa));
    *out = 0xFF000000u | (ar << 16) | (ag << 8) | ab;
  } else if constexpr (kBlend == FillBlend::ScreenBlend) {
    const std::uint32_t keep = 255 - sa;
    const std::uint32_t oa = sa + (d >> 24) * keep / 255;
    const std::uint32_t orr = sr * sa / 255 + ((d >> 16) & 0xFF) * keep / 255;
    const std::uint32_t og = sg * sa / 255 + ((d >> 8) & 0xFF) * keep / 255;
    const std::uint32_t ob = sb * sa / 255 + (d & 0xFF) * keep / 255;
    *out = (oa << 24) | (orr << 16) | (og << 8) | ob;
  } else {
    const std::uint32_t ar = std::min<std::uint32_t>(255, ((d >> 16) & 0xFF) + sr * sa / 255);
    const std::uint32_t ag = std::min<std::uint32_t>(255, ((d >> 8) & 0xFF) + sg * sa / 255);
    const std::uint32_t ab = std::min<std::uint32_t>(255, (d & 0xFF) + sb * sa / 255);
    *out = (d & 0xFF000000u) | (ar << 16) | (ag << 8) | ab;
  }
}

// Fills rows [rowFrom, rowTo] of one triangle; the shade and the blend are fixed for the whole
// loop so the per-pixel work has no branch on them.
template <Shade kShade, FillBlend kBlend>
void FillRows(const TriangleSetup& t, std::int64_t rowFrom, std::int64_t rowTo, const TexelSource& src,
              const FillTarget& dst, BandPrefetch& ahead) {
  EdgeWalk edges[3] = {EdgeWalk(t.edges[0], rowFrom), EdgeWalk(t.edges[1], rowFrom), EdgeWalk(t.edges[2], rowFrom)};
  const std::int64_t colFrom = std::max<std::int64_t>(dst.left, t.firstColumn);
  const std::int64_t colTo = std::min<std::int64_t>(dst.left + dst.width - 1, t.lastColumn);
  const std::int64_t du = std::llround(t.u.ddx * kUnit), dv = std::llround(t.v.ddx * kUnit);
  RowColour step;
  if constexpr (kShade == Shade::Graded)
    step = {std::llround(t.r.ddx * kUnit), std::llround(t.g.ddx * kUnit), std::llround(t.b.ddx * kUnit),
            std::llround(t.a.ddx * kUnit)};
  const SDL_Color tint = t.c[0];
  const std::int64_t maxU = src.width - 1, maxV = src.height - 1;
  // A row whose texture coordinates stay within the texture at both ends stays within it all
  // along (they change linearly), and needs no clamp per pixel.
  const std::int64_t endU = (maxU + 1) << 16, endV = (maxV + 1) << 16;
  // Copied, as the pixels written (32-bit words) might otherwise be the pitch itself to the
  // compiler, which would then read it again for every pixel.
  const std::uint32_t* const texels = src.pixels;
  const std::int64_t pitch = src.pitch;

  for (std::int64_t y = rowFrom; y <= rowTo; ++y) {
    ahead.Step();
    std::int64_t first = colFrom, last = colTo;
    for (EdgeWalk& e : edges) {
      e.Narrow(first, last);
      e.NextRow();
    }
    if (first > last) continue;
    std::int64_t u = FixedAt(t.u, first, y), v = FixedAt(t.v, first, y);
    RowColour colour;
    if constexpr (kShade == Shade::Graded)
      colour = {FixedAt(t.r, first, y), FixedAt(t.g, first, y), FixedAt(t.b, first, y), FixedAt(t.a, first, y)};
    std::uint32_t* out = dst.pixels + (y - dst.top) * dst.pitch + (first - dst.left);
    std::uint32_t* const end = out + (last - first) + 1;
    const std::int64_t lastU = u + du * (last - first), lastV = v + dv * (last - first);
    if (std::min(u, lastU) >= 0 && std::max(u, lastU) < endU && std::min(v, lastV) >= 0 && std::max(v, lastV) < endV) {
      for (; out != end; ++out, u += du, v += dv)
        DrawTexel<kShade, kBlend>(texels[(v >> 16) * pitch + (u >> 16)], out, tint, colour, step);
    } else {
      for (; out != end; ++out, u += du, v += dv) {
        const std::int64_t tu = std::clamp<std::int64_t>(u >> 16, 0, maxU);
        const std::int64_t tv = std::clamp<std::int64_t>(v >> 16, 0, maxV);
        DrawTexel<kShade, kBlend>(texels[tv * pitch + tu], out, tint, colour, step);
      }
    }
  }
}

template <FillBlend kBlend>
void FillPart(const TriangleSetup& t, std::int64_t rowFrom, std::int64_t rowTo, const TexelSource& src,
              const FillTarget& dst, BandPrefetch& ahead) {
  switch (t.shade) {
    case Shade::Plain: FillRows<Shade::Plain, kBlend>(t, rowFrom, rowTo, src, dst, ahead); break;
    case Shade::Tinted: FillRows<Shade::Tinted, kBlend>(t, rowFrom, rowTo, src, dst, ahead); break;
    case Shade::Graded: FillRows<Shade::Graded, kBlend>(t, rowFrom, rowTo, src, dst, ahead); break;
  }
}

// What one band reaches: the texels its triangles sample and the target columns they cover
// (inclusive bounds), and how many triangle rows it draws.
struct BandReach {
  std::int64_t u0, u1, v0, v1, x0, x1, rows;
};

// The triangles set up for one call, and which of them reach each band (in their order):
// band k's are bandTriangles[bandStart[k] .. bandStart[k + 1]). Kept per thread between calls
// so that a frame's fills allocate nothing once warm.
struct BandedTriangles {
  std::vector<TriangleSetup> triangles;
  std::vector<std::size_t> bandStart;
  std::vector<std::uint32_t> bandTriangles;
  std::vector<BandReach> reach;
};

template <FillBlend kBlend>
void FillBanded(const BandedTriangles& work, std::int64_t firstBandRow, const TexelSource& src,
                const FillTarget& dst) {
  const std::int64_t lastRow = dst.top + static_cast<std::int64_t>(dst.height) - 1;
  const std::size_t bands = work.reach.size();
  auto bandTop = [&](std::size_t band) { return firstBandRow + static_cast<std::int64_t>(band) * kBandRows; };
  for (std::size_t band = 0; band < bands; ++band) {
    const std::int64_t top = bandTop(band);
    const std::int64_t bottom = std::min(top + kBandRows - 1, lastRow);
    BandPrefetch ahead;
    if (band + 1 < bands && work.reach[band + 1].rows > 0) {
      const BandReach& next = work.reach[band + 1];
      const std::int64_t nextTop = bandTop(band + 1), nextBottom = std::min(nextTop + kBandRows - 1, lastRow);
      ahead.texels = Prefetch(src.pixels + next.v0 * src.pitch + next.u0,
                              static_cast<std::ptrdiff_t>(src.pitch) * 4, next.u1 - next.u0 + 1, next.v1 - next.v0 + 1);
      ahead.target = Prefetch(dst.pixels + (nextTop - dst.top) * dst.pitch + (next.x0 - dst.left),
                              static_cast<std::ptrdiff_t>(dst.pitch) * 4, next.x1 - next.x0 + 1, nextBottom - nextTop + 1);
      ahead.texels.Spread(work.reach[band].rows);
      ahead.target.Spread(work.reach[band].rows);
    }
    for (std::size_t k = work.bandStart[band]; k < work.bandStart[band + 1]; ++k) {
      const TriangleSetup& t = work.triangles[work.bandTriangles[k]];
      FillPart<kBlend>(t, std::max(t.firstRow, top), std::min(t.lastRow, bottom), src, dst, ahead);
    }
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
  thread_local BandedTriangles work;
  work.triangles.clear();
  const std::int64_t top = target.top, bottom = target.top + static_cast<std::int64_t>(target.height) - 1;
  const std::int64_t left = target.left, right = target.left + static_cast<std::int64_t>(target.width) - 1;
  std::int64_t rowsFrom = bottom + 1, rowsTo = top - 1;
  ForEachTriangle(vertices, indices, [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    TriangleSetup t;
    if (!Setup(a, b, c, &source, t)) return;
    t.firstRow = std::max(t.firstRow, top);
    t.lastRow = std::min(t.lastRow, bottom);
    if (t.firstRow > t.lastRow || t.lastColumn < left || t.firstColumn > right) return;
    rowsFrom = std::min(rowsFrom, t.firstRow);
    rowsTo = std::max(rowsTo, t.lastRow);
    work.triangles.push_back(t);
  });
  if (work.triangles.empty()) return;

  // Counting sort of the triangles into the bands they reach, keeping their order.
  const auto bands = static_cast<std::size_t>((rowsTo - rowsFrom) / kBandRows + 1);
  auto bandOf = [&](std::int64_t row) { return static_cast<std::size_t>((row - rowsFrom) / kBandRows); };
  work.bandStart.assign(bands + 1, 0);
  for (const TriangleSetup& t : work.triangles)
    for (std::size_t k = bandOf(t.firstRow); k <= bandOf(t.lastRow); ++k) ++work.bandStart[k + 1];
  for (std::size_t k = 1; k <= bands; ++k) work.bandStart[k] += work.bandStart[k - 1];
  work.bandTriangles.resize(work.bandStart[bands]);
  {
    std::vector<std::size_t>& next = work.bandStart;  // advanced while filling, then put back
    for (std::size_t i = 0; i < work.triangles.size(); ++i) {
      const TriangleSetup& t = work.triangles[i];
      for (std::size_t k = bandOf(t.firstRow); k <= bandOf(t.lastRow); ++k)
        work.bandTriangles[next[k]++] = static_cast<std::uint32_t>(i);
    }
    for (std::size_t k = bands; k > 0; --k) next[k] = next[k - 1];
    next[0] = 0;
  }
  work.reach.assign(bands, BandReach{source.width, -1, source.height, -1, right + 1, left - 1, 0});
  for (const TriangleSetup& t : work.triangles)
    for (std::size_t k = bandOf(t.firstRow); k <= bandOf(t.lastRow); ++k) {
      BandReach& r = work.reach[k];
      const std::int64_t bandTop = rowsFrom + static_cast<std::int64_t>(k) * kBandRows;
      r.u0 = std::min(r.u0, t.texelFrom[0]);
      r.u1 = std::max(r.u1, t.texelTo[0]);
      r.v0 = std::min(r.v0, t.texelFrom[1]);
      r.v1 = std::max(r.v1, t.texelTo[1]);
      r.x0 = std::min(r.x0, std::max(t.firstColumn, left));
      r.x1 = std::max(r.x1, std::min(t.lastColumn, right));
      r.rows += std::min(t.lastRow, bandTop + kBandRows - 1) - std::max(t.firstRow, bandTop) + 1;
    }

  switch (blend) {
    case FillBlend::Over: FillBanded<FillBlend::Over>(work, rowsFrom, source, target); break;
    case FillBlend::Additive: FillBanded<FillBlend::Additive>(work, rowsFrom, source, target); break;
    case FillBlend::ScreenBlend: FillBanded<FillBlend::ScreenBlend>(work, rowsFrom, source, target); break;
    case FillBlend::ScreenAdd: FillBanded<FillBlend::ScreenAdd>(work, rowsFrom, source, target); break;
  }
}

SDL_Rect TriangleBounds(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                        const SDL_Rect& clip) {
  std::int64_t x0 = clip.x + static_cast<std::int64_t>(clip.w), y0 = clip.y + static_cast<std::int64_t>(clip.h);
  std::int64_t x1 = clip.x - 1, y1 = clip.y - 1;  // inclusive pixel bounds, empty so far
  ForEachTriangle(vertices, indices, [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    TriangleSetup t;
    if (!Setup(a, b, c, nullptr, t)) return;
    x0 = std::min(x0, t.firstColumn);
    x1 = std::max(x1, t.lastColumn);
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
