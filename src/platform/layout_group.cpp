/*
 * Reads a layout group's settings and places its children in a row or column. Arrange works in two
 * passes: it first collects the children's sizes and their total length, then walks a cursor along
 * the axis to position each one. Between the passes the group may resize itself to fit, so the
 * free space for alignment is taken from the new size.
 */
#include "platform/layout_group.h"

#include <array>
#include <string_view>
#include <vector>

#include "platform/game_object.h"
#include "platform/settings.h"

namespace Kelo::Platform {

namespace {

// Fractions of the free space left before the stack, across x and y (y from the top).
Vec2 AlignmentFractions(Alignment a) {
  // Relies on the order of Alignment, three to a row from the top: MiddleRight is 5, so x = 2 / 2
  // = 1 and y = 1 / 2 = 0.5.
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) / 2, static_cast<float>(i / 3) / 2};
}

}  // namespace

void LayoutGroup::Load(Settings& s) {
  if (const auto* p = s.Find("padding")) {
    if (p->is_number()) {
      const float v = p->get<float>();
      padding = {v, v, v, v};
    } else {
      const auto values = s.Floats("padding");
      if (values.size() != 4) s.Fail("padding", "expected a number or [left, right, top, bottom]");
      padding = {values[0], values[1], values[2], values[3]};
    }
  }
  spacing = s.Float("spacing", spacing);
  // The index becomes the enum value, so the names must keep the order of Alignment.
  static constexpr std::array<std::string_view, 9> kNames = {
      "upperLeft",   "upperCenter", "upperRight",  "middleLeft", "middleCenter",
      "middleRight", "lowerLeft",   "lowerCenter", "lowerRight"};
  const std::string name = s.String("childAlignment", "upperLeft");
  bool found = false;
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) {
      childAlignment = static_cast<Alignment>(i);
      found = true;
    }
  if (!found) s.Fail("childAlignment", "expected upperLeft, upperCenter, ... lowerRight");
  controlChildWidth = s.Bool("controlChildWidth", controlChildWidth);
  controlChildHeight = s.Bool("controlChildHeight", controlChildHeight);
  fitContent = s.Bool("fitContent", fitContent);
}

void LayoutGroup::Arrange() {
  GameObject& self = gameObject();
  if (!self.isRect()) return;
  std::vector<GameObject*> items;
  for (const auto& child : self.children())
    if (child->activeSelf() && child->isRect() && !child->destroyPending())
      items.push_back(child.get());

  const bool vertical = axis == Axis::Vertical;
  Rect area = self.LocalRect();
  const float innerW = area.w - padding.left - padding.right;
  const float innerH = area.h - padding.top - padding.bottom;

  // Sizes after the group's control of the cross axis; children keep point anchors.
  std::vector<Vec2> sizes;
  float total = 0;
  for (GameObject* item : items) {
    Vec2 size = item->LocalRect().size();
    if (controlChildWidth) size.x = vertical ? innerW : size.x;
    if (controlChildHeight) size.y = vertical ? size.y : innerH;
    sizes.push_back(size);
    total += vertical ? size.y : size.x;
  }
  // Without the check, size() - 1 would wrap round to a huge count for an empty group.
  if (!items.empty()) total += spacing * static_cast<float>(items.size() - 1);

  if (fitContent) {
    RectLayout layout = self.rect();
    if (vertical) {
      const float wanted = total + padding.top + padding.bottom;
      // Adds the difference instead of assigning the length, which also holds when stretched
      // anchors supply part of the height: 320 wanted in 300 adds 20.
      layout.size.y += wanted - area.h;
    } else {
      const float wanted = total + padding.left + padding.right;
      layout.size.x += wanted - area.w;
    }
    self.SetRect(layout);
    area = self.LocalRect();
  }

  const Vec2 f = AlignmentFractions(childAlignment);
  const float freeMain =
      (vertical ? area.h - padding.top - padding.bottom : area.w - padding.left - padding.right) -
      total;
  // An overfull stack starts at the leading padding and runs over the far end, whatever the
  // alignment.
  float cursor = std::max(0.0f, freeMain) * (vertical ? f.y : f.x);
  for (size_t i = 0; i < items.size(); ++i) {
    GameObject& item = *items[i];
    const Vec2 size = sizes[i];
    RectLayout layout = item.rect();
    layout.anchorMin = layout.anchorMax = {0, 1};
    layout.size = size;
    item.SetRect(layout);
    // Offsets of the child's upper left corner from the group's upper left corner (x right,
    // y down), then converted to the anchored position of its pivot.
    float left, top;
    if (vertical) {
      top = padding.top + cursor;
      left = padding.left + (innerW - size.x) * f.x;
      cursor += size.y + spacing;
    } else {
      left = padding.left + cursor;
      top = padding.top + (innerH - size.y) * f.y;
      cursor += size.x + spacing;
    }
    item.transform.position.x = left + layout.pivot.x * size.x;
    // Layout y points up, so the distance down is negated: top 20, height 40 and pivot y 0.5 give
    // -40.
    item.transform.position.y = -top - (1 - layout.pivot.y) * size.y;
  }
}

}  // namespace Kelo::Platform
