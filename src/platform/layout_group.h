// Layout groups: stack the active rect children of their object vertically or horizontally.
//
// Children keep their own size (rect.size) unless the group controls it across the axis, in
// which case they fill the space between the paddings. Each arranged child is anchored at the
// group's upper left corner and placed from its pivot, so its anchors are rewritten. The stack
// sits inside the paddings according to childAlignment. With fitContent the group's own size
// along the axis becomes the stack's (a content-size fitter for scroll views). Arrange runs
// every frame after the updates (Engine::Tick), deepest groups first; rotation and scale of
// children are not taken into account.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace Kelo::Platform {

enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  enum class Axis { Vertical, Horizontal };

  Axis axis = Axis::Vertical;
  Padding padding;
  float spacing = 0;
  Alignment childAlignment = Alignment::UpperLeft;
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  bool fitContent = false;

  void Arrange();

 protected:
  explicit LayoutGroup(Axis a) : axis(a) {}
  // "padding" [left, right, top, bottom] or a number, "spacing", "childAlignment"
  // ("upperLeft" ... "lowerRight"), "controlChildWidth", "controlChildHeight", "fitContent".
  void Load(Settings& settings) override;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(Axis::Vertical) {}
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(Axis::Horizontal) {}
};

}  // namespace Kelo::Platform
