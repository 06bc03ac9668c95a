// GenerateSlideElements: fills a PageSlider, when it starts, with one page per item — a copy
// of the page template with the item's text and picture.
//
// Scene settings: {"type": "GenerateSlideElements", "_slider": path, "_pageTemplate": path
// of a SliderPage (usually inactive; copied from its scene definition), "_items": [{"_text":
// "...", "_image": "scenes/art/....svg"}, ...]}. Thread: main only.
#pragma once

#include <string>
#include <vector>

#include "pageslider/page_slider.h"
#include "pageslider/slider_page.h"
#include "platform/component.h"
#include "platform/object.h"

namespace ZeltViewGraphics {

struct SliderItem {
  std::string _text;
  std::string _image;  // sprite path relative to the content folder
};

class GenerateSlideElements : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<KeloPageSlider::PageSlider> _slider;
  Kelo::Platform::Ref<KeloPageSlider::SliderPage> _pageTemplate;
  std::vector<SliderItem> _items;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  // Throws std::logic_error without a slider or a template.
  void Start() override;
};

}  // namespace ZeltViewGraphics
