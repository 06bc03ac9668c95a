/*
 * Checks raycasts, pointer gestures, button keys, sliders and scrolling by loading small scenes
 * and feeding SDL events through engine frames. Helpers build the scene's JSON, and bindings point
 * at a Recorder object whose log shows which operations ran and with what argument. Events given
 * to one Frame call belong to the same frame, so splitting or joining the calls is part of what a
 * test sets up. Expected positions follow from the 1080 x 1920 canvas, where y runs up, while
 * screen y runs down.
 */
#include "platform/ui_events.h"

#include <gtest/gtest.h>

#include "platform/button.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/scroll_view.h"
#include "platform/slider.h"
#include "platform/test_support.h"
#include "platform/ui_test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::Frame;
using Testing::MouseButton;
using Testing::MouseMove;
using Testing::Recorder;

// Both anchors sit at one point, given as a fraction of the parent, so size is the full size and
// position an offset from that point. Anchor (0.5, 0.2) on the canvas is (540, 384), which is
// screen (540, 1536).
nlohmann::json Rect(Vec2 anchor, Vec2 size, Vec2 position = {0, 0}, float z = 0) {
  return {{"anchorMin", {anchor.x, anchor.y}},
          {"anchorMax", {anchor.x, anchor.y}},
          {"size", {size.x, size.y}},
          {"position", {position.x, position.y, z}}};
}
// Anchors at opposite corners with no added size make the rectangle fill its parent.
nlohmann::json Stretch() {
  return {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}};
}
nlohmann::json ImageComponent(bool raycast = true) {
  return {{"type", "Image"}, {"raycastTarget", raycast}};
}

// A 1080 x 1920 overlay canvas; screen point (x, y) is canvas point (x, 1920 - y).
class UiEventsTest : public ::testing::Test {
 protected:
  UiEventsTest() : engine_(EngineOptions{content_.root()}) {
    Testing::RegisterRecorder(engine_);
    Recorder::Log().clear();
  }

  // The recorder stands outside the canvas, and the bindings name it as Target. After one tick the
  // log is emptied, so Calls reports only what the test itself causes.
  Scene& Load(std::vector<nlohmann::json> children) {
    content_.WriteScene("ui", {{"objects",
                                {{{"name", "Canvas"},
                                  {"rect", nlohmann::json::object()},
                                  {"components", {{{"type", "Canvas"}}}},
                                  {"children", std::move(children)}},
                                 {{"name", "Target"}, {"components", {{{"type", "Recorder"}}}}}}}});
    Scene& scene = engine_.scenes().Load("ui");
    engine_.Tick(16);
    Recorder::Log().clear();
    return scene;
  }
  // The operations the target received (its own hooks left out).
  static std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const auto& entry : Recorder::Log())
      if (entry.find('(') != std::string::npos) calls.push_back(entry);
    return calls;
  }
  // Keeps the raycast's order, so the tests check which graphic is on top as well as which are
  // hit.
  std::vector<std::string> Names(Vec2 screen) {
    std::vector<std::string> names;
    for (const RaycastHit& hit : engine_.ui().RaycastAll(screen))
      names.push_back(hit.object->name());
    return names;
  }
  // The button passes its own name as the argument, so a log entry such as Target.Ping(Play) tells
  // which button fired.
  static nlohmann::json ButtonObject(const std::string& name, Vec2 anchor, Vec2 size,
                                     bool interactable = true) {
    return {{"name", name},
            {"rect", Rect(anchor, size)},
            {"components",
             {ImageComponent(),
              {{"type", "Button"},
               {"interactable", interactable},
               {"onClick", {{{"target", "Target"}, {"operation", "Ping"}, {"argument", name}}}}}}}};
  }

  Testing::TempContent content_;
  Engine engine_;
};

// Back fills the canvas and is what remains wherever nothing else can be hit. The other children
// each bring one case: Glass lies above the button but is no raycast target, Ghost sits in a group
// that lets rays through, Big is cut by a mask, Behind is out of the camera's view and Hidden is
// inactive.
TEST_F(UiEventsTest, RaycastFindsGraphicsTopmostFirstAndSkipsWhatCannotBeHit) {
  Load({
      {{"name", "Back"}, {"rect", Stretch()}, {"components", {ImageComponent()}}},
      ButtonObject("Button", {0.5f, 0.5f}, {200, 100}),
      {{"name", "Glass"}, {"rect", Stretch()}, {"components", {ImageComponent(false)}}},
      {{"name", "Group"},
       {"rect", Rect({0, 0}, {300, 300}, {150, 150})},
       {"components", {{{"type", "CanvasGroup"}, {"blocksRaycasts", false}}}},
       {"children",
        {{{"name", "Ghost"}, {"rect", Stretch()}, {"components", {ImageComponent()}}}}}},
      {{"name", "Mask"},
       {"rect", Rect({1, 1}, {200, 200}, {-100, -100})},
       {"components", {{{"type", "RectMask"}}}},
       {"children",
        {{{"name", "Big"},
          {"rect", Rect({0.5f, 0.5f}, {600, 600})},
          {"components", {ImageComponent()}}}}}},
      {{"name", "Behind"},
       {"rect", Rect({0.5f, 0}, {200, 200}, {0, 100}, -2000)},
       {"components", {ImageComponent()}}},
      {{"name", "Hidden"},
       {"active", false},
       {"rect", Stretch()},
       {"components", {ImageComponent()}}},
  });
  using Names = std::vector<std::string>;
  EXPECT_EQ(this->Names({540, 960}), (Names{"Button", "Back"}));
  // Screen (100, 1820) is canvas (100, 100), inside the group's 0..300 square, where Ghost would
  // come first if its group blocked raycasts.
  EXPECT_EQ(this->Names({100, 1820}), (Names{"Back"})) << "a group that blocks no raycasts";
  EXPECT_EQ(this->Names({1000, 80}), (Names{"Big", "Back"})) << "inside the mask";
  // Big covers canvas x 680..1280 and y 1520..2120, but its mask only 880..1080 and 1720..1920.
  // Screen y 300 is canvas y 1620: inside Big, outside the mask.
  EXPECT_EQ(this->Names({1000, 300}), (Names{"Back"})) << "the masked image outside its mask";
  EXPECT_EQ(this->Names({540, 1820}), (Names{"Back"})) << "an element behind the camera";
  EXPECT_EQ(this->Names({-5, 960}), (Names{})) << "off the canvas";
  EXPECT_NE(dynamic_cast<Button*>(engine_.ui().PickHandler({540, 960})), nullptr);
  // Only Back can be hit here, and neither it nor its parents carry a pointer handler.
  EXPECT_EQ(engine_.ui().PickHandler({100, 100}), nullptr);
}

TEST_F(UiEventsTest, WorldCanvasIsHitThroughTheMainCameraAndBelowOverlays) {
  content_.WriteScene(
      "world",
      {{"objects",
        {{{"name", "Camera"},
          {"transform", {{"position", {1, 0, -10}}}},
          {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}},
         {{"name", "Board"},
          {"rect", {{"size", {200, 100}}, {"scale", 0.01}}},
          {"components", {{{"type", "Canvas"}, {"renderMode", "world"}}, ImageComponent()}}},
         {{"name", "Hud"},
          {"rect", nlohmann::json::object()},
          {"components", {{{"type", "Canvas"}}}},
          {"children",
           {{{"name", "Bar"},
             {"rect", Rect({0.5f, 0.5f}, {1080, 40})},
             {"components", {ImageComponent()}}}}}}}}});
  // No tick is needed before the raycasts, which collect the draw items themselves.
  engine_.scenes().Load("world");
  // The board is 2 x 1 world units at the origin, the camera one unit to its right: 192
  // pixels per unit puts it at screen x 156..540, y 864..1056.
  using Names = std::vector<std::string>;
  EXPECT_EQ(this->Names({200, 900}), (Names{"Board"}));
  EXPECT_EQ(this->Names({600, 900}), (Names{}));
  // The bar spans screen y 940..980, so this point lies on both, while (200, 900) lies on the
  // board alone.
  EXPECT_EQ(this->Names({300, 960}), (Names{"Bar", "Board"})) << "overlays are above the world";
}

TEST_F(UiEventsTest, ButtonClicksOnReleaseOverItselfWhenInteractable) {
  Scene& scene = Load({ButtonObject("Play", {0.5f, 0.5f}, {200, 100}),
                       ButtonObject("Locked", {0.5f, 0.2f}, {200, 100}, false)});
  int listenerCalls = 0;
  scene.Find("Canvas/Play")->GetComponent<Button>()->onClick.Add([&] { ++listenerCalls; });

  Frame(engine_, {MouseButton(true, {540, 960})});
  EXPECT_TRUE(scene.Find("Canvas/Play")->GetComponent<Button>()->pressed());
  // The pointer moved by (5, 5), about 7.1 pixels, which is under the drag threshold of 10 and
  // still over the button.
  Frame(engine_, {MouseButton(false, {545, 965})});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Target.Ping(Play)"}));
  EXPECT_EQ(listenerCalls, 1);

  // Released elsewhere: no click.
  Frame(engine_, {MouseButton(true, {540, 960})});
  // Screen (900, 300) is outside both buttons, so the release finds no handler to match the
  // pressed one.
  Frame(engine_, {MouseMove({900, 300}), MouseButton(false, {900, 300})});
  // Not interactable: no click, and it does not let the press through to anything below.
  Frame(engine_, {MouseButton(true, {540, 1536}), MouseButton(false, {540, 1536})});
  EXPECT_EQ(Calls().size(), 1u);

  // A touch works the same way.
  Frame(engine_, {Testing::Finger(SDL_FINGERDOWN, 7, {540, 960})});
  Frame(engine_, {Testing::Finger(SDL_FINGERUP, 7, {540, 960})});
  EXPECT_EQ(Calls().size(), 2u);
  EXPECT_EQ(listenerCalls, 2);
}

TEST_F(UiEventsTest, ButtonKeysPressAShownInteractableButtonWithEnterSpaceOrA) {
  auto withKeys = [](nlohmann::json object) {
    object["components"].push_back({{"type", "ButtonKeys"}});
    return object;
  };
  // Roll comes last, so it is the open one (button_keys_test.cpp has the panels' order).
  Scene& scene = Load({withKeys(ButtonObject("Locked", {0.5f, 0.2f}, {200, 100}, false)),
                       withKeys(ButtonObject("Roll", {0.5f, 0.5f}, {200, 100}))});
  const auto key = [](SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    return e;
  };
  SDL_Event a{};
  a.type = SDL_CONTROLLERBUTTONDOWN;
  a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  // Each key gets a frame of its own. The four frames give three calls, because the left arrow
  // presses nothing.
  Frame(engine_, {key(SDLK_RETURN)});
  Frame(engine_, {key(SDLK_LEFT)});
  Frame(engine_, {key(SDLK_SPACE)});
  Frame(engine_, {a});
  EXPECT_EQ(Calls(), (std::vector<std::string>(3, "Target.Ping(Roll)")))
      << "the locked button is never pressed, another key presses nothing";
  scene.Find("Canvas/Roll")->SetActive(false);
  Frame(engine_, {key(SDLK_RETURN)});
  EXPECT_EQ(Calls().size(), 3u) << "a hidden button is not pressed";
}

TEST_F(UiEventsTest, FadingGroupCanForbidInteraction) {
  Scene& scene = Load({{{"name", "Panel"},
                        {"rect", Stretch()},
                        {"components", {{{"type", "CanvasGroup"}, {"interactable", false}}}},
                        {"children", {ButtonObject("Play", {0.5f, 0.5f}, {200, 100})}}}});
  // The button is interactable by its own setting; the group above it is what forbids the click,
  // and the tint shows that the look follows the group too.
  auto* button = scene.Find("Canvas/Panel/Play")->GetComponent<Button>();
  EXPECT_FALSE(button->IsInteractable());
  Frame(engine_, {MouseButton(true, {540, 960}), MouseButton(false, {540, 960})});
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(scene.Find("Canvas/Panel/Play")->GetComponent<Image>()->tint, button->disabledColor);
}

TEST_F(UiEventsTest, SliderFollowsThePointerAlongItsAreaAndNotifiesChanges) {
  Scene& scene =
      Load({{{"name", "Volume"},
             {"rect", Rect({0.5f, 0.5f}, {800, 60})},
             {"components",
              {ImageComponent(),
               {{"type", "Slider"},
                {"minValue", 0},
                {"maxValue", 4},
                {"wholeNumbers", true},
                {"fillRect", "./Fill"},
                {"onValueChanged", {{{"target", "Target"}, {"operation", "Level"}}}}}}},
             {"children",
              {{{"name", "Fill"}, {"rect", Stretch()}, {"components", {ImageComponent()}}}}}}});
  auto* slider = scene.Find("Canvas/Volume")->GetComponent<Slider>();
  std::vector<float> seen;
  slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
  // The slider spans screen x 140..940.
  Frame(engine_, {MouseButton(true, {340, 960})});
  // Screen x 340 is (340 - 140) / 800 = 0.25 along the slider, and a quarter of 0..4 is 1.
  EXPECT_EQ(slider->value(), 1);
  Frame(engine_, {MouseMove({720, 990})});
  EXPECT_EQ(slider->value(), 3);  // 0.725 of the way, rounded to a whole step
  Frame(engine_, {MouseMove({2000, 990}), MouseButton(false, {2000, 990})});
  // Screen x 2000 is far past the right end, so the value stops at 4. The move and the release
  // together notify once.
  EXPECT_EQ(slider->value(), 4);
  EXPECT_EQ(seen, (std::vector<float>{1, 3, 4}));
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"Target.Level(1)", "Target.Level(3)", "Target.Level(4)"}))
      << "the scene binding receives each value";
  EXPECT_FLOAT_EQ(scene.Find("Canvas/Volume/Fill")->rect().anchorMax.x, 1.0f);

  slider->SetValue(4);  // unchanged: no notification
  // Lowering the maximum pulls the value from 4 to 2, and this change does notify, unlike the call
  // above.
  slider->SetMaxValue(2);
  EXPECT_EQ(slider->value(), 2);
  EXPECT_EQ(seen.back(), 2);
}

class ScrollViewTest : public UiEventsTest {
 protected:
  // A 600 x 1000 viewport at the screen's centre over ten 200-high rows.
  Scene& LoadList(bool inertia) {
    // Ten rows of 200 make content 2000 high in a viewport of 1000, so it can scroll by 1000.
    // Every row is a button, so a drag that starts on one has to win the gesture from it.
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 10; ++i)
      rows.push_back(ButtonObject("Row" + std::to_string(i), {0.5f, 0.5f}, {600, 200}));
    Scene& scene =
        Load({{{"name", "Scroll"},
               {"rect", Rect({0.5f, 0.5f}, {600, 1000})},
               {"components",
                {ImageComponent(),
                 {{"type", "RectMask"}},
                 {{"type", "ScrollView"}, {"content", "./Content"}, {"inertia", inertia}}}},
               {"children",
                {{{"name", "Content"},
                  {"rect",
                   {{"anchorMin", {0, 1}},
                    {"anchorMax", {1, 1}},
                    {"pivot", {0.5, 1}},
                    {"size", {0, 0}}}},
                  {"components",
                   {{{"type", "VerticalLayoutGroup"},
                     {"fitContent", true},
                     {"controlChildWidth", true}}}},
                  {"children", rows}}}}}});
    engine_.Tick(16);  // layout
    return scene;
  }
};

TEST_F(ScrollViewTest, DragsItsContentWithinBoundsAndTakesTheGestureFromAButton) {
  Scene& scene = LoadList(false);
  auto* scroll = scene.Find("Canvas/Scroll")->GetComponent<ScrollView>();
  GameObject& content = *scene.Find("Canvas/Scroll/Content");
  EXPECT_FLOAT_EQ(content.LocalRect().h, 2000);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "starts at the top";

  // Drag up by 300 pixels, starting on a row's button.
  Frame(engine_, {MouseButton(true, {540, 900})});
  // A move of 150 pixels passes the threshold of 10, so the drag begins here: the row's button
  // gets OnPointerUp and loses its click, and the scroll view takes over.
  Frame(engine_, {MouseMove({540, 750})});
  Frame(engine_, {MouseMove({540, 600})});
  EXPECT_TRUE(scroll->dragging());
  Frame(engine_, {MouseButton(false, {540, 600})});
  EXPECT_TRUE(Calls().empty()) << "the drag took the gesture: no click";
  // The pointer went from 900 to 600, so the content moved up by 300 of its 1000, which leaves a
  // normalized position of 1 - 0.3 = 0.7.
  EXPECT_FLOAT_EQ(content.transform.position.y, 300);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.7f, 1e-4f);

  // Dragging down past the top stops at the top.
  Frame(engine_, {MouseButton(true, {540, 700})});
  // Moving 800 pixels down from an offset of 300 would end at -500; the content stops at 0
  // instead.
  Frame(engine_, {MouseMove({540, 1500})});
  Frame(engine_, {MouseButton(false, {540, 1500})});
  EXPECT_FLOAT_EQ(content.transform.position.y, 0);

  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content.transform.position.y, 1000) << "the bottom shows";
}

TEST_F(ScrollViewTest, InertiaCarriesAFlickOnAndSlowsDownWithinBounds) {
  Scene& scene = LoadList(true);
  GameObject& content = *scene.Find("Canvas/Scroll/Content");
  Frame(engine_, {MouseButton(true, {540, 900})});
  Frame(engine_, {MouseMove({540, 880})});
  // The last move shares its frame with the release, so the content is still in motion when it is
  // let go.
  Frame(engine_, {MouseMove({540, 860}), MouseButton(false, {540, 860})});
  const float released = content.transform.position.y;
  Frame(engine_, {});
  // The distance covered in the first frame without input; the next frame's must be shorter but
  // still above zero.
  const float first = content.transform.position.y - released;
  Frame(engine_, {});
  const float second = content.transform.position.y - released - first;
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
  EXPECT_LT(second, first);
  // Enough frames for the velocity to reach zero, with the content still inside its scroll range
  // of 1000.
  for (int i = 0; i < 300; ++i) Frame(engine_, {});
  EXPECT_LE(content.transform.position.y, 1000);
  EXPECT_FLOAT_EQ(scene.Find("Canvas/Scroll")->GetComponent<ScrollView>()->velocity.y, 0);
}

}  // namespace
}  // namespace Kelo::Platform
