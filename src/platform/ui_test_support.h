// Pointer, key and controller input for UI tests: real SDL events fed to the engine's input, one
// frame each.
#pragma once

#include <initializer_list>

#include <SDL.h>

#include "platform/engine.h"

namespace Kelo::Platform::Testing {

inline SDL_Event MouseButton(bool down, Vec2 p) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(p.x);
  e.button.y = static_cast<int>(p.y);
  return e;
}

inline SDL_Event MouseMove(Vec2 p) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<int>(p.x);
  e.motion.y = static_cast<int>(p.y);
  return e;
}

// `p` in screen pixels of a 1080 x 1920 screen.
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, Vec2 p, Vec2 screen = {1080, 1920}) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = p.x / screen.x;
  e.tfinger.y = p.y / screen.y;
  return e;
}

// A key going down (no repeat).
inline SDL_Event KeyDown(SDL_Keycode code) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = code;
  return e;
}

// A game controller's button (SDL_GameControllerButton) going down.
inline SDL_Event ControllerButtonDown(int button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// A scene of one overlay canvas holding `children`, and a Recorder object "Target" for the
// widgets' bindings to call.
inline nlohmann::json CanvasSceneWithTarget(nlohmann::json children) {
  return {{"objects",
           {{{"name", "Canvas"},
             {"rect", nlohmann::json::object()},
             {"components", {{{"type", "Canvas"}}}},
             {"children", std::move(children)}},
            {{"name", "Target"}, {"components", {{{"type", "Recorder"}}}}}}}};
}

// Runs one frame of the engine with these events.
inline void Frame(Engine& engine, std::initializer_list<SDL_Event> events, double deltaMs = 16) {
  engine.input().BeginFrame();
  for (const SDL_Event& e : events) engine.input().Handle(e);
  engine.Tick(deltaMs);
}

}  // namespace Kelo::Platform::Testing
