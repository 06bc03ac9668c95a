// A textured-triangle filler of our own, for the software renderer.
//
// SDL's software renderer draws SDL_RenderGeometry pixel by pixel through a general path that
// costs several times a plain blit; a deformed card of a million pixels took most of a frame.
// This filler draws the same triangles into a CPU picture instead, which the caller then blends
// onto the screen with one SDL_RenderCopy (see TriangleLayer). It matches the picture of SDL's
// software triangles: vertices on whole pixels (truncated), texture coordinates on whole texels
// at the vertices, nearest texel sampling at pixel centres, texture coordinates and vertex
// colours interpolated affinely, the vertex colour (alpha included) multiplying the texel,
// triangles of either facing drawn, degenerate ones not, and a pixel on the edge shared by two
// triangles drawn once (top-left rule).
//
// The target keeps what SDL's blending would have made of the triangles on a transparent
// layer, so that blending the layer afterwards gives the screen the triangles would have given:
//   Over      straight alpha; each triangle goes over what is already there (a fold's far side
//             under its near side, as drawn in order). Blend the layer with SDL_BLENDMODE_BLEND.
//   Additive  each pixel holds the sum of colour × alpha of the triangles over it, saturated,
//             with alpha 255 where anything was added. Blend it with SDL_BLENDMODE_ADD.
// Both start from a target cleared to 0.
//
// Everything is ARGB8888 (0xAARRGGBB in a 32-bit word). Thread: any; touches only its arguments.
#pragma once

#include <cstdint>
#include <span>

#include <SDL.h>

namespace Kelo::Platform {

// The picture sampled: width × height texels, `pitch` texels from one row to the next.
// Not owned; must outlive the call.
struct TexelSource {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
};

// The picture drawn into: its pixel (0, 0) is at screen pixel (left, top). Not owned.
// Pixels outside it are not drawn (it is the clip).
struct FillTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;  // pitch in pixels
  int left = 0, top = 0;
};

enum class FillBlend { Over, Additive };

// Draws the triangles `indices` (three per triangle) of `vertices` (screen pixels; texture
// coordinates 0..1 from the texture's top left, beyond it clamped to the edge texel; colours
// multiply the texel). Expects every index below vertices.size() (checked: a triangle with one
// that is not is skipped) and a source of at least one texel. Triangles with a position that
// is not finite or lies more than 2^16 pixels out are skipped.
void FillTriangles(const TexelSource& source, std::span<const SDL_Vertex> vertices,
                   std::span<const int> indices, FillBlend blend, const FillTarget& target);

// The screen pixels the triangles can touch, intersected with `clip`: an empty rectangle
// (w or h 0) when none. Same triangle checks as FillTriangles.
SDL_Rect TriangleBounds(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                        const SDL_Rect& clip);

}  // namespace Kelo::Platform
