// kelo-tool's commands as a library, so that tests run them in-process on real files.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace KeloTool {

// Runs kelo-tool with the given arguments (without the program name), writing to out
// and err; returns the exit code.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace KeloTool
