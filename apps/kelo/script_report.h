// What a scripted run reports, and the collector of the error lines it reports.
//
// The report is one JSON object:
//   frames        frames run
//   game_ms       game time at the end
//   screen        the active screen (empty when the scene has no screen manager)
//   scene         the active scene
//   table_card    the engine's table card (empty without a game core)
//   round         the engine's round as saved (null without a game core)
//   answers       [{"card", "answer"}] every answer announced on the event bus, in order; an
//                 answer of an "answer" step or of "play" also carries "corner" and "by"
//                 ("drag", "swipe"), "offered" (the corners the card offered), and
//                 "expected" when it differs from the response at that corner
//   deaths        [{"card", "kind": "reboot"|"gameover"}] each entry to the death screen
//   ...           then one key per section of the screens (report_sections.h)
//   frame_cpu_ms  {"median", "p95", "max"} of one frame's update and draw
//   errors        every error-level log line, in order
//   result        "ok", "timeout" or "failed"; "failure" the message when not ok
//   snapshots     NAME -> {"table_card", "round", then the sections} at each "snapshot" step
//                 (only when the script has one)
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/log.h"

namespace spdlog::sinks {
class sink;
}

namespace KeloApp {

struct AnswerRecord {
  std::string card;
  std::string answer;
  int corner = -1;        // -1: not given by a scripted drag
  std::string by;         // "drag", "swipe" or empty
  std::string expected;   // the response at `corner` when a drag selected it
  std::vector<int> offered;  // the corners the card offered
};

struct DeathRecord {
  std::string card;
  bool reboot = false;
};

struct RunReport {
  long frames = 0;
  double gameMs = 0;
  std::string screen, scene, tableCard;
  int round = -1;  // -1: no game core
  std::vector<AnswerRecord> answers;
  std::vector<DeathRecord> deaths;
  nlohmann::ordered_json sections = nlohmann::ordered_json::object();  // key -> value, in order
  nlohmann::ordered_json snapshots = nlohmann::ordered_json::object();  // name -> snapshot
  std::vector<double> frameCpuMs;  // one per frame
  std::vector<std::string> errors;
  std::string result = "ok";
  std::string failure;

  nlohmann::ordered_json ToJson() const;
};

// {"median", "p95", "max"} of the samples (nearest rank); zeros for none.
nlohmann::ordered_json Percentiles(std::vector<double> samples);

// Collects every error-level line while it lives: those of the game's log (runtime/log.h) and
// those written straight to spdlog's default logger (the platform layer's). Lines may arrive on
// any thread; Lines() is safe to call on any thread.
class ErrorCollector {
 public:
  ErrorCollector();
  ~ErrorCollector();
  ErrorCollector(const ErrorCollector&) = delete;
  ErrorCollector& operator=(const ErrorCollector&) = delete;

  std::vector<std::string> Lines() const;

 private:
  struct Shared {
    std::mutex mutex;
    std::vector<std::string> lines;
  };
  ZeltUtility::LogCapture capture_;
  std::shared_ptr<Shared> spdlogLines_;
  std::shared_ptr<spdlog::sinks::sink> sink_;
};

}  // namespace KeloApp
