/*
 * Turns the text of a script into checked Step values, so that whoever plays them need not look at
 * JSON again. ReadScript loads a file and hands it to ParseScript, which gives each array element
 * to a short-lived StepReader. The reader first settles which single kind the step has, then takes
 * that kind's branch, which refuses stray keys and checks each value before storing it. The first
 * problem throws ScriptError with the step's index, so a caller gets all the steps or none.
 */
#include "script.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

#include <SDL_keycode.h>
#include <nlohmann/json.hpp>

namespace KeloApp {

namespace {

using json = nlohmann::ordered_json;

// Checks one step object; `index` is only for messages.
class StepReader {
 public:
  // Keeps a reference to the step's JSON, which must outlive the reader; ParseScript uses each
  // reader within one expression, while the document is alive.
  StepReader(long index, const json& object) : index_(index), object_(object) {}

  // Adds the whole step to the message. It never returns, so the checks below need no else after a
  // failure.
  [[noreturn]] void Fail(const std::string& message) const {
    throw ScriptError(index_, message + " in " + object_.dump());
  }

  // Every key of the step must be one of `allowed`.
  void OnlyKeys(std::initializer_list<const char*> allowed) const {
    for (const auto& [key, value] : object_.items()) {
      bool known = false;
      for (const char* name : allowed) known = known || key == name;
      if (!known) Fail("unknown key \"" + key + "\"");
    }
  }

  // The key must be present, as at() throws a JSON exception, not a ScriptError, for a missing
  // one; callers name a key they have already tested. Zero is accepted here.
  double Milliseconds(const char* key) const {
    const json& value = object_.at(key);
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0)
      Fail(std::string("\"") + key + "\" must be a number of milliseconds, 0 or more");
    return value.get<double>();
  }
  // The fallback is returned unchecked. A written 0 passes Milliseconds but is refused here,
  // because a timeout has to leave some time to wait.
  double OptionalTimeout(double fallback) const {
    if (!object_.contains("timeout")) return fallback;
    const double ms = Milliseconds("timeout");
    if (ms <= 0) Fail("\"timeout\" must be above 0");
    return ms;
  }

  FramePoint Point(const json& value, const char* what) const {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
      Fail(std::string(what) + " must be a point [X, Y]");
    const FramePoint p{value[0].get<float>(), value[1].get<float>()};
    // The edges count as inside, so [1080, 1920] is accepted and [1080.5, 0] is not. The test runs
    // on the floats that are stored, after the conversion from JSON.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < 0 || p.x > kFrameWidth || p.y < 0 ||
        p.y > kFrameHeight)
      Fail(std::string(what) + " lies outside the 1080 x 1920 frame");
    return p;
  }

  std::string Text(const char* key) const {
    const json& value = object_.at(key);
    if (!value.is_string() || value.get<std::string>().empty())
      Fail(std::string("\"") + key + "\" must be a non-empty text");
    return value.get<std::string>();
  }

  int Integer(const char* key, int min, int max) const {
    const json& value = object_.at(key);
    // A number written with a fraction, such as 2.0, is a float to the JSON library and is
    // refused. The range is compared as long long before the narrowing to int, so 3000000000 is
    // reported as out of range instead of wrapping into it.
    if (!value.is_number_integer() || value.get<long long>() < min || value.get<long long>() > max)
      Fail(std::string("\"") + key + "\" must be a whole number from " + std::to_string(min) +
           " to " + std::to_string(max));
    return value.get<int>();
  }

  Step Read() const {
    Step step;
    step.source = object_.dump();
    const auto has = [&](const char* key) { return object_.contains(key); };
    // Counting the kind keys up front makes the order of the branches below irrelevant: {"wait":
    // 5, "tap": [1, 2]} counts 2 and fails, rather than being read as a wait. A new kind needs its
    // key in this list as well as a branch.
    int kinds = 0;
    for (const char* key : {"wait", "until", "down", "move", "up", "drag", "tap", "key", "answer",
                            "play", "type", "lang", "shot", "edit", "snapshot"})
      kinds += has(key) ? 1 : 0;
    if (kinds == 0)
      Fail(object_.empty() ? std::string("an empty step")
                           : "unknown step \"" + object_.begin().key() +
                                 "\" (the steps are wait, until, down, move, up, drag, tap, key, "
                                 "answer, play, type, lang, shot, edit, snapshot)");
    if (kinds > 1) Fail("more than one step kind");

    if (has("wait")) {
      OnlyKeys({"wait"});
      step.kind = Step::Kind::Wait;
      step.ms = Milliseconds("wait");
    } else if (has("until")) {
      OnlyKeys({"until", "timeout"});
      step.kind = Step::Kind::Until;
      const std::string what = Text("until");
      step.timeout = OptionalTimeout(kDefaultUntilTimeout);
      if (what == "card") {
        step.condition = Step::Condition::Card;
      } else if (what == "dice") {
        step.condition = Step::Condition::Dice;
      } else if (what == "death") {
        step.condition = Step::Condition::Death;
      } else if (what == "reload") {
        // "screen:" has 7 characters, so the bare prefix fails and "screen:Map" leaves "Map" as
        // the name. The scene prefix works the same way with 6.
        step.condition = Step::Condition::Reload;
      } else if (what.starts_with("screen:") && what.size() > 7) {
        step.condition = Step::Condition::Screen;
        step.name = what.substr(7);
      } else if (what.starts_with("scene:") && what.size() > 6) {
        step.condition = Step::Condition::Scene;
        step.name = what.substr(6);
      } else {
        Fail("\"until\" must be \"card\", \"dice\", \"death\", \"reload\", \"screen:NAME\" or "
             "\"scene:NAME\"");
      }
    } else if (has("down") || has("move") || has("up")) {
      // The key and the kind are picked by the same order of tests, so they agree.
      const char* key = has("down") ? "down" : has("move") ? "move" : "up";
      OnlyKeys({key});
      step.kind = has("down") ? Step::Kind::Down : has("move") ? Step::Kind::Move : Step::Kind::Up;
      step.from = Point(object_.at(key), key);
    } else if (has("drag")) {
      OnlyKeys({"drag", "ms"});
      step.kind = Step::Kind::Drag;
      const json& points = object_.at("drag");
      if (!points.is_array() || points.size() != 2) Fail("\"drag\" must be [[X1, Y1], [X2, Y2]]");
      step.from = Point(points[0], "the drag's start");
      step.to = Point(points[1], "the drag's end");
      // Without "ms" a drag lasts 300 ms; a written 0 is allowed.
      step.ms = has("ms") ? Milliseconds("ms") : 300;
    } else if (has("tap")) {
      const json& target = object_.at("tap");
      // The type of the value picks the kind. Only a tap by path may carry a timeout, because it
      // can wait for its object; a point with a "timeout" key fails as an unknown key.
      if (target.is_string()) {
        OnlyKeys({"tap", "timeout"});
        step.kind = Step::Kind::TapObject;
        step.name = Text("tap");
        step.timeout = OptionalTimeout(kDefaultUntilTimeout);
      } else {
        OnlyKeys({"tap"});
        step.kind = Step::Kind::Tap;
        step.from = Point(target, "\"tap\"");
      }
    } else if (has("key")) {
      OnlyKeys({"key"});
      step.kind = Step::Kind::Key;
      step.name = Text("key");
      // 0 is KeyCode's answer for an unknown name, so no valid key may map to it.
      if (KeyCode(step.name) == 0)
        Fail("\"" + step.name + "\" is no key: back, escape, enter, space, left, right, up, "
             "down, 1, 2, 3, 4 or f11");
    } else if (has("answer")) {
      OnlyKeys({"answer", "swipe", "timeout"});
      step.kind = Step::Kind::Answer;
      step.corner = Integer("answer", 0, 3);
      if (has("swipe")) {
        if (!object_.at("swipe").is_boolean()) Fail("\"swipe\" must be true or false");
        step.swipe = object_.at("swipe").get<bool>();
      }
      step.timeout = OptionalTimeout(kDefaultUntilTimeout);
    } else if (has("play")) {
      OnlyKeys({"play", "policy", "timeout"});
      step.kind = Step::Kind::Play;
      step.count = Integer("play", 1, 100000);
      if (has("policy")) {
        const std::string policy = Text("policy");
        if (policy == "random")
          step.policy = Policy::Random;
        else if (policy == "cautious")
          step.policy = Policy::Cautious;
        else
          Fail("\"policy\" must be \"random\" or \"cautious\"");
      }
      // The default grows with the count: {"play": 10} gets 10 * 30000 = 300000 ms for the whole
      // step. A written timeout also covers the whole step, not each answer.
      step.timeout = OptionalTimeout(kDefaultPlayTimeoutPerAnswer * step.count);
    } else if (has("type")) {
      OnlyKeys({"type"});
      step.kind = Step::Kind::Type;
      step.name = Text("type");
    } else if (has("lang")) {
      OnlyKeys({"lang"});
      step.kind = Step::Kind::Lang;
      step.name = Text("lang");
      if (step.name != "it" && step.name != "en" && step.name != "es")
        Fail("\"lang\" must be \"it\", \"en\" or \"es\"");
    } else if (has("edit")) {
      OnlyKeys({"edit", "replace", "text"});
      step.kind = Step::Kind::Edit;
      step.name = Text("edit");
      // The two flags are equal when both keys are given or neither is, so one test refuses both
      // cases.
      if (has("replace") == has("text")) Fail("\"edit\" takes one of \"replace\" and \"text\"");
      if (has("text")) {
        if (!object_.at("text").is_string()) Fail("\"text\" must be a text");
        // Text() is not used here because an empty text is valid and stands for an empty file.
        // wholeFile records the choice explicitly.
        step.text = object_.at("text").get<std::string>();
        step.wholeFile = true;
      } else {
        const json& pair = object_.at("replace");
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string() ||
            pair[0].get<std::string>().empty())
          Fail("\"replace\" must be [OLD, NEW], OLD a non-empty text");
        // OLD has to be non-empty to have something to search for; NEW may be empty, which deletes
        // OLD.
        step.find = pair[0].get<std::string>();
        step.text = pair[1].get<std::string>();
      }
    } else if (has("snapshot")) {
      OnlyKeys({"snapshot"});
      step.kind = Step::Kind::Snapshot;
      step.name = Text("snapshot");
    } else {
      // Exactly one kind was counted and the others are handled above, so only "shot" can reach
      // this branch.
      OnlyKeys({"shot"});
      step.kind = Step::Kind::Shot;
      step.name = Text("shot");
      if (!step.name.ends_with(".png")) Fail("\"shot\" must name a .png file");
    }
    return step;
  }

 private:
  long index_;
  const json& object_;
};

}  // namespace

// A negative index leaves the message as it is; index 2 puts "step 2: " in front. Steps count from
// 0 here, as in Describe.
ScriptError::ScriptError(long index, const std::string& message)
    : std::runtime_error(index < 0 ? message : "step " + std::to_string(index) + ": " + message),
      index_(index) {}

// Syntax errors and a document that is no array carry index -1, as they belong to no step. Steps
// are checked in order, so the lowest bad index is the one reported.
std::vector<Step> ParseScript(std::string_view text) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& e) {
    throw ScriptError(-1, std::string("the script is not valid JSON: ") + e.what());
  }
  if (!document.is_array()) throw ScriptError(-1, "the script must be a JSON array of steps");
  std::vector<Step> steps;
  steps.reserve(document.size());
  for (std::size_t i = 0; i < document.size(); ++i) {
    const long index = static_cast<long>(i);
    if (!document[i].is_object()) throw ScriptError(index, "a step must be a JSON object, not " + document[i].dump());
    steps.push_back(StepReader(index, document[i]).Read());
  }
  return steps;
}

std::vector<Step> ReadScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ScriptError(-1, "cannot read the script " + file.string());
  std::ostringstream text;
  // An empty file leaves the text empty, which ParseScript then refuses as invalid JSON.
  text << in.rdbuf();
  return ParseScript(text.str());
}

int KeyCode(std::string_view name) {
  // "back" and "escape" share one code, so a step with either sends the same key.
  static const std::pair<std::string_view, int> kKeys[] = {
      {"back", SDLK_ESCAPE}, {"escape", SDLK_ESCAPE}, {"enter", SDLK_RETURN},
      {"space", SDLK_SPACE}, {"left", SDLK_LEFT},     {"right", SDLK_RIGHT},
      {"up", SDLK_UP},       {"down", SDLK_DOWN},     {"1", SDLK_1},
      {"2", SDLK_2},         {"3", SDLK_3},           {"4", SDLK_4},
      {"f11", SDLK_F11}};
  for (const auto& [key, code] : kKeys)
    if (key == name) return code;
  return 0;
}

int KeyCorner(std::string_view name) {
  // The length test keeps "12" from passing as "1". "3" gives '3' - '1' = 2, the lower right
  // corner.
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '4') return name[0] - '1';
  return -1;
}

std::string Describe(std::size_t index, const Step& step) {
  return "step " + std::to_string(index) + " " + step.source;
}

}  // namespace KeloApp
