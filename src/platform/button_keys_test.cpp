// The keys of the open panel: real SDL key and controller events through the engine's input, on
// a scene of a die under a menu that opens a confirmation, and a panel whose button is locked.
#include "platform/button_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/test_support.h"
#include "platform/ui_test_support.h"

namespace Kelo::Platform {
namespace {

using nlohmann::json;
using Testing::Recorder;

// A button that pings the recorder with its name, hides its panel when `hideParent`, and shows
// the object at `shows` when one is given.
json PingAndHide(const std::string& name, bool hideParent, bool interactable = true, const char* shows = nullptr) {
  json onClick = {{{"target", "Target"}, {"operation", "Ping"}, {"argument", name}}};
  if (hideParent) onClick.push_back({{"target", ".."}, {"operation", "SetActive"}, {"argument", false}});
  if (shows) onClick.push_back({{"target", shows}, {"operation", "SetActive"}, {"argument", true}});
  return {{"name", name},
          {"rect", json::object()},
          {"components",
           {{{"type", "Image"}}, {{"type", "Button"}, {"interactable", interactable}, {"onClick", onClick}}}}};
}

json Panel(const std::string& name, json keys, std::vector<json> children) {
  keys["type"] = "ButtonKeys";
  return {{"name", name},
          {"active", false},
          {"rect", json::object()},
          {"components", {keys}},
          {"children", std::move(children)}};
}

SDL_Event Key(SDL_Keycode code) { return Testing::KeyDown(code); }
SDL_Event Pad(SDL_GameControllerButton button) { return Testing::ControllerButtonDown(button); }

class ButtonKeysTest : public ::testing::Test {
 protected:
  ButtonKeysTest() : engine_(EngineOptions{content_.root()}) {
    Testing::RegisterRecorder(engine_);
    // Die: the screen's one button. Confirm: both keys answer "No", which goes back to the
    // menu. Menu (after Confirm, so it updates later in a frame): closed by back, no confirm of
    // its own. Locked: its confirm button cannot be pressed yet.
    content_.WriteScene(
        "keys",
        Testing::CanvasSceneWithTarget(
            {[] {
               json die = PingAndHide("Die", false);
               die["components"].push_back({{"type", "ButtonKeys"}});
               return die;
             }(),
             Panel("Confirm", {{"confirm", "Canvas/Confirm/No"}, {"back", "Canvas/Confirm/No"}},
                   {PingAndHide("No", true, true, "Canvas/Menu"), PingAndHide("Yes", true)}),
             Panel("Menu", {{"back", "Canvas/Menu/Close"}}, {PingAndHide("Close", true)}),
             Panel("Locked", {{"confirm", "Canvas/Locked/Go"}}, {PingAndHide("Go", true, false)})}));
    scene_ = &engine_.scenes().Load("keys");
    engine_.Tick(16);
  }

  bool Shown(const std::string& name) { return scene_->Find("Canvas/" + name)->activeSelf(); }
  // The names of the buttons pressed ("Die" of ".Ping(Die)").
  static std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const auto& entry : Recorder::Log())
      if (const auto open = entry.find("Ping("); open != std::string::npos)
        calls.push_back(entry.substr(open + 5, entry.size() - open - 6));
    return calls;
  }

  Testing::TempContent content_;
  Engine engine_;
  Scene* scene_ = nullptr;
};

TEST_F(ButtonKeysTest, TheOpenPanelTakesTheKeysAndWhatLiesBeneathNeverAnswers) {
  struct Case {
    const char* what;
    std::vector<const char*> open;  // shown in this order, the last one on top
    SDL_Event event;
    std::vector<std::string> pressed;
    std::vector<const char*> shownAfter;
  };
  const std::vector<Case> cases = {
      {"Enter presses the screen's one button", {}, Key(SDLK_RETURN), {"Die"}, {}},
      {"so do Space and A", {}, Key(SDLK_SPACE), {"Die"}, {}},
      {"A", {}, Pad(SDL_CONTROLLER_BUTTON_A), {"Die"}, {}},
      {"another key presses nothing", {}, Key(SDLK_LEFT), {}, {}},
      {"back with no panel open does nothing", {}, Key(SDLK_ESCAPE), {}, {}},
      {"back closes the open panel", {"Menu"}, Key(SDLK_ESCAPE), {"Close"}, {}},
      {"so does a controller's B", {"Menu"}, Pad(SDL_CONTROLLER_BUTTON_B), {"Close"}, {}},
      {"Enter on a panel without a default does not reach the die", {"Menu"}, Key(SDLK_RETURN), {}, {"Menu"}},
      {"back closes the newest panel only", {"Menu", "Confirm"}, Key(SDLK_ESCAPE), {"No"}, {"Menu"}},
      {"a panel that back reopens is not closed by the same key", {"Confirm"}, Key(SDLK_ESCAPE), {"No"}, {"Menu"}},
      {"the confirmation's default is its safe answer", {"Menu", "Confirm"}, Key(SDLK_RETURN), {"No"}, {"Menu"}},
      {"a locked default takes the key and presses nothing", {"Locked"}, Key(SDLK_KP_ENTER), {}, {"Locked"}},
      {"a panel shown again comes back on top", {"Confirm", "Menu", "Confirm"}, Key(SDLK_ESCAPE), {"No"}, {"Menu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"Menu", "Confirm", "Locked"}) scene_->Find(std::string("Canvas/") + name)->SetActive(false);
    for (const char* name : c.open) {
      scene_->Find(std::string("Canvas/") + name)->SetActive(false);
      scene_->Find(std::string("Canvas/") + name)->SetActive(true);
    }
    Testing::Frame(engine_, {});
    Recorder::Log().clear();
    Testing::Frame(engine_, {c.event});
    Testing::Frame(engine_, {});
    EXPECT_EQ(Calls(), c.pressed);
    for (const char* name : {"Menu", "Confirm", "Locked"}) {
      const bool expected = std::find_if(c.shownAfter.begin(), c.shownAfter.end(), [&](const char* n) {
                              return std::string(n) == name;
                            }) != c.shownAfter.end();
      EXPECT_EQ(Shown(name), expected) << name;
    }
  }
}

TEST_F(ButtonKeysTest, TheBackKeyIsHandledWhileAPanelThatClosesOnBackIsShown) {
  const KeyTargets& targets = engine_.keyTargets();
  EXPECT_FALSE(targets.backHandled()) << "the die has no back button";
  EXPECT_NE(targets.top(), nullptr);
  scene_->Find("Canvas/Menu")->SetActive(true);
  EXPECT_TRUE(targets.backHandled());
  Testing::Frame(engine_, {Key(SDLK_ESCAPE)});
  EXPECT_FALSE(Shown("Menu"));
  EXPECT_FALSE(targets.backHandled());
  EXPECT_TRUE(targets.Claimed(KeyRole::Back, engine_.clock().frame))
      << "the frame's back key was taken, whatever runs after the panel in that frame";
  scene_->Find("Canvas/Die")->SetActive(false);
  EXPECT_EQ(targets.top(), nullptr) << "a hidden panel is forgotten";
}

}  // namespace
}  // namespace Kelo::Platform
