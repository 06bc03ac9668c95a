#include "persistence/async_json_file_reader.h"

#include <filesystem>
#include <istream>
#include <mutex>
#include <sstream>
#include <streambuf>

#include "crypto/encryptor.h"
#include "crypto/key_material.h"
#include "reflect/reflect.h"
#include "runtime/log.h"
#include "runtime/run_on_worker.h"

namespace ZeltUtility {

namespace {
std::mutex catalogueMutex;
std::shared_ptr<const AssetCatalogue> catalogue;

// A read-only stream buffer over text that outlives it: the text is read where it is.
class TextView final : public std::streambuf {
 public:
  explicit TextView(const std::string& text) {
    char* begin = const_cast<char*>(text.data());  // get area only: never written through
    setg(begin, begin, begin + text.size());
  }
};
}  // namespace

std::shared_ptr<const AssetCatalogue> AsyncJsonFileReader::Catalogue() {
  std::lock_guard lock(catalogueMutex);
  if (!catalogue) catalogue = std::make_shared<const AssetCatalogue>(AssetCatalogue::DefaultRoots());
  return catalogue;
}

void AsyncJsonFileReader::SetCatalogue(std::shared_ptr<const AssetCatalogue> Catalogue) {
  std::lock_guard lock(catalogueMutex);
  catalogue = std::move(Catalogue);
}

std::string AsyncJsonFileReader::AddressOf(const std::string& fileName) {
  return std::filesystem::path(fileName).stem().string();
}

Task<std::optional<std::string>> AsyncJsonFileReader::LoadJsonFileAsStream(std::string groupLabel,
                                                                          std::optional<std::string> encryptionKey) {
  auto assets = Catalogue();
  const AssetCatalogue* store = assets.get();
  const std::string* label = &groupLabel;
  auto load = [store, label] { return store->LoadTextAssetsByLabel(*label); };
  AssetLoad result = co_await RunOnAssetLoader(load);
  if (!result.Succeeded() || !result.First()) co_return std::nullopt;
  const std::string& bytes = result.First()->text;
  if (!encryptionKey) co_return bytes;
  ObscureEncryption::Encryptor encryptor(ObscureEncryption::ConfigurationPassphrase(*encryptionKey));
  // The plain text is never longer than the ciphertext: one read of that size decrypts the
  // asset straight from the loaded text into the result, a chunk at a time, with no copy in
  // between.
  std::string out(bytes.size(), '\0');
  TextView cipherText(bytes);
  std::istream cipher(&cipherText);
  try {
    auto plain = encryptor.DecryptionStream(cipher);
    plain.read(out.data(), static_cast<std::streamsize>(out.size()));
    out.resize(static_cast<std::size_t>(plain.gcount()));
    plain.Close();
  } catch (const std::exception& error) {
    throw ConfigError(result.First()->location.File().string(), error.what());
  }
  co_return out;
}

Task<std::optional<std::string>> AsyncJsonFileReader::Read(std::string fileName) {
  const std::string address = AddressOf(fileName);
  auto assets = Catalogue();
  const AssetCatalogue* store = assets.get();
  const std::string* key = &address;
  auto load = [store, key] { return store->LoadTextAssetByAddress(*key); };
  AssetLoad result = co_await RunOnAssetLoader(load);
  if (!result.Succeeded()) {
    LogError("Failed to load asset: " + address + ", " + result.Error());
    co_return std::nullopt;
  }
  if (!result.First()) {
    LogError("File not found: " + address);
    co_return std::nullopt;
  }
  co_return result.First()->text;
}

Task<std::vector<std::string>> AsyncJsonFileReader::LoadJsonFiles(std::string groupLabel) {
  auto assets = Catalogue();
  std::vector<std::string> texts;
  for (const AssetLocation& location : assets->LocationsForLabel(groupLabel)) {
    if (!location.internalId.ends_with(".json")) continue;
    const AssetCatalogue* store = assets.get();
    const AssetLocation* where = &location;
    auto load = [store, where] { return store->LoadTextAsset(*where); };
    AssetLoad result = co_await RunOnAssetLoader(load);
    if (result.Succeeded() && result.First()) texts.push_back(result.First()->text);
  }
  co_return texts;
}

Task<void> AsyncDirectoryLoader::LoadFilesInDirectoryAsync(std::string directoryPath) {
  auto assets = AsyncJsonFileReader::Catalogue();
  const auto* roots = &assets->Roots();
  const std::string* dir = &directoryPath;
  // Lists files below each root's folder; the folder must stay inside the root.
  auto list = [roots, dir]() -> std::vector<std::string> {
    std::vector<std::string> found;
    std::filesystem::path relative(*dir);
    if (relative.is_absolute()) throw std::invalid_argument("an absolute folder");
    for (const auto& part : relative)
      if (part == "..") throw std::invalid_argument("a folder outside the assets");
    for (const auto& root : *roots) {
      std::error_code ec;
      for (std::filesystem::directory_iterator it(root / relative, ec), end; !ec && it != end; it.increment(ec))
        found.push_back((relative / it->path().filename()).generic_string());
    }
    return found;
  };
  try {
    std::vector<std::string> files = co_await RunOnAssetLoader(list);
    LogInformation("--------------------- " + std::to_string(files.size()));
    for (const auto& f : files) LogInformation("File Path: " + f);
  } catch (const std::exception& e) {
    LogError(std::string("Failed to load files in directory: ") + e.what());
  }
}

}  // namespace ZeltUtility
