// Single-key mode for the terminal of kelo-tool play: each key acts when it is pressed, with
// no Enter and no echo (the game writes the key after its prompt itself).
//
// The terminal's settings are restored on every way out: when the object goes (a normal end
// or an exception), at exit() and on the signals that end the process (Ctrl-C keeps raising
// SIGINT, which restores and then ends the process as it would have). Ctrl-Z is left to the
// shell.
//
// Thread: the main thread; one instance at a time.
#pragma once

namespace KeloTool {

class SingleKeyTerminal {
 public:
  // Switches the terminal on standard input when it is one; Active() says whether it did.
  SingleKeyTerminal();
  ~SingleKeyTerminal();
  SingleKeyTerminal(const SingleKeyTerminal&) = delete;
  SingleKeyTerminal& operator=(const SingleKeyTerminal&) = delete;

  bool Active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace KeloTool
