// The start-up check of the scene content: the shipped content passes; a broken scene, prefab
// or animator is named with the place in it; the game refuses to start on it (exit code 2).
#include "content_check.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "audio/audio_components.h"
#include "pageslider/pageslider_components.h"
#include "platform/component_registry.h"
#include "platform/scene_builder.h"
#include "platform/test_support.h"
#include "transitions/transitions_components.h"
#include "view/view_components.h"

namespace KeloApp {
namespace {

namespace fs = std::filesystem;

// The component types the scenes below use, such as Canvas, Text and Button, must be registered on
// the scratch engine of CheckSceneContent, or sound files would be reported as well. "NoSuchThing"
// and "Imagery" must stay unregistered for their tests to mean anything.
void RegisterAll(Kelo::Platform::ComponentRegistry& registry) {
  ZeltTransitionEngine::RegisterTransitionComponents(registry);
  KeloPageSlider::RegisterPageSliderComponents(registry);
  ZeltAudio::RegisterAudioComponents(registry);
  ZeltViewGraphics::RegisterViewComponents(registry);
}

// An empty list gives an empty string, so comparing with "" checks that there are no problems and
// prints them all when there are some.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

TEST(ContentCheckTest, TheShippedScenesPrefabsAndAnimatorsBuild) {
  const fs::path content = Kelo::Platform::Testing::SourceContent();
  std::vector<std::string> build;
  // The scene names come from the shipped build list itself, so a scene added there is checked
  // without a change here.
  const auto document = Kelo::Platform::ReadJsonFile((content / "scenes/build.json").string());
  for (const auto& name : document->at("scenes")) build.push_back(name.get<std::string>());
  EXPECT_EQ(Joined(CheckSceneContent(content, build, RegisterAll)), "");
}

// Content in which good.json is the control and the other files are broken in different ways: a
// setting of the wrong type, a syntax error, an unknown component inside a prefab, a truncated
// prefab and a controller whose states are a number. GoogleTest makes a new fixture for each test,
// so the files are written afresh every time.
class BrokenContent : public ::testing::Test {
 protected:
  void SetUp() override {
    content_.WriteFile("scenes/build.json", R"({"scenes": ["good", "setting", "syntax", "prefab"]})");
    content_.WriteFile("scenes/good.json", R"({"objects": [{"name": "Empty"}]})");
    content_.WriteFile("scenes/setting.json", R"({"objects": [{"name": "Canvas", "rect": {},
        "components": [{"type": "Canvas"}],
        "children": [{"name": "Title", "rect": {}, "components": [{"type": "Text", "fontSize": "big"}]}]}]})");
    content_.WriteFile("scenes/syntax.json", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}");
    // This scene is well formed; its fault lies in the widget prefab it places and is reported
    // under the scene's name.
    content_.WriteFile("scenes/prefab.json", R"({"objects": [{"prefab": "widget", "name": "W"}]})");
    content_.WriteFile("scenes/prefabs/widget.json", R"({"name": "Widget", "components": [{"type": "NoSuchThing"}]})");
    // No scene places this prefab, so only the separate pass over the prefab files can find it.
    content_.WriteFile("scenes/prefabs/unused.json", "{\"name\": ");
    // The extra folder makes the check search below scenes/animators and report the path relative
    // to the scenes folder.
    content_.WriteFile("scenes/animators/ui/fade.json", R"({"layers": [{"states": 7}]})");
  }
  Kelo::Platform::Testing::TempContent content_;
};

TEST_F(BrokenContent, EachBrokenFileIsNamedWithThePlaceInIt) {
  const auto problems =
      CheckSceneContent(content_.root(), {"good", "setting", "syntax", "prefab"}, RegisterAll);
  const std::string all = Joined(problems);
  // Three scenes in build list order, then the unused prefab, then the animator. The widget prefab
  // must not be counted again, since a scene has already read it. ASSERT stops the test here,
  // before the indexing below could run past the end.
  ASSERT_EQ(problems.size(), 5u) << all;
  EXPECT_NE(problems[0].find("setting.json: Canvas/Title components[0] (Text).fontSize"), std::string::npos) << all;
  EXPECT_NE(problems[1].find("syntax.json"), std::string::npos) << all;
  EXPECT_NE(problems[1].find("line 2"), std::string::npos) << all;
  EXPECT_NE(problems[2].find("prefab.json"), std::string::npos) << all;
  EXPECT_NE(problems[2].find("NoSuchThing"), std::string::npos) << all;
  EXPECT_NE(problems[3].find("unused.json"), std::string::npos) << all;
  EXPECT_NE(problems[4].find("animators/ui/fade.json"), std::string::npos) << all;
}

TEST_F(BrokenContent, TheGameDoesNotStartOnThem) {
  const fs::path err = content_.root() / "stderr.txt";
  const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" KELO_BINARY
                              "' --content '" + content_.root().string() + "' --frames 1 --no-audio 2> '" +
                              err.string() + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code. A game killed by a signal becomes -1, so
  // a crash cannot pass for the expected refusal.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  std::stringstream text;
  text << std::ifstream(err).rdbuf();
  // The first and the last of the five problems are looked for, which shows that the game prints
  // the whole list and does not stop at the first.
  EXPECT_NE(text.str().find("kelo: setting.json: Canvas/Title"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("animators/ui/fade.json"), std::string::npos) << text.str();
}

// Scene-bound calls: each kind of binding that reaches nobody, with its file and place; the
// sound ones and those that depend on where code places a prefab pass.
class BindingContent : public ::testing::Test {
 protected:
  using json = nlohmann::json;
  // {"target": ..., "component": ..., "operation": ...}; empty strings are left out.
  static json Call(const std::string& target, const std::string& component,
                   const std::string& operation) {
    json call = {{"operation", operation}};
    if (!target.empty()) call["target"] = target;
    if (!component.empty()) call["component"] = component;
    return call;
  }
  // An object with a single component whose setting `key` holds the calls, so the places in the
  // messages read components[0]. json::array is spelled out because nlohmann/json chooses between
  // object and array by the shape of a braced list.
  static json Widget(const std::string& name, const std::string& type, const std::string& key,
                     json calls) {
    return {{"name", name},
            {"rect", json::object()},
            {"components", json::array({{{"type", type}, {key, std::move(calls)}}})}};
  }
  static json Canvas(json children) {
    return {{"objects", json::array({{{"name", "Canvas"},
                                      {"rect", json::object()},
                                      {"components", json::array({{{"type", "Canvas"}}})},
                                      {"children", std::move(children)}}})}};
  }
  void SetUp() override {
    // Three ways to name a target that must all pass: a path from the root, a path relative to the
    // button, and none at all.
    json good = {Call("Canvas/Title", "Text", "SetText"), Call("../Title", "", "SetActive"),
                 Call("", "", "Press")};
    good[0]["argument"] = "x";
    good[1]["argument"] = false;
    // Title carries only a Text, so each bad call fails for its own reason: Image is a type but
    // not on Title, Imagery is no type, no component there has "Close", and Text has no
    // "SetSprite".
    content_.WriteScene("calls",
                        Canvas({{{"name", "Title"},
                                 {"rect", json::object()},
                                 {"components", json::array({{{"type", "Text"}}})}},
                                Widget("Good", "Button", "onClick", good),
                                Widget("NotCarried", "Button", "onClick",
                                       json::array({Call("Canvas/Title", "Image", "SetSprite")})),
                                Widget("NotAType", "Button", "onClick",
                                       json::array({Call("Canvas/Title", "Imagery", "SetSprite")})),
                                Widget("Toggle", "Toggle", "onValueChanged",
                                       json::array({Call("Canvas/Title", "", "Close")})),
                                Widget("Slider", "Slider", "onValueChanged",
                                       json::array({Call("Canvas/Title", "Text", "SetSprite")})),
                                {{"prefab", "panel"}}}));
    // A panel's close button calling its operation on the wrong object.
    content_.WriteScene(
        "prefabs/panel",
        {{"name", "Panel"},
         {"rect", json::object()},
         {"children", json::array({Widget("Close", "Button", "onClick",
                                          json::array({Call("..", "", "Close")}))})}});
    // Kept in its own scene because a target that names no object fails the build and ends the
    // check of that file. Inside "calls" it would hide the other messages.
    content_.WriteScene(
        "nobody",
        Canvas(json::array({Widget("B", "Button", "onClick",
                                   json::array({Call("Canvas/Nothing", "", "Press")}))})));
    // Placed by code only: what lies outside it belongs to where it is placed, and is not known.
    json row = Widget("Row", "Button", "onClick", json::array({Call("..", "", "Refresh")}));
    row["children"] = json::array(
        {Widget("Pick", "Button", "onClick", json::array({Call("..", "Text", "SetText")}))});
    content_.WriteScene("prefabs/row", row);
    // The path resolves to nothing when the prefab is built alone, and that reference error is
    // swallowed: the test expects no message for this file.
    content_.WriteScene("prefabs/elsewhere", Widget("Row", "Button", "onClick",
                                                    json::array({Call("UI/Menu", "", "Refresh")})));
  }
  Kelo::Platform::Testing::TempContent content_;
};

TEST_F(BindingContent, EachCallThatReachesNobodyIsNamedWithItsPlace) {
  const auto problems = CheckSceneContent(content_.root(), {"calls", "nobody"}, RegisterAll);
  const std::string all = Joined(problems);
  // Order matters, as each text is looked for in the problem at the same index: scenes in list
  // order, objects in tree order, then prefabs. The panel's fault appears once, under the scene
  // that places it.
  const std::vector<std::string> expected = {
      R"(calls.json: Canvas/NotCarried components[0] (Button).onClick[0]: no Image component on "Canvas/Title")",
      R"(calls.json: Canvas/NotAType components[0] (Button).onClick[0]: "Imagery" is not a component type)",
      R"(calls.json: Canvas/Toggle components[0] (Toggle).onValueChanged[0]: no component has the operation "Close" on "Canvas/Title")",
      R"(calls.json: Canvas/Slider components[0] (Slider).onValueChanged[0]: Text has no operation "SetSprite" on "Canvas/Title")",
      R"(calls.json: Canvas/Panel/Close components[0] (Button).onClick[0]: no component has the operation "Close" on "Canvas/Panel")",
      R"(nobody.json: Canvas/B components[0] (Button).onClick[0].target: no object at "Canvas/Nothing")",
      R"(prefabs/row.json: (parent)/Row/Pick components[0] (Button).onClick[0]: no Text component on "(parent)/Row")",
  };
  ASSERT_EQ(problems.size(), expected.size()) << all;
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NE(problems[i].find(expected[i]), std::string::npos)
        << "expected: " << expected[i] << "\n"
        << all;
}

}  // namespace
}  // namespace KeloApp
