// Filling a textured mesh straight into the software renderer's own pixels.
//
// SDL_RenderGeometry on the software renderer goes pixel by pixel through a general path; a
// layer of our own (triangle_layer.h) is cheaper but still clears a picture and blends it
// onto the screen with a copy. When the renderer offers its surface (Renderer::DirectTarget),
// our filler (software_triangles.h) draws the triangles onto it directly, blending as SDL
// would have: BlendMode::Alpha as SDL_BLENDMODE_BLEND, BlendMode::Additive as SDL_BLENDMODE_ADD,
// with SDL's rounding, so the screen ends as SDL_RenderGeometry would have left it (within the
// small differences of where a vertex colour's gradient rounds).
//
// Thread: main only (the surface is the renderer's).
#pragma once

#include <span>

#include <SDL.h>

#include "platform/renderer.h"
#include "platform/software_triangles.h"

namespace Kelo::Platform {

// Draws `indices` of `vertices` (screen pixels, SDL_RenderGeometry's meaning) sampling `source`
// onto `screen` (32-bit xRGB: ARGB8888 or RGB888, not needing a lock; not owned), touching only
// pixels inside `clip` (screen pixels; narrowed to the surface).
void DrawTrianglesDirect(SDL_Surface& screen, const SDL_Rect& clip, const TexelSource& source,
                         std::span<const SDL_Vertex> vertices, std::span<const int> indices, BlendMode blend);

}  // namespace Kelo::Platform
