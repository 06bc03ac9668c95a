/*
 * Reads a list of text and picture entries from the scene settings and, at start, turns each into
 * a copy of the page template that it hands to the slider. Load fills the list and binds both
 * references, which Start needs to be set. Start walks the list in order, so pages are added in
 * settings order.
 */
#include "pageslider/generate_slide_elements.h"

#include <stdexcept>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/settings.h"

namespace ZeltViewGraphics {

void GenerateSlideElements::Load(Kelo::Platform::Settings& s) {
  s.Bind("_slider", _slider);
  s.Bind("_pageTemplate", _pageTemplate);
  // Loading again replaces the items. A missing or null list leaves them empty, and Start then
  // adds no pages.
  _items.clear();
  const nlohmann::json* items = s.Find("_items");
  if (!items || items->is_null()) return;
  if (!items->is_array()) s.Fail("_items", "expected a list of {\"_text\", \"_image\"}");
  for (std::size_t i = 0; i < items->size(); ++i) {
    const nlohmann::json& item = (*items)[i];
    if (!item.is_object()) s.Fail("_items", "expected a list of {\"_text\", \"_image\"}");
    // The place carries the entry's index, so the third item's ends in "[2]".
    Kelo::Platform::Settings entry(item, s.Place("_items") + "[" + std::to_string(i) + "]",
                                   s.owner(), s.deferred());
    _items.push_back({entry.String("_text", ""), entry.String("_image", "")});
  }
}

void GenerateSlideElements::Start() {
  if (!_slider || !_pageTemplate)
    throw std::logic_error("GenerateSlideElements: needs a slider and a page template");
  Kelo::Platform::Scene& scene = gameObject().scene();
  for (const SliderItem& item : _items) {
    Kelo::Platform::GameObject& page = scene.Instantiate(_pageTemplate->gameObject(), nullptr);
    page.SetActive(true);
    auto* content = page.GetComponent<KeloPageSlider::SliderPage>();
    content->SetText(item._text);
    content->SetImage(item._image);
    _slider->AddPage(page);
  }
}

}  // namespace ZeltViewGraphics
