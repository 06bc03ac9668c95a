/*
 * Shapes a finished run into its JSON and gathers the error lines logged meanwhile. ToJson turns
 * the plain records into arrays, condenses the frame times through Percentiles and slots the
 * screen sections in after the deaths. ErrorCollector joins two sources: its log capture, and a
 * sink it hangs on spdlog's default logger for as long as it lives.
 */
#include "script_report.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace KeloApp {

namespace {

// Keeps the error-level lines of spdlog's default logger.
template <class Mutex>
class ErrorSink : public spdlog::sinks::base_sink<Mutex> {
 public:
  explicit ErrorSink(std::function<void(std::string)> keep) : keep_(std::move(keep)) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    // Critical lines pass too, as their level is above err. The payload is a view with a length,
    // so the text is copied before it is kept.
    if (message.level >= spdlog::level::err)
      keep_(std::string(message.payload.data(), message.payload.size()));
  }
  void flush_() override {}

 private:
  std::function<void(std::string)> keep_;
};

}  // namespace

nlohmann::ordered_json Percentiles(std::vector<double> samples) {
  nlohmann::ordered_json out{{"median", 0.0}, {"p95", 0.0}, {"max", 0.0}};
  if (samples.empty()) return out;
  std::sort(samples.begin(), samples.end());
  // The rank is rounded up and then made zero-based. With 10 samples the median is ceil(5) - 1 =
  // index 4 and p95 is ceil(9.5) - 1 = index 9; the clamps keep the index within the samples.
  const auto rank = [&](double share) {
    const auto index = static_cast<std::size_t>(
        std::max(0.0, std::ceil(share * static_cast<double>(samples.size())) - 1));
    return samples[std::min(index, samples.size() - 1)];
  };
  const auto round3 = [](double v) { return std::round(v * 1000) / 1000; };
  out["median"] = round3(rank(0.5));
  out["p95"] = round3(rank(0.95));
  out["max"] = round3(samples.back());
  return out;
}

nlohmann::ordered_json RunReport::ToJson() const {
  nlohmann::ordered_json answerList = nlohmann::ordered_json::array();
  for (const AnswerRecord& a : answers) {
    nlohmann::ordered_json entry{{"card", a.card}, {"answer", a.answer}};
    // A negative corner marks an answer no scripted drag gave, so the drag's fields are left out
    // instead of written empty.
    if (a.corner >= 0) {
      entry["corner"] = a.corner;
      entry["by"] = a.by;
      entry["offered"] = a.offered;
      if (a.expected != a.answer) entry["expected"] = a.expected;
    }
    answerList.push_back(std::move(entry));
  }
  nlohmann::ordered_json deathList = nlohmann::ordered_json::array();
  for (const DeathRecord& d : deaths)
    deathList.push_back({{"card", d.card}, {"kind", d.reboot ? "reboot" : "gameover"}});
  nlohmann::ordered_json out{
      {"frames", frames},
      {"game_ms", std::round(gameMs * 1000) / 1000},
      {"screen", screen},
      {"scene", scene},
      {"table_card", tableCard},
      {"round", round < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(round)},
      {"answers", std::move(answerList)},
      {"deaths", std::move(deathList)},
      {"frame_cpu_ms", Percentiles(frameCpuMs)},
      {"errors", errors},
      {"result", result},
  };
  if (!failure.empty()) out["failure"] = failure;
  if (!snapshots.empty()) out["snapshots"] = snapshots;
  if (sections.empty()) return out;
  // The screens' sections go after "deaths", before the figures and the outcome.
  nlohmann::ordered_json ordered;
  // ordered_json appends new keys at the end, so placing the sections in the middle takes a
  // rebuild. Section keys must differ from the report's own: a later key of the same name would
  // overwrite the section's value.
  for (auto& [key, value] : out.items()) {
    ordered[key] = value;
    if (key == "deaths")
      for (auto& [sectionKey, sectionValue] : sections.items()) ordered[sectionKey] = sectionValue;
  }
  return ordered;
}

ErrorCollector::ErrorCollector() : spdlogLines_(std::make_shared<Shared>()) {
  // The sink holds only a weak reference, so if something else keeps it alive after the collector,
  // its lines are dropped.
  std::weak_ptr<Shared> lines = spdlogLines_;
  sink_ = std::make_shared<ErrorSink<std::mutex>>([lines](std::string line) {
    if (auto shared = lines.lock()) {
      std::lock_guard lock(shared->mutex);
      shared->lines.push_back(std::move(line));
    }
  });
  spdlog::default_logger()->sinks().push_back(sink_);
}

ErrorCollector::~ErrorCollector() {
  auto& sinks = spdlog::default_logger()->sinks();
  // Removes only this collector's sink, found by pointer; other sinks stay.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<std::string> ErrorCollector::Lines() const {
  std::vector<std::string> out;
  for (const auto& entry : capture_.Entries())
    if (entry.level == ZeltUtility::LogLevel::Error) out.push_back(entry.message);
  // The captured game lines come first and spdlog's follow, so the two groups are not merged by
  // time. The lock covers only the second group, which the sink fills under the same mutex.
  std::lock_guard lock(spdlogLines_->mutex);
  out.insert(out.end(), spdlogLines_->lines.begin(), spdlogLines_->lines.end());
  return out;
}

}  // namespace KeloApp
