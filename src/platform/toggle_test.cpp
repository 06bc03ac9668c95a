/*
 * Drives a toggle through whole engine frames: each test writes and loads a small scene, sends
 * mouse events at the toggle's centre and reads the outcome. What counts is the toggle's own
 * state, the look of its image and knob, and the calls the Recorder logged through the scene
 * binding. Load takes the starting state, so a test can begin from on or off.
 */
#include "platform/toggle.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/test_support.h"
#include "platform/ui_test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::Frame;
using Testing::MouseButton;
using Testing::Recorder;

// A 1080 x 1920 overlay canvas holding a toggle at its centre (screen 440..640 x 920..1000)
// with a knob shown while on, and a recorder as the target of its bindings.
class ToggleTest : public ::testing::Test {
 protected:
  ToggleTest() : engine_(EngineOptions{content_.root()}) {
    Testing::RegisterRecorder(engine_);
    Recorder::Log().clear();
  }
  Toggle& Load(bool isOn, bool interactable = true) {
    const nlohmann::json centre = {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}},
                                   {"size", {200, 80}}};
    content_.WriteScene(
        "ui",
        {{"objects",
          {{{"name", "Canvas"},
            {"rect", nlohmann::json::object()},
            {"components", {{{"type", "Canvas"}}}},
            {"children",
             {{{"name", "Switch"},
               {"rect", centre},
               {"components",
                {{{"type", "Image"}, {"sprite", "off.png"}},
                 {{"type", "Toggle"},
                  {"isOn", isOn},
                  {"interactable", interactable},
                  {"graphic", "./Knob"},
                  {"onSprite", "on.png"},
                  {"offSprite", "off.png"},
                  {"onValueChanged", {{{"target", "Target"}, {"operation", "Level"}}}}}}},
               {"children", {{{"name", "Knob"}, {"rect", centre}}}}}}}},
           {{"name", "Target"}, {"components", {{{"type", "Recorder"}}}}}}}});
    scene_ = &engine_.scenes().Load("ui");
    // The tick runs LateUpdate, which gives the image and knob the loaded state before a test
    // looks at them. The log is cleared after it so that entries made while loading are not
    // counted.
    engine_.Tick(16);
    Recorder::Log().clear();
    return *scene_->Find("Canvas/Switch")->GetComponent<Toggle>();
  }
  void Click() { Frame(engine_, {MouseButton(true, {540, 960}), MouseButton(false, {540, 960})}); }
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const auto& entry : Recorder::Log())
      if (entry.find('(') != std::string::npos) calls.push_back(entry);
    return calls;
  }

  // Declared before the engine, whose options take its root, so it is built first and destroyed
  // last.
  Testing::TempContent content_;
  Engine engine_;
  Scene* scene_ = nullptr;
};

TEST_F(ToggleTest, AClickFlipsItNotifiesAndShowsTheState) {
  Toggle& toggle = Load(true);
  std::vector<bool> seen;
  toggle.onValueChanged.Add([&](bool on) { seen.push_back(on); });
  auto* image = scene_->Find("Canvas/Switch")->GetComponent<Image>();
  // The scene gives the image off.png, so on.png here must have come from the toggle.
  EXPECT_EQ(image->sprite(), "on.png") << "the look follows the loaded state";
  EXPECT_TRUE(scene_->Find("Canvas/Switch/Knob")->activeSelf());

  Click();
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(image->sprite(), "off.png");
  EXPECT_FALSE(scene_->Find("Canvas/Switch/Knob")->activeSelf());
  Click();
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Target.Level(0)", "Target.Level(1)"}))
      << "the scene binding receives the state";

  toggle.SetIsOn(true);  // unchanged: nobody is told
  // The silent change leaves the listener's count at two, yet the next frame still swaps the
  // sprite, because the look is read from the state and not from the signal.
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_EQ(seen.size(), 2u);
  Frame(engine_, {});
  EXPECT_EQ(image->sprite(), "off.png");
}

TEST_F(ToggleTest, ANonInteractableToggleKeepsItsState) {
  // It starts off, so an accepted click would show as on.
  Toggle& toggle = Load(false, /*interactable=*/false);
  Click();
  EXPECT_FALSE(toggle.isOn());
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace Kelo::Platform
