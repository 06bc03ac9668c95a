// kelo-tool play: the whole game in a terminal, through the game's own start-up, facade and
// saves.
//
// The session starts as the game does: the game core is built from the configuration asset
// "KeloConfig" and the save files of the data folder (a past history left by a game over is
// merged in), and every answer goes through the core keeper, which saves after it. So quitting
// and starting again continues the match, and a save left by the game is played on.
//
// Each card is shown as the card screen shows it (calendar, the four indicators with their
// effects and, while the prediction effect is on, what each answer would move; the character
// and the question; the answers by corner) and answered with a key:
//   1 2 3 4, or q w s a   the answer at the upper left, upper right, lower right, lower left
//   l                     the next language (it, en, es), stored as the player's choice
//   x                     quit (the game is saved after every answer)
// In a terminal each key acts when pressed; typed through a pipe, keys come one a line. Every
// text of the screens comes from the translation tables (English where a table lacks one).
// A save that fails is shown as a notice naming the folder and the reason, and the game goes
// on; it saves again after the next answer.
// A dice card rolls a die (1 to 6) on r, Enter or an answer key, and is answered with the
// position of the number drawn. A reboot card shows the summary since the last reboot, is
// answered "0" at once and waits for a key to go on. A game-over card keeps the past history
// and deletes the saved match, shows the statistics, and on a key answers "0", which begins a
// new match; the new match's state, which carries the past history on, is then saved and the
// past file it absorbed removed, so the next start-up does not merge the older copy over it.
// The session ends on x or when the keys run out.
//
// Thread: the calling thread is the session's main thread; it uses the thread's current
// Scheduler, or one of its own when the thread has none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "play_input.h"

namespace KeloTool {

struct PlayOptions {
  // The asset roots (the content folder, the build's generated-assets folder); empty: the
  // game's default roots.
  std::vector<std::filesystem::path> contentRoots;
  // The folder of the save files (created when missing); unset: the application data folder.
  // It also holds the fallback device identifier, as the application data folder does.
  std::optional<std::filesystem::path> dataDir;
  // The folder of the preferences file (created when missing); unset: the preferences folder.
  std::optional<std::filesystem::path> configDir;
  // Seeds the rules' and states' generators and the die, so that a run can be repeated.
  std::optional<std::uint64_t> seed;
  // Scripted keys (see PlayInput); when set, nothing is read from the input stream.
  std::optional<std::string> answers;
  // The language of this run ("it", "en", "es"); unset: the player's choice, else the
  // device's language. Not stored as the player's choice.
  std::optional<std::string> lang;
  // The device identifier of the save passphrase; unset: this device's. For tests.
  std::optional<std::string> deviceId;
  bool colour = false;   // paint the screens (see TerminalStyle)
  bool echoKeys = true;  // write each key read after its prompt (input a terminal does not echo)
  // How typed keys come (see PlayInput): a line at a time, or each key as it is pressed (a
  // terminal in single-key mode, which the caller sets up).
  PlayInput::Typing typing = PlayInput::Typing::Lines;
  // Write the game's information and warnings to the console; without it only errors appear
  // there, and a failed save is shown as a notice on the screen.
  bool verbose = false;
};

// Plays until the player quits or the keys run out; returns the exit code (0). Start-up
// failures (no configuration asset, an asset that cannot be read) and errors of the engine are
// thrown, after everything that was answered has been saved.
int RunPlaySession(const PlayOptions& options, std::istream& in, std::ostream& out);

}  // namespace KeloTool
