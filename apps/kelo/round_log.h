// The rounds a run reaches, written as they happen: each time the engine's round changes, one
// line "ROUND TABLE_CARD DEATH" (DEATH: "reboot" or "gameover" for a death card, else "-") is
// appended to a file with a plain write(2), so that a run killed at
// any moment (the kill test) leaves on disk every round it had reached, the last one included.
// Thread: main only (a frame hook of the engine).
#pragma once

#include <filesystem>

#include "platform/engine.h"

namespace KeloApp {

class RoundLog {
 public:
  // Appends to `file` (created if missing) from the next frame on. Throws std::runtime_error
  // when the file cannot be opened. `engine` must outlive the log.
  RoundLog(Kelo::Platform::Engine& engine, const std::filesystem::path& file);
  ~RoundLog();
  RoundLog(const RoundLog&) = delete;
  RoundLog& operator=(const RoundLog&) = delete;

 private:
  Kelo::Platform::Engine& engine_;
  Kelo::Platform::Engine::HookId hook_ = 0;
  int fd_ = -1;
  int last_ = -1;
};

}  // namespace KeloApp
