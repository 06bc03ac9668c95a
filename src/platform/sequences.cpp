#include "platform/sequences.h"

#include <algorithm>
#include <exception>

#include <spdlog/spdlog.h>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace Kelo::Platform {
namespace {

ZeltUtility::Task<void> Guarded(ZeltUtility::Task<void> inner, std::string where) {
  try {
    co_await std::move(inner);
  } catch (const std::exception& e) {
    spdlog::error("sequence {}: {}", where, e.what());
  } catch (...) {
    spdlog::error("sequence {}: unknown exception", where);
  }
}

}  // namespace

SequenceSet::~SequenceSet() = default;

void SequenceSet::Start(ZeltUtility::Task<void> sequence, std::string name,
                        const Component& owner) {
  DropFinished();
  std::string where = "\"" + name + "\" of " +
                      (owner.typeName().empty() ? std::string("a component") : owner.typeName()) +
                      " on " + owner.gameObject().Path();
  tasks_.push_back(Guarded(std::move(sequence), std::move(where)));
  scope_.StartInScope(tasks_.back());
}

void SequenceSet::CancelAll(Engine& engine) {
  if (tasks_.empty()) return;
  scope_.Cancel();
  if (scope_.IsRunning()) {
    // We are inside one of these frames: it cannot be destroyed under our feet. The cancelled
    // scope keeps all of them from running again; the engine frees them after this frame's
    // sequences have run.
    engine.RetireSequences(std::move(tasks_));
  }
  tasks_.clear();
  scope_ = ZeltUtility::CancelScope();
}

std::size_t SequenceSet::running() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t.IsDone(); }));
}

void SequenceSet::DropFinished() {
  std::erase_if(tasks_, [](const auto& t) { return t.IsDone(); });
}

}  // namespace Kelo::Platform
