// SliderDot: the look of a PageDot — its image takes _colorSelected while the dot is active
// and _colorDefault otherwise.
//
// Scene settings: {"type": "SliderDot", "_colorDefault": "#RRGGBB", "_colorSelected":
// "#RRGGBB", "_image": path (default: the Image on the same object), "_dot": path (default:
// the PageDot on the same object)}. Thread: main only.
#pragma once

#include "pageslider/page_dot.h"
#include "platform/component.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/signal.h"

namespace KeloPageSlider {

class SliderDot : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Color _colorDefault{1, 1, 1, 0.5f};
  Kelo::Platform::Color _colorSelected{1, 1, 1, 1};
  Kelo::Platform::Ref<Kelo::Platform::Image> _image;
  Kelo::Platform::Ref<PageDot> _dot;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(bool active);
  Kelo::Platform::Signal<bool>::Id listener_ = 0;
};

}  // namespace KeloPageSlider
