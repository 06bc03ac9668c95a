/*
 * Runs a whole pager scene in an engine and checks pages, dots and signals together. Each test
 * calls Load first, which writes the scene, starts it and fills slider_ and dots_; the other
 * helpers read through those two pointers. Pages come either from AddPage in the test or from the
 * scene's generator. Time moves only when a test ticks the engine, so checks made before a tick
 * show what happens immediately and those after it what needs a frame.
 */
#include "pageslider/page_slider.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pageslider/page_dot.h"
#include "pageslider/pageslider_test_support.h"
#include "pageslider/slider_dot.h"
#include "pageslider/slider_page.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/ui_test_support.h"

namespace KeloPageSlider {
namespace {

using Kelo::Platform::Color;
using Kelo::Platform::Engine;
using Kelo::Platform::EngineOptions;
using Kelo::Platform::GameObject;
using Kelo::Platform::Testing::Frame;
using Kelo::Platform::Testing::MouseButton;
using Log = std::vector<std::string>;

// These two must equal _colorDefault and _colorSelected of the dot template in PagerObjects, or
// each colour check fails.
const Color kDefault = *Color::FromHex("#808080");
const Color kSelected = *Color::FromHex("#FFAE3E");

class PageSliderTest : public ::testing::Test {
 protected:
  // The component types have to be registered before Load, since the scene names them. The engine
  // takes its root from scenes_, which is why scenes_ is declared, and so constructed, before
  // engine_.
  PageSliderTest() : engine_(EngineOptions{scenes_.root()}) {
    RegisterPageSliderComponents(engine_.registry());
  }
  // With null items the scene has no generator and the pager starts empty; otherwise the generator
  // adds one page per item.
  void Load(const nlohmann::json& items) {
    scenes_.WriteCanvas("pager", Testing::PagerObjects(items));
    engine_.scenes().Load("pager");
    engine_.Tick(16);
    engine_.Tick(16);  // the dots made in the first frame start
    slider_ = Find("Canvas/Slider").GetComponent<PageSlider>();
    dots_ = Find("Canvas/Dots").GetComponent<PageDotsIndicator>();
  }
  GameObject& Find(const std::string& path) { return *engine_.scenes().active()->Find(path); }
  std::vector<std::string> PageNames() const {
    std::vector<std::string> names;
    for (const auto& page : slider_->pages()) names.push_back(page->gameObject().name());
    return names;
  }
  std::vector<bool> ActivePages() const {
    std::vector<bool> active;
    for (const auto& page : slider_->pages()) active.push_back(page->IsActive());
    return active;
  }
  std::vector<Color> DotColours() const {
    std::vector<Color> colours;
    for (const auto& dot : dots_->dots())
      colours.push_back(dot->GetComponent<Kelo::Platform::Image>()->color);
    return colours;
  }
  // Created without a parent, because AddPage moves the content into its page.
  GameObject& NewContent(const std::string& name) {
    return engine_.scenes().active()->CreateObject(name, nullptr, true);
  }

  Testing::TempScenes scenes_;
  Engine engine_;
  PageSlider* slider_ = nullptr;
  PageDotsIndicator* dots_ = nullptr;
};

TEST_F(PageSliderTest, AddedPagesAreNamedInOrderTheFirstActiveDotsFromTheSecond) {
  Load(nullptr);
  GameObject& first = NewContent("First");
  slider_->AddPage(first);
  EXPECT_EQ(PageNames(), (std::vector<std::string>{"Page_0"}));
  // One page has one dot, but the row stays hidden until there is a second page to go to.
  EXPECT_FALSE(dots_->IsVisible());
  slider_->AddPage(NewContent("Second"));
  EXPECT_EQ(PageNames(), (std::vector<std::string>{"Page_0", "Page_1"}));
  EXPECT_EQ(ActivePages(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(dots_->IsVisible());
  ASSERT_EQ(dots_->dots().size(), 2u);
  EXPECT_EQ(dots_->dots()[1]->Index(), 1);

  // The page is sized to the view and holds its content stretched; the content grows to both.
  EXPECT_EQ(first.parent(), &slider_->pages()[0]->gameObject());
  EXPECT_EQ(slider_->pages()[0]->page(), &first);
  // The content gets its stretched size and the scroller its new extent only once a frame has run.
  engine_.Tick(16);
  EXPECT_EQ(first.LocalRect().size(), (Kelo::Platform::Vec2{1000, 600}));
  // Two pages give a count of 1 here, so GetPageCount is not the size of pages().
  EXPECT_EQ(slider_->scroller()->GetPageCount(), 1);
  EXPECT_EQ(DotColours(), (std::vector<Color>{kSelected, kDefault}));
}

TEST_F(PageSliderTest, GeneratedPagesCarryTheirItemsAndFollowTheSnaps) {
  Load(Testing::ThreeItems());
  ASSERT_EQ(PageNames(), (std::vector<std::string>{"Page_0", "Page_1", "Page_2"}));
  std::vector<std::string> texts, images;
  for (const auto& page : slider_->pages()) {
    // The inner page() is the content object held by the container, a copy of the template with
    // its SliderPage.
    const auto* content = page->page()->GetComponent<SliderPage>();
    texts.push_back(content->Text());
    images.push_back(content->Image());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(images, (std::vector<std::string>{"scenes/art/one.svg", "scenes/art/two.svg",
                                              "scenes/art/three.svg"}));
  EXPECT_EQ(DotColours(), (std::vector<Color>{kSelected, kDefault, kDefault}));

  // Listening starts after Load, so the activation of page 0 during loading is not in the log.
  Log log;
  for (int i = 0; i < 3; ++i) {
    PageView& page = *slider_->pages()[static_cast<size_t>(i)];
    // Captured by value, as the handlers run after the loop has ended; log is captured by
    // reference and must outlive them.
    const std::string n = std::to_string(i);
    page.OnChangingToActiveState.Add([&log, n] { log.push_back(n + ".changingToActive"); });
    page.OnChangingToInactiveState.Add([&log, n] { log.push_back(n + ".changingToInactive"); });
    page.OnActiveStateChanged.Add(
        [&log, n](bool on) { log.push_back(n + (on ? ".active" : ".inactive")); });
  }
  std::vector<int> changed;
  slider_->OnPageChanged.Add([&](int page) { changed.push_back(page); });

  slider_->scroller()->ScrollToPage(2);
  // Both announcements arrive inside ScrollToPage, before any tick.
  EXPECT_EQ(log, (Log{"0.changingToInactive", "2.changingToActive"}));
  // Five ticks of 100 ms give the snap half a second to arrive. Page 1 is passed on the way but
  // gets no signal, as only the page left and the page aimed at are told.
  for (int i = 0; i < 5; ++i) engine_.Tick(100);
  EXPECT_EQ(log, (Log{"0.changingToInactive", "2.changingToActive", "0.inactive", "2.active"}));
  EXPECT_EQ(changed, (std::vector<int>{2}));
  EXPECT_EQ(ActivePages(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(DotColours(), (std::vector<Color>{kDefault, kDefault, kSelected}));

  // Clicking the middle dot snaps there. The dots sit 60 units apart around screen x 540.
  engine_.Tick(16);
  // Each dot is 40 wide with a spacing of 20, so the centres are at 480, 540 and 600. The row lies
  // 400 below the middle of the 1920-high canvas: 960 + 400 = 1360. Press and release go in
  // separate frames to make a click.
  Frame(engine_, {MouseButton(true, {540, 1360})});
  Frame(engine_, {MouseButton(false, {540, 1360})});
  for (int i = 0; i < 5; ++i) engine_.Tick(100);
  // The list still holds the first snap, so 1 is appended after 2.
  EXPECT_EQ(changed, (std::vector<int>{2, 1}));
  EXPECT_EQ(DotColours(), (std::vector<Color>{kDefault, kSelected, kDefault}));
}

TEST_F(PageSliderTest, ClearRemovesPagesAndDotsAndNumberingStartsAgain) {
  Load(Testing::ThreeItems());
  slider_->Clear();
  EXPECT_TRUE(slider_->pages().empty());
  EXPECT_TRUE(dots_->dots().empty());
  EXPECT_FALSE(dots_->IsVisible());
  // The lists are empty right after Clear, but the objects leave the scene only at the end of a
  // frame, so children are counted after this tick.
  engine_.Tick(16);
  EXPECT_EQ(Find("Canvas/Slider/Content").childCount(), 0u);
  EXPECT_EQ(Find("Canvas/Dots").childCount(), 1u);  // the template
  slider_->AddPage(NewContent("Again"));
  EXPECT_EQ(PageNames(), (std::vector<std::string>{"Page_0"}));
  // The single new page has its dot again, built from the template that Clear left in place.
  EXPECT_EQ(dots_->dots().size(), 1u);
}

}  // namespace
}  // namespace KeloPageSlider
