// The drawing pass: every live drawable of the engine's scenes, in draw order, with the matrix
// from its object to the screen, its inherited opacity and its clip.
//
// Order: world drawables (and world canvases as a whole) by sortingOrder, ties in tree order
// (persistent scene first); then overlay canvases by sortingOrder, each in tree order (parents
// before children, earlier siblings first). Drawables behind the camera are left out (see
// Camera and Canvas). The same list serves the UI raycast, so what is drawn on top is hit first.
#pragma once

#include <optional>
#include <vector>

#include "platform/drawable.h"

namespace Kelo::Platform {

class Engine;
class GameObject;

struct DrawItem {
  Drawable* drawable = nullptr;
  DrawState state;
  bool ui = false;             // under a canvas
  bool blocksRaycasts = true;  // no enclosing fading group turns raycasts off
};

// Fills `out` (cleared first). Fits overlay canvases to the screen first.
void CollectDrawItems(Engine& engine, std::vector<DrawItem>& out);

// The matrix from `object`'s space to screen pixels, as the drawing pass computes it.
Affine2 ObjectToScreen(Engine& engine, const GameObject& object);

// Clears the screen to the main camera's background (black without one; not at all when the
// first drawable covers the screen opaquely) and draws everything, except what a fading group
// has made wholly transparent (alpha 0).
void DrawScenes(Engine& engine, Renderer& renderer);

}  // namespace Kelo::Platform
