// Reading configuration documents from files.
#pragma once

#include <string>
#include <vector>

#include "reflect/reflect.h"

namespace KeloTool {

// Parses each file; a file that cannot be opened or parsed is a ZeltUtility::ConfigError
// naming it.
std::vector<ZeltUtility::Json> LoadDocuments(const std::vector<std::string>& paths);

}  // namespace KeloTool
