/*
 * Draws a scaled, tinted and possibly mirrored picture, or a plain colour rectangle, straight into
 * the 32-bit pixels of an SDL surface. BlitQuad clips, works out once which texels the visible
 * columns use, then for each target row blends two source rows into a buffer and samples that
 * buffer sideways, tinting, premultiplying and composing as it goes. Where built in, AVX2 code
 * starts a row, SSE2 continues from the index it returns and scalar code finishes, so all of them
 * must compute the same values. Both drawing functions ask CanBlitQuad themselves and draw nothing
 * if it refuses.
 */
#include "platform/quad_blit.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(KELO_QUAD_BLIT_AVX2)
#include "platform/quad_blit_avx2.h"
#endif

namespace Kelo::Platform {
namespace {

// The largest size whose 16.16 form still fits 32 unsigned bits: 65535 << 16 fits, while 65536 <<
// 16 would wrap to 0 in NearestSample.
constexpr int kQuadBlitMaxSize = 65535;
// Seven bits keep a blend of two 8-bit channels within a 16-bit lane: the weights sum to 128, so
// the largest sum is 255 × 128 = 32640.
constexpr int kWeightBits = 7;  // the linear stretch's weights: 0..128
constexpr int kWeightOne = 1 << kWeightBits;

// Where destination pixel i of n samples a source run of m texels: texels first and second,
// the second's weight (0..128) against the first's.
struct AxisSample {
  int first = 0, second = 0, weight = 0;
};

// SDL's linear stretch along one axis. Past the first texel's centre (before it, after the
// last one's) the edge texel is repeated; for one texel there is nothing to blend.
AxisSample LinearSample(int i, int m, int n) {
  if (m == 1) return {0, 0, 0};
  // Positions are 16.16 fixed point, in 64 bits because m << 16 can exceed an int. Example with m
  // = 2, n = 4: step is 32768 and start -16384, so the pixels sit at -16384, 16384, 49152 and
  // 81920. That gives texel 0 alone, then texels 0 and 1 with weights 32 and 96, then texel 1
  // alone.
  const std::int64_t step = (static_cast<std::int64_t>(m) << 16) / n;
  const std::int64_t start = (static_cast<std::int64_t>(1 << 15) * m) / n - (1 << 15);
  const std::int64_t at = start + step * i;
  if (at < 0) return {0, 0, 0};
  const int index = static_cast<int>(at >> 16);
  // The last texel has no right neighbour; returning it twice keeps second inside the run.
  if (index > m - 2) return {m - 1, m - 1, 0};
  // The top seven bits of the fraction become the weight, so it is 0 to 127 here.
  return {index, index + 1, static_cast<int>((at >> (16 - kWeightBits)) & (kWeightOne - 1))};
}

// SDL's scaling blitters: 16.16 steps from the middle of the first step.
AxisSample NearestSample(int i, int m, int n) {
  // Example with m = 4, n = 2: step is 2.0, the samples lie at 1.0 and 3.0, and texels 1 and 3 are
  // taken. For i below n the position stays below m << 16, so the unsigned arithmetic does not
  // wrap.
  const std::uint32_t step = (static_cast<std::uint32_t>(m) << 16) / static_cast<std::uint32_t>(n);
  const std::uint32_t at = step / 2 + step * static_cast<std::uint32_t>(i);
  const int index = std::min(static_cast<int>(at >> 16), m - 1);
  return {index, index, 0};
}

// Both samplers divide by n and expect m of at least 1; BlitQuad turns away empty rectangles
// before it gets here.
AxisSample Sample(BlitSampling sampling, int i, int m, int n) {
  return sampling == BlitSampling::Linear ? LinearSample(i, m, n) : NearestSample(i, m, n);
}

// x / 255 truncated, exact for x up to 255 · 255 (and in 16 bits, so that vectors can use it).
inline std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// The vertical step of the separable stretch: one row blended between two rows of the picture,
// channel by channel, truncated to 8 bits as SDL's stretch does between its two steps.
void BlendQuadRows(const std::uint32_t* upper, const std::uint32_t* lower, int weight, int count, std::uint32_t* out) {
  const std::uint32_t take = static_cast<std::uint32_t>(weight), keep = kWeightOne - take;
  // Counts the texels already done; each stage below takes over where the one before stopped, and
  // the scalar loop does whatever is left.
  int c = 0;
#if defined(KELO_QUAD_BLIT_AVX2)
  if (QuadBlitAvx2Available()) c = BlendQuadRowsAvx2(upper, lower, weight, count, out);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i keepV = _mm_set1_epi16(static_cast<short>(keep)), takeV = _mm_set1_epi16(static_cast<short>(take));
  // Two texels widen to eight 16-bit lanes, one per channel. The 8-byte loads and stores touch
  // exactly those two texels, so nothing past count is read or written.
  for (; c + 2 <= count; c += 2) {
    const __m128i u = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + c)), zero);
    const __m128i l = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower + c)), zero);
    const __m128i t = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(u, keepV), _mm_mullo_epi16(l, takeV)), kWeightBits);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + c), _mm_packus_epi16(t, zero));
  }
#endif
  for (; c < count; ++c) {
    std::uint32_t word = 0;
    for (int k = 0; k < 32; k += 8) {
      const std::uint32_t a = (upper[c] >> k) & 0xFFu, b = (lower[c] >> k) & 0xFFu;
      word |= ((keep * a + take * b) >> kWeightBits) << k;
    }
    out[c] = word;
  }
}

// The rest for one pixel: texels `left` and `right` of the blended row, `take` the right one's
// weight; tinted, premultiplied, blended onto `d`. The vector loop below computes the same.
inline std::uint32_t BlendQuadPixel(std::uint32_t left, std::uint32_t right, std::uint32_t take, const std::uint32_t tint[4],
                                    bool additive, std::uint32_t d) {
  std::uint32_t c[4];
  for (int k = 0; k < 4; ++k) {
    // Channels run from the low byte up: blue, green, red, alpha; tint must be in the same order.
    const std::uint32_t mixed = (((left >> (8 * k)) & 0xFFu) * (kWeightOne - take) + ((right >> (8 * k)) & 0xFFu) * take) >> kWeightBits;
    // Tinting truncates: a channel of 200 with a tint of 128 gives 25600 / 255, so 100.
    c[k] = Div255(mixed * tint[k]);
  }
  // The alpha is taken after tinting, so the tint's alpha fades the whole pixel.
  const std::uint32_t a = c[3], rest = 255 - a;
  std::uint32_t out = 0;
  for (int k = 0; k < 3; ++k) {
    const std::uint32_t p = Div255(c[k] * a), under = (d >> (8 * k)) & 0xFFu;
    // Without the additive mode no clamp is needed: p is at most a and the rest at most 255 - a,
    // so the sum stays within 255. Adding can exceed it and would spill into the next channel
    // unless clamped.
    out |= (additive ? std::min(255u, under + p) : p + Div255(rest * under)) << (8 * k);
  }
  const std::uint32_t underAlpha = d >> 24;
  // Additive blending leaves the target's alpha as it was.
  return out | ((additive ? underAlpha : a + Div255(rest * underAlpha)) << 24);
}

}  // namespace

bool CanBlitQuad(const SDL_Surface* target, const QuadBlit& quad) {
  // The pixels are written directly, so a surface that must be locked first is refused.
  if (!target || !target->pixels || SDL_MUSTLOCK(target) || !target->format) return false;
  const Uint32 format = target->format->format;
  // Both formats are 32-bit words with blue in the lowest byte, which the shifts and lane orders
  // here rely on.
  if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
  return quad.from.w <= kQuadBlitMaxSize && quad.from.h <= kQuadBlitMaxSize && quad.to.w <= kQuadBlitMaxSize &&
         quad.to.h <= kQuadBlitMaxSize;
}

void BlitQuad(SDL_Surface* target, const SDL_Rect& clip, const BlitPicture& picture, const QuadBlit& quad) {
  const SDL_Rect& from = quad.from;
  const SDL_Rect& to = quad.to;
  // A source rectangle reaching outside the picture draws nothing at all. The texel reads further
  // down have no bounds checks of their own and depend on this test.
  if (!CanBlitQuad(target, quad) || !picture.pixels || to.w <= 0 || to.h <= 0 || from.w <= 0 || from.h <= 0 ||
      from.x < 0 || from.y < 0 || from.x + from.w > picture.width || from.y + from.h > picture.height ||
      quad.tint.a == 0)
    return;
  // The visible part is the overlap of the quad, the clip and the surface. Sampling still counts
  // from the quad's own edges, so clipping does not shift or rescale the picture.
  const int x0 = std::max({to.x, clip.x, 0}), y0 = std::max({to.y, clip.y, 0});
  const int x1 = std::min({to.x + to.w, clip.x + clip.w, target->w});
  const int y1 = std::min({to.y + to.h, clip.y + clip.h, target->h});
  if (x0 >= x1 || y0 >= y1) return;

  // Columns first: which texels each visible column blends, and the span of texels they use.
  std::vector<AxisSample> columns(static_cast<std::size_t>(x1 - x0));
  // Starting values that the first column replaces; there is at least one column, as x0 < x1 here.
  int low = from.w, high = 0;
  for (int x = x0; x < x1; ++x) {
    // Mirroring reverses the index over the full width: for to.x = 10 and to.w = 4, pixel 10 takes
    // sample 3 and pixel 13 sample 0.
    const int i = quad.flipX ? to.x + to.w - 1 - x : x - to.x;
    AxisSample& s = columns[static_cast<std::size_t>(x - x0)];
    s = Sample(quad.sampling, i, from.w, to.w);
    low = std::min(low, s.first);
    high = std::max(high, s.second);
  }
  // From here on the indices count from the first texel used, so a narrow visible part of a wide
  // picture only needs its own span blended for each row.
  for (AxisSample& s : columns) s.first -= low, s.second -= low;
  const int span = high - low + 1;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(span));
  // Each column's texels in the blended row, and its weight four times over (once a channel).
  std::vector<int> lefts(columns.size()), rights(columns.size());
  std::vector<std::uint16_t> takes(columns.size() * 4);
  std::vector<std::uint32_t> weights(columns.size());  // the weight in both 16-bit halves
  for (std::size_t i = 0; i < columns.size(); ++i) {
    lefts[i] = columns[i].first;
    rights[i] = columns[i].second;
    // Multiplying by 0x10001 copies the weight into both halves: 5 becomes 0x00050005.
    weights[i] = static_cast<std::uint32_t>(columns[i].weight) * 0x10001u;
    for (int k = 0; k < 4; ++k) takes[4 * i + static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(columns[i].weight);
  }

  // Blue first, to match the byte order of the pixels.
  const std::uint32_t tint[4] = {quad.tint.b, quad.tint.g, quad.tint.r, quad.tint.a};
  const bool additive = quad.blend == BlitBlend::Additive;
  const int count = x1 - x0;
#if defined(KELO_QUAD_BLIT_AVX2)
  const bool avx2 = QuadBlitAvx2Available();
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
  const __m128i weightOne = _mm_set1_epi16(kWeightOne);
  const __m128i tintV = _mm_set_epi16(static_cast<short>(tint[3]), static_cast<short>(tint[2]), static_cast<short>(tint[1]),
                                      static_cast<short>(tint[0]), static_cast<short>(tint[3]), static_cast<short>(tint[2]),
                                      static_cast<short>(tint[1]), static_cast<short>(tint[0]));
  // Lanes 3 and 7, the alphas of the two pixels held in one vector.
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  // The vector form of Div255. The largest product, 255 × 255 = 65025, gives 65025 + 1 + 254 =
  // 65280, which still fits an unsigned 16-bit lane.
  const auto div255 = [one](__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
#endif
  for (int y = y0; y < y1; ++y) {
    const int j = quad.flipY ? to.y + to.h - 1 - y : y - to.y;
    const AxisSample v = Sample(quad.sampling, j, from.h, to.h);
    // The picture's pitch counts texels, since it is added to a pixel pointer, while the target's
    // pitch below counts bytes. Adding low makes the row buffer start at the texel the column
    // indices count from.
    const std::uint32_t* upper = picture.pixels + static_cast<std::ptrdiff_t>(from.y + v.first) * picture.pitch + from.x + low;
    const std::uint32_t* lower = picture.pixels + static_cast<std::ptrdiff_t>(from.y + v.second) * picture.pitch + from.x + low;
    BlendQuadRows(upper, lower, v.weight, span, row.data());
    const std::uint32_t* blended = row.data();
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * target->pitch) + x0;
    // Pixels of this row already done, handed from stage to stage like c in BlendQuadRows.
    int x = 0;
#if defined(KELO_QUAD_BLIT_AVX2)
    if (avx2)
      x = BlendQuadPixelsAvx2(blended, lefts.data(), rights.data(), weights.data(), count, tint, additive, out);
#endif
#if defined(__SSE2__)
    // Four pixels at a time, two in each vector, a channel in each 16-bit lane.
    const auto blendTwo = [&](int at, std::uint32_t l0, std::uint32_t l1, std::uint32_t r0, std::uint32_t r1, __m128i d) {
      const __m128i l = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(l1), static_cast<int>(l0)), zero);
      const __m128i r = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(r1), static_cast<int>(r0)), zero);
      // Eight weights, four for each of the two pixels, which is why takes repeats a weight for
      // every channel.
      const __m128i take = _mm_loadu_si128(reinterpret_cast<const __m128i*>(takes.data() + 4 * at));
      const __m128i keep = _mm_sub_epi16(weightOne, take);
      __m128i c = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(l, keep), _mm_mullo_epi16(r, take)), kWeightBits);
      c = div255(_mm_mullo_epi16(c, tintV));
      // Copies lane 3 of each half, the pixel's tinted alpha, over all four of its lanes.
      const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
      // Colours are multiplied by alpha, but alpha must not be multiplied by itself, so its lanes
      // are cleared here and filled from a again for normal blending.
      const __m128i p = _mm_andnot_si128(alphaLanes, div255(_mm_mullo_epi16(c, a)));
      if (additive) return _mm_add_epi16(d, p);  // packing saturates at 255; p's alpha lanes are 0
      const __m128i source = _mm_or_si128(p, _mm_and_si128(alphaLanes, a));
      return _mm_add_epi16(source, div255(_mm_mullo_epi16(_mm_sub_epi16(full, a), d)));
    };
    for (; x + 4 <= count; x += 4) {
      const std::uint32_t l0 = blended[lefts[x]], l1 = blended[lefts[x + 1]];
      const std::uint32_t l2 = blended[lefts[x + 2]], l3 = blended[lefts[x + 3]];
      const std::uint32_t r0 = blended[rights[x]], r1 = blended[rights[x + 1]];
      const std::uint32_t r2 = blended[rights[x + 2]], r3 = blended[rights[x + 3]];
      if (((l0 | l1 | l2 | l3 | r0 | r1 | r2 | r3) >> 24) == 0) continue;  // clear texels change nothing
      // An unaligned load, because x0 can be any column.
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
      const __m128i first = blendTwo(x, l0, l1, r0, r1, _mm_unpacklo_epi8(d, zero));
      const __m128i second = blendTwo(x + 2, l2, l3, r2, r3, _mm_unpackhi_epi8(d, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(first, second));
    }
#endif
    for (; x < count; ++x) {
      const std::uint32_t left = blended[lefts[static_cast<std::size_t>(x)]], right = blended[rights[static_cast<std::size_t>(x)]];
      // One texel with some alpha is enough to need blending; only when both are clear is the
      // target pixel left alone.
      if (((left | right) >> 24) == 0) continue;
      out[x] = BlendQuadPixel(left, right, takes[4 * static_cast<std::size_t>(x)], tint, additive, out[x]);
    }
  }
}

void FillQuad(SDL_Surface* target, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color color, BlitBlend blend) {
  // There is no picture here, so a default quad is passed just to have the target checked.
  if (!CanBlitQuad(target, QuadBlit{}) || color.a == 0) return;
  const int x0 = std::max({rect.x, clip.x, 0}), y0 = std::max({rect.y, clip.y, 0});
  const int x1 = std::min({rect.x + rect.w, clip.x + clip.w, target->w});
  const int y1 = std::min({rect.y + rect.h, clip.y + clip.h, target->h});
  if (x0 >= x1 || y0 >= y1) return;
  const std::uint32_t a = color.a, rest = 255 - a;
  // The colour is premultiplied once for the whole rectangle: 200 at alpha 128 becomes 100.
  const std::uint32_t source[4] = {Div255(color.b * a), Div255(color.g * a), Div255(color.r * a), a};
  const bool additive = blend == BlitBlend::Additive;
  const int count = x1 - x0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  // For additive blending the alpha lanes are 0, so adding the vector leaves the target's alpha
  // unchanged.
  const __m128i sourceV = _mm_set_epi16(
      static_cast<short>(additive ? 0 : source[3]), static_cast<short>(source[2]), static_cast<short>(source[1]),
      static_cast<short>(source[0]), static_cast<short>(additive ? 0 : source[3]), static_cast<short>(source[2]),
      static_cast<short>(source[1]), static_cast<short>(source[0]));
  const __m128i restV = _mm_set1_epi16(static_cast<short>(rest));
  const auto div255 = [one](__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
#endif
  for (int y = y0; y < y1; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * target->pitch) + x0;
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= count; x += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
      __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
      if (additive) {
        lo = _mm_add_epi16(lo, sourceV);  // packing saturates at 255
        hi = _mm_add_epi16(hi, sourceV);
      } else {
        // With the colour above over a target channel of 50: rest is 127, 127 × 50 / 255 truncates
        // to 24, and the result is 100 + 24 = 124. At alpha 255 rest is 0 and the colour simply
        // replaces the target.
        lo = _mm_add_epi16(sourceV, div255(_mm_mullo_epi16(lo, restV)));
        hi = _mm_add_epi16(sourceV, div255(_mm_mullo_epi16(hi, restV)));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    // Finishes the up to three pixels left over by the vector loop, or the whole row in a build
    // without SSE2, by the same arithmetic.
    for (; x < count; ++x) {
      const std::uint32_t d = out[x];
      std::uint32_t word = 0;
      for (int k = 0; k < 4; ++k) {
        const std::uint32_t under = (d >> (8 * k)) & 0xFFu;
        const std::uint32_t mixed = additive ? (k == 3 ? under : std::min(255u, under + source[k]))
                                             : source[k] + Div255(rest * under);
        word |= mixed << (8 * k);
      }
      out[x] = word;
    }
  }
}

}  // namespace Kelo::Platform
