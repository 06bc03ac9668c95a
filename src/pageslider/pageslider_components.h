// Registers the layer's scene components under their class names, so scene files create them:
// PageScroller (operation "ScrollToPage", int), PageSlider (operation "Clear"),
// PageContainer, PageDotsIndicator, PageDot (operation "Press"), SliderDot, SliderPage,
// GenerateSlideElements, Swipe, PanelSwiper. Call once per engine, before its scenes load.
// Throws std::logic_error when called twice on the same registry. Thread: main only.
#pragma once

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace KeloPageSlider {

void RegisterPageSliderComponents(Kelo::Platform::ComponentRegistry& registry);

}  // namespace KeloPageSlider
