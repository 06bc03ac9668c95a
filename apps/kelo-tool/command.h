// kelo-tool's subcommands: each family adds its subcommands to the application and the
// action that runs when one of them was given. Options live in the action's captures.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <ostream>
#include <vector>

namespace KeloTool {

struct Command {
  CLI::App* subcommand;
  // Runs the command; exceptions are reported by the caller as "error: <message>", exit 1.
  std::function<int(std::ostream& out, std::ostream& err)> run;
};

// validate, run, export, inspect-save (tool.cpp).
void AddCoreCommands(CLI::App& app, std::vector<Command>& commands);
// play: the game in a terminal (play_command.cpp).
void AddPlayCommand(CLI::App& app, std::vector<Command>& commands);
// lint, simulate: the content designer's checks (designer_commands.cpp).
void AddDesignerCommands(CLI::App& app, std::vector<Command>& commands);
// strings export, strings import: translation tables as PO files (strings_command.cpp).
void AddStringsCommands(CLI::App& app, std::vector<Command>& commands);

}  // namespace KeloTool
