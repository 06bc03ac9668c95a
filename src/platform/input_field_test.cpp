/*
 * Drives a text field through a whole engine with made-up SDL events and checks its text, focus,
 * notifications and visuals. The fixture writes a small scene to temporary content, loads it and
 * ticks once before a test starts. Each test then feeds frames of events and reads the state they
 * leave, with the Recorder's log showing which submit bindings ran. The UTF-8 helpers are tested
 * on their own, without an engine.
 */
#include "platform/input_field.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/test_support.h"
#include "platform/text.h"
#include "platform/ui_test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::Frame;
using Testing::MouseButton;
using Testing::Recorder;

// SDL's text event holds a fixed-size buffer, so the copy is bounded and always terminated; longer
// text would be cut.
SDL_Event Typed(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
  return e;
}
SDL_Event Key(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

nlohmann::json At(Vec2 anchor, Vec2 size) {
  return {{"anchorMin", {anchor.x, anchor.y}}, {"anchorMax", {anchor.x, anchor.y}},
          {"size", {size.x, size.y}}};
}

// A 600 x 100 field at the screen's centre (screen x 240..840, y 910..1010) with its text,
// caret and placeholder, a button-less panel below it, and the Recorder "Target" that the
// field's submit binding calls.
class InputFieldTest : public ::testing::Test {
 protected:
  InputFieldTest() : engine_(EngineOptions{content_.root()}) {
    Testing::RegisterRecorder(engine_);
    // The caret has anchor and pivot x 0, so the x that the field sets is the caret's left edge.
    // Its image takes no raycasts, which leaves presses there to the field.
    nlohmann::json field = {
        {"name", "Field"},
        {"rect", At({0.5f, 0.5f}, {600, 100})},
        {"components",
         {{{"type", "Image"}},
          {{"type", "InputField"},
           {"textComponent", "./Text"},
           {"placeholder", "./Hint"},
           {"caret", "./Text/Caret"},
           {"characterLimit", 6},
           {"onSubmit", {{{"target", "Target"}, {"operation", "Ping"}}}}}}},
        {"children",
         {{{"name", "Text"},
           {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
           {"components", {{{"type", "Text"}}}},
           {"children",
            {{{"name", "Caret"},
              {"rect", {{"anchorMin", {0, 0.5}}, {"anchorMax", {0, 0.5}}, {"pivot", {0, 0.5}},
                        {"size", {6, 48}}}},
              {"components", {{{"type", "Image"}, {"raycastTarget", false}}}}}}}},
          {{"name", "Hint"}, {"rect", At({0.5f, 0.5f}, {600, 100})},
           {"components", {{{"type", "Text"}, {"text", "Card id"}}}}}}}};
    // Anchored at 0.2 from the bottom of a 1920 high screen, the panel is centred at y 1920 * 0.8
    // = 1536, where the focus test presses.
    nlohmann::json panel = {{"name", "Panel"},
                            {"rect", At({0.5f, 0.2f}, {600, 100})},
                            {"components", {{{"type", "Image"}}}}};
    content_.WriteScene("ui", {{"objects",
                                {{{"name", "Canvas"},
                                  {"rect", nlohmann::json::object()},
                                  {"components", {{{"type", "Canvas"}}}},
                                  {"children", {field, panel}}},
                                 {{"name", "Target"}, {"components", {{{"type", "Recorder"}}}}}}}});
    scene_ = &engine_.scenes().Load("ui");
    engine_.Tick(16);
    field_ = scene_->Find("Canvas/Field")->GetComponent<InputField>();
    // Clears what loading and the first tick may have logged, so that Pings sees the test's own
    // calls only.
    Recorder::Log().clear();
  }

  // Press and release go into separate frames, as in an ordinary click.
  void Tap(Vec2 p) {
    Frame(engine_, {MouseButton(true, p)});
    Frame(engine_, {MouseButton(false, p)});
  }
  std::vector<std::string> Pings() const {
    std::vector<std::string> pings;
    for (const auto& entry : Recorder::Log())
      if (entry.find(".Ping(") != std::string::npos) pings.push_back(entry);
    return pings;
  }
  std::string Shown() { return scene_->Find("Canvas/Field/Text")->GetComponent<Text>()->text(); }
  bool Active(const char* path) { return scene_->Find(path)->activeSelf(); }

  // Declared before the engine because members are built in this order: the engine's options need
  // the content's root, and the content must outlive the engine.
  Testing::TempContent content_;
  Engine engine_;
  Scene* scene_ = nullptr;
  InputField* field_ = nullptr;
};

TEST_F(InputFieldTest, TypesOnlyWhileFocusedAndSubmitsWithEnter) {
  Frame(engine_, {Typed("lost")});
  EXPECT_EQ(field_->text(), "") << "text before any tap goes nowhere";
  EXPECT_TRUE(Active("Canvas/Field/Hint"));
  EXPECT_FALSE(Active("Canvas/Field/Text/Caret"));

  Tap({540, 960});
  ASSERT_TRUE(field_->isFocused());
  EXPECT_FALSE(Active("Canvas/Field/Hint")) << "the hint gives way to the caret";
  EXPECT_TRUE(Active("Canvas/Field/Text/Caret"));

  std::vector<std::string> changes;
  field_->onValueChanged.Add([&](const std::string& t) { changes.push_back(t); });
  // Several characters in one event, a line break (dropped), a two-byte character, repeats.
  Frame(engine_, {Typed("c1"), Typed("\n"), Typed("\xC3\xA8")});
  EXPECT_EQ(field_->text(), "c1\xC3\xA8");
  // The first Backspace removes both bytes of the two-byte character, the held-key repeat removes
  // "1", and "c" is left.
  Frame(engine_, {Key(SDLK_BACKSPACE), Key(SDLK_BACKSPACE, true)});
  EXPECT_EQ(field_->text(), "c") << "backspace removes whole code points, and repeats";
  // "c" plus "<b>quiz" makes 8 characters, and the limit keeps the first 6. The Return is a
  // repeat, so the field must stay focused for the submit below.
  Frame(engine_, {Typed("<b>quiz"), Key(SDLK_RETURN, true)});
  EXPECT_EQ(field_->text(), "c<b>qu") << "cut at the limit of 6 characters; Enter's repeat ignored";
  EXPECT_EQ(Shown(), "c<b>qu");
  EXPECT_FALSE(scene_->Find("Canvas/Field/Text")->GetComponent<Text>()->richText)
      << "tags show as typed";
  // One entry for each edit that changed the text: the lone line break adds nothing, and the cut
  // edit reports the text after cutting.
  EXPECT_EQ(changes, (std::vector<std::string>{"c1", "c1\xC3\xA8", "c1", "c", "c<b>qu"}));

  std::string submitted;
  field_->onSubmit.Add([&](const std::string& t) { submitted = t; });
  // Both events arrive in one frame, which checks that they are handled in order: the focus is
  // gone before "after" is delivered.
  Frame(engine_, {Key(SDLK_KP_ENTER), Typed("after")});
  EXPECT_EQ(submitted, "c<b>qu");
  EXPECT_EQ(Pings(), (std::vector<std::string>{"Target.Ping(c<b>qu)"}))
      << "the binding receives the text";
  EXPECT_FALSE(field_->isFocused()) << "Enter lets go of the keyboard";
  EXPECT_EQ(field_->text(), "c<b>qu") << "text after Enter goes nowhere";
}

TEST_F(InputFieldTest, LosesTheFocusToAPressElsewhereOrWhenHidden) {
  Tap({540, 960});
  ASSERT_TRUE(field_->isFocused());
  // The press alone must take the focus; the release and the typed text come in the next frame.
  Frame(engine_, {MouseButton(true, {540, 1536})});  // the panel
  EXPECT_FALSE(field_->isFocused());
  Frame(engine_, {MouseButton(false, {540, 1536}), Typed("x")});
  EXPECT_EQ(field_->text(), "");

  // A press on the field itself keeps it; the caret blinks while it is held.
  Tap({540, 960});
  Frame(engine_, {MouseButton(true, {300, 960})});
  EXPECT_TRUE(field_->isFocused());
  Frame(engine_, {MouseButton(false, {300, 960})});
  bool hidden = false, shown = false;
  // The loop has to run long enough to cross a 530 ms half period of the default blink rate, or
  // one of the two flags stays false.
  for (int i = 0; i < 80; ++i) {
    Frame(engine_, {});
    (Active("Canvas/Field/Text/Caret") ? shown : hidden) = true;
  }
  EXPECT_TRUE(shown && hidden);

  field_->gameObject().SetActive(false);
  // No frame runs in between: OnDisable itself must release the focus, so that the UI keeps no
  // handler of a disabled field.
  EXPECT_EQ(engine_.ui().textFocus(), nullptr);
  field_->gameObject().SetActive(true);
  Frame(engine_, {Typed("x")});
  EXPECT_EQ(field_->text(), "") << "shown again, it waits for a tap";
  // Focus from code works like a tap, but only because the object is active again; on an inactive
  // field the call does nothing.
  field_->ActivateInputField();
  Frame(engine_, {Typed("x")});
  EXPECT_EQ(field_->text(), "x");
}

TEST(Utf8Test, CountsAndDropsWholeCodePoints) {
  // Characters of one, two and three bytes: six bytes in all, but three code points.
  EXPECT_EQ(CodePointCount("a\xC3\xA8\xE2\x82\xAC"), 3u);
  EXPECT_EQ(DropLastCodePoint("a\xE2\x82\xAC"), "a");
  EXPECT_EQ(DropLastCodePoint(""), "");
}

}  // namespace
}  // namespace Kelo::Platform
