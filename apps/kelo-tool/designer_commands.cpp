// Placeholder until these commands are written.
#include "command.h"

namespace KeloTool {

void AddDesignerCommands(CLI::App& /*app*/, std::vector<Command>& /*commands*/) {}

}  // namespace KeloTool
