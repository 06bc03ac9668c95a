/*
 * Plays a seeded run of random input against the running game, then checks that the game can still
 * be played and saved. Run alternates one random event with a few idle frames and hands over to
 * Finish. Taps, drags and window events all advance the game through Frames, which also absorbs a
 * quit request, so no event has to handle one itself. Every random choice draws from the one
 * generator, so adding, removing or reordering a draw changes what a given seed plays from there
 * on.
 */
#include "monkey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <SDL.h>

#include "game/history_state.h"
#include "game/kelo_root_state.h"
#include "localization/translations.h"
#include "persistence/save_system.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/selectable.h"
#include "runtime/scheduler.h"
#include "runtime/task.h"
#include "script_runner.h"

namespace KeloApp {

namespace {

constexpr std::array<const char*, 3> kLanguages{"it", "en", "es"};
// Window sizes a resize picks from: portrait, landscape, tiny and odd.
constexpr std::array<std::array<int, 2>, 5> kSizes{{{270, 480}, {480, 270}, {64, 64}, {333, 777}, {540, 960}}};

// The language is taken by value and the flag is shared, because the coroutine may still be
// suspended after the caller has stopped waiting and returned.
ZeltUtility::Task<void> SwitchTo(std::string lang, std::shared_ptr<bool> done) {
  auto& translations = ZeltLocalization::Translations::Shared();
  co_await translations.SaveLanguage(std::move(lang));
  // Raised only once the save has been awaited, and before the flag is set, so a caller that sees
  // done knows the listeners were told.
  translations.OnLanguageChanged().Raise();
  *done = true;
}

// With no state or no history, the round keeps the value the caller put in, while done still
// becomes true.
ZeltUtility::Task<void> ReadSave(std::shared_ptr<int> round, std::shared_ptr<bool> done) {
  auto state = co_await ZeltUtility::SaveSystem::Shared().GetGameState(false);
  if (state && state->History()) *round = state->History()->Round;
  *done = true;
}

}  // namespace

// XOR with a fixed constant maps different seeds to different generator seeds, so no two seeds
// collapse into one run.
Monkey::Monkey(Kelo::Platform::App& app, ScriptRunner& runner, std::uint64_t seed)
    : app_(app), runner_(runner), random_(seed ^ 0x9E3779B97F4A7C15ull) {}

// Works in steps of 1/2^20 of the span: for 20 to 1100, a draw of 524288 is half way and gives
// 560.
float Monkey::Uniform(float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(random_.Next(1 << 20)) / static_cast<float>(1 << 20);
}

// The braces evaluate x before y, which keeps the order of the two draws fixed.
FramePoint Monkey::RandomPoint() {
  // A little beyond the frame too: points on the bars around a letterboxed frame.
  return {Uniform(-40, kFrameWidth + 40), Uniform(-40, kFrameHeight + 40)};
}

// The quit request is checked after each single frame, so the following frame never runs with it
// pending. A count of zero does nothing.
void Monkey::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    runner_.FrameOnly();
    if (app_.engine().quitRequested()) {
      // The game closes as it would for a player (its saves finish), and goes on as if opened
      // again at once.
      ++quits_;
      app_.FinishBeforeClose();
      app_.engine().CancelQuit();
    }
  }
}

// The gap is 0 to 5 frames; at 0 the next event follows directly on the last one's own frames.
MonkeyOutcome Monkey::Run(long events) {
  for (events_ = 0; events_ < events; ++events_) {
    Event();
    Frames(random_.Next(6));
  }
  // Finish makes presses of its own, so it must not start with the pointer held.
  if (runner_.pointerDown()) runner_.Release({0, 0});
  return Finish();
}

// One draw is tested against rising limits, so each share is the gap between neighbours: 60 passes
// the 55 test and taps a button, a band of 25 in 100. The last two values, 98 and 99, fall through
// to the flick.
void Monkey::Event() {
  // Weights: the card and the buttons most, so that the game moves on through its screens.
  const int pick = random_.Next(100);
  if (pick < 15) {
    ++counts_["tap"];
    return Tap(RandomPoint());
  }
  if (pick < 30) {
    ++counts_["drag"];
    return Drag(RandomPoint(), RandomPoint(), 1 + random_.Next(60));
  }
  if (pick < 55) return PullCard();
  if (pick < 80) return TapAnyButton();
  if (pick < 86) return Back();
  if (pick < 92) return SwitchLanguage();
  if (pick < 95) return Resize();
  if (pick < 97) return LoseFocus();
  if (pick < 98) return Close();
  // A press let go elsewhere a frame later: a flick across the screen.
  ++counts_["flick"];
  return Drag(RandomPoint(), RandomPoint(), 1);
}

void Monkey::Tap(FramePoint p) {
  runner_.MoveTo(p);
  runner_.Press(p);
  Frames(1 + random_.Next(3));
  runner_.Release(p);
  Frames(1);
}

// Spends frames + 2 frames in all. With 4 steps the pointer stands at 0.25, 0.5, 0.75 and 1 of the
// way, so it is already at the target on release; with 1 it jumps there at once.
void Monkey::Drag(FramePoint from, FramePoint to, int frames) {
  runner_.MoveTo(from);
  runner_.Press(from);
  Frames(1);
  for (int i = 1; i <= frames; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(frames);
    runner_.MoveTo({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    Frames(1);
  }
  runner_.Release(to);
  Frames(1);
}

// Without a card the event becomes a plain tap and is counted as one.
void Monkey::PullCard() {
  const CardView card = runner_.probe().Card();
  if (!card.present) {
    ++counts_["tap"];
    return Tap(RandomPoint());
  }
  ++counts_["card"];
  // Any direction and any length, slow or as a flick: most reach a corner and answer, some
  // fall short and spring back.
  const float angle = Uniform(0, 6.2831853f);
  const float length = Uniform(20, 1100);
  const FramePoint to{card.centre.x + std::cos(angle) * length, card.centre.y + std::sin(angle) * length};
  // Half the pulls take 1 to 4 steps, the others 10 to 89.
  const int frames = random_.Next(2) ? 1 + random_.Next(4) : 10 + random_.Next(80);
  Drag(card.centre, to, frames);
}

void Monkey::TapAnyButton() {
  std::vector<Kelo::Platform::Selectable*> found;
  auto& scenes = app_.engine().scenes();
  for (auto* scene : scenes.scenes())
    for (const auto& root : scene->roots()) root->GetComponentsInChildren(found);
  // Only points are kept from here on: Tap runs frames, in which the game may destroy the objects
  // behind the pointers.
  std::vector<FramePoint> targets;
  for (auto* selectable : found) {
    if (!selectable->isActiveAndEnabled() || !selectable->IsInteractable()) continue;
    const FrameRect rect = runner_.probe().ScreenRect(selectable->gameObject());
    if (rect.w <= 0 || rect.h <= 0) continue;
    targets.push_back(rect.centre());
  }
  ++counts_[targets.empty() ? "tap" : "button"];
  if (targets.empty()) return Tap(RandomPoint());
  Tap(targets[static_cast<std::size_t>(random_.Next(static_cast<int32_t>(targets.size())))]);
}

void Monkey::Back() {
  ++counts_["back"];
  runner_.PushKey(SDLK_ESCAPE);
  Frames(1);
}

void Monkey::SwitchLanguage() {
  ++counts_["lang"];
  auto done = std::make_shared<bool>(false);
  // The 3 must match the size of kLanguages.
  app_.engine().scheduler().Spawn(SwitchTo(kLanguages[static_cast<std::size_t>(random_.Next(3))], done),
                                  "the monkey's language change");
  // Gives up after 600 frames; the shared flag keeps a late finish harmless to this function's
  // locals.
  for (int i = 0; i < 600 && !*done; ++i) Frames(1);
}

void Monkey::Resize() {
  ++counts_["resize"];
  const auto& size = kSizes[static_cast<std::size_t>(random_.Next(static_cast<int32_t>(kSizes.size())))];
  if (SDL_Window* window = SDL_GetWindowFromID(1); window && !app_.headless()) {
    SDL_SetWindowSize(window, size[0], size[1]);
  } else {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = 1;
    e.window.data1 = size[0];
    e.window.data2 = size[1];
    // SDL copies the event when it is pushed, so one struct serves for both kinds.
    for (Uint8 kind : {SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
      e.window.event = kind;
      SDL_PushEvent(&e);
    }
  }
  Frames(1);
}

void Monkey::LoseFocus() {
  ++counts_["focus"];
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = 1;
  const bool minimise = random_.Next(2) == 1;
  e.window.event = minimise ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  Frames(1 + random_.Next(30));
  // The same draw picks both halves, so a minimise is always paired with a restore and a lost
  // focus with a regained one.
  e.window.event = minimise ? SDL_WINDOWEVENT_RESTORED : SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  Frames(1);
}

void Monkey::Close() {
  ++counts_["close"];
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  Frames(1);
}

// Returns true only for a touchable card that is not a die and has at least one active corner. The
// limit is in game time, so it passes only as frames run.
bool Monkey::ReachCard(double timeoutMs) {
  auto& probe = runner_.probe();
  const double end = app_.engine().clock().timeMs + timeoutMs;
  // Never reset when a button turns up. At 90 the quotient is 1, odd, so the back key is pressed;
  // at 180 it is 2 and a button is tapped.
  int idle = 0;  // frames without a button to press
  while (app_.engine().clock().timeMs < end) {
    const CardView card = probe.Card();
    if (card.touchable && !card.dice) {
      for (bool offered : card.activeCorners)
        if (offered) return true;
    }
    if (auto p = probe.ContinueButton()) {
      Tap(*p);
    } else if (auto d = probe.DiceButton()) {
      Tap(*d);
    } else if (auto b = probe.DeathButton()) {
      Tap(*b);
    } else if (++idle % 90 == 0) {
      // Nothing the player is waiting for for a while: a panel may be open over the card.
      // The back key closes one where it does; else any button may.
      if ((idle / 90) % 2 == 1)
        Back();
      else
        TapAnyButton();
    }
    Frames(1);
  }
  return false;
}

// Returns -1 when the save holds no state or history, and -2 when the read did not finish within
// 600 frames.
int Monkey::SavedRound() {
  auto round = std::make_shared<int>(-1);
  auto done = std::make_shared<bool>(false);
  app_.engine().scheduler().Spawn(ReadSave(round, done), "the monkey's save read-back");
  for (int i = 0; i < 600 && !*done; ++i) {
    app_.engine().scheduler().WaitForWorkers();
    Frames(1);
  }
  return *done ? *round : -2;
}

// Each stage runs only if the one before it succeeded, but the summary is filled in on failure
// too.
MonkeyOutcome Monkey::Finish() {
  MonkeyOutcome out;
  auto& probe = runner_.probe();
  // The events leave the game anywhere: let it settle, then back to a card.
  Frames(60);
  if (!ReachCard(120000)) {
    out.exitCode = 1;
    out.message = "no touchable card within 120 s of game time after the events (screen \"" +
                  probe.ActiveScreen() + "\")";
  } else {
    const CardView card = probe.Card();
    // The search has no bound of its own: it ends because ReachCard has just seen an active corner
    // and no frame has run since.
    int corner = 0;
    while (!card.activeCorners[static_cast<std::size_t>(corner)]) ++corner;
    std::vector<Step> answer;
    try {
      answer = ParseScript("[{\"answer\": " + std::to_string(corner) + ", \"timeout\": 10000}]");
    } catch (const ScriptError&) {
    }
    // Read before the answer is played, since an unchanged round is how an answer that did not
    // count is noticed.
    const int before = probe.Round();
    const RunOutcome played = runner_.Run(answer);
    const int after = probe.Round();
    if (played.exitCode != 0) {
      out.exitCode = 1;
      out.message = "the final answer: " + played.message;
    } else if (after == before) {
      out.exitCode = 1;
      out.message = "the final answer left the round at " + std::to_string(after);
    } else {
      // Must come before the read-back, so that pending saves are finished when the round is
      // compared.
      app_.FinishBeforeClose();
      const int saved = SavedRound();
      out.summary["saved_round"] = saved;
      if (saved != after) {
        out.exitCode = 1;
        out.message = "the save reads back round " + std::to_string(saved) + ", the game is at " +
                      std::to_string(after);
      }
    }
  }
  out.summary["events"] = events_;
  nlohmann::ordered_json kinds = nlohmann::ordered_json::object();
  // These can add up to more than the events, because ReachCard's back presses and button taps are
  // counted too.
  for (const auto& [kind, count] : counts_) kinds[kind] = count;
  out.summary["by_kind"] = kinds;
  out.summary["quits"] = quits_;
  out.summary["round"] = probe.Round();
  return out;
}

}  // namespace KeloApp
