// A textured-triangle filler of our own, for the software renderer.
//
// SDL's software renderer draws SDL_RenderGeometry pixel by pixel through a general path that
// costs several times a plain blit; a deformed card of a million pixels took most of a frame.
// This filler draws the same triangles either straight onto the screen's pixels (see
// direct_triangles.h) or into a CPU picture that the caller then blends onto the screen with
// one SDL_RenderCopy (see TriangleLayer). It matches the picture of SDL's software triangles:
// vertices on whole pixels (truncated), texture coordinates on whole texels at the vertices,
// nearest texel sampling at pixel centres, texture coordinates and vertex colours interpolated
// affinely, the vertex colour (alpha included) multiplying the texel, triangles of either
// facing drawn, degenerate ones not, and a pixel on the edge shared by two triangles drawn once
// (top-left rule).
//
// The target is filled in bands of rows, each band drawing the rows of every triangle over it
// in the triangles' order: a pixel still receives its triangles in order (a fold's far side
// under its near side), while the texture and the target are walked in long runs instead of
// one small triangle at a time.
//
// What a pixel becomes:
//   Over         into a layer: straight alpha, each triangle over what is already there; what
//                blending the triangles onto a transparent picture would leave. Blend the layer
//                with SDL_BLENDMODE_BLEND. Starts from a target cleared to 0.
//   Additive     into a layer: the sum of colour x alpha of the triangles over the pixel,
//                saturated, alpha 255 where anything was added. Blend the layer with
//                SDL_BLENDMODE_ADD. Starts from a target cleared to 0.
//   ScreenBlend  onto the finished picture, as SDL_BLENDMODE_BLEND draws there, with SDL's
//                rounding: dst = src a / 255 + dst (255 - a) / 255, each quotient truncated,
//                alpha likewise (the picture's own alpha byte, if it has one, is kept right).
//   ScreenAdd    onto the finished picture, as SDL_BLENDMODE_ADD: dst + src a / 255,
//                saturated; the alpha byte is left alone.
//
// Everything is ARGB8888 (0xAARRGGBB in a 32-bit word; a target without alpha is 0x..RRGGBB).
// Thread: any; touches only its arguments (and a scratch buffer of the calling thread's own).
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

enum class FillBlend { Over, Additive, ScreenBlend, ScreenAdd };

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
