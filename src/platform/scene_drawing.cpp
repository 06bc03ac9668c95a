/*
 * Flattens the object trees of the engine's scenes into one list sorted for painting, then hands
 * its entries to the renderer. CollectDrawItems sends the roots through Walker, which appends to a
 * traversal list, and marks runs of that list as Blocks. Sorting moves the blocks, and the list is
 * copied out in block order. ObjectToScreen rebuilds the same matrix for a single object from the
 * same overlay and world bases, so a change to either base has to be made in both places.
 */
#include "platform/scene_drawing.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace Kelo::Platform {

namespace {

// A run of the traversal that sorting moves as one unit. A canvas is a single block, so its
// contents keep tree order among themselves; outside a canvas each drawable is its own block.
struct Block {
  bool overlay;
  int order;
  size_t begin, end;  // range in the traversal list
};

struct Walker {
  std::vector<DrawItem>& items;

  // Opacity, clip and raycast flag are passed by value, so what a group or mask changes here
  // reaches this object and its subtree but not its siblings. A group at 0.5 inside another at 0.5
  // draws at 0.25.
  void Visit(const GameObject& o, const Affine2& parent, float alpha, std::optional<Rect> clip,
             float parentZ, float zLimit, bool ui, bool blocks) {
    if (!o.activeInHierarchy()) return;
    const Affine2 m = parent * o.LocalMatrix();
    const float z = parentZ + o.transform.position.z;
    for (const auto& c : o.components())
      if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
          group && group->isActiveAndEnabled()) {
        alpha *= group->alpha;
        blocks = blocks && group->blocksRaycasts;
      }
    // The test is strict and covers this object's own drawables, not its subtree. With a limit of
    // -10, a parent at z -12 is left out while its child at local z 5 lands at -7 and is drawn.
    if (z > zLimit) {
      for (const auto& c : o.components())
        if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->isActiveAndEnabled())
          items.push_back({d, {m, alpha, clip}, ui, blocks});
    }
    // Applied after this object's drawables were pushed, so a mask clips its descendants but not
    // itself. Nested masks narrow the clip to their intersection.
    if (const auto* mask = o.GetComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
      const Rect bounds = TransformBounds(m, o.LocalRect());
      clip = clip ? Intersect(*clip, bounds) : bounds;
    }
    for (const auto& child : o.children()) Visit(*child, m, alpha, clip, z, zLimit, ui, blocks);
  }
};

}  // namespace

void CollectDrawItems(Engine& engine, std::vector<DrawItem>& out) {
  out.clear();
  engine.FitCanvases();
  const Vec2 screen = engine.screenSize();
  const Camera* camera = engine.mainCamera();
  const Affine2 world = camera ? camera->WorldToScreen() : WorldToScreenMatrix({0, 0}, 5, screen);
  const float cameraZ = camera ? camera->gameObject().WorldZ() : -10.0f;
  const float s = engine.canvasScale();
  // Scales by s and flips y, since canvas y points up and screen y points down. With s = 2 and a
  // screen 1080 high, (10, 20) becomes (20, 1040).
  const Affine2 overlay{s, 0, 0, -s, 0, screen.y};

  std::vector<DrawItem> traversal;
  std::vector<Block> blocks;
  Walker walker{traversal};
  for (Scene* scene : engine.scenes().scenes()) {
    for (const auto& root : scene->roots()) {
      if (!root->activeInHierarchy()) continue;
      // Looked up on roots alone: a Canvas deeper in a tree starts no block, and a root whose
      // Canvas is disabled is drawn as world content.
      const Canvas* canvas = root->GetComponent<Canvas>();
      if (canvas && canvas->isActiveAndEnabled()) {
        const bool isOverlay = canvas->mode == Canvas::Mode::Overlay;
        const size_t begin = traversal.size();
        walker.Visit(*root, isOverlay ? overlay : world, 1, std::nullopt, 0,
                     isOverlay ? -canvas->planeDistance : cameraZ, true, true);
        blocks.push_back({isOverlay, canvas->sortingOrder, begin, traversal.size()});
        continue;
      }
      const size_t begin = traversal.size();
      walker.Visit(*root, world, 1, std::nullopt, 0, cameraZ, false, true);
      for (size_t i = begin; i < traversal.size(); ++i)
        blocks.push_back({false, traversal[i].drawable->sortingOrder, i, i + 1});
    }
  }
  // Must stay stable, because equal orders rely on the traversal order the blocks were pushed in.
  std::stable_sort(blocks.begin(), blocks.end(), [](const Block& x, const Block& y) {
    if (x.overlay != y.overlay) return !x.overlay;
    return x.order < y.order;
  });
  out.reserve(traversal.size());
  for (const Block& b : blocks)
    out.insert(out.end(), traversal.begin() + b.begin, traversal.begin() + b.end);
}

Affine2 ObjectToScreen(Engine& engine, const GameObject& object) {
  const GameObject* root = &object;
  while (root->parent()) root = root->parent();
  const Canvas* canvas = root->GetComponent<Canvas>();
  if (canvas && canvas->isActiveAndEnabled() && canvas->mode == Canvas::Mode::Overlay) {
    const float s = engine.canvasScale();
    return Affine2{s, 0, 0, -s, 0, engine.screenSize().y} * object.WorldMatrix();
  }
  const Camera* camera = engine.mainCamera();
  const Affine2 world =
      camera ? camera->WorldToScreen() : WorldToScreenMatrix({0, 0}, 5, engine.screenSize());
  return world * object.WorldMatrix();
}

void DrawScenes(Engine& engine, Renderer& renderer) {
  // The vector belongs to the engine and is refilled on each call, so its storage can be reused
  // from frame to frame.
  std::vector<DrawItem>& items = engine.drawScratch();
  CollectDrawItems(engine, items);
  const Camera* camera = engine.mainCamera();
  // A full-screen opaque background drawn first makes clearing a wasted pass over every pixel.
  const Vec2 size = engine.screenSize();
  if (items.empty() || !items.front().drawable->CoversOpaquely(items.front().state, {0, 0, size.x, size.y}))
    renderer.Clear(camera ? camera->backgroundColor : Color{0, 0, 0, 1});
  for (const DrawItem& item : items) {
    if (item.state.clip && (item.state.clip->w <= 0 || item.state.clip->h <= 0)) continue;
    // A group faded out entirely shows nothing of what it holds, in either blend: drawing it
    // anyway costs a faded-out card's mesh a whole pass over its pixels.
    if (item.state.alpha <= 0) continue;
    // Set for unclipped items too, or they would inherit the clip of the item before.
    renderer.SetClip(item.state.clip);
    item.drawable->Draw(renderer, item.state);
  }
  renderer.SetClip(std::nullopt);
}

}  // namespace Kelo::Platform
