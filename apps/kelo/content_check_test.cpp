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

void RegisterAll(Kelo::Platform::ComponentRegistry& registry) {
  ZeltTransitionEngine::RegisterTransitionComponents(registry);
  KeloPageSlider::RegisterPageSliderComponents(registry);
  ZeltAudio::RegisterAudioComponents(registry);
  ZeltViewGraphics::RegisterViewComponents(registry);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

TEST(ContentCheckTest, TheShippedScenesPrefabsAndAnimatorsBuild) {
  const fs::path content = Kelo::Platform::Testing::SourceContent();
  std::vector<std::string> build;
  const auto document = Kelo::Platform::ReadJsonFile((content / "scenes/build.json").string());
  for (const auto& name : document->at("scenes")) build.push_back(name.get<std::string>());
  EXPECT_EQ(Joined(CheckSceneContent(content, build, RegisterAll)), "");
}

class BrokenContent : public ::testing::Test {
 protected:
  void SetUp() override {
    content_.WriteFile("scenes/build.json", R"({"scenes": ["good", "setting", "syntax", "prefab"]})");
    content_.WriteFile("scenes/good.json", R"({"objects": [{"name": "Empty"}]})");
    content_.WriteFile("scenes/setting.json", R"({"objects": [{"name": "Canvas", "rect": {},
        "components": [{"type": "Canvas"}],
        "children": [{"name": "Title", "rect": {}, "components": [{"type": "Text", "fontSize": "big"}]}]}]})");
    content_.WriteFile("scenes/syntax.json", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}");
    content_.WriteFile("scenes/prefab.json", R"({"objects": [{"prefab": "widget", "name": "W"}]})");
    content_.WriteFile("scenes/prefabs/widget.json", R"({"name": "Widget", "components": [{"type": "NoSuchThing"}]})");
    content_.WriteFile("scenes/prefabs/unused.json", "{\"name\": ");
    content_.WriteFile("scenes/animators/ui/fade.json", R"({"layers": [{"states": 7}]})");
  }
  Kelo::Platform::Testing::TempContent content_;
};

TEST_F(BrokenContent, EachBrokenFileIsNamedWithThePlaceInIt) {
  const auto problems =
      CheckSceneContent(content_.root(), {"good", "setting", "syntax", "prefab"}, RegisterAll);
  const std::string all = Joined(problems);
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
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  std::stringstream text;
  text << std::ifstream(err).rdbuf();
  EXPECT_NE(text.str().find("kelo: setting.json: Canvas/Title"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("animators/ui/fade.json"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace KeloApp
