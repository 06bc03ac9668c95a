/*
 * Parses the files in the order given, so the document at index i belongs to paths[i]; the first
 * failure throws and discards those already read.
 */
#include "documents.h"

#include <fstream>

#include "game/kelo_json_factory.h"

namespace KeloTool {

std::vector<ZeltUtility::Json> LoadDocuments(const std::vector<std::string>& paths) {
  std::vector<ZeltUtility::Json> documents;
  for (const auto& path : paths) {
    std::ifstream in(path);
    if (!in) throw ZeltUtility::ConfigError(path, "cannot open the file");
    documents.push_back(ZeltCardKeloGame::KeloJsonFactory::Parse(in, path));
  }
  return documents;
}

}  // namespace KeloTool
