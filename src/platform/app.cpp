/*
 * Owns the SDL side of the program, window or offscreen surface, renderer, mixer and controllers,
 * and drives the engine one frame at a time. Each frame collects events into the input, ticks the
 * engine, draws, presents and then waits if nothing else paces it. Headless runs share this path
 * but draw into a memory surface and advance by a fixed time step without waiting. Construction
 * and destruction run in opposite order, because the engine's components depend on the renderer
 * and mixer, and those on SDL. The window's placement is tracked from events and stored on
 * destruction.
 */
#include "platform/app.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include "platform/scene_drawing.h"
#include "runtime/preferences.h"

namespace Kelo::Platform {

namespace {

// Either of these drivers shows no window, so choosing one in the environment makes the run
// headless without an option.
bool HeadlessDriver() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver) return false;
  const std::string_view d = driver;
  return d == "offscreen" || d == "dummy";
}

// Appends SDL's latest error text, so call it directly after the SDL call that failed.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

// Displays whose bounds cannot be read are skipped, so the list may be empty.
std::vector<SDL_Rect> UsableDisplays() {
  std::vector<SDL_Rect> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(i, &bounds) == 0) displays.push_back(bounds);
  }
  return displays;
}

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {
  headless_ = options_.headless || HeadlessDriver();
  // A driver named in the environment takes precedence over this choice.
  if (headless_ && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Headless there is nowhere to play sound: the dummy driver mixes all the same, without a
  // real driver's complaints about a missing sound card on the error stream.
  if (headless_ && !std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  // Linear filtering for scaled textures. SDL reads the hint when a texture is created, so it is
  // set before there are any.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Android's back button then arrives as a key event instead of leaving the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Game controllers only with a window: headless runs have no player to hold one.
  const Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER |
                            (headless_ ? 0u : static_cast<Uint32>(SDL_INIT_GAMECONTROLLER));
  if (SDL_Init(subsystems) != 0) Fail("SDL could not start");
  if (TTF_Init() != 0) {
    SDL_Quit();
    Fail("SDL_ttf could not start");
  }
  IMG_Init(IMG_INIT_PNG);

  // Width and height fall back separately: 1080 by 1920 without a window, 540 by 960 with one.
  const int width = options_.width > 0 ? options_.width : headless_ ? 1080 : 540;
  const int height = options_.height > 0 ? options_.height : headless_ ? 1920 : 960;
  // A constructor that throws gets no destructor call, so whatever was created up to the failure
  // is released in the catch block.
  try {
    if (headless_) {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!surface_) Fail("offscreen surface");
      sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
      if (!sdlRenderer_) Fail("software renderer");
    } else {
      std::optional<WindowPlacement> stored;
      // An explicit width or height wins over the remembered placement.
      if (options_.rememberWindow && options_.width <= 0 && options_.height <= 0) {
        stored = LoadWindowPlacement(ZeltUtility::Preferences::Shared());
        if (stored) stored = FitToDisplays(*stored, UsableDisplays());
      }
      placement_ = stored.value_or(WindowPlacement{0, 0, width, height, false});
      const int x = stored ? placement_.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
      const int y = stored ? placement_.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
      window_ = SDL_CreateWindow(options_.title.c_str(), x, y, placement_.width, placement_.height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window_) Fail("window");
      // A centred window gets its real position from SDL; reading it back gives StorePlacement
      // coordinates it can save.
      if (!stored) SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
      // The window is created at its windowed size first, so leaving full screen has a size to
      // return to. If the switch fails, the placement records a plain window.
      if (placement_.fullscreen &&
          SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        placement_.fullscreen = false;
      const Uint32 flags =
          SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
      sdlRenderer_ = SDL_CreateRenderer(window_, -1, flags);
      if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      if (!sdlRenderer_) Fail("renderer");
      SDL_RendererInfo info;
      // Asks what the renderer really does, as vsync may be refused or lost with the software
      // fallback. Frame uses vsync_ to decide whether it must wait by itself.
      if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0)
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
  } catch (...) {
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    throw;
  }

  renderer_ = std::make_unique<Renderer>(sdlRenderer_, options_.contentRoot, surface_);
  // Without audio mixer_ stays null, and the engine is given that null pointer.
  if (options_.audio) mixer_ = std::make_unique<Mixer>();
  EngineOptions engineOptions;
  engineOptions.contentRoot = options_.contentRoot;
  engine_ = std::make_unique<Engine>(engineOptions);
  engine_->SetRenderer(renderer_.get());
  engine_->SetMixer(mixer_.get());
  engine_->scenes().SetBuildList(options_.buildList);
  UpdateScreen();
}

// The placement is stored while the members it needs still exist, and controllers are closed
// before SDL shuts down.
App::~App() {
  StorePlacement();
  for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
  engine_.reset();  // scenes first: their components hold textures and players
  mixer_.reset();
  renderer_.reset();
  // Goes after renderer_, which draws through it, and before the surface or window it draws to.
  SDL_DestroyRenderer(sdlRenderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
}

// Density is output pixels per window unit: an output 1080 wide in a window 540 wide gives 2. It
// stays 1 without a window or while the window reports no size.
void App::UpdateScreen() {
  const Vec2 output = renderer_->outputSize();
  engine_->SetScreenSize(output);
  Vec2 density{1, 1};
  if (window_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0)
      density = {output.x / static_cast<float>(w), output.y / static_cast<float>(h)};
  }
  density_ = density;
  engine_->input().SetScreen(output, density);
}

void App::StorePlacement() {
  if (!window_ || !options_.rememberWindow) return;
  // This runs in the destructor, where an escaping exception would end the program; a failed save
  // costs only the placement.
  try {
    auto& preferences = ZeltUtility::Preferences::Shared();
    SaveWindowPlacement(preferences, placement_);
    preferences.Save();
  } catch (const std::exception& e) {
    spdlog::warn("The window's placement could not be stored: {}", e.what());
  }
}

// placement_.fullscreen changes only after SDL agreed, so it keeps matching the window. Returns
// false when nothing was switched.
bool App::ToggleFullscreen() {
  if (!window_) return false;
  const bool on = !placement_.fullscreen;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    spdlog::warn("Full screen could not be switched {}: {}", on ? "on" : "off", SDL_GetError());
    return false;
  }
  placement_.fullscreen = on;
  return true;
}

// The two flags are kept apart because a restored window may still lack focus; both must be right
// before the game goes on.
void App::UpdatePause() {
  engine_->SetPaused(minimized_ || !focused_);
}

void App::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: minimized_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
    case SDL_WINDOWEVENT_MOVED:
      // The windowed place only: a full-screen or maximised window is not where it returns.
      if (window_ && (SDL_GetWindowFlags(window_) &
                      (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) == 0) {
        placement_.x = event.data1;
        placement_.y = event.data2;
      }
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Done at once, so that later events in the same queue are mapped with the new size.
      UpdateScreen();
      // As with moves, only the plain window's size is remembered; a full-screen size would
      // otherwise replace it.
      if (window_ && (SDL_GetWindowFlags(window_) &
                      (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) == 0)
        SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
      break;
    default: break;
  }
  UpdatePause();
}

// Headless frames and the first frame use the fixed step, the latter because there is no earlier
// time to measure from. Other frames use the measured time, capped at maxDeltaMs so that a long
// stall does not become one huge step.
void App::Frame() {
  const Uint64 now = SDL_GetPerformanceCounter();
  double deltaMs = options_.fixedDeltaMs;
  if (!headless_ && lastFrame_ != 0)
    deltaMs = std::min(options_.maxDeltaMs, 1000.0 * static_cast<double>(now - lastFrame_) /
                                                static_cast<double>(SDL_GetPerformanceFrequency()));
  lastFrame_ = now;

  UpdateScreen();
  Input& input = engine_->input();
  // Opens the input's frame before the events that belong to it are handed over.
  input.BeginFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: engine_->RequestQuit(); break;
      case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
      case SDL_KEYDOWN:
        // Key repeat is ignored, or holding F11 would keep switching back and forth.
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) ToggleFullscreen();
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // SDL also sends this event for controllers connected at start. Here `which` is a device
        // index, while on removal it is an instance id, hence the lookup through the joystick
        // below.
        if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
          controllers_.push_back(controller);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(controllers_, [&](SDL_GameController* controller) {
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != event.cdevice.which)
            return false;
          SDL_GameControllerClose(controller);
          return true;
        });
        break;
      default: break;
    }
    // Events handled above are passed on as well, so the input sees the whole queue.
    input.Handle(event);
  }
  engine_->Tick(deltaMs);
  DrawScenes(*engine_, *renderer_);
  SDL_RenderPresent(sdlRenderer_);
  renderer_->EndFrame();

  if (!headless_ && engine_->paused()) {
    // Nothing moves: wait for the window to come back rather than spin.
    SDL_WaitEventTimeout(nullptr, 50);
  } else if (!headless_ && !vsync_) {
    // Fills the frame up to frameMs, rounded down to whole milliseconds: with 16.7 wanted and 6.2
    // spent, it waits 10.
    const double spentMs = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - now) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    if (spentMs < options_.frameMs) SDL_Delay(static_cast<Uint32>(options_.frameMs - spentMs));
  }
}

void App::Run() {
  while (!engine_->quitRequested()) Frame();
  FinishBeforeClose();
}

// `pending` returns true while work remains; it is asked before each closing frame, and maxMs
// limits the whole wait.
void App::SetClosingWork(std::function<bool()> pending, double maxMs) {
  closingWork_ = std::move(pending);
  closingMaxMs_ = maxMs;
}

// Keeps running frames after a quit request, so work that depends on ticks can finish. Returns
// false when time runs out with work left, true when none is left or none was set.
bool App::FinishBeforeClose() {
  if (!closingWork_) return true;
  const Uint64 start = SDL_GetTicks64();
  while (closingWork_()) {
    // Checked between frames, so one slow frame can exceed the limit.
    if (static_cast<double>(SDL_GetTicks64() - start) > closingMaxMs_) {
      spdlog::warn("Closing with work still pending after {} ms", closingMaxMs_);
      return false;
    }
    // Headless frames do not wait by themselves, so without this the loop would spin while workers
    // are busy.
    if (headless_) engine_->scheduler().WaitForWorkers();
    Frame();
  }
  return true;
}

// Stops early on a quit request and, unlike Run, does not wait for closing work.
void App::RunFrames(int count) {
  for (int i = 0; i < count && !engine_->quitRequested(); ++i) Frame();
}

// Returns a new surface that the caller must free, or null on failure. The flush carries out
// queued drawing first; headless, the pixels are then copied from the memory surface, otherwise
// read back from the renderer.
SDL_Surface* App::Capture() {
  SDL_RenderFlush(sdlRenderer_);
  if (surface_) return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
  const Vec2 size = renderer_->outputSize();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(size.x), static_cast<int>(size.y), 32, SDL_PIXELFORMAT_ARGB8888);
  if (shot && SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) != 0) {
    SDL_FreeSurface(shot);
    shot = nullptr;
  }
  return shot;
}

bool App::SaveScreenshot(const std::filesystem::path& file) {
  SDL_Surface* shot = Capture();
  if (!shot) {
    spdlog::warn("Screenshot failed: {}", SDL_GetError());
    return false;
  }
  // The result is kept so the surface is freed whether or not the file was written.
  const bool ok = IMG_SavePNG(shot, file.string().c_str()) == 0;
  if (!ok)
    spdlog::warn("Screenshot \"{}\" could not be written: {}", file.string(), IMG_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace Kelo::Platform
