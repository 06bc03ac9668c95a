// The game's screens against their budgets: the game scene played by the scripted player,
// headless at 1080 x 1920 through the software renderer, in this process. Every figure is a
// ratio of two measurements of this run (main-thread CPU time, so the other processes of a busy
// machine shift both sides alike):
//   frame-vs-quad        median frame (update and draw) of the card screen while the card is
//                        held and bent, over 300 frames, / the median cost of drawing one
//                        full-screen textured quad and presenting it, same renderer
//   answer-hitch         the slowest frame while 50 answers are played (each answer's round,
//                        save, next card's text and art) / the median frame of those answers
//   memory-growth        resident memory after 300 answers / after 30
//   memory-300-mib       resident memory after 300 answers, MiB
// Prints "target" lines for scripts/bench.sh; exits 2 when one is missed. `screen_bench frame`
// measures the first figure only, `screen_bench hitch` the first two.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "audio/audio_components.h"
#include "bench_support.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_state.h"
#include "pageslider/pageslider_components.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/scene_builder.h"
#include "platform/scene_manager.h"
#include "script.h"
#include "script_runner.h"
#include "transitions/transitions_components.h"
#include "view/card/dice_roll_controller.h"
#include "view/view_components.h"

namespace {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double ResidentMiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The save and preference folders of the run, removed at exit.
struct ScratchFolders {
  std::filesystem::path root;
  ScratchFolders() {
    root = std::filesystem::temp_directory_path() / ("kelo-screen-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "data");
    std::filesystem::create_directories(root / "config");
    setenv("KELO_DATA_DIR", (root / "data").c_str(), 1);
    setenv("KELO_CONFIG_DIR", (root / "config").c_str(), 1);
  }
  ~ScratchFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

std::vector<std::string> BuildList(const std::filesystem::path& content) {
  const auto document = Kelo::Platform::ReadJsonFile((content / "scenes" / "build.json").string());
  std::vector<std::string> names;
  for (const auto& name : document->at("scenes")) names.push_back(name.get<std::string>());
  return names;
}

std::vector<double> Slice(const std::vector<double>& all, std::size_t from, std::size_t to) {
  return {all.begin() + static_cast<long>(std::min(from, all.size())),
          all.begin() + static_cast<long>(std::min(to, all.size()))};
}

// Plays `script` and returns the frames' CPU times so far; exits the benchmark when a step
// fails, since every later figure would be of a game that did not play.
const std::vector<double>& Play(KeloApp::ScriptRunner& runner, const char* script, std::vector<double>& frames) {
  const KeloApp::RunOutcome outcome = runner.Run(KeloApp::ParseScript(script));
  if (outcome.exitCode != 0) {
    std::fprintf(stderr, "screen_bench: the scripted game failed: %s\n", outcome.message.c_str());
    std::exit(1);
  }
  frames = runner.Report().frameCpuMs;
  return frames;
}

// The median cost of one full-screen textured quad and the present, on the app's renderer.
double FullScreenQuadMs(SDL_Renderer* sdl) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0x17, 0x21, 0x3A, 0xFF));
  SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, surface);
  SDL_FreeSurface(surface);
  std::vector<double> samples;
  for (int i = 0; i < 300; ++i) {
    const double start = ThreadCpuMs();
    SDL_RenderCopy(sdl, texture, nullptr, nullptr);
    SDL_RenderPresent(sdl);
    samples.push_back(ThreadCpuMs() - start);
  }
  SDL_DestroyTexture(texture);
  return KeloBench::Median(samples);
}

}  // namespace

int main(int argc, char** argv) {
  // "frame" alone: only the held-card frame (for profiling it); "hitch": the frame and the
  // answers' hitch, without the long run for the memory figures.
  const std::string only = argc > 1 ? argv[1] : "";
  const bool frameOnly = only == "frame";
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ScratchFolders folders;
  ZeltCardKeloGame::KeloGameRule::Rand().Seed(7);
  ZeltCardKeloGame::KeloGameState::Rand().Seed(8);
  ZeltViewGraphics::DiceRollController::SetSeed(9);

  Kelo::Platform::AppOptions options;
  options.contentRoot = KeloBench::SourceDir() / "content";
  options.buildList = BuildList(options.contentRoot);
  options.headless = true;
  options.audio = false;
  Kelo::Platform::App app(options);
  ZeltTransitionEngine::RegisterTransitionComponents(app.engine().registry());
  KeloPageSlider::RegisterPageSliderComponents(app.engine().registry());
  ZeltAudio::RegisterAudioComponents(app.engine().registry());
  ZeltViewGraphics::RegisterViewComponents(app.engine().registry());
  app.engine().scenes().Load(0);

  KeloApp::ScriptRunner runner(app, {false, 7});
  std::vector<double> frames;
  bool ok = true;

  // The card held on its right side and pulled up and right: bent, its answer shown.
  Play(runner, R"([{"until": "scene:loading", "timeout": 5000}, {"tap": "Canvas/Tap", "timeout": 15000},
                   {"until": "card", "timeout": 30000}, {"wait": 500}, {"down": [700, 1150]}, {"move": [760, 1080]}, {"move": [820, 1020]}, {"wait": 200}])", frames);
  const std::size_t heldFrom = frames.size();
  Play(runner, R"([{"wait": 5000}])", frames);  // 300 frames at 60 a second
  const double heldMs = KeloBench::Median(Slice(frames, heldFrom, frames.size()));
  const double quadMs = FullScreenQuadMs(app.engine().renderer()->sdl());
  char detail[160];
  std::snprintf(detail, sizeof detail, "held card %.2f ms, full-screen quad %.2f ms, medians of 300", heldMs, quadMs);
  ok &= KeloBench::ReportTarget("frame-vs-quad", heldMs / quadMs, 3.0, detail);
  if (frameOnly) return ok ? 0 : 2;

  // Let the card go back, then answer: 30 answers first (the hitch is read over the first 50).
  Play(runner, R"([{"up": [820, 1020]}, {"until": "card"}])", frames);
  const std::size_t answersFrom = frames.size();
  Play(runner, R"([{"play": 30, "policy": "random"}])", frames);
  const double memory30 = ResidentMiB();
  Play(runner, R"([{"play": 20, "policy": "random"}])", frames);
  const std::vector<double> answering = Slice(frames, answersFrom, frames.size());
  const double median = KeloBench::Median(answering);
  const double slowest = *std::max_element(answering.begin(), answering.end());
  std::snprintf(detail, sizeof detail, "slowest %.2f ms, median %.2f ms over %zu frames of 50 answers", slowest,
                median, answering.size());
  ok &= KeloBench::ReportTarget("answer-hitch", slowest / median, 2.0, detail);
  if (only == "hitch") return ok ? 0 : 2;

  Play(runner, R"([{"play": 250, "policy": "random"}])", frames);
  const double memory300 = ResidentMiB();
  std::snprintf(detail, sizeof detail, "%.1f MiB after 300 answers, %.1f MiB after 30", memory300, memory30);
  ok &= KeloBench::ReportTarget("memory-growth", memory300 / memory30, 1.2, detail);
  ok &= KeloBench::ReportTarget("memory-300-mib", memory300, 200.0, "resident after 300 answers");
  return ok ? 0 : 2;
}
