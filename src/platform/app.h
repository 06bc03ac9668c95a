// The app loop on SDL2: a portrait window (or, headless, an offscreen surface), event pump,
// input, the engine's frame, drawing and presenting, once per frame.
//
// Windowed: the window is resizable and the reference resolution (1080 x 1920) is scaled to fit
// it; presenting waits for vsync when the renderer offers it, otherwise frames are paced to
// frameMs by sleeping. Game time advances by the measured frame time, at most maxDeltaMs per
// frame so a stall does not fling animations forward.
//
// Headless (AppOptions::headless, or SDL_VIDEODRIVER set to "offscreen" or "dummy"): the
// software renderer draws into an offscreen surface of the given size (1080 x 1920 by default)
// that SaveScreenshot writes as PNG; every frame advances game time by exactly fixedDeltaMs and
// nothing sleeps, so runs are reproducible.
//
// The desktop: while the window is minimised or has lost the focus the engine is paused (no
// game time passes, so timed sequences, transitions and animations wait, and the sound is
// paused; see Engine::SetPaused) and frames come only every 50 ms or on an event; it goes on
// when the window returns. F11 toggles full screen (the desktop's size, no mode change). With
// AppOptions::rememberWindow the window opens where and as large as it last was (the
// preferences, window_placement.h) and its placement is stored there when the App ends.
// Game controllers are opened as they are plugged in (windowed only); their buttons and stick
// reach Input.
//
// SDL, SDL_image, SDL_ttf and (when audio is on) SDL_mixer are initialised by the App and shut
// down with it; one App at a time per process. Thread: main only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/audio_mixer.h"
#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/window_placement.h"

namespace Kelo::Platform {

struct AppOptions {
  std::string title = "Kelo";
  std::filesystem::path contentRoot;
  std::vector<std::string> buildList;  // scene names by index
  bool headless = false;
  int width = 0, height = 0;  // 0: 540 x 960 windowed, 1080 x 1920 headless
  double fixedDeltaMs = 1000.0 / 60;
  double frameMs = 1000.0 / 60;
  double maxDeltaMs = 100;
  bool vsync = true;
  bool audio = true;
  bool rememberWindow = false;  // windowed: the placement comes from and goes to the preferences
};

class App {
 public:
  // Throws std::runtime_error when SDL, the window or the renderer cannot be created.
  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Engine& engine() { return *engine_; }
  Renderer& renderer() { return *renderer_; }
  // nullptr when audio is off.
  Mixer* mixer() { return mixer_.get(); }
  bool headless() const { return headless_; }
  // Window coordinates (those of SDL's mouse events) of a point in drawable pixels; the same
  // point headless.
  Vec2 ScreenToWindow(Vec2 screen) const { return {screen.x / density_.x, screen.y / density_.y}; }

  // One frame: events and input, Engine::Tick, drawing, presenting, pacing.
  void Frame();
  // Switches between the window and full screen; false (nothing changes) headless or when SDL
  // refuses.
  bool ToggleFullscreen();
  bool fullscreen() const { return placement_.fullscreen; }
  // The windowed placement (window coordinates) and whether the window is full screen.
  const WindowPlacement& placement() const { return placement_; }

  // Frames until the window closes, the back key handler asks (Engine::RequestQuit), or forever.
  void Run();
  void RunFrames(int count);

  // Work that must end before the game closes (a save on its way to the disk): when Run's
  // frames end, and in FinishBeforeClose, frames go on while `pending` returns true, for at
  // most `maxMs` of wall time, so that closing the window right after an answer still writes
  // it. Headless, each of those frames first waits for the worker threads.
  void SetClosingWork(std::function<bool()> pending, double maxMs = 3000);
  // Runs those frames now; true when nothing is pending any more (or nothing was set).
  bool FinishBeforeClose();

  // A copy of what the screen shows now (ARGB8888), owned by the caller (SDL_FreeSurface);
  // nullptr on failure. Windowed, it reads the renderer's current target.
  SDL_Surface* Capture();
  // Writes Capture() as a PNG. Returns false (with a warning) on failure.
  bool SaveScreenshot(const std::filesystem::path& file);

 private:
  void UpdateScreen();
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void UpdatePause();
  void StorePlacement();

  AppOptions options_;
  bool headless_ = false;
  bool vsync_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<Engine> engine_;
  std::function<bool()> closingWork_;
  double closingMaxMs_ = 3000;
  Uint64 lastFrame_ = 0;
  Vec2 density_{1, 1};  // drawable pixels per window unit
  WindowPlacement placement_;
  bool focused_ = true;
  bool minimized_ = false;
  std::vector<SDL_GameController*> controllers_;
};

}  // namespace Kelo::Platform
