#include "persistence/configuration_export.h"

#include <sstream>

#include "crypto/encryptor.h"
#include "crypto/key_material.h"
#include "game/kelo_binary_factory.h"
#include "game/kelo_game_service.h"
#include "game/kelo_json_factory.h"
#include "persistence/async_json_file_reader.h"
#include "runtime/app_folders.h"
#include "runtime/atomic_file.h"
#include "runtime/log.h"
#include "runtime/run_on_worker.h"

namespace ZeltUtility {

std::string BuildConfigurationAsset(const Json& Config, std::string_view KeyMaterial) {
  ZeltCardKeloGame::KeloJsonFactory factory(Config);
  ZeltCardKeloGame::KeloGameService service(factory, nullptr);
  const std::string graph = ZeltCardKeloGame::SerializeCardDealer(*service.GetCardDealer());
  ObscureEncryption::Encryptor encryptor(ObscureEncryption::ConfigurationPassphrase(KeyMaterial));
  std::ostringstream out;
  auto cipher = encryptor.EncryptionStream(out);
  cipher.write(graph.data(), static_cast<std::streamsize>(graph.size()));
  cipher.Close();
  return std::move(out).str();
}

void WriteConfigurationAsset(const Json& Config, const std::filesystem::path& Path, std::string_view KeyMaterial) {
  WriteFileAtomically(Path, BuildConfigurationAsset(Config, KeyMaterial));
}

Task<std::filesystem::path> ExportConfiguration() {
  std::optional<std::string> text = co_await AsyncJsonFileReader::LoadJsonFileAsStream("KeloJsonConfig", std::nullopt);
  if (!text) throw ConfigError("KeloJsonConfig", "the game configuration asset could not be loaded");
  std::istringstream in(*text);
  const Json config = ZeltCardKeloGame::KeloJsonFactory::Parse(in, "KeloJsonConfig");
  const std::string bytes = BuildConfigurationAsset(config, ObscureEncryption::KeyMaterial());
  const std::filesystem::path path = ApplicationDataFolder() / "conf.txt";
  const std::filesystem::path* where = &path;
  const std::string* what = &bytes;
  auto write = [where, what] { WriteFileAtomically(*where, *what); };
  co_await RunOnWorker(write);
  LogInformation("Find the config file in " + path.string());
  co_return path;
}

}  // namespace ZeltUtility
