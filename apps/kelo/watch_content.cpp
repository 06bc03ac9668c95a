/*
 * Sorts content files into parts and checks the content on disk, turning failures into lines of
 * text that name a file. CheckContent runs the configuration, translation, database and scene
 * checks in turn and gathers their messages, so a fault in one part does not hide one in another.
 * The configuration check goes from assets.json to the list of documents, parses them, and builds
 * a throwaway game service from the result. PlaceInDocuments needs the documents and their files
 * in the same order, which is the order of the index.
 */
#include "watch_content.h"

#include <fstream>
#include <regex>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "content_check.h"
#include "engine/random.h"
#include "game/kelo_game_rule.h"
#include "game/kelo_game_service.h"
#include "game/kelo_game_state.h"
#include "game/kelo_json_factory.h"
#include "viewmodel/content_databases.h"

namespace KeloApp {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWatchConfigurationLabel = "KeloJsonConfig";

// Both failures become a std::runtime_error that starts with assets.json, because
// CheckConfiguration passes the text on as it stands.
nlohmann::json ReadAssetIndex(const fs::path& contentRoot) {
  std::ifstream in(contentRoot / "assets.json");
  if (!in) throw std::runtime_error("assets.json: cannot be read");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("assets.json: ") + e.what());
  }
}

// The first component of `file` below `root`, or empty when it is not below it.
std::string TopFolder(const fs::path& root, const fs::path& file) {
  // Works on the text of the paths alone, so a file that has just been deleted still finds its
  // part. With root "content", "content/i18n/en.json" gives "i18n".
  const fs::path relative = file.lexically_normal().lexically_relative(root.lexically_normal());
  if (relative.empty() || *relative.begin() == "..") return {};
  return relative.begin()->string();
}

// The translation tables the index names ("it", "en", "es" and any other address under i18n/):
// each must be one JSON object of strings, as the game reads it.
std::vector<std::string> CheckTranslationTables(const fs::path& contentRoot) {
  std::vector<std::string> problems;
  std::error_code error;
  for (fs::directory_iterator it(contentRoot / "i18n", error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() != ".json") continue;
    const std::string file = "i18n/" + it->path().filename().string();
    std::ifstream in(it->path());
    // Each file has its own try: a broken table adds one message, for its first fault, and the
    // loop goes on to the next file.
    try {
      const auto table = nlohmann::json::parse(in);
      if (!table.is_object()) throw std::runtime_error("a translation table is one JSON object");
      for (const auto& [key, text] : table.items())
        if (!text.is_string()) throw std::runtime_error("\"" + key + "\": a text is a string");
    } catch (const std::exception& e) {
      std::string what = e.what();
      // The JSON library starts its messages with a tag such as "[json.exception.parse_error.101]
      // ", which is cut off here. The errors thrown above have no such tag and stay whole.
      if (const auto at = what.find("] "); what.rfind("[json.exception", 0) == 0 && at != std::string::npos)
        what = what.substr(at + 2);
      problems.push_back(file + ": " + what);
    }
  }
  return problems;
}

std::vector<std::string> CheckConfiguration(const fs::path& contentRoot) {
  std::vector<fs::path> files;
  try {
    files = ConfigurationDocuments(contentRoot);
  } catch (const std::exception& e) {
    // Without the list there is nothing to parse or build, so this one message is the whole
    // result.
    return {e.what()};
  }
  std::vector<ZeltUtility::Json> documents;
  try {
    documents = ReadConfigurationDocuments(files);
  } catch (const std::exception& e) {
    return {e.what()};
  }
  auto& rules = ZeltCardKeloGame::KeloGameRule::Rand();
  auto& states = ZeltCardKeloGame::KeloGameState::Rand();
  const auto rulesBefore = rules.GetState();
  const auto statesBefore = states.GetState();
  std::vector<std::string> problems;
  try {
    ZeltCardKeloGame::KeloJsonFactory factory(documents);
    // The service is built only for the errors its constructor raises, and is dropped at the end
    // of the block. The null start state asks for a fresh match.
    ZeltCardKeloGame::KeloGameService service(factory, nullptr);
  } catch (const std::exception& e) {
    problems.push_back(PlaceInDocuments(e.what(), documents, files));
  }
  // Reached after a failed build too, because the catch above keeps a std::exception from leaving
  // the function.
  rules.SetState(rulesBefore);
  states.SetState(statesBefore);
  return problems;
}

}  // namespace

ContentPart PartOf(const fs::path& contentRoot, const fs::path& file) {
  const std::string top = TopFolder(contentRoot, file);
  // assets.json lies directly in the root, so its own name comes back as the top component.
  if (top == "config" || top == "assets.json") return ContentPart::Configuration;
  if (top == "i18n") return file.extension() == ".json" ? ContentPart::Texts : ContentPart::Other;
  if (top == "db") return file.extension() == ".json" ? ContentPart::Databases : ContentPart::Other;
  if (top == "scenes") {
    if (file.extension() == ".json") return ContentPart::Scenes;  // the art sheets are scenes too
    return file.extension() == ".md" ? ContentPart::Other : ContentPart::Art;
  }
  return ContentPart::Other;
}

std::vector<fs::path> ConfigurationDocuments(const fs::path& contentRoot) {
  const auto index = ReadAssetIndex(contentRoot);
  const auto labels = index.find("labels");
  // contains is false when "labels" is not an object, so that case ends in the same message.
  if (labels == index.end() || !labels->contains(kWatchConfigurationLabel))
    throw std::runtime_error(std::string("assets.json: no label \"") + kWatchConfigurationLabel + "\"");
  const auto& entry = labels->at(kWatchConfigurationLabel);
  std::vector<fs::path> files;
  try {
    // A name that is not a string makes get throw, and the catch below turns that into one message
    // about the label.
    if (entry.is_string())
      files.push_back(contentRoot / entry.get<std::string>());
    else
      for (const auto& name : entry) files.push_back(contentRoot / name.get<std::string>());
  } catch (const nlohmann::json::exception&) {
    throw std::runtime_error(std::string("assets.json: \"") + kWatchConfigurationLabel +
                             "\" is a file name or a list of them");
  }
  return files;
}

std::vector<fs::path> WatchedRoots(const fs::path& contentRoot) {
  std::vector<fs::path> roots{contentRoot / "assets.json"};
  try {
    // The list is complete before the first push_back, so a broken index never leaves half of it
    // in roots.
    for (const auto& file : ConfigurationDocuments(contentRoot)) roots.push_back(file);
  } catch (const std::exception&) {
    roots.push_back(contentRoot / "config");  // a broken index still lets the documents be watched
  }
  for (const char* folder : {"i18n", "db", "scenes"}) roots.push_back(contentRoot / folder);
  return roots;
}

std::vector<ZeltUtility::Json> ReadConfigurationDocuments(const std::vector<fs::path>& files) {
  std::vector<ZeltUtility::Json> documents;
  // The first bad document ends the reading, so a returned list has one entry for each file, at
  // the same position.
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    std::ifstream in(file);
    if (!in) throw ZeltUtility::ConfigError(name, "cannot open the file");
    documents.push_back(ZeltCardKeloGame::KeloJsonFactory::Parse(in, name));
  }
  return documents;
}

std::string PlaceInDocuments(const std::string& message, const std::vector<ZeltUtility::Json>& documents,
                             const std::vector<fs::path>& files) {
  // Matches only at the start of the message: a key, then an index. What follows the bracket is
  // kept as the suffix and put back unchanged.
  static const std::regex kTopLevelIndex(R"(^(\w+)\[(\d+)\])");
  std::smatch match;
  if (std::regex_search(message, match, kTopLevelIndex)) {
    const std::string key = match[1];
    std::size_t index = std::stoul(match[2]);
    // Takes each document's share off the index until it falls inside one. With 10 and 5 cards in
    // the first two documents, Cards[17] becomes 7, then 2, and is reported as Cards[2] of the
    // third.
    for (std::size_t i = 0; i < documents.size() && i < files.size(); ++i) {
      const auto found = documents[i].find(key);
      // A document without the key, or with something other than an array there, counts 0 and
      // leaves the index as it is.
      const std::size_t count = found != documents[i].end() && found->is_array() ? found->size() : 0;
      if (index < count)
        return files[i].filename().string() + ": " + key + "[" + std::to_string(index) + "]" +
               match.suffix().str();
      // index is at least count here, so the unsigned subtraction cannot wrap.
      index -= count;
    }
  }
  // Also reached when the index lies beyond the arrays of all the documents.
  const std::string folder = files.empty() ? "config" : files.front().parent_path().filename().string();
  return folder + "/: " + message;
}

std::vector<std::string> CheckContent(
    const fs::path& contentRoot, const std::vector<std::string>& buildList,
    const std::function<void(Kelo::Platform::ComponentRegistry&)>& registerComponents) {
  std::vector<std::string> problems = CheckConfiguration(contentRoot);
  for (auto& problem : CheckTranslationTables(contentRoot)) problems.push_back(std::move(problem));
  try {
    ZeltViewModel::ContentDatabases::Load(contentRoot / "db");
  } catch (const std::exception& e) {
    const std::string what = e.what();
    // A message that already names a database file is left alone; only the others get the folder
    // in front.
    problems.push_back(what.find("db/") == std::string::npos && what.find(".json") == std::string::npos
                           ? "db/: " + what
                           : what);
  }
  for (auto& problem : CheckSceneContent(contentRoot, buildList, registerComponents))
    problems.push_back("scenes/" + problem);
  // Files named by their whole path are named from the content folder, as the others are.
  const std::string root = contentRoot.lexically_normal().generic_string() + "/";
  for (auto& problem : problems)
    for (std::size_t at; (at = problem.find(root)) != std::string::npos;) {
      // A scene message that begins with a whole path has just been given "scenes/" in front of
      // it, so both go together. With root "/c/", "scenes//c/scenes/prefabs/a.json" becomes
      // "scenes/prefabs/a.json". The test for 7 keeps at - 7 from wrapping.
      const bool prefixed = at >= 7 && problem.compare(at - 7, 7, "scenes/") == 0;
      problem.replace(prefixed ? at - 7 : at, root.size() + (prefixed ? 7 : 0), "");
    }
  return problems;
}

}  // namespace KeloApp
