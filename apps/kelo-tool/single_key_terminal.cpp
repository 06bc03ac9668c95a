#include "single_key_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace KeloTool {

namespace {

// The settings to restore; written before any handler can run, read by the handlers.
termios saved;
volatile std::sig_atomic_t switched = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void Restore() {
  if (switched) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    switched = 0;
  }
}

// Async-signal-safe: tcsetattr, signal and raise only.
void RestoreAndEnd(int signal) {
  Restore();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

SingleKeyTerminal::SingleKeyTerminal() {
  if (switched || ::isatty(STDIN_FILENO) != 1 || ::tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios keys = saved;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));  // ISIG stays: Ctrl-C still interrupts
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  static const bool registered = std::atexit(Restore) == 0;
  (void)registered;
  for (int signal : kEndingSignals) std::signal(signal, RestoreAndEnd);
  if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &keys) != 0) return;
  switched = 1;
  active_ = true;
}

SingleKeyTerminal::~SingleKeyTerminal() {
  if (!active_) return;
  Restore();
  for (int signal : kEndingSignals) std::signal(signal, SIG_DFL);
}

}  // namespace KeloTool
