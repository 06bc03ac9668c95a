// A transition for tests that records every call into a shared log and finishes after a given
// number of applies when it has no fixed length. Header-only.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "transitions/transition.h"

namespace ZeltTransitionEngine::Testing {

struct Call {
  std::string who;
  std::string what;  // "start", "apply", "dispose"
  float time = 0;    // for "apply"
  bool operator==(const Call&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Call& c) {
  out << c.who << "." << c.what;
  if (c.what == "apply") out << "(" << c.time << ")";
  return out;
}

using CallLog = std::vector<Call>;

inline Call Start(std::string who) {
  return {std::move(who), "start", 0};
}
inline Call Apply(std::string who, float time) {
  return {std::move(who), "apply", time};
}
inline Call Dispose(std::string who) {
  return {std::move(who), "dispose", 0};
}

class RecordingTransition : public Transition {
 public:
  // `duration` < 0: finishes at the apply number `appliesToFinish` (1 = the first apply).
  RecordingTransition(CallLog& log, std::string name, float duration, int appliesToFinish = 0)
      : log_(log), name_(std::move(name)), duration_(duration), finishAt_(appliesToFinish) {}

  std::function<void()> onDisposeHook;

  float maxDuration() override { return duration_; }
  bool apply(float time) override {
    log_.push_back(Apply(name_, time));
    ++applies_;
    return finishAt_ > 0 && applies_ >= finishAt_;
  }
  void onStart() override { log_.push_back(Start(name_)); }
  void onDispose() override {
    log_.push_back(Dispose(name_));
    if (onDisposeHook) onDisposeHook();
  }

 private:
  CallLog& log_;
  std::string name_;
  float duration_;
  int finishAt_;
  int applies_ = 0;
};

}  // namespace ZeltTransitionEngine::Testing
