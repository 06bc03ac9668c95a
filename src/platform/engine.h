// The engine: the state every component reaches through engine() — game time, input, the
// component registry, scenes, UI routing, cameras and screen metrics — and the logic half of a
// frame. It needs no window: tests build an Engine alone and drive it with Tick, a manual clock.
// The app (app.h) adds SDL, the renderer, the mixer and drawing.
//
// One frame of logic, Tick(deltaMs):
//   1. the clock advances by deltaMs (game time);
//   2. pending scene loads are built, and activated when allowed;
//   3. overlay canvases fit the screen; UI pointer events are routed to widgets;
//   4. the scheduler advances by deltaMs, resuming the coroutines whose waits are due (the
//      components' sequences among them, see sequences.h); then the frame hooks run in the
//      order they were added, with deltaMs;
//   5. Start of components not yet started, then Update, then LateUpdate (animators apply);
//   6. objects and components destroyed during the frame go away, and so do the frames of
//      sequences cancelled from inside themselves;
//   7. layout groups arrange their children.
// Input for the frame must have been fed (input().BeginFrame(), then Handle) before Tick.
// While paused (SetPaused) a Tick is a frame in which no game time passes: the clock, the
// scheduler's timed waits (so every component's timed sequence), the transitions and the
// animators all see 0 ms, and the mixer is paused; the app pauses while its window is
// minimised or unfocused.
// Thread: main only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/component_registry.h"
#include "platform/input.h"
#include "platform/key_targets.h"
#include "platform/math.h"
#include "platform/scene_drawing.h"
#include "platform/scene_manager.h"
#include "platform/ui_events.h"
#include "runtime/scheduler.h"
#include "runtime/task.h"

namespace Kelo::Platform {

class Camera;
class Mixer;
class Renderer;

struct EngineOptions {
  std::filesystem::path contentRoot;     // scenes come from contentRoot/scenes
  Vec2 referenceResolution{1080, 1920};  // overlay canvases are designed at this size
  Vec2 screenSize{1080, 1920};           // drawable pixels until SetScreenSize
};

class Engine {
 public:
  using FrameHook = std::function<void(double deltaMs)>;
  using HookId = std::uint64_t;

  // Registers the built-in component types (see builtin_components.h). Uses the thread's
  // current scheduler when there is one (its owner must then not advance it: Tick does), and
  // otherwise makes one of its own.
  explicit Engine(EngineOptions options = {});
  // Unloads every scene (their OnDisable and OnDestroy run) before the subsystems go.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const std::filesystem::path& contentRoot() const { return options_.contentRoot; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Input& input() { return input_; }
  // The shown key panels: which one the confirm and back keys belong to (key_targets.h).
  KeyTargets& keyTargets() { return keyTargets_; }
  ComponentRegistry& registry() { return registry_; }
  SceneManager& scenes() { return *scenes_; }
  UiEvents& ui() { return ui_; }
  // The scheduler that Tick advances with the game clock: the components' sequences, the waits
  // of the layers above (Delay, NextFrame, RunOnWorker) all run on it.
  ZeltUtility::Scheduler& scheduler() { return *scheduler_; }

  // Takes the frames of sequences cancelled from inside themselves; they are destroyed at the
  // end of the frame, once no sequence is running (see sequences.h).
  void RetireSequences(std::vector<ZeltUtility::Task<void>> frames);

  // Screen metrics. The canvas scale fits the reference resolution inside the screen.
  void SetScreenSize(Vec2 pixels);
  Vec2 screenSize() const { return screen_; }
  Vec2 referenceResolution() const { return options_.referenceResolution; }
  float canvasScale() const;
  Vec2 canvasSize() const { return screen_ / canvasScale(); }
  // Fits every overlay canvas to the screen (Tick and drawing do it; cheap).
  void FitCanvases();

  // The first enabled camera marked main, or nullptr.
  Camera* mainCamera() const;
  void RegisterCamera(Camera& camera);
  void UnregisterCamera(Camera& camera);

  // Services that need SDL; null when running without them. Not owned.
  Renderer* renderer() const { return renderer_; }
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Mixer* mixer() const { return mixer_; }
  void SetMixer(Mixer* mixer) { mixer_ = mixer; }

  // Hooks called once per frame before component updates. A hook may add or remove hooks;
  // changes apply from the next frame.
  HookId AddFrameHook(FrameHook hook);
  void RemoveFrameHook(HookId id);

  // Runs one frame of logic (see above). Expects deltaMs >= 0.
  void Tick(double deltaMs);
  bool inFrame() const { return inFrame_; }

  // Stops game time (see above) and the sound, or lets them go on. Idempotent.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // Asks the app loop to stop after the current frame.
  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  // Withdraws a quit request: for players that simulate leaving and coming back (the monkey).
  void CancelQuit() { quit_ = false; }

  // Scratch space for the drawing pass, kept to avoid reallocating every frame.
  std::vector<DrawItem>& drawScratch() { return drawScratch_; }

 private:
  void RunLayout();

  EngineOptions options_;
  std::unique_ptr<ZeltUtility::Scheduler> ownScheduler_;
  ZeltUtility::Scheduler* scheduler_ = nullptr;
  std::vector<ZeltUtility::Task<void>> retired_;
  Clock clock_;
  Input input_;
  KeyTargets keyTargets_;
  ComponentRegistry registry_;
  UiEvents ui_{*this};
  std::unique_ptr<SceneManager> scenes_;
  Vec2 screen_;
  std::vector<Camera*> cameras_;
  Renderer* renderer_ = nullptr;
  Mixer* mixer_ = nullptr;
  std::vector<std::pair<HookId, FrameHook>> hooks_;
  HookId lastHook_ = 0;
  bool inFrame_ = false;
  bool quit_ = false;
  bool paused_ = false;
  std::vector<DrawItem> drawScratch_;
};

}  // namespace Kelo::Platform
