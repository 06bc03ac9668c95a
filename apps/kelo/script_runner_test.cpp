#include "script_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include "platform/app.h"
#include "platform/test_support.h"
#include "runtime/log.h"
#include "transitions/transitions_components.h"

namespace KeloApp {
namespace {

namespace fs = std::filesystem;
using Kelo::Platform::Testing::Recorder;
using Kelo::Platform::Testing::TempContent;
using Kelo::Platform::Testing::UniqueSurface;
using nlohmann::json;

json Button(const std::string& name, float anchorX, float anchorY, bool interactable = true,
            bool active = true) {
  return {{"name", name},
          {"active", active},
          {"rect", {{"anchorMin", {anchorX, anchorY}}, {"anchorMax", {anchorX, anchorY}}, {"size", {200, 100}}}},
          {"components",
           {{{"type", "Image"}},
            {{"type", "Button"},
             {"interactable", interactable},
             {"onClick", {{{"target", "Target"}, {"operation", "Ping"}, {"argument", name}}}}}}}};
}

// Three buttons on a 1080 x 1920 overlay canvas: Left at frame (270, 480), Right at (810, 480)
// (not interactable), Hidden (inactive); and a second scene "other".
class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunnerTest() {
    content_.WriteScene(
        "buttons",
        {{"objects",
          {{{"name", "Canvas"},
            {"rect", json::object()},
            {"components", {{{"type", "Canvas"}}}},
            {"children",
             {Button("Left", 0.25f, 0.75f), Button("Right", 0.75f, 0.75f, false),
              Button("Hidden", 0.5f, 0.5f, true, false)}}},
           {{"name", "Target"}, {"components", {{{"type", "Recorder"}}}}}}}});
    content_.WriteScene("other", {{"objects", json::array()}});
    Recorder::Log().clear();
  }

  // Runs `script` on a fresh app of the given screen size; the report is kept.
  RunOutcome Play(const std::string& script, RunnerOptions options = {}, int width = 1080,
                  int height = 1920,
                  const std::function<void(Kelo::Platform::App&)>& setUp = {}) {
    Kelo::Platform::AppOptions app;
    app.contentRoot = content_.root();
    app.headless = true;
    app.audio = false;
    app.width = width;
    app.height = height;
    app.buildList = {"buttons", "other"};
    Kelo::Platform::App instance(app);
    Kelo::Platform::Testing::RegisterRecorder(instance.engine());
    instance.engine().scenes().Load("buttons");
    if (setUp) setUp(instance);
    ScriptRunner runner(instance, options);
    const RunOutcome outcome = runner.Run(ParseScript(script));
    report_ = runner.Report();
    return outcome;
  }

  static std::vector<std::string> Pings() {
    std::vector<std::string> out;
    for (const auto& entry : Recorder::Log())
      if (entry.find(".Ping(") != std::string::npos) out.push_back(entry);
    return out;
  }

  TempContent content_;
  RunReport report_;
};

TEST_F(ScriptRunnerTest, TapsPressButtonsByPointAndByPathWithTheMouseOrAFinger) {
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    Recorder::Log().clear();
    const RunOutcome outcome =
        Play(R"([{"tap": [270, 480]}, {"tap": [810, 480]}, {"tap": "Canvas/Left"},
                 {"drag": [[200, 470], [330, 490]], "ms": 100}])",
             {.touch = touch});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
    // The drag ends on the button it began on, so it clicks it too; Right is not interactable.
    EXPECT_EQ(Pings(), (std::vector<std::string>{"Target.Ping(Left)", "Target.Ping(Left)",
                                                 "Target.Ping(Left)"}));
  }
}

TEST_F(ScriptRunnerTest, FramePointsAreScaledToTheScreenAndObjectsFoundWhereverTheyAre) {
  // A smaller portrait screen: frame points scale with it.
  RunOutcome outcome = Play(R"([{"tap": [270, 480]}])", {}, 540, 960);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
  EXPECT_EQ(Pings().size(), 1u);
  // A landscape screen widens the canvas, so a button anchored off the centre moves within the
  // frame; a tap by path still finds it.
  Recorder::Log().clear();
  outcome = Play(R"([{"tap": "Canvas/Left"}])", {}, 1920, 1080);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
  EXPECT_EQ(Pings().size(), 1u);
}

TEST_F(ScriptRunnerTest, WaitsCountGameTimeAndTimeoutsNameTheStep) {
  RunOutcome outcome = Play(R"([{"wait": 100}, {"wait": 1000}])");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(report_.frames, 66);
  EXPECT_NEAR(report_.gameMs, 1100, 1);
  EXPECT_EQ(report_.frameCpuMs.size(), 66u);

  outcome = Play(R"([{"wait": 10}, {"tap": "Canvas/Right", "timeout": 200}])");
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_NE(outcome.message.find("step 1 {\"tap\":\"Canvas/Right\""), std::string::npos) << outcome.message;
  EXPECT_EQ(report_.result, "timeout");
  EXPECT_EQ(report_.failure, outcome.message);

  outcome = Play(R"([{"until": "scene:buttons", "timeout": 50}, {"until": "card", "timeout": 50}])");
  EXPECT_EQ(outcome.exitCode, 3) << "the first holds at once, the demo scene has no card";
  EXPECT_NE(outcome.message.find("step 1"), std::string::npos);
  EXPECT_NE(outcome.message.find("a touchable card"), std::string::npos);
  EXPECT_EQ(report_.scene, "buttons");
}

TEST_F(ScriptRunnerTest, TheBackKeyQuitsTheGameWhichEndsTheScriptOnlyAsItsLastStep) {
  // As the game's scenes do: the back key quits.
  const auto quitOnBack = [](Kelo::Platform::App& app) {
    auto& engine = app.engine();
    engine.AddFrameHook([&engine](double) {
      if (engine.input().backKeyDown()) engine.RequestQuit();
    });
  };
  EXPECT_EQ(Play(R"([{"wait": 50}, {"key": "back"}])", {}, 1080, 1920, quitOnBack).exitCode, 0);
  const RunOutcome outcome = Play(R"([{"key": "back"}, {"wait": 50}])", {}, 1080, 1920, quitOnBack);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.message.find("the game quit"), std::string::npos) << outcome.message;
}

TEST_F(ScriptRunnerTest, ShotsWriteWhatTheScreenShows) {
  const fs::path shot = content_.root() / "shots" / "buttons.png";
  const RunOutcome outcome = Play(R"([{"wait": 20}, {"shot": ")" + shot.string() + R"("}])", {}, 540, 960);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.message;
  UniqueSurface picture(IMG_Load(shot.string().c_str()));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->w, 540);
  EXPECT_EQ(picture->h, 960);
  EXPECT_EQ(Play(R"([{"shot": "/proc/no/such.png"}])").exitCode, 1);
}

TEST_F(ScriptRunnerTest, TheSameScriptPlaysTheSameRun) {
  // The demo scene animates; a tap triggers another animation.
  const fs::path first = content_.root() / "first.png", second = content_.root() / "second.png";
  auto run = [&](const fs::path& shot) {
    Kelo::Platform::AppOptions app;
    app.contentRoot = Kelo::Platform::Testing::SourceContent();
    app.headless = true;
    app.audio = false;
    app.width = 270;
    app.height = 480;
    Kelo::Platform::App instance(app);
    ZeltTransitionEngine::RegisterTransitionComponents(instance.engine().registry());
    instance.engine().scenes().Load("demo");
    ScriptRunner runner(instance, {});
    const RunOutcome outcome = runner.Run(ParseScript(
        R"([{"wait": 300}, {"tap": "Canvas/PlayButton"}, {"drag": [[540, 900], [700, 1300]], "ms": 150},
            {"wait": 417}, {"shot": ")" + shot.string() + R"("}])"));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
    auto report = runner.Report().ToJson();
    report.erase("frame_cpu_ms");
    return report;
  };
  EXPECT_EQ(run(first), run(second));
  UniqueSurface a(IMG_Load(first.string().c_str())), b(IMG_Load(second.string().c_str()));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(Kelo::Platform::Testing::ComparePictures(a.get(), b.get(), 0).differing, 0);
}

TEST(ScriptReportTest, CollectsTheErrorLinesOfBothLogsAndSummarisesFrameTimes) {
  std::vector<std::string> lines;
  {
    ErrorCollector errors;
    ZeltUtility::LogError("the game's error");
    ZeltUtility::LogWarning("a warning is no error");
    spdlog::error("the platform's error");
    lines = errors.Lines();
  }
  ZeltUtility::LogError("after the collector");
  EXPECT_EQ(lines, (std::vector<std::string>{"the game's error", "the platform's error"}));

  std::vector<double> samples;
  for (int i = 1; i <= 100; ++i) samples.push_back(i);
  std::reverse(samples.begin(), samples.end());
  EXPECT_EQ(Percentiles(samples), (nlohmann::ordered_json{{"median", 50.0}, {"p95", 95.0}, {"max", 100.0}}));
  EXPECT_EQ(Percentiles({}), (nlohmann::ordered_json{{"median", 0.0}, {"p95", 0.0}, {"max", 0.0}}));
}

}  // namespace
}  // namespace KeloApp
