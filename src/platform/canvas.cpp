/*
 * Reads canvas and group settings, sizes root overlay canvases to the screen and decides whether
 * groups permit interaction. Fit overwrites the rect's size and the object's rotation and scale
 * each time it runs, so changes made to them elsewhere don't last.
 */
#include "platform/canvas.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/settings.h"

namespace Kelo::Platform {

void Canvas::Load(Settings& s) {
  const std::string m = s.String("renderMode", "overlay");
  if (m == "overlay")
    mode = Mode::Overlay;
  else if (m == "world")
    mode = Mode::World;
  else
    s.Fail("renderMode", "expected \"overlay\" or \"world\"");
  sortingOrder = s.Int("sortingOrder", sortingOrder);
  planeDistance = s.Float("planeDistance", planeDistance);
}

void Canvas::Fit() {
  GameObject& o = gameObject();
  if (mode != Mode::Overlay || o.parent()) return;
  const Vec2 size = engine().canvasSize();
  RectLayout layout = o.rect();
  layout.size = size;
  o.SetRect(layout);
  // Placing the pivot at its own share of the size puts the lower left corner at the origin: a
  // centred pivot on 1080 x 1920 gives (540, 960). The z is kept because it counts towards depth.
  o.transform.position = {Scale(size, layout.pivot), o.transform.position.z};
  o.transform.rotation = {};
  o.transform.scale = {1, 1, 1};
}

void CanvasGroup::Load(Settings& s) {
  alpha = s.Float("alpha", alpha);
  interactable = s.Bool("interactable", interactable);
  blocksRaycasts = s.Bool("blocksRaycasts", blocksRaycasts);
}

bool GroupsAllowInteraction(const GameObject& object) {
  // Starts at the object itself, and one blocking group is enough: an interactable group nearer
  // the object can't override it.
  for (const GameObject* o = &object; o; o = o->parent())
    if (const auto* group = o->GetComponent<CanvasGroup>();
        group && group->isActiveAndEnabled() && !group->interactable)
      return false;
  return true;
}

}  // namespace Kelo::Platform
