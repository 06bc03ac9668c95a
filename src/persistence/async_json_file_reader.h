// Reading text assets by label or by address, optionally decrypting them: the
// configuration asset at start-up and the translation tables.
//
// The reads go through one process-wide AssetCatalogue (by default over the content
// folder and the build's generated assets); file work runs on the scheduler's asset loader
// (WorkerLane::Assets, beside the save system's file work) and the awaiting task resumes on
// the main thread. Decryption runs on the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reflect/reflect.h"
#include "runtime/asset_catalogue.h"
#include "runtime/task.h"

namespace ZeltUtility {

class AsyncJsonFileReader {
 public:
  // The catalogue every read uses; SetCatalogue(nullptr) returns to the default one.
  static std::shared_ptr<const AssetCatalogue> Catalogue();
  static void SetCatalogue(std::shared_ptr<const AssetCatalogue> Catalogue);

  // The bytes of the first asset carrying groupLabel, decrypted with the configuration
  // passphrase of encryptionKey when one is given (an empty key is a key); empty when
  // nothing could be loaded. A decryption failure is thrown (ObscureEncryption::CipherError).
  static Task<std::optional<std::string>> LoadJsonFileAsStream(std::string groupLabel,
                                                               std::optional<std::string> encryptionKey);

  // The text of the asset addressed by fileName without its folder and extension ("it",
  // "it.json" and "dir/it.json" all address "it"); empty, with an error logged ("File not
  // found: it" or "Failed to load asset: it, <why>"), when there is none.
  static Task<std::optional<std::string>> Read(std::string fileName);
  // Read, parsed as JSON into T; T's default when Read yields nothing. A text that is not
  // valid JSON of that type is logged as an error and gives T's default too.
  template <class T>
  static Task<T> ReadAs(std::string fileName);

  // The texts of every ".json" asset under groupLabel, in the catalogue's order.
  static Task<std::vector<std::string>> LoadJsonFiles(std::string groupLabel);

  // The asset address of a file name: no folder, no extension.
  static std::string AddressOf(const std::string& fileName);
};

// Lists, in the log, the assets catalogued under directoryPath + "/*".
struct AsyncDirectoryLoader {
  static Task<void> LoadFilesInDirectoryAsync(std::string directoryPath);
};

}  // namespace ZeltUtility

#include "reflect/json_depth.h"
#include "runtime/log.h"

namespace ZeltUtility {

template <class T>
Task<T> AsyncJsonFileReader::ReadAs(std::string fileName) {
  std::optional<std::string> text = co_await Read(fileName);
  if (!text || text->empty()) co_return T{};
  if (auto problem = JsonDepthProblem(*text); !problem.empty()) {
    LogError("Failed to parse asset: " + AddressOf(fileName) + ", " + problem);
    co_return T{};
  }
  try {
    co_return Json::parse(*text).get<T>();
  } catch (const Json::exception& e) {
    LogError("Failed to parse asset: " + AddressOf(fileName) + ", " + e.what());
    co_return T{};
  }
}

}  // namespace ZeltUtility
