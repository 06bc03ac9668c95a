// The scripted player: plays a script's steps (script.h) on a running App, frame by frame,
// and fills the run's report (script_report.h).
//
// Input goes only through real events: every press, move and release is an SDL event pushed
// into the queue that the app's next frame pumps (mouse button 0 by default, or one finger),
// at the screen position of the frame point (see FrameMapping), so the game sees exactly what
// a player's hand would give it. The key "back" is Escape; typed text is SDL_TEXTINPUT, with
// Return and Backspace as key presses.
//
// Frames: headless, each frame advances a fixed 1/60 s of game time and, before it, waits for
// the worker threads to finish what they were given, so that file work lands at the same frame
// on every run; with the same script, seed and saves a run is the same. In a window frames run
// at the display's pace; "ms" and timeouts are game time in both cases.
//
// Outcome: 0 when every step ran; 1 when a step could not be carried out (an object that is
// not there, a card that does not select the corner, a screenshot that cannot be written, the
// game quitting before the script ends); 3 when a step's timeout passed. The message names the
// step. Thread: main only; one runner per App.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/random.h"
#include "game_probe.h"
#include "script.h"
#include "script_report.h"

namespace Kelo::Platform {
class App;
}

namespace KeloApp {

struct RunnerOptions {
  bool touch = false;  // fingers instead of the mouse
  std::uint64_t seed = 0;
};

struct RunOutcome {
  int exitCode = 0;
  std::string message;
};

class ScriptRunner {
 public:
  // Listens to the game's event bus for answers from the first frame on. `app` must outlive
  // the runner.
  ScriptRunner(Kelo::Platform::App& app, RunnerOptions options);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  RunOutcome Run(const std::vector<Step>& steps);

  // The report so far, with the end-of-run fields (screen, scene, table card, round, errors)
  // read now.
  RunReport Report();

  // For other players of the same game (the monkey, monkey.h): one frame (a Failure-free
  // variant: quitting does not throw), the pointer and key events pushed for the next frame,
  // and the probe. Same thread and lifetime rules as Run.
  void FrameOnly();
  void Press(FramePoint p);
  void MoveTo(FramePoint p);
  void Release(FramePoint p);
  void PushKey(int keycode);
  bool pointerDown() const { return pointerDown_; }
  GameProbe& probe() { return probe_; }

 private:
  struct Bus;
  struct Failure;
  struct Pending;

  void Frame();
  void Play(const Step& step);

  SDL_Event PointerEvent(Uint32 fingerType, Uint32 mouseType, FramePoint p) const;

  void WaitFor(double ms);
  // Frames until `holds` is true; a Failure with exit code 3 when `timeout` ms pass first.
  template <class F>
  void Until(F holds, double timeout, const std::string& what);
  void Tap(FramePoint p);
  void Drag(FramePoint from, FramePoint to, double ms);
  // Drags the card to `corner` (slowly, or as a flick) and checks what is announced.
  void Answer(int corner, bool swipe, double timeout);
  void PlayOn(int count, Policy policy, double timeout);
  // After a run that answered: frames until no file work is in flight (the last save is
  // written). Nothing after a quit.
  void Settle();
  // Types `text` into the focused input field (see script.h).
  void Type(const std::string& text);
  void SetLanguage(const std::string& lang);
  void Shot(const std::string& file);
  // Writes the edited content file (see script.h).
  void Edit(const Step& step);

  Kelo::Platform::App& app_;
  RunnerOptions options_;
  GameProbe probe_;
  ErrorCollector errors_;
  RunReport report_;
  std::shared_ptr<Bus> bus_;
  ZeltCardGameEngine::Random choices_;
  std::set<std::pair<int, bool>> covered_;  // (corner, by a flick) answered by `play`
  bool pointerDown_ = false;
  FramePoint pointer_;
  long handledAtEdit_ = 0;  // the watch's handled change sets at the last edit step
};

}  // namespace KeloApp
