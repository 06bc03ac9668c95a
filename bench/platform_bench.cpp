// Platform benchmarks: one frame of a UI screen — update and draw of 200 UI elements at the
// reference resolution, offscreen through the software renderer — reported as a share of a
// 16.7 ms frame (the target is under 25%), and the card's mesh rewritten and drawn each frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/animator.h"
#include "platform/app.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/mesh_renderer.h"
#include "platform/text.h"

namespace {

using namespace Kelo::Platform;

constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr double kUiFrameShareLimit = 0.25;

// The 200-element frame's share of the budget in the last run of its benchmark, for the
// target line printed after the benchmarks.
double lastUiFrameShare = -1;

// A content folder with two small sprites, removed at exit.
struct BenchContent {
  std::filesystem::path root;
  BenchContent() {
    root = std::filesystem::temp_directory_path() /
           ("kelo-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "art");
    std::ofstream(root / "art/icon.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"><circle cx="16" cy="16" r="14" fill="#58F1BA"/></svg>)";
    std::ofstream(root / "art/card.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="384"><rect width="256" height="384" rx="24" fill="#F4EBDD"/></svg>)";
  }
  ~BenchContent() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

std::unique_ptr<App> MakeApp(const std::filesystem::path& content) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  AppOptions options;
  options.contentRoot = content;
  options.headless = true;
  options.audio = false;
  return std::make_unique<App>(options);
}

// A screen background and 50 rows of four elements: a row background, an icon, a label and a
// badge; every fifth row pulses through an animator and every row's badge is a button. 200
// graphics on the background.
void BuildListScreen(Engine& engine) {
  Scene& scene = *engine.scenes().active();
  GameObject& canvas = scene.CreateObject("Canvas", nullptr, true);
  canvas.AddComponent<Canvas>();
  GameObject& background = canvas.CreateChild("Background", true);
  background.SetRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}});
  background.AddComponent<Image>().color = {0.11f, 0.14f, 0.19f, 1};
  GameObject& list = canvas.CreateChild("List", true);
  list.SetRect({{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}});
  auto& layout = list.AddComponent<VerticalLayoutGroup>();
  layout.spacing = 4;
  layout.controlChildWidth = true;
  layout.fitContent = true;
  auto pulse = ParseAnimatorController(
      nlohmann::json::parse(R"({"layers": [{"states": [{"name": "Pulse", "clip":
      {"length": 1, "loop": true, "tracks": [{"path": "Icon", "property": "scale", "keys": [[0, 1], [0.5, 1.2], [1, 1]]},
                                              {"path": "Badge", "property": "alpha", "keys": [[0, 1], [0.5, 0.5], [1, 1]]}]}}]}]})"),
      "bench");
  for (int i = 0; i < 50; ++i) {
    GameObject& row = list.CreateChild("Row" + std::to_string(i), true);
    row.SetRect({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1080, 34}});
    row.AddComponent<Image>().color = {0.13f, 0.19f, 0.29f, 1};
    GameObject& icon = row.CreateChild("Icon", true);
    icon.SetRect({{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {32, 32}});
    icon.transform.position = {20, 0, 0};
    icon.AddComponent<Image>().SetSprite("art/icon.svg");
    GameObject& label = row.CreateChild("Label", true);
    label.SetRect({{0, 0}, {1, 1}, {0, 0.5f}, {-200, 0}});
    label.transform.position = {70, 0, 0};
    auto& text = label.AddComponent<Text>();
    text.SetText("<b>Mission " + std::to_string(i + 1) +
                 "</b> <color=#FFAE3E>accomplished</color>");
    text.fontSize = 26;
    text.verticalAlignment = VerticalAlign::Middle;
    GameObject& badge = row.CreateChild("Badge", true);
    badge.SetRect({{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {100, 28}});
    badge.transform.position = {-20, 0, 0};
    badge.AddComponent<Image>().color = {1, 0.68f, 0.24f, 1};
    badge.AddComponent<Button>();
    if (i % 5 == 0) row.AddComponent<Animator>().SetController(pulse);
  }
}

void BM_UpdateAndDraw200UiElements(benchmark::State& state) {
  BenchContent content;
  auto app = MakeApp(content.root);
  std::filesystem::create_directories(content.root / "scenes");
  std::ofstream(content.root / "scenes/empty.json") << R"({"objects": []})";
  app->engine().scenes().Load("empty");
  BuildListScreen(app->engine());
  app->RunFrames(5);  // sprites, fonts and text textures are made once, outside the measure
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    app->Frame();
    totalMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ms_per_frame"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
  if (state.iterations() > 0)
    lastUiFrameShare = totalMs / static_cast<double>(state.iterations()) / kFrameBudgetMs;
  state.counters["share_of_16.7ms"] =
      benchmark::Counter(totalMs / kFrameBudgetMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UpdateAndDraw200UiElements)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The deformable card: 441 vertices rewritten and 2400 indices drawn every frame.
void BM_CardMeshRewriteAndDraw(benchmark::State& state) {
  BenchContent content;
  auto app = MakeApp(content.root);
  std::filesystem::create_directories(content.root / "scenes");
  std::ofstream(content.root / "scenes/card.json") << R"({"objects": [
      {"name": "Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
      {"name": "Card", "components": [{"type": "MeshRenderer", "sprite": "art/card.svg"}]}]})";
  Scene& scene = app->engine().scenes().Load("card");
  Mesh& mesh = scene.Find("Card")->GetComponent<MeshRenderer>()->mesh;
  constexpr int N = 20;
  for (int i = 0; i <= N; ++i)
    for (int j = 0; j <= N; ++j) {
      mesh.uv.push_back({0.05f * j, 0.05f * i});
      mesh.vertices.push_back({-1.5f + 3.0f * 0.05f * j, -2.25f + 4.5f * 0.05f * i, 0});
    }
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) {
      const int b = i * (N + 1) + j;
      mesh.indices.insert(mesh.indices.end(), {b + N + 1, b + N + 2, b, b + N + 2, b + 1, b});
    }
  app->RunFrames(2);
  double totalMs = 0;
  float phase = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    phase += 0.05f;
    for (int k = 0; k < static_cast<int>(mesh.vertices.size()); ++k) {
      const Vec2 uv = mesh.uv[k];
      const float pull = std::max(0.0f, uv.x + uv.y - 1.2f) * std::sin(phase);
      mesh.vertices[k] = {-1.5f + 3.0f * uv.x - pull, -2.25f + 4.5f * uv.y - pull, 0};
    }
    app->Frame();
    totalMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["share_of_16.7ms"] =
      benchmark::Counter(totalMs / kFrameBudgetMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CardMeshRewriteAndDraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

// The benchmarks, then the target line scripts/bench.sh collects (exit 2 when it is missed).
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (lastUiFrameShare < 0) return 0;  // filtered out
  const bool pass = lastUiFrameShare <= kUiFrameShareLimit;
  std::printf("target ui-frame-200-share: %.3f (limit %.3f) %s  [one frame of 200 UI elements, 1080 x 1920, "
              "software renderer, as a share of 16.7 ms]\n",
              lastUiFrameShare, kUiFrameShareLimit, pass ? "PASS" : "FAIL");
  return pass ? 0 : 2;
}
