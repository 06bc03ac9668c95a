/*
 * Turns a frame's input into calls on widgets. RoutePointer follows the mouse or one touch and
 * feeds Press, Move and Release, which find their handlers by a raycast and a walk up the parents.
 * Text comes after the pointer, so a field that takes the focus in this frame already receives the
 * frame's text. Handlers are kept with a reference to their component and looked up again between
 * calls, since one call may destroy the next one's target.
 */
#include "platform/ui_events.h"

#include "platform/drawable.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace Kelo::Platform {

std::vector<RaycastHit> UiEvents::RaycastAll(Vec2 screen) {
  CollectDrawItems(engine_, items_);
  std::vector<RaycastHit> hits;
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!it->ui || !it->blocksRaycasts) continue;
    auto* graphic = dynamic_cast<Graphic*>(it->drawable);
    if (!graphic || !graphic->raycastTarget) continue;
    if (it->state.clip && !it->state.clip->Contains(screen)) continue;
    // A transform that cannot be inverted, such as one scaled to zero, covers no area and cannot
    // be hit. Otherwise the point is taken into the graphic's own space, so a rotated graphic is
    // tested by its turned shape.
    const auto inverse = it->state.toScreen.Inverse();
    if (!inverse || !graphic->RaycastRect().Contains(inverse->Apply(screen))) continue;
    hits.push_back({&graphic->gameObject(), graphic});
  }
  return hits;
}

GameObject* UiEvents::RaycastTopmost(Vec2 screen) {
  const auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front().object;
}

UiEvents::Target UiEvents::FindHandler(GameObject* from, bool drag) const {
  for (GameObject* o = from; o; o = o->parent())
    for (const auto& c : o->components()) {
      // A disabled component is passed over and the search goes on, to its siblings and then the
      // parents.
      if (!c->isActiveAndEnabled()) continue;
      auto* handler = dynamic_cast<PointerHandler*>(c.get());
      if (handler && (drag ? handler->HandlesDrag() : handler->HandlesPress()))
        return {c.get(), handler};
    }
  return {};
}

PointerHandler* UiEvents::PickHandler(Vec2 screen) {
  return FindHandler(RaycastTopmost(screen), false).get();
}

void UiEvents::Press(Vec2 position) {
  active_ = true;
  dragging_ = false;
  pressPosition_ = lastPosition_ = position;
  GameObject* hit = RaycastTopmost(position);
  press_ = FindHandler(hit, false);
  drag_ = FindHandler(hit, true);
  eligibleForClick_ = press_.get() != nullptr;
  // A press on the focused field keeps its focus; a press elsewhere, or on nothing, drops it. This
  // comes before OnPointerDown, so a handler that takes the focus there keeps it.
  if (focus_.get() && focus_.component.get() != press_.component.get()) SetTextFocus(nullptr, nullptr);
  if (PointerHandler* h = press_.get()) h->OnPointerDown({position, position, {0, 0}, pointerId_});
}

void UiEvents::Move(Vec2 position) {
  if (position == lastPosition_) return;
  const PointerEvent e{position, pressPosition_, position - lastPosition_, pointerId_};
  lastPosition_ = position;
  if (!dragging_ && drag_.get() && (position - pressPosition_).Length() >= dragThreshold) {
    dragging_ = true;
    if (press_.get() != drag_.get()) {
      if (PointerHandler* h = press_.get()) h->OnPointerUp(e);
      press_ = {};
      eligibleForClick_ = false;
    }
    if (PointerHandler* d = drag_.get()) d->OnBeginDrag(e);
  }
  if (dragging_)
    if (PointerHandler* d = drag_.get()) d->OnDrag(e);
}

void UiEvents::Release(Vec2 position) {
  // The last stretch of movement counts too: with the default threshold, a jump of 10 pixels
  // between press and release can still start a drag.
  Move(position);
  const PointerEvent e{position, pressPosition_, {0, 0}, pointerId_};
  if (PointerHandler* h = press_.get()) {
    h->OnPointerUp(e);
    if (eligibleForClick_ && !dragging_ && FindHandler(RaycastTopmost(position), false).get() == h)
      if (PointerHandler* still = press_.get()) still->OnPointerClick(e);
  }
  if (dragging_)
    if (PointerHandler* d = drag_.get()) d->OnEndDrag(e);
  active_ = false;
  dragging_ = false;
  press_ = drag_ = {};
  pointerId_ = -1;
}

void UiEvents::Process() {
  RoutePointer();
  RouteText();
}

void UiEvents::SetTextFocus(Component* owner, TextHandler* handler) {
  if (!owner || !handler) owner = nullptr, handler = nullptr;
  TextHandler* previous = focus_.get();
  if (previous == handler) return;
  // The new holder is in place before the old one is told, and the check below reads the focus
  // again, so a change made inside OnFocusLost decides whether text input is on.
  focus_ = {Ref<Component>(owner), handler};
  if (previous) previous->OnFocusLost();
  // Without a video subsystem (tests of the engine alone) there is no text input to switch.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (focus_.get())
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void UiEvents::RouteText() {
  // A handler may drop the focus (Enter submits and lets go): the rest of the frame's text then
  // goes nowhere, as it would on a device.
  for (const TextEvent& event : engine_.input().textEvents()) {
    TextHandler* handler = focus_.get();
    if (!handler) return;
    handler->OnText(event);
  }
}

void UiEvents::RoutePointer() {
  const Input& input = engine_.input();
  if (!active_) {
    if (input.GetMouseButtonDown()) {
      pointerId_ = -1;
      Press(input.mousePosition());
    } else {
      for (const Touch& t : input.touches())
        if (t.phase == TouchPhase::Began) {
          pointerId_ = t.fingerId;
          Press(t.position);
          break;
        }
    }
    // After a new press the routing runs on, so a press and release in one frame make a whole
    // click.
    if (!active_) return;
  }
  if (pointerId_ < 0) {
    if (input.GetMouseButtonUp() && !input.GetMouseButton())
      Release(input.mousePosition());
    else
      Move(input.mousePosition());
    return;
  }
  const Touch* touch = nullptr;
  for (const Touch& t : input.touches())
    if (t.fingerId == pointerId_) touch = &t;
  // A finger that vanished without an Ended phase is released where it was last seen.
  if (!touch) {
    Release(lastPosition_);
  } else if (touch->phase == TouchPhase::Ended) {
    Release(touch->position);
  } else {
    Move(touch->position);
  }
}

}  // namespace Kelo::Platform
