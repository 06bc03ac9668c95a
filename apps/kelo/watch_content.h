// What a live-reloading game watches in its content folder, what each changed file is, and the
// checks that new content must pass before the running game takes it.
//
// The parts: the configuration documents (the asset index's label "KeloJsonConfig", merged in
// its order, and the index assets.json itself), the translation tables (i18n/), the content
// databases (db/), the scenes, prefabs and animators (scenes/*.json and below), and the art
// (every other file under scenes/). The checks are those the game runs before its window opens
// (content_check.h) and the configuration's own build: a fresh engine built from the merged
// documents, as the configuration export builds it. Each problem names its file and the place
// in it.
// Thread: main only (the scene check makes an engine of its own).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "reflect/reflect.h"

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace KeloApp {

enum class ContentPart { Configuration, Texts, Databases, Scenes, Art, Other };

// The part `file` (under `contentRoot`) belongs to.
ContentPart PartOf(const std::filesystem::path& contentRoot, const std::filesystem::path& file);

// The configuration documents, in merge order, from the content's asset index. Throws
// std::runtime_error naming assets.json when it cannot be read or has no such label.
std::vector<std::filesystem::path> ConfigurationDocuments(const std::filesystem::path& contentRoot);

// The files and folders to watch: assets.json, the configuration documents, i18n/, db/, scenes/.
std::vector<std::filesystem::path> WatchedRoots(const std::filesystem::path& contentRoot);

// The documents parsed, in order. Throws ZeltUtility::ConfigError naming the file and, for a
// syntax error, its line and column.
std::vector<ZeltUtility::Json> ReadConfigurationDocuments(const std::vector<std::filesystem::path>& files);

// A problem of the engine's build on the merged documents, with the document it lies in: the
// build names a place of the merged document ("Cards[180].ResponseRules[0]..."), and arrays are
// merged by concatenation, so an index of a top-level array is counted back to its document
// ("act1.json: Cards[12].ResponseRules[0]..."). Other messages get the documents' folder.
std::string PlaceInDocuments(const std::string& message, const std::vector<ZeltUtility::Json>& documents,
                             const std::vector<std::filesystem::path>& files);

// Every problem of the content as it is on disk now, one message a file; empty when it is sound.
// The engine's build draws from the rules' and states' shared generators: their states are put
// back afterwards, so checking never changes the running game's draws.
std::vector<std::string> CheckContent(
    const std::filesystem::path& contentRoot, const std::vector<std::string>& buildList,
    const std::function<void(Kelo::Platform::ComponentRegistry&)>& registerComponents);

}  // namespace KeloApp
