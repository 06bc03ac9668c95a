/*
 * Appends a line to a file from a frame hook whenever the round differs from the last one logged,
 * going straight to the descriptor so that no line waits in a buffer of the process.
 */
#include "round_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "controller/core_keeper.h"
#include "game_probe.h"

namespace KeloApp {

RoundLog::RoundLog(Kelo::Platform::Engine& engine, const std::filesystem::path& file)
    : engine_(engine) {
  fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) throw std::runtime_error("cannot open the round log " + file.string());
  hook_ = engine.AddFrameHook([this](double) {
    const GameProbe probe(engine_);
    const int round = probe.Round();
    // A negative round gives no line and leaves last_ alone, so rounds 3, -1, 3 log 3 once.
    if (round < 0 || round == last_) return;
    last_ = round;
    const std::string card = probe.TableCard();
    std::string death = "-";
    try {
      for (const auto& tag : ZeltController::CoreKeeper::instance().GetCardTags(card))
        if (tag == "gameover" || tag == "reboot") death = tag;
    } catch (const std::exception&) {
      // A table card the pool does not know: logged without its kind.
    }
    const std::string line = std::to_string(round) + " " + card + " " + death + "\n";
    if (::write(fd_, line.data(), line.size()) < 0) return;  // a lost line only weakens the test
  });
}

RoundLog::~RoundLog() {
  // The hook goes first, since it captures this and writes to fd_.
  engine_.RemoveFrameHook(hook_);
  ::close(fd_);
}

}  // namespace KeloApp
