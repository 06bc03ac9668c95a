// The configuration asset: the engine built from the JSON game configuration for a
// fresh match (Init page and first round played), persisted and encrypted under the
// configuration passphrase. Start-up restores it instead of reading JSON.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "reflect/reflect.h"
#include "runtime/task.h"

namespace ZeltUtility {

// Builds a fresh engine from config and returns the asset's bytes. Configuration and
// rule errors are thrown.
std::string BuildConfigurationAsset(const Json& Config, std::string_view KeyMaterial);

// The same, written atomically to Path.
void WriteConfigurationAsset(const Json& Config, const std::filesystem::path& Path, std::string_view KeyMaterial);

// The debug panel's action: the plain configuration of the asset "KeloJsonConfig" built and
// written to the application data folder + "/conf.txt"; logs "Find the config file in
// <path>" and returns the path. Throws when the configuration cannot be loaded or built.
Task<std::filesystem::path> ExportConfiguration();

}  // namespace ZeltUtility
