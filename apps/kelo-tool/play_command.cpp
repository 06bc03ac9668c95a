// Placeholder until these commands are written.
#include "command.h"

namespace KeloTool {

void AddPlayCommand(CLI::App& /*app*/, std::vector<Command>& /*commands*/) {}

}  // namespace KeloTool
