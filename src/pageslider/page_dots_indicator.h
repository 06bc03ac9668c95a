// PageDotsIndicator: one dot per page of a pager, made from a dot template (a scene object
// with a PageDot, usually inactive) under the indicator's own object, which lays them out.
// Pressing a dot raises OnDotPressed with its index. Thread: main only.
//
// Scene settings: {"type": "PageDotsIndicator", "_dotTemplate": path}.
#pragma once

#include <vector>

#include "pageslider/page_dot.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/signal.h"

namespace Kelo::Platform {
class GameObject;
}

namespace KeloPageSlider {

class PageDotsIndicator : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<Kelo::Platform::GameObject> _dotTemplate;
  Kelo::Platform::Signal<int> OnDotPressed;

  // Whether the dots are shown (the indicator's own object is active).
  bool IsVisible() const;
  void SetVisible(bool visible);

  // Makes the next dot from the template: index = the number of dots so far, active object.
  // Throws std::logic_error without a template or when it has no PageDot, SceneError when it
  // was not built from a scene file (Scene::Instantiate).
  PageDot& Add();
  // The dot `from` becomes inactive and the dot `to` active (indices outside the dots are
  // skipped).
  void ChangeActiveDot(int from, int to);
  // Destroys every dot.
  void Clear();

  // The dots, in page order (entries read as null once destroyed).
  const std::vector<Kelo::Platform::Ref<PageDot>>& dots() const { return _dots; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  PageDot* Dot(int index) const;

  std::vector<Kelo::Platform::Ref<PageDot>> _dots;
};

}  // namespace KeloPageSlider
