/*
 * Ties the type names used in scene files to the component classes that the engine creates for
 * them. An operation is a method that scene data can call by name, as the dot template's button
 * calls Press on PageDot when clicked.
 */
#include "pageslider/pageslider_components.h"

#include "pageslider/generate_slide_elements.h"
#include "pageslider/page_container.h"
#include "pageslider/page_dot.h"
#include "pageslider/page_dots_indicator.h"
#include "pageslider/page_scroller.h"
#include "pageslider/page_slider.h"
#include "pageslider/panel_swiper.h"
#include "pageslider/slider_dot.h"
#include "pageslider/slider_page.h"
#include "pageslider/swipe.h"
#include "platform/component_registry.h"

namespace KeloPageSlider {

void RegisterPageSliderComponents(Kelo::Platform::ComponentRegistry& registry) {
  // The strings are what scene files contain: renaming a class is harmless to them, changing a
  // string breaks each scene that uses it.
  registry.Register<PageScroller>("PageScroller")
      .Operation("ScrollToPage", &PageScroller::ScrollToPage);
  registry.Register<PageSlider>("PageSlider").Operation("Clear", &PageSlider::Clear);
  registry.Register<PageContainer>("PageContainer");
  registry.Register<PageDotsIndicator>("PageDotsIndicator");
  registry.Register<PageDot>("PageDot").Operation("Press", &PageDot::Press);
  registry.Register<SliderDot>("SliderDot");
  registry.Register<SliderPage>("SliderPage");
  // Scene names carry no namespace, so these three share one set of names with the classes above.
  registry.Register<ZeltViewGraphics::GenerateSlideElements>("GenerateSlideElements");
  registry.Register<ZeltViewGraphics::Swipe>("Swipe");
  registry.Register<ZeltViewGraphics::PanelSwiper>("PanelSwiper");
}

}  // namespace KeloPageSlider
