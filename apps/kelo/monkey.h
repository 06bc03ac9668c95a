// The monkey: a seeded stream of random input over the running game, through the same SDL
// event path as the scripted player (script_runner.h), to find crashes, sanitizer reports and
// logged errors that no script thought of.
//
// Each event is one of: a tap anywhere in the frame; a drag between two random points, of a
// random length and speed; a pull of the card from its centre (slow or a flick, any direction,
// so the game moves on through answers, dice and deaths); the back key; a language switch; a
// tap on an interactable button of whatever is shown (every active Selectable of the loaded
// scenes, found anew before each tap, so screens added later are covered as they land); a
// window resize; the window losing its focus or minimised for a moment; and the window
// closed. Between events a random few frames pass.
//
// When the game quits (the window closed, or the back key where it quits), the monkey lets it
// finish what it must before closing (App::FinishBeforeClose), withdraws the quit and goes on,
// as a player who leaves and comes back at once would. A resize changes a real window's size; headless (the
// offscreen surface keeps its size) it sends the window events alone.
//
// At the end the game is brought back to a card (tap to continue, the die, the death screens'
// buttons, any button while nothing else is offered), one answer is given by a drag, the save
// is let to reach the disk and is read back: its round must be the engine's.
// Thread: main only; one monkey per runner.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/random.h"
#include "script.h"

namespace Kelo::Platform {
class App;
}

namespace KeloApp {

class ScriptRunner;

struct MonkeyOutcome {
  int exitCode = 0;         // 0 done; 1 the final answer or the read-back failed
  std::string message;      // why, when exitCode != 0
  nlohmann::ordered_json summary;  // events by kind, quits, frames, final round
};

class Monkey {
 public:
  // `app` and `runner` (over the same app) must outlive the monkey.
  Monkey(Kelo::Platform::App& app, ScriptRunner& runner, std::uint64_t seed);

  // Plays `events` events, then the final answer and read-back.
  MonkeyOutcome Run(long events);

 private:
  void Frames(int count);
  void Event();
  void Tap(FramePoint p);
  void Drag(FramePoint from, FramePoint to, int frames);
  void TapAnyButton();
  void PullCard();
  void Back();
  void SwitchLanguage();
  void Resize();
  void LoseFocus();
  void Close();
  FramePoint RandomPoint();
  float Uniform(float lo, float hi);

  // The end: back to a card, one answer, the save read back.
  MonkeyOutcome Finish();
  bool ReachCard(double timeoutMs);
  int SavedRound();

  Kelo::Platform::App& app_;
  ScriptRunner& runner_;
  ZeltCardGameEngine::Random random_;
  std::map<std::string, long> counts_;
  long quits_ = 0;
  long events_ = 0;
};

}  // namespace KeloApp
