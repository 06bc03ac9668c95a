// kelo-tool play: the command line of the terminal game (see play_session.h).
#include <unistd.h>

#include <iostream>
#include <memory>
#include <optional>

#include "command.h"
#include "play_session.h"
#include "single_key_terminal.h"
#include "terminal_style.h"

namespace KeloTool {

void AddPlayCommand(CLI::App& app, std::vector<Command>& commands) {
  struct Options {
    std::vector<std::string> content;
    std::string dataDir;
    std::string configDir;
    std::optional<uint64_t> seed;
    std::optional<std::string> answers;
    std::optional<std::string> lang;
    bool verbose = false;
  };
  auto o = std::make_shared<Options>();

  auto* play = app.add_subcommand("play",
                                  "Play the game in the terminal: it starts from the configuration "
                                  "asset and the saves, as the game does, and "
                                  "saves after every answer. Keys (each acts when pressed in a "
                                  "terminal, one a line through a pipe): 1-4 or q w s a answer "
                                  "(upper left, upper right, lower right, lower left), "
                                  "l switches the language, x quits");
  play->add_option("--content", o->content,
                   "An asset root (repeat it for each): the content folder and the build's "
                   "generated-assets folder, "
                   "which holds the configuration asset \"KeloConfig\" (default: the game's roots)")
      ->check(CLI::ExistingDirectory);
  play->add_option("--data-dir", o->dataDir,
                   "The folder of the save files (default: the application data folder)");
  play->add_option("--config-dir", o->configDir,
                   "The folder of the preferences (default: the preferences folder)");
  play->add_option("--seed", o->seed, "Seed of the game's random generators and of the die");
  play->add_option("--answers", o->answers,
                   "Scripted keys instead of typed ones, e.g. 1,q,l,2; the run ends when they do");
  play->add_option("--lang", o->lang, "The language of this run")
      ->check(CLI::IsMember({"it", "en", "es"}));
  play->add_flag("--verbose", o->verbose,
                 "Also write the game's information and warnings (\"[info] Table card: ...\") to the "
                 "error stream; by default only errors appear there");

  commands.push_back({play, [o](std::ostream& out, std::ostream&) {
                        PlayOptions options;
                        options.contentRoots.assign(o->content.begin(), o->content.end());
                        if (!o->dataDir.empty()) options.dataDir = o->dataDir;
                        if (!o->configDir.empty()) options.configDir = o->configDir;
                        options.seed = o->seed;
                        options.answers = o->answers;
                        options.lang = o->lang;
                        options.verbose = o->verbose;
                        options.colour = TerminalStyle::ColourFor(out);
                        // In a terminal each key acts when pressed; the terminal's settings come
                        // back on every way out, Ctrl-C included.
                        std::optional<SingleKeyTerminal> keys;
                        if (!options.answers) keys.emplace();
                        const bool singleKeys = keys && keys->Active();
                        if (singleKeys) options.typing = PlayInput::Typing::SingleKeys;
                        // A terminal in line mode echoes what is typed; single keys, a pipe or a
                        // script do not.
                        options.echoKeys = options.answers.has_value() || singleKeys ||
                                           ::isatty(STDIN_FILENO) != 1;
                        return RunPlaySession(options, std::cin, out);
                      }});
}

}  // namespace KeloTool
