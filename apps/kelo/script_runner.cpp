#include "script_runner.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <SDL.h>

#include "localization/translations.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "report_sections.h"
#include "runtime/scheduler.h"
#include "runtime/task.h"
#include "view/flow/card_manager.h"
#include "view/flow/game_events.h"
#include "watch_session.h"

namespace KeloApp {

namespace {

using Kelo::Platform::Vec2;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

ZeltUtility::Task<void> SwitchLanguage(std::string lang, std::shared_ptr<bool> done) {
  auto& translations = ZeltLocalization::Translations::Shared();
  co_await translations.SaveLanguage(std::move(lang));
  translations.OnLanguageChanged().Raise();
  *done = true;
}

// The touch device and finger of injected touches: any id but SDL's mouse-made touches'.
constexpr SDL_TouchID kTouchDevice = 1;
constexpr SDL_FingerID kFinger = 1;

// How a scripted drag moves: frame pixels per frame, and the longest way it may travel.
constexpr float kSlowStep = 6;
constexpr float kSwipeStep = 45;
constexpr float kMaxTravel = 900;
// A pull is strong enough this much above the controller's threshold (strength is linear in
// the way travelled, so a step never jumps far past it).
constexpr float kStrengthMargin = 0.05f;

}  // namespace

// A step that could not be carried out, or timed out (exit code 3).
struct ScriptRunner::Failure {
  int exitCode;
  std::string message;
};

// The answer an "answer" step or "play" is giving, attached to the next announcement.
struct ScriptRunner::Pending {
  int corner = -1;
  std::string by, expected;
  std::vector<int> offered;
};

// The runner's end of the event bus: outlives neither the runner nor the bus (the listener
// holds it weakly).
struct ScriptRunner::Bus {
  Kelo::Platform::Engine* engine = nullptr;
  Kelo::Platform::Engine::HookId hook = 0;
  Kelo::Platform::Ref<ZeltEventSystem::GameEvents> subscribed;
  GameProbe* probe = nullptr;
  RunReport* report = nullptr;
  std::optional<Pending> pending;
};

ScriptRunner::ScriptRunner(Kelo::Platform::App& app, RunnerOptions options)
    : app_(app),
      options_(options),
      probe_(app.engine()),
      bus_(std::make_shared<Bus>()),
      choices_(options.seed ^ 0x5DEECE66Dull) {
  bus_->engine = &app.engine();
  bus_->probe = &probe_;
  bus_->report = &report_;
  // A new bus comes with each game scene; the hook runs in the frame it is woken, before any
  // component's update can raise an answer on it.
  std::weak_ptr<Bus> weak = bus_;
  bus_->hook = app.engine().AddFrameHook([weak](double) {
    auto bus = weak.lock();
    auto* current = ZeltEventSystem::GameEvents::current;
    if (!bus || !current || bus->subscribed == current) return;
    bus->subscribed = current;
    current->onCardAnswerConfirm.Add([weak](const std::string& answer) {
      auto self = weak.lock();
      if (!self) return;
      AnswerRecord record{self->probe->ShownCard(), answer};
      if (self->pending) {
        record.corner = self->pending->corner;
        record.by = self->pending->by;
        record.expected = self->pending->expected;
        record.offered = self->pending->offered;
        self->pending.reset();
      }
      self->report->answers.push_back(std::move(record));
    });
    // Deaths as the card manager announces them: a game over that a reboot's answer deals
    // shows on the death screen already open, so the screen's changes do not tell them all.
    if (auto* scene = bus->engine->scenes().active())
      if (auto* cards = scene->FindObjectOfType<ZeltViewGraphics::CardManager>(true))
        cards->onDeathScreen.Add([weak](const std::string& card, bool isReboot) {
          if (auto self = weak.lock()) self->report->deaths.push_back({card, isReboot});
        });
  });
}

ScriptRunner::~ScriptRunner() {
  app_.engine().RemoveFrameHook(bus_->hook);
}

RunReport ScriptRunner::Report() {
  RunReport out = report_;
  out.screen = probe_.ActiveScreen();
  out.scene = probe_.ActiveScene();
  out.tableCard = probe_.TableCard();
  out.round = probe_.Round();
  out.sections = ReadReportSections(app_.engine());
  out.errors = errors_.Lines();
  return out;
}

void ScriptRunner::Frame() {
  FrameOnly();
  if (app_.engine().quitRequested()) throw Failure{1, "the game quit"};
}

void ScriptRunner::FrameOnly() {
  auto& engine = app_.engine();
  if (app_.headless()) engine.scheduler().WaitForWorkers();
  const double start = ThreadCpuMs();
  app_.Frame();
  report_.frameCpuMs.push_back(ThreadCpuMs() - start);
  ++report_.frames;
  report_.gameMs = engine.clock().timeMs;
}

RunOutcome ScriptRunner::Run(const std::vector<Step>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    try {
      Play(steps[i]);
    } catch (const Failure& failure) {
      // Quitting is how a script may end: with a "back" as its last step, say.
      if (app_.engine().quitRequested() && i + 1 == steps.size()) break;
      report_.result = failure.exitCode == 3 ? "timeout" : "failed";
      report_.failure = Describe(i, steps[i]) + ": " + failure.message;
      return {failure.exitCode, report_.failure};
    } catch (const std::exception& e) {
      report_.result = "failed";
      report_.failure = Describe(i, steps[i]) + ": " + e.what();
      return {1, report_.failure};
    }
  }
  Settle();
  return {0, {}};
}

void ScriptRunner::Settle() {
  // The last answer's save may still be on the worker: a run ends with it on disk, as a
  // player's last answer is, so that the next start resumes from it.
  // An answer's round and save begin a frame or two after the answer is announced, so the
  // run waits for a few frames in a row without file work.
  if (report_.answers.empty() || app_.engine().quitRequested()) return;
  auto& scheduler = app_.engine().scheduler();
  for (int quiet = 0, i = 0; quiet < 5 && i < 600; ++i) {
    quiet = scheduler.HasWorkInFlight() ? 0 : quiet + 1;
    scheduler.WaitForWorkers();
    Frame();
  }
}

void ScriptRunner::Play(const Step& step) {
  switch (step.kind) {
    case Step::Kind::Wait:
      WaitFor(step.ms);
      return;
    case Step::Kind::Until:
      switch (step.condition) {
        case Step::Condition::Card:
          Until([&] { return probe_.Card().touchable; }, step.timeout, "a touchable card");
          return;
        case Step::Condition::Dice:
          Until([&] { return probe_.DiceButton().has_value(); }, step.timeout, "the roll button");
          return;
        case Step::Condition::Death:
          Until([&] { return probe_.DeathButton().has_value(); }, step.timeout,
                "an interactive button on the death screen");
          return;
        case Step::Condition::Reload: {
          const auto* watch = WatchSession::Current();
          if (!watch) throw Failure{1, "the game is not watching its content (--watch)"};
          Until([&] { return watch->handled() > handledAtEdit_; }, step.timeout,
                "the content's change to be handled");
          handledAtEdit_ = watch->handled();
          return;
        }
        case Step::Condition::Screen:
          Until([&] { return probe_.ActiveScreen() == step.name; }, step.timeout,
                "the screen " + step.name + " (now \"" + probe_.ActiveScreen() + "\")");
          return;
        case Step::Condition::Scene:
          Until([&] { return probe_.ActiveScene() == step.name; }, step.timeout,
                "the scene " + step.name);
          return;
      }
      return;
    case Step::Kind::Down:
      Press(step.from);
      Frame();
      return;
    case Step::Kind::Move:
      MoveTo(step.from);
      Frame();
      return;
    case Step::Kind::Up:
      Release(step.from);
      Frame();
      return;
    case Step::Kind::Drag:
      Drag(step.from, step.to, step.ms);
      return;
    case Step::Kind::Tap:
      Tap(step.from);
      return;
    case Step::Kind::TapObject: {
      Until([&] {
              auto* object = probe_.FindActive(step.name);
              return object && probe_.Pressable(*object);
            },
            step.timeout, "the object " + step.name + " to be shown and pressable");
      Tap(probe_.ScreenRect(*probe_.FindActive(step.name)).centre());
      return;
    }
    case Step::Kind::Key: {
      // A corner's key tilts a touchable card towards that corner: the answer it leads to is
      // checked against the corner's response as a drag's is.
      const int corner = KeyCorner(step.name);
      if (corner >= 0) {
        const CardView card = probe_.Card();
        if (card.touchable && card.activeCorners[corner]) {
          std::vector<int> offered;
          for (int i = 0; i < 4; ++i)
            if (card.activeCorners[i]) offered.push_back(i);
          bus_->pending = Pending{corner, "key", card.responses[corner], std::move(offered)};
        }
      }
      PushKey(KeyCode(step.name));
      Frame();
      return;
    }
    case Step::Kind::Answer:
      Answer(step.corner, step.swipe, step.timeout);
      return;
    case Step::Kind::Play:
      PlayOn(step.count, step.policy, step.timeout);
      return;
    case Step::Kind::Type:
      Type(step.name);
      return;
    case Step::Kind::Lang:
      SetLanguage(step.name);
      return;
    case Step::Kind::Shot:
      Shot(step.name);
      return;
    case Step::Kind::Edit:
      Edit(step);
      return;
    case Step::Kind::Snapshot: {
      nlohmann::ordered_json snapshot{{"table_card", probe_.TableCard()}, {"round", probe_.Round()}};
      const nlohmann::ordered_json sections = ReadReportSections(app_.engine());
      for (const auto& [key, value] : sections.items()) snapshot[key] = value;
      report_.snapshots[step.name] = std::move(snapshot);
      return;
    }
  }
}

void ScriptRunner::Edit(const Step& step) {
  std::filesystem::path file(step.name);
  if (file.is_relative()) file = app_.engine().contentRoot() / file;
  std::string text = step.text;
  if (!step.wholeFile) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Failure{1, "cannot read " + file.string()};
    std::ostringstream old;
    old << in.rdbuf();
    text = old.str();
    const auto at = text.find(step.find);
    if (at == std::string::npos) throw Failure{1, file.string() + " has no \"" + step.find + "\""};
    text.replace(at, step.find.size(), step.text);
  }
  // The changes handled so far are not this edit's: "until reload" waits for a later one.
  if (const auto* watch = WatchSession::Current()) handledAtEdit_ = watch->handled();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw Failure{1, "cannot write " + file.string()};
}

// ---- Events ----

// The script's pointer as SDL reports it: a finger of its touch device (position in 0..1 of
// the screen) or the left mouse button (position in window pixels).
SDL_Event ScriptRunner::PointerEvent(Uint32 fingerType, Uint32 mouseType, FramePoint p) const {
  const Vec2 s = probe_.Mapping().ToScreen(p);
  SDL_Event e{};
  if (options_.touch) {
    const Vec2 size = app_.engine().screenSize();
    e.type = fingerType;
    e.tfinger.touchId = kTouchDevice;
    e.tfinger.fingerId = kFinger;
    e.tfinger.x = s.x / size.x;
    e.tfinger.y = s.y / size.y;
    e.tfinger.pressure = fingerType == SDL_FINGERUP ? 0 : 1;
    return e;
  }
  const Vec2 w = app_.ScreenToWindow(s);
  e.type = mouseType;
  const auto x = static_cast<Sint32>(std::lround(w.x));
  const auto y = static_cast<Sint32>(std::lround(w.y));
  if (mouseType == SDL_MOUSEMOTION) {
    e.motion.which = 0;
    e.motion.state = pointerDown_ ? SDL_BUTTON_LMASK : 0;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = mouseType == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

void ScriptRunner::Press(FramePoint p) {
  SDL_Event e = PointerEvent(SDL_FINGERDOWN, SDL_MOUSEBUTTONDOWN, p);
  SDL_PushEvent(&e);
  pointerDown_ = true;
  pointer_ = p;
}

void ScriptRunner::MoveTo(FramePoint p) {
  if (options_.touch && !pointerDown_) {  // a finger that is not down does not move
    pointer_ = p;
    return;
  }
  SDL_Event e = PointerEvent(SDL_FINGERMOTION, SDL_MOUSEMOTION, p);
  const SDL_Event from = PointerEvent(SDL_FINGERMOTION, SDL_MOUSEMOTION, pointer_);
  if (options_.touch) {
    e.tfinger.dx = e.tfinger.x - from.tfinger.x;
    e.tfinger.dy = e.tfinger.y - from.tfinger.y;
  } else {
    e.motion.xrel = e.motion.x - from.motion.x;
    e.motion.yrel = e.motion.y - from.motion.y;
  }
  SDL_PushEvent(&e);
  pointer_ = p;
}

void ScriptRunner::Release(FramePoint p) {
  if (!(p == pointer_)) MoveTo(p);
  SDL_Event e = PointerEvent(SDL_FINGERUP, SDL_MOUSEBUTTONUP, p);
  SDL_PushEvent(&e);
  pointerDown_ = false;
  pointer_ = p;
}

void ScriptRunner::PushKey(int keycode) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = keycode;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

// ---- Steps ----

void ScriptRunner::WaitFor(double ms) {
  const double end = app_.engine().clock().timeMs + ms;
  // Half a frame of slack: a wait of 100 ms at 60 frames per second is 6 frames, not 7.
  while (app_.engine().clock().timeMs + 1000.0 / 120 < end) Frame();
}

template <class F>
void ScriptRunner::Until(F holds, double timeout, const std::string& what) {
  const double end = app_.engine().clock().timeMs + timeout;
  while (!holds()) {
    if (app_.engine().clock().timeMs >= end)
      throw Failure{3, "timed out after " + std::to_string(static_cast<long>(timeout)) +
                           " ms waiting for " + what};
    Frame();
  }
}

void ScriptRunner::Tap(FramePoint p) {
  MoveTo(p);
  Press(p);
  Frame();
  Release(p);
  Frame();
}

void ScriptRunner::Drag(FramePoint from, FramePoint to, double ms) {
  MoveTo(from);
  Press(from);
  Frame();
  const double start = app_.engine().clock().timeMs;
  for (;;) {
    const double t = ms <= 0 ? 1.0 : std::min(1.0, (app_.engine().clock().timeMs - start) / ms);
    const auto k = static_cast<float>(t);
    const FramePoint p{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
    if (t >= 1.0) {
      Release(p);
      Frame();
      return;
    }
    MoveTo(p);
    Frame();
  }
}

void ScriptRunner::Answer(int corner, bool swipe, double timeout) {
  Until([&] { return probe_.Card().touchable; }, timeout, "a touchable card");
  CardView card = probe_.Card();
  if (!card.activeCorners[corner])
    throw Failure{1, "the card " + probe_.ShownCard() + " has no answer to give at corner " +
                         std::to_string(corner)};
  const std::string cardId = probe_.ShownCard();
  const std::string expected = card.responses[corner];
  // Towards the picture's own corner: up is -y in the frame.
  const float dx = (corner == 1 || corner == 2 ? 1.0f : -1.0f) * card.bounds.w / 2;
  const float dy = (corner == 2 || corner == 3 ? 1.0f : -1.0f) * card.bounds.h / 2;
  const float length = std::hypot(dx, dy);
  const float stepLength = swipe ? kSwipeStep : kSlowStep;
  const FramePoint direction{dx / length * stepLength, dy / length * stepLength};

  FramePoint p = card.centre;
  MoveTo(p);
  Press(p);
  Frame();
  const std::size_t announced = report_.answers.size();
  for (float travelled = 0;; travelled += stepLength) {
    if (travelled > kMaxTravel) {
      Release(p);
      Frame();
      throw Failure{1, "the card " + cardId + " did not select corner " + std::to_string(corner)};
    }
    p = {std::clamp(p.x + direction.x, 0.0f, kFrameWidth),
         std::clamp(p.y + direction.y, 0.0f, kFrameHeight)};
    MoveTo(p);
    Frame();
    card = probe_.Card();
    if (card.activeAnswer != corner) continue;
    // A flick lets go as soon as the corner is chosen; a slow pull once it is strong enough.
    if (swipe || card.actualStrength > card.chooseStrengthThreshold + kStrengthMargin) break;
  }
  std::vector<int> offered;
  for (int i = 0; i < 4; ++i)
    if (card.activeCorners[i]) offered.push_back(i);
  bus_->pending = Pending{corner, swipe ? "swipe" : "drag", expected, std::move(offered)};
  Release(p);
  Frame();
  Until([&] { return report_.answers.size() > announced; }, 2000,
        "the answer of corner " + std::to_string(corner) + " to be announced");
  bus_->pending.reset();
}

void ScriptRunner::PlayOn(int count, Policy policy, double timeout) {
  const std::size_t target = report_.answers.size() + static_cast<std::size_t>(count);
  const double end = app_.engine().clock().timeMs + timeout;
  // After pressing a button, give the game this long to take it before pressing again.
  const auto pressAndSettle = [&](auto button) {
    Tap(*button());
    const double settle = app_.engine().clock().timeMs + 500;
    while (button() && app_.engine().clock().timeMs < settle) Frame();
  };
  while (report_.answers.size() < target) {
    if (app_.engine().clock().timeMs >= end)
      throw Failure{3, "timed out after " + std::to_string(static_cast<long>(timeout)) +
                           " ms with " +
                           std::to_string(count - static_cast<int>(target - report_.answers.size())) +
                           " of " + std::to_string(count) + " answers"};
    if (probe_.ContinueButton()) {
      pressAndSettle([&] { return probe_.ContinueButton(); });
      continue;
    }
    if (probe_.DeathButton()) {
      pressAndSettle([&] { return probe_.DeathButton(); });
      continue;
    }
    if (probe_.DiceButton()) {
      pressAndSettle([&] { return probe_.DiceButton(); });
      continue;
    }
    const CardView card = probe_.Card();
    std::vector<int> corners;
    for (int i = 0; i < 4; ++i)
      if (card.activeCorners[i]) corners.push_back(i);
    if (!card.touchable || card.dice || corners.empty()) {
      Frame();
      continue;
    }
    std::vector<ZeltCardKeloGame::IndicatorSafety> outcomes;
    if (policy == Policy::Cautious) {
      std::vector<std::string> responses;
      for (int c : corners) responses.push_back(card.responses[c]);
      outcomes = probe_.PredictedSafety(responses);
    }
    // A random player reaches every way of answering soon: it prefers the corners offered
    // that it has not yet answered both by a drag and by a flick, and then the way not yet
    // used there; past that, corners and ways are even draws (half of the answers are flicks,
    // as players mix them).
    std::vector<int> fresh;
    for (int c : corners)
      if (!covered_.contains({c, false}) || !covered_.contains({c, true})) fresh.push_back(c);
    const std::vector<int>& pool = outcomes.empty() && !fresh.empty() ? fresh : corners;
    const int corner =
        outcomes.empty()
            ? pool[static_cast<std::size_t>(choices_.Next(static_cast<int32_t>(pool.size())))]
            : corners[ZeltCardKeloGame::PickSafest(outcomes, choices_)];
    bool swipe = choices_.Next(2) == 1;
    if (covered_.contains({corner, swipe}) && !covered_.contains({corner, !swipe})) swipe = !swipe;
    covered_.insert({corner, swipe});
    Answer(corner, swipe, std::max(1.0, end - app_.engine().clock().timeMs));
  }
}

void ScriptRunner::Type(const std::string& text) {
  // One character per frame, as fingers type; a character is a whole UTF-8 code point.
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    const std::string character = text.substr(i, end - i);
    i = end;
    if (character == "\n" || character == "\b") {
      PushKey(character == "\n" ? SDLK_RETURN : SDLK_BACKSPACE);
    } else {
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      SDL_strlcpy(e.text.text, character.c_str(), sizeof(e.text.text));
      SDL_PushEvent(&e);
    }
    Frame();
  }
}

void ScriptRunner::SetLanguage(const std::string& lang) {
  auto done = std::make_shared<bool>(false);
  app_.engine().scheduler().Spawn(SwitchLanguage(lang, done), "the script's language change");
  Until([&] { return *done; }, 10000, "the " + lang + " texts to load");
}

void ScriptRunner::Shot(const std::string& file) {
  const std::filesystem::path path(file);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  if (!app_.SaveScreenshot(path)) throw Failure{1, "the screenshot " + file + " could not be written"};
}

}  // namespace KeloApp
