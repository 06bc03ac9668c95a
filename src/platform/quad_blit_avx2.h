// The inner loops of BlitQuad (quad_blit.h) for processors with AVX2, eight pixels at a time.
// Compiled on its own with AVX2 enabled, on x86 builds only (KELO_QUAD_BLIT_AVX2 is defined
// then); the caller checks the processor first (QuadBlitAvx2Available). They compute exactly
// what quad_blit.cpp's plain loops compute, and each returns how many items it did (a multiple
// of eight), leaving the rest to those loops.
//
// Thread: any; touches only its arguments.
#pragma once

#include <cstdint>

namespace Kelo::Platform {

// True when the processor runs AVX2 (checked once).
bool QuadBlitAvx2Available();

// The vertical step: texel c of `out` blends texel c of `upper` and `lower` by `weight` (0..128).
int BlendQuadRowsAvx2(const std::uint32_t* upper, const std::uint32_t* lower, int weight, int count, std::uint32_t* out);

// One row of pixels: pixel x blends `blended[lefts[x]]` and `blended[rights[x]]`, the right
// one weighted by the low 16 bits of `weights[x]` (both halves hold the weight), then tints,
// premultiplies and blends onto out[x]. `tint` is B, G, R, A.
int BlendQuadPixelsAvx2(const std::uint32_t* blended, const int* lefts, const int* rights, const std::uint32_t* weights,
                        int count, const std::uint32_t tint[4], bool additive, std::uint32_t* out);

}  // namespace Kelo::Platform
