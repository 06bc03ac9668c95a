/*
 * Widens packed texels to one 16-bit lane per channel, weights, tints and blends them there, and
 * packs the results back to bytes. The row step mixes two texel rows into one buffer; the pixel
 * step gathers from a row by index and blends onto the output. Both stop after the last whole
 * group of eight and return the count done, so a count of 21 gives 16 and leaves five to the
 * caller.
 */
#include "platform/quad_blit_avx2.h"

#include <immintrin.h>

namespace Kelo::Platform {
namespace {

constexpr int kAvxWeightBits = 7;

// Exact truncating division by 255 for products up to 255 * 255: 65025 + 1 + 254 = 65280 still
// fits 16 bits and shifts down to 255, while 254 gives 255 >> 8 = 0.
inline __m256i AvxDiv255(__m256i x) {
  const __m256i one = _mm256_set1_epi16(1);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)), 8);
}

// Four pixels, a channel in each 16-bit lane: as BlendQuadPixel in quad_blit.cpp.
inline __m256i AvxBlendFour(__m256i l, __m256i r, __m256i take, __m256i d, __m256i tint, bool additive) {
  const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(1 << kAvxWeightBits), take);
  // The two weights add up to 128, so the sum peaks at 255 * 128 = 32640 and cannot overflow its
  // lane.
  __m256i c = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(l, keep), _mm256_mullo_epi16(r, take)),
                                kAvxWeightBits);
  c = AvxDiv255(_mm256_mullo_epi16(c, tint));
  const __m256i alphaLanes = _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xFF), 0xFF);
  const __m256i p = _mm256_andnot_si256(alphaLanes, AvxDiv255(_mm256_mullo_epi16(c, a)));
  if (additive) return _mm256_add_epi16(d, p);  // packing saturates at 255; p's alpha lanes are 0
  const __m256i source = _mm256_or_si256(p, _mm256_and_si256(alphaLanes, a));
  // Source 200 at alpha 128 over 100 gives 100 + 49 = 149. The two truncated shares never pass 255
  // together.
  return _mm256_add_epi16(source, AvxDiv255(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), a), d)));
}

}  // namespace

bool QuadBlitAvx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

int BlendQuadRowsAvx2(const std::uint32_t* upper, const std::uint32_t* lower, int weight, int count, std::uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i take = _mm256_set1_epi16(static_cast<short>(weight));
  // A weight of 32 keeps 96 parts of the upper row: 200 above 40 gives (200 * 96 + 40 * 32) / 128
  // = 160.
  const __m256i keep = _mm256_set1_epi16(static_cast<short>((1 << kAvxWeightBits) - weight));
  int c = 0;
  for (; c + 8 <= count; c += 8) {
    const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + c));
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + c));
    // Unpacking and packing work within each 128-bit half, so the order comes back as it was.
    const __m256i low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(u, zero), keep),
                                                           _mm256_mullo_epi16(_mm256_unpacklo_epi8(l, zero), take)),
                                          kAvxWeightBits);
    const __m256i high = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(u, zero), keep),
                                                            _mm256_mullo_epi16(_mm256_unpackhi_epi8(l, zero), take)),
                                           kAvxWeightBits);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + c), _mm256_packus_epi16(low, high));
  }
  return c;
}

int BlendQuadPixelsAvx2(const std::uint32_t* blended, const int* lefts, const int* rights, const std::uint32_t* weights,
                        int count, const std::uint32_t tint[4], bool additive, std::uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  // The lanes follow the byte order of an unpacked ARGB8888 texel in memory: B, G, R, A. Entries
  // must not pass 255, the range AvxDiv255 is exact for.
  const __m256i tintV = _mm256_set1_epi64x(static_cast<long long>(
      (static_cast<std::uint64_t>(tint[3]) << 48) | (static_cast<std::uint64_t>(tint[2]) << 32) |
      (static_cast<std::uint64_t>(tint[1]) << 16) | tint[0]));
  const int* texels = reinterpret_cast<const int*>(blended);
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i l = _mm256_i32gather_epi32(texels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lefts + x)), 4);
    const __m256i r = _mm256_i32gather_epi32(texels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rights + x)), 4);
    // Looks at all sixteen gathered texels together, so a single one with some alpha sends the
    // whole group through the blend.
    if (_mm256_testz_si256(_mm256_or_si256(l, r), alphaBytes)) continue;  // clear texels change nothing
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + x));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + x));
    // Each 32-bit weight holds its value in both halves; doubling it fills the four channel lanes
    // of its pixel.
    const __m256i low = AvxBlendFour(_mm256_unpacklo_epi8(l, zero), _mm256_unpacklo_epi8(r, zero),
                                     _mm256_unpacklo_epi32(w, w), _mm256_unpacklo_epi8(d, zero), tintV, additive);
    const __m256i high = AvxBlendFour(_mm256_unpackhi_epi8(l, zero), _mm256_unpackhi_epi8(r, zero),
                                      _mm256_unpackhi_epi32(w, w), _mm256_unpackhi_epi8(d, zero), tintV, additive);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(low, high));
  }
  return x;
}

}  // namespace Kelo::Platform
